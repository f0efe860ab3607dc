// Every service the operating system gives the programs. The core calls only this interface;
// the Qt host serves the real program, the test host runs on a virtual clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kalv {

class Form;
class MovieBox;
class Timer;

// A movie opened from a file, shown in a movie box of a form. Times are milliseconds; a length
// or position that cannot be told reads 0.
class MoviePlayer {
public:
    virtual ~MoviePlayer() = default;
    virtual void showIn(MovieBox& box) = 0;
    // The picture's place inside its movie box, in pixels.
    virtual void place(int x, int y, int width, int height) = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual std::int64_t lengthMs() = 0;
    virtual std::int64_t positionMs() = 0;
};

// A window found on the window bus; empty when nothing was found.
struct WindowHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const WindowHandle&) const = default;
};

// Activate: bring the window to the front with the keyboard (a second copy of a program was
// started and leaves this one to the user). OpenWith: the same, and the window shows what the
// text names, as if its program had been started with it (a second start hands over its
// command line); the one message that carries a text.
enum class WindowMessage { KeyDown, KeyUp, Close, LeftDoubleClick, Activate, OpenWith };

enum class LockKey { NumLock, ScrollLock };

enum class MessageIcon { None, Error };

class Host {
public:
    virtual ~Host() = default;

    // Milliseconds of a steady clock; only differences matter.
    virtual std::int64_t nowMs() = 0;
    // Wall-clock date and time.
    virtual std::chrono::system_clock::time_point wallNow() = 0;
    // When the input being handled arrived, on the clock of nowMs: input that came while the
    // program held (a sound, a wait) is handled afterwards but counts from its arrival.
    virtual std::int64_t inputTimeMs() { return nowMs(); }
    // The program's one random source: a uniform real in [0, 1).
    virtual double randomReal() = 0;

    // A timer's enabled state or interval was set: (re)arm it from now, or stop it.
    virtual void timerChanged(Timer& timer) = 0;
    // A form goes away: its timers must never fire again.
    virtual void formDestroyed(const Form& form) = 0;

    // Block the program for ms milliseconds; nothing else runs meanwhile.
    virtual void wait(int ms) = 0;
    // Let pending window events (input, posted messages, due timers) run.
    virtual void doEvents() = 0;

    // The window bus between the programs.
    virtual WindowHandle findWindow(const std::string& caption) = 0;
    // Queues one message for the window; false when the window is gone (nothing is answered).
    virtual bool postMessage(WindowHandle window, WindowMessage message, int wParam, int lParam) = 0;

    virtual void beep() = 0;
    // A modal notice with one OK button.
    virtual void messageBox(const std::string& text, const std::string& title,
                            MessageIcon icon = MessageIcon::None) = 0;

    // Shows a form as a modal window; returns once the form is closed (by itself or by the
    // user closing its window). Other windows' timers and posted messages go on meanwhile.
    // False when the form could not be shown at all.
    virtual bool showModal(Form& form) = 0;
    // A form asks to be closed.
    virtual void closeForm(Form& form) = 0;

    // Lock keys of the keyboard: their state (false where it cannot be read), and a synthetic
    // press that toggles one.
    virtual bool lockKeyOn(LockKey key) = 0;
    virtual void pressLockKey(LockKey key) = 0;
    // Moves the mouse cursor by this many pixels (a nudge that keeps a screen saver away).
    virtual void moveCursorBy(int dx, int dy) = 0;
    // Closes the input method of the active window if it is open, so keys arrive as keys.
    virtual void closeInputMethod() = 0;

    // Plays a sound file to its end. With wait the call returns when the sound is over: the
    // program holds as the board expects, its windows stay painted and the bus keeps running.
    // Without, it plays on and the next sound replaces it. A file that cannot be played is
    // skipped.
    virtual void playSound(const std::string& path, bool wait) = 0;
    virtual void stopSound() = 0;
    // Returns once the movie has loaded, so that its length can be told; null when the file
    // cannot be opened as a movie or does not load within a few seconds.
    virtual std::unique_ptr<MoviePlayer> openMovie(const std::string& path) = 0;

    // Starts a program without taking the focus; failures are ignored.
    virtual void startProgram(const std::string& path, const std::vector<std::string>& arguments) = 0;
    // Opens a document with the desktop's default program; failures are ignored.
    virtual void openDocument(const std::string& path) = 0;
};

}  // namespace kalv
