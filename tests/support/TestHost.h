// A host for tests: a virtual clock that fires the forms' timers in order, an in-memory window
// bus, and recorders for everything else.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "host/Host.h"

namespace kalv::test {

struct PlayedSound {
    std::string path;
    bool wait;
    std::int64_t at;  // the virtual clock when it started
};

struct PostedMessage {
    WindowMessage message;
    int wParam;
    int lParam;
};

class TestHost : public Host {
  public:
    std::int64_t nowMs() override { return now_; }
    // While an action of at() runs, the moment it was due; otherwise now.
    std::int64_t inputTimeMs() override { return inputTime_ >= 0 ? inputTime_ : now_; }
    std::chrono::system_clock::time_point wallNow() override;
    // The scripted draws first, in order; then a generator of fixed seed.
    double randomReal() override;
    void timerChanged(Timer& timer) override;
    void formDestroyed(const Form& form) override;
    void wait(int ms) override;
    // Runs the due timers and the next queued input, as a window takes one message per turn of
    // its event loop.
    void doEvents() override;
    WindowHandle findWindow(const std::string& caption) override;
    bool postMessage(WindowHandle window, WindowMessage message, int wParam, int lParam) override;
    // The window goes away: posting to its handle fails from now on.
    void unregisterWindow(const std::string& caption);
    // Called after each message posted to a window, with the window's caption.
    std::function<void(const std::string& caption, const PostedMessage& message)> onPosted;
    void beep() override { ++beeps; }
    void messageBox(const std::string& text, const std::string& title,
                    MessageIcon icon = MessageIcon::None) override;
    // Runs modalUser, unless refuseModal: then the form cannot be shown.
    bool showModal(Form& form) override;
    void closeForm(Form& form) override { closed.push_back(&form); }
    bool lockKeyOn(LockKey key) override { return lockOn[static_cast<int>(key)]; }
    void pressLockKey(LockKey key) override;
    void moveCursorBy(int dx, int dy) override { cursorMoves.emplace_back(dx, dy); }
    void closeInputMethod() override { ++inputMethodClosings; }
    // A sound that waits holds the program as wait() does, for its length (soundLengthMs by file
    // name, 0 when not given).
    void playSound(const std::string& path, bool wait) override;
    void stopSound() override { ++soundStops; }
    // A movie of a file that exists, movieLengthMs long (by file name, 0 when not given),
    // playing on the virtual clock; every call is noted in movieCalls. One with a movieStallAtMs
    // stops moving there, as a player that stalls.
    std::unique_ptr<MoviePlayer> openMovie(const std::string& path) override;
    void startProgram(const std::string& path, const std::vector<std::string>& arguments) override;
    void openDocument(const std::string& path) override { documents.push_back(path); }

    // Moves the clock on by ms, firing every timer that falls due on the way, in order.
    void advance(std::int64_t ms);
    // What another program does at a moment of the clock: run once the clock has reached it, in
    // a wait or an advance.
    void at(std::int64_t atMs, std::function<void()> action);
    bool isArmed(const Timer& timer) const { return find(&timer) != timers_.end(); }

    // A window on the in-memory bus; what is posted to it is kept in order.
    void registerWindow(const std::string& caption);
    const std::vector<PostedMessage>& posted(const std::string& caption) const;
    // The key codes of the key-up messages posted to a window (one per posted key).
    std::vector<int> keysPosted(const std::string& caption) const;

    // What the next random draws return, each in [0, 1).
    std::deque<double> randomDraws;

    // Input that arrives while the program runs: each doEvents delivers the next one.
    std::deque<std::function<void()>> queuedInput;
    // How deep doEvents has nested, at most, so far.
    int deepestEvents = 0;

    int beeps = 0;
    std::vector<std::pair<std::string, std::string>> messageBoxes;  // text, title
    std::vector<MessageIcon> messageIcons;                          // of each box in turn

    // The user at a modal window: called with the form while it shows. A form the script does
    // not close is closed as by the window's close box.
    std::function<void(Form&)> modalUser;
    bool refuseModal = false;
    std::vector<const Form*> modalShown;
    std::vector<const Form*> closed;
    bool isClosed(const Form& form) const;

    bool lockOn[2] = {false, false};
    std::vector<LockKey> lockPresses;
    int inputMethodClosings = 0;
    std::vector<std::pair<int, int>> cursorMoves;
    std::vector<std::vector<std::string>> programs;  // path, then the arguments
    std::vector<std::string> documents;
    std::vector<PlayedSound> sounds;
    std::map<std::string, std::int64_t> soundLengthMs;  // by file name
    int soundStops = 0;
    std::map<std::string, std::int64_t> movieLengthMs;
    std::map<std::string, std::int64_t> movieStallAtMs;
    std::vector<std::string> movieCalls;

  private:
    struct Armed {
        Timer* timer;
        const Form* form;
        std::int64_t due;
        std::uint64_t order;
    };
    void fireDue();
    // The armed timer due first by `until` (the one armed first among equals), or null.
    Armed* nextDue(std::int64_t until);
    std::vector<Armed>::const_iterator find(const Timer* timer) const;
    void runScheduled();

    std::int64_t now_ = 0;
    std::int64_t inputTime_ = -1;
    std::mt19937 random_{1};
    int eventDepth_ = 0;
    std::uint64_t armOrder_ = 0;
    // A form has a handful of timers, armed and disarmed many times a second: a plain list.
    std::vector<Armed> timers_;
    std::multimap<std::int64_t, std::function<void()>> scheduled_;
    std::vector<std::pair<std::string, std::vector<PostedMessage>>> windows_;
};

}  // namespace kalv::test
