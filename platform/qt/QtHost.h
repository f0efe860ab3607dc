// The host of the real program: Qt's clocks, timers, event loops, windows and the desktop.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "bus/WindowBus.h"
#include "host/Host.h"
#include "qt/FormWindow.h"

namespace kalv::qt {

class QtHost : public kalv::Host {
public:
    // On the user's window bus.
    QtHost();
    // On the bus in the given folder.
    explicit QtHost(const std::filesystem::path& busFolder);

    // A window brought up to date after timer callbacks, doEvents, waits and message boxes.
    // It is forgotten when it is destroyed.
    void attach(FormWindow& window);
    // Puts a top-level window on the bus under its caption, while it is open.
    void publish(FormWindow& window);

    std::int64_t nowMs() override;
    std::chrono::system_clock::time_point wallNow() override;
    void timerChanged(kalv::Timer& timer) override;
    void formDestroyed(const kalv::Form& form) override;
    void wait(int ms) override;
    void doEvents() override;
    kalv::WindowHandle findWindow(const std::string& caption) override;
    bool postMessage(kalv::WindowHandle window, kalv::WindowMessage message, int wParam,
                     int lParam) override;
    void beep() override;
    void messageBox(const std::string& text, const std::string& title) override;
    // An application-modal window over the active window, on the bus while it is up, torn down
    // when the form closes.
    void showModal(kalv::Form& form) override;
    // Closes every attached window showing the form: a modal one ends its showing, the main
    // one ends the program. A form without a window is left alone.
    void closeForm(kalv::Form& form) override;
    // Read and pressed through the X server; off and inert on any other platform.
    bool lockKeyOn(kalv::LockKey key) override;
    void pressLockKey(kalv::LockKey key) override;
    void closeInputMethod() override;
    void startProgram(const std::string& path, const std::vector<std::string>& arguments) override;
    // With the desktop's program for it; where the desktop has none (a bare X server), in a
    // window of our own that shows HTML and plain text.
    void openDocument(const std::string& path) override;

private:
    struct TimerSlot {
        const kalv::Form* form;  // kept because the timer itself is gone when its form is
        QTimer* qtimer;
    };

    void forgetClosedWindows();
    void syncWindows();
    QWidget* activeWindow();
    void showDocument(const QString& path);

    kalv::bus::WindowBus bus_;
    QObject timerOwner_;
    std::unordered_map<const kalv::Timer*, TimerSlot> timers_;
    std::vector<QPointer<FormWindow>> windows_;
    QPointer<QWidget> documentWindow_;
};

}  // namespace kalv::qt
