// The host of the real program: Qt's clocks, timers, event loops, windows and the desktop.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <random>
#include <unordered_map>
#include <vector>

#include "bus/WindowBus.h"
#include "host/Host.h"
#include "qt/FormWindow.h"
#include "qt/QtSound.h"

namespace kalv::qt {

class QtHost : public kalv::Host {
  public:
    static constexpr int kMaxEventDepth = 8;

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
    std::int64_t inputTimeMs() override;
    std::chrono::system_clock::time_point wallNow() override;
    // Seeded from the clock when the host starts.
    double randomReal() override;
    void timerChanged(kalv::Timer& timer) override;
    void formDestroyed(const kalv::Form& form) override;
    // Serves close requests: one that arrives on the bus ends the wait early.
    void wait(int ms) override;
    // Past kMaxEventDepth nested doEvents and modal loops it runs no events, so a handler that
    // lets events run can never re-enter itself without limit. The first call of a timer
    // callback the event loop just ran, made straight away, runs none either: the loop looked
    // for events a moment ago, and what came since runs as soon as the callback returns.
    void doEvents() override;
    kalv::WindowHandle findWindow(const std::string& caption) override;
    bool postMessage(kalv::WindowHandle window, kalv::WindowMessage message, int wParam,
                     int lParam) override;
    void beep() override;
    // Past kMaxEventDepth it is not shown.
    void messageBox(const std::string& text, const std::string& title,
                    kalv::MessageIcon icon = kalv::MessageIcon::None) override;
    // An application-modal window over the active window, on the bus while it is up, torn down
    // when the form closes. Past kMaxEventDepth it is not shown and the form keeps its answer.
    bool showModal(kalv::Form& form) override;
    // Closes every attached window showing the form: a modal one ends its showing, the main
    // one ends the program. A form without a window is left alone.
    void closeForm(kalv::Form& form) override;
    // Read and pressed through the X server; off and inert on any other platform.
    bool lockKeyOn(kalv::LockKey key) override;
    void pressLockKey(kalv::LockKey key) override;
    void moveCursorBy(int dx, int dy) override;
    void closeInputMethod() override;
    void playSound(const std::string& path, bool wait) override;
    void stopSound() override;
    // Returns once the framework has loaded the movie, so that its length is known; null for a
    // file that is no movie or has not loaded within three seconds. Events run meanwhile.
    std::unique_ptr<kalv::MoviePlayer> openMovie(const std::string& path) override;
    // Loads the sound and movie layer in the background once a window has painted, so that
    // neither the first picture nor the first sound waits for it. Without this, the first
    // sound or movie loads it and waits.
    void loadMediaAfterFirstPaint();
    void startProgram(const std::string& path, const std::vector<std::string>& arguments) override;
    // With the desktop's program for it; where the desktop has none (a bare X server), in a
    // window of our own that shows HTML and plain text.
    void openDocument(const std::string& path) override;

  private:
    struct TimerSlot {
        const kalv::Form* form;  // kept because the timer itself is gone when its form is
        QTimer* qtimer;
        // Its callback runs: changes to the timer take effect when the callback returns.
        bool firing = false;
    };

    void fire(kalv::Timer* timer);
    static void rearm(const kalv::Timer& timer, TimerSlot& slot, std::int64_t callbackMs);
    void forgetClosedWindows();
    // Blocks like the original program until `over` says so or ms have passed: the windows are
    // painted first and the bus keeps being drained meanwhile.
    void holdUntil(const std::function<bool()>& over, int ms);
    bool loaded(MediaMovie& movie);
    void syncWindows();
    QWidget* activeWindow();
    void showDocument(const QString& path);

    kalv::bus::WindowBus bus_;
    QObject timerOwner_;
    std::unordered_map<const kalv::Timer*, TimerSlot> timers_;
    std::vector<QPointer<FormWindow>> windows_;
    QtSound sound_;
    int eventDepth_ = 0;  // doEvents and modal loops running now, one inside the other
    // A timer callback run by the outermost event loop, that has not let events run yet.
    bool freshCallback_ = false;
    QElapsedTimer callbackStart_;
    QPointer<QWidget> documentWindow_;
    std::mt19937 random_{static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count())};
};

}  // namespace kalv::qt
