// An X server of the test's own (Xvfb) and a user at it: the pointer and the keyboard, driven
// through XTest, so programs are clicked and typed into as a person would; a window manager on
// it when asked; and what the user sees of the windows: where they stand, what the window
// manager offers for them, which one has the keyboard, which pointer shows.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"

using Display = struct _XDisplay;

namespace kalv::test {

struct ScreenRect {
    int x, y, width, height;
    bool operator==(const ScreenRect&) const = default;
};

// A shown top-level window and its frame: the window manager's window around it (the window
// itself without one).
struct PlacedWindow {
    unsigned long id = 0;
    ScreenRect client{};
    ScreenRect frame{};
};

class VirtualScreen {
  public:
    // 1280 x 1024 pixels unless told; output of the server goes to outputFolder.
    explicit VirtualScreen(const std::filesystem::path& outputFolder, int width = 1280,
                           int height = 1024);
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    // Empty when the server could not be started or reached.
    const std::string& display() const { return name_; }
    std::string problem() const;

    // Starts openbox and waits until it manages windows; false when it is not installed or does
    // not come up.
    bool startWindowManager(const std::filesystem::path& outputFolder);
    // The part of the screen windows may use: the window manager's work area, else the screen.
    ScreenRect workArea();

    void moveTo(int x, int y);
    void click(int x, int y);
    // Presses and releases the key of an X keysym name ("t", "2", "Return").
    void key(const std::string& keysym);

    // The shown window with the caption; false when there is none.
    bool find(const std::string& caption, PlacedWindow& out);
    // What the window manager lets the user do with the window ("_NET_WM_ACTION_CLOSE", ...).
    std::vector<std::string> allowedActions(const PlacedWindow& window);
    // Asks the window to close as the user would from the desktop: through the window manager
    // when one runs (its close box, Alt+F4 and wmctrl -c ask the same), else straight.
    void askToClose(const PlacedWindow& window);
    // Whether the keyboard types into the window.
    bool hasFocus(const PlacedWindow& window);
    // A window of another program that the user is typing into.
    PlacedWindow showWindowWithKeyboard(const ScreenRect& at);

    // The pointer's cursor: every change of it from now on is kept, so a change is not missed
    // while the test is away.
    void watchCursor();
    // The cursor shown now, after the changes kept so far.
    unsigned long cursor();
    // How many changes of the cursor were kept so far: a mark for busyAndBackSince.
    std::size_t cursorChanges();
    // Whether the cursor has changed away from `idle` since the mark and is back to it: a window
    // that shows the busy cursor while it works has done its work.
    bool busyAndBackSince(std::size_t mark, unsigned long idle);

  private:
    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<ChildProcess> manager_;
    std::string name_;
    Display* display_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int fixesEvent_ = 0;
    std::vector<unsigned long> cursors_;  // the cursors shown, in order, since watchCursor
};

}  // namespace kalv::test
