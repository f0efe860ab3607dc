// A window's place on the window bus: registered under the window's caption while the window is
// open, it takes messages off the socket as they arrive and hands them on in order, one per turn
// of the event loop, so a handler that runs a nested loop (a modal form) still gets the
// messages behind its own while that loop runs.
#pragma once

#include <QObject>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "bus/WindowBus.h"

class QSocketNotifier;

namespace kalv::qt {

class BusInbox {
public:
    using Deliver = std::function<void(const kalv::bus::BusMessage&)>;

    // The notifier and the delivery turns run on `context`, which must outlive the inbox.
    BusInbox(QObject& context, Deliver deliver);
    ~BusInbox();
    BusInbox(const BusInbox&) = delete;
    BusInbox& operator=(const BusInbox&) = delete;

    // Registers under the caption (an empty caption is not registered). The bus must outlive
    // the inbox.
    void join(kalv::bus::WindowBus& bus, const std::string& caption);
    // Registers again when the caption is not the one last registered, or tried.
    void follow(const std::string& caption);
    // Leaves the bus for good: nothing more is received or delivered.
    void close();

    // The socket messages arrive on, or -1 while off the bus.
    int fd() const;
    // Takes the queued messages off the socket, so its small queue never fills while the
    // program blocks; they are delivered once the event loop runs again. True when a close
    // request is among the messages not yet delivered.
    bool drain();

private:
    void registerCaption(const std::string& caption);
    void leave();
    void receive();
    // Takes what the socket holds, each message stamped with the time it was taken.
    void takeArrived();
    void deliverNext();
    void queueDelivery();

    QObject& context_;
    Deliver deliver_;
    kalv::bus::WindowBus* bus_ = nullptr;
    bool closed_ = false;
    std::string caption_;  // the caption last registered, or tried
    std::unique_ptr<kalv::bus::WindowRegistration> registration_;
    QSocketNotifier* notifier_ = nullptr;
    struct Arrived {
        kalv::bus::BusMessage message;
        std::int64_t ms;  // the steady clock when it came off the socket
    };
    std::deque<Arrived> pending_;  // received but not yet delivered
    bool deliveryQueued_ = false;
};

}  // namespace kalv::qt
