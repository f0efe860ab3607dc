/*
 * Implements the host for tests on a virtual clock. Timers register through timerChanged, and only
 * advance and doEvents fire them: earliest due first, and by arming order among timers due at the
 * same moment. wait moves the clock without firing any timer. Actions queued with at run once the
 * clock reaches them, and inputTimeMs reports the moment each was due. Windows, message boxes,
 * modal forms, sounds, movies and started programs are kept in lists for tests to read.
 */
#include "TestHost.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "forms/Controls.h"

namespace kalv::test {

std::chrono::system_clock::time_point TestHost::wallNow() {
    // A fixed day at 19:00, moving with the virtual clock.
    return std::chrono::system_clock::time_point(std::chrono::seconds(1'765'652'400)) +
           std::chrono::milliseconds(now_);
}

double TestHost::randomReal() {
    // The generator's 32-bit output divided by 2^32 lies in [0, 1).
    if (randomDraws.empty()) return static_cast<double>(random_()) / 4294967296.0;
    const double r = randomDraws.front();
    randomDraws.pop_front();
    return r;
}

std::vector<TestHost::Armed>::const_iterator TestHost::find(const Timer* timer) const {
    return std::find_if(timers_.begin(), timers_.end(),
                        [timer](const Armed& a) { return a.timer == timer; });
}

void TestHost::timerChanged(Timer& timer) {
    // Turns the const iterator from find into a mutable one at the same position.
    const auto found = timers_.begin() + (find(&timer) - timers_.cbegin());
    if (timer.enabled && timer.interval > 0) {
        // Arming again replaces the entry and restarts the period from now: interval 100 armed at
        // 250 is due at 350. The new order ranks it behind timers armed earlier.
        const Armed armed{&timer, &timer.form(), now_ + timer.interval, armOrder_++};
        if (found != timers_.end()) {
            *found = armed;
        } else {
            timers_.push_back(armed);
        }
    } else if (found != timers_.end()) {
        timers_.erase(found);
    }
}

void TestHost::formDestroyed(const Form& form) {
    // Timers of a destroyed form are dropped, so no callback reaches it.
    std::erase_if(timers_, [&form](const Armed& armed) { return armed.form == &form; });
}

TestHost::Armed* TestHost::nextDue(std::int64_t until) {
    Armed* best = nullptr;
    for (Armed& armed : timers_) {
        if (armed.due > until) continue;
        if (best == nullptr || armed.due < best->due ||
            (armed.due == best->due && armed.order < best->order)) {
            best = &armed;
        }
    }
    return best;
}

void TestHost::fireDue() {
    while (Armed* armed = nextDue(now_)) {
        Timer* timer = armed->timer;
        // Like a window timer, a late one fires once and keeps its period from now.
        armed->due = std::max(armed->due + timer->interval.get(), now_ + 1);
        // The new order ranks it behind the others due at the same moment.
        armed->order = armOrder_++;
        // The callback may arm, disarm or destroy timers: `armed` is not used after it.
        if (timer->onTimer) timer->onTimer();
    }
}

void TestHost::doEvents() {
    ++eventDepth_;
    // A timer or input that itself calls doEvents nests deeper; deepestEvents keeps the maximum.
    deepestEvents = std::max(deepestEvents, eventDepth_);
    fireDue();
    if (!queuedInput.empty()) {
        // Only one input per call; it is taken out before it runs, since it may queue more.
        const std::function<void()> input = std::move(queuedInput.front());
        queuedInput.pop_front();
        input();
    }
    --eventDepth_;
}

void TestHost::advance(std::int64_t ms) {
    const std::int64_t target = now_ + ms;
    for (;;) {
        // What another program does falls between the timers at its moment.
        if (!scheduled_.empty() && scheduled_.begin()->first <= target) {
            // Timers due before the scheduled moment fire first. Those due exactly at it fire
            // after the action, since the search stops one millisecond short.
            const Armed* armed = nextDue(scheduled_.begin()->first - 1);
            if (armed == nullptr) {
                // The max keeps the clock from going back when the action was due earlier.
                now_ = std::max(now_, scheduled_.begin()->first);
                runScheduled();
                continue;
            }
        }
        const Armed* armed = nextDue(target);
        if (armed == nullptr) break;
        now_ = std::max(now_, armed->due);
        fireDue();
    }
    // The clock ends at the target even when the last timer fell earlier, and actions due by then
    // run last.
    now_ = std::max(now_, target);
    runScheduled();
}

void TestHost::wait(int ms) {
    // No timer fires during a wait; only actions from at() that fall due run.
    now_ += ms;
    runScheduled();
}

void TestHost::at(std::int64_t atMs, std::function<void()> action) {
    scheduled_.emplace(atMs, std::move(action));
}

void TestHost::runScheduled() {
    while (!scheduled_.empty() && scheduled_.begin()->first <= now_) {
        // The action is taken out and erased before it runs, so it may schedule more. Any of those
        // due by now run in this same loop.
        const std::function<void()> action = std::move(scheduled_.begin()->second);
        // Input that came during a wait is handled at its end, stamped with when it came.
        const std::int64_t outer = inputTime_;
        inputTime_ = scheduled_.begin()->first;
        scheduled_.erase(scheduled_.begin());
        action();
        // Restored so that a nested run inside an action does not change the action's own moment.
        inputTime_ = outer;
    }
}

WindowHandle TestHost::findWindow(const std::string& caption) {
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        // A handle is the slot index plus one, so the default handle is empty. An empty caption,
        // as an unregistered slot has, never matches.
        if (!caption.empty() && windows_[i].first == caption) return WindowHandle{i + 1};
    }
    return {};
}

bool TestHost::postMessage(WindowHandle window, WindowMessage message, int wParam, int lParam) {
    // A post fails for the empty handle, for a handle past the list, and for a window that has
    // unregistered.
    if (!window || window.id > windows_.size() || windows_[window.id - 1].first.empty())
        return false;
    const PostedMessage posted{message, wParam, lParam};
    windows_[window.id - 1].second.push_back(posted);
    if (onPosted) onPosted(windows_[window.id - 1].first, posted);
    return true;
}

void TestHost::unregisterWindow(const std::string& caption) {
    for (auto& [name, messages] : windows_) {
        // The slot and its messages stay, so the other windows keep their handles; clearing the
        // name kills this one.
        if (name == caption) name.clear();
    }
}

void TestHost::messageBox(const std::string& text, const std::string& title, MessageIcon icon) {
    messageBoxes.emplace_back(text, title);
    messageIcons.push_back(icon);
}

bool TestHost::showModal(Form& form) {
    if (refuseModal) return false;
    modalShown.push_back(&form);
    // Taken out of closed first, so only a close made while the script runs counts; otherwise the
    // form is closed afterwards.
    std::erase(closed, &form);
    if (modalUser) modalUser(form);
    if (!isClosed(form)) closed.push_back(&form);
    return true;
}

bool TestHost::isClosed(const Form& form) const {
    return std::find(closed.begin(), closed.end(), &form) != closed.end();
}

void TestHost::pressLockKey(LockKey key) {
    lockPresses.push_back(key);
    // Each press flips the lock state that lockKeyOn reports.
    lockOn[static_cast<int>(key)] = !lockOn[static_cast<int>(key)];
}

void TestHost::playSound(const std::string& path, bool wait) {
    sounds.push_back({path, wait, now_});
    if (!wait) return;
    const auto length = soundLengthMs.find(std::filesystem::path(path).filename().string());
    // Qualified because the parameter named wait hides the member; the wait moves the clock
    // without firing timers.
    if (length != soundLengthMs.end()) TestHost::wait(static_cast<int>(length->second));
}

namespace {

class TestMovie : public MoviePlayer {
  public:
    TestMovie(TestHost& host, std::string name, std::int64_t length, std::int64_t stallAt)
        : host_(host), name_(std::move(name)), length_(length), stallAt_(stallAt) {
        note("open " + name_);
    }
    ~TestMovie() override { note("close " + name_); }
    void showIn(MovieBox& box) override { note("show in " + box.name()); }
    void place(int x, int y, int width, int height) override {
        note("place " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) +
             " " + std::to_string(height));
    }
    void play() override {
        note("play");
        startedAt_ = host_.nowMs();
    }
    void stop() override {
        note("stop");
        // Stop freezes the position reached so far; before any play the position is 0.
        stoppedAt_ = positionMs();
        startedAt_ = -1;
    }
    std::int64_t lengthMs() override { return length_; }
    std::int64_t positionMs() override {
        if (startedAt_ < 0) return stoppedAt_;
        // The time since play, capped at the length and at the stall point.
        return std::min({length_, stallAt_, host_.nowMs() - startedAt_});
    }

  private:
    void note(const std::string& call) { host_.movieCalls.push_back(call); }

    TestHost& host_;
    std::string name_;
    std::int64_t length_;
    std::int64_t stallAt_;
    std::int64_t startedAt_ = -1;
    std::int64_t stoppedAt_ = 0;
};

}  // namespace

std::unique_ptr<MoviePlayer> TestHost::openMovie(const std::string& path) {
    std::error_code error;
    // A path that is not an existing regular file gives no movie, and an error counts as not
    // existing.
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    const std::string name = std::filesystem::path(path).filename().string();
    const auto length = movieLengthMs.find(name);
    const auto stall = movieStallAtMs.find(name);
    return std::make_unique<TestMovie>(
        *this, name, length == movieLengthMs.end() ? 0 : length->second,
        stall == movieStallAtMs.end() ? std::numeric_limits<std::int64_t>::max() : stall->second);
}

void TestHost::startProgram(const std::string& path, const std::vector<std::string>& arguments) {
    std::vector<std::string> call{path};
    call.insert(call.end(), arguments.begin(), arguments.end());
    programs.push_back(std::move(call));
}

void TestHost::registerWindow(const std::string& caption) {
    // A window that registers again is a new window: its old handle stays dead.
    if (!findWindow(caption)) windows_.emplace_back(caption, std::vector<PostedMessage>{});
}

const std::vector<PostedMessage>& TestHost::posted(const std::string& caption) const {
    static const std::vector<PostedMessage> none;
    for (const auto& [name, messages] : windows_) {
        // The first slot with this caption; a caption never registered gets the shared empty list.
        if (name == caption) return messages;
    }
    return none;
}

std::vector<int> TestHost::keysPosted(const std::string& caption) const {
    std::vector<int> keys;
    for (const PostedMessage& m : posted(caption)) {
        // Only key-up messages are collected.
        if (m.message == WindowMessage::KeyUp) keys.push_back(m.wParam);
    }
    return keys;
}

}  // namespace kalv::test
