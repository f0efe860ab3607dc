/*
 * Connects a window's bus registration to the Qt event loop. A socket notifier on the
 * registration's descriptor calls receive, which moves every waiting message into pending_,
 * stamped with the time it was taken, and delivers the front one. queueDelivery then keeps at most
 * one zero-delay timer scheduled for the next message, so each turn of the loop hands on one
 * message. Registering under a new caption first leaves the old registration, and close drops what
 * is pending and stops later delivery. drain lets a program that blocks empty the socket and learn
 * whether a close request is waiting.
 */
#include "qt/BusInbox.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "qt/InputTime.h"

namespace kalv::qt {

namespace {

// Once a run: the other windows of a program off the bus are off it for the same reason.
void SayOffTheBus(const std::string& caption, const std::string& why) {
    // A function-local static, so at most one warning is printed per process, across all inboxes.
    static bool said = false;
    if (said) return;
    said = true;
    // program_invocation_short_name is the glibc name of the running program.
    std::fprintf(stderr, "%s: \"%s\" is not on the window bus, no other program will find it: %s\n",
                 program_invocation_short_name, caption.c_str(), why.c_str());
}

}  // namespace

BusInbox::BusInbox(QObject& context, Deliver deliver)
    : context_(context), deliver_(std::move(deliver)) {}

BusInbox::~BusInbox() { leave(); }

void BusInbox::join(kalv::bus::WindowBus& bus, const std::string& caption) {
    bus_ = &bus;
    // After close only the bus pointer is kept; nothing is registered.
    if (!closed_) registerCaption(caption);
}

void BusInbox::follow(const std::string& caption) {
    // caption_ holds the last caption tried, so a caption that failed to register is not tried
    // again until it changes.
    if (bus_ != nullptr && !closed_ && caption != caption_) registerCaption(caption);
}

void BusInbox::close() {
    closed_ = true;
    leave();
    pending_.clear();
}

void BusInbox::registerCaption(const std::string& caption) {
    // Leaving first keeps at most one registration and one notifier alive.
    leave();
    caption_ = caption;
    // Null for an empty caption, or one a live window holds already (the first keeps it).
    std::string why;
    registration_ = bus_->Register(caption_, &why);
    if (!registration_) {
        // An empty caption fails without a warning.
        if (!caption_.empty()) SayOffTheBus(caption_, why);
        return;
    }
    // The notifier is a child of context_, which also parents the connection.
    notifier_ = new QSocketNotifier(registration_->fd(), QSocketNotifier::Read, &context_);
    QObject::connect(notifier_, &QSocketNotifier::activated, &context_, [this] { receive(); });
}

void BusInbox::leave() {
    if (notifier_ != nullptr) {
        // It may be the very notifier whose signal is being handled.
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    registration_.reset();
}

int BusInbox::fd() const { return registration_ ? registration_->fd() : -1; }

bool BusInbox::drain() {
    // When off the bus this still reports a close request already pending.
    if (registration_) {
        takeArrived();
    }
    queueDelivery();
    return std::any_of(pending_.begin(), pending_.end(), [](const Arrived& m) {
        return m.message.message == kalv::WindowMessage::Close;
    });
}

void BusInbox::receive() {
    // Only the front message is delivered here; the rest follow on timer turns.
    if (registration_) takeArrived();
    deliverNext();
}

void BusInbox::takeArrived() {
    // All messages from one read share one time stamp.
    const std::int64_t now = SteadyMs();
    for (const kalv::bus::BusMessage& m : registration_->ReadPending()) pending_.push_back({m, now});
}

void BusInbox::queueDelivery() {
    // deliveryQueued_ keeps a single timer scheduled no matter how often this is called.
    if (pending_.empty() || deliveryQueued_) return;
    deliveryQueued_ = true;
    QTimer::singleShot(0, &context_, [this] {
        deliveryQueued_ = false;
        deliverNext();
    });
}

void BusInbox::deliverNext() {
    // After close, whatever is left is dropped rather than delivered.
    if (closed_) pending_.clear();
    if (pending_.empty()) return;
    // The message is removed and the next turn is scheduled before deliver_ runs, so a nested loop
    // inside deliver_ can deliver what follows without seeing this message again.
    const Arrived next = pending_.front();
    pending_.pop_front();
    queueDelivery();
    // arrival lives for the whole deliver_ call and carries the time the message came off the
    // socket.
    const InputArrival arrival(next.ms);
    deliver_(next.message);
}

}  // namespace kalv::qt
