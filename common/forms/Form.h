// A form: a window's controls as data, plus the handlers the window's events call.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/Controls.h"

namespace kalv {

class Host;

class Form {
  public:
    Form(Host& host, std::string name, int width, int height);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return name_; }
    Host& host() const { return host_; }

    // Design size in twips; renderers scale it to the window. A form may change it (a window
    // that offers several sizes); the renderer then resizes its window to match.
    int width() const { return root_.width; }
    int height() const { return root_.height; }

    // How the window sits on the desktop; read once, when its window is made.
    struct WindowStyle {
        bool topmost = false;
        // False: clicks on the window never take the keyboard focus from the window that has it.
        bool takesFocus = true;
        bool inTaskbar = true;
        bool closeButton = true;
        bool minMaxButtons = true;
        // False: no title bar and no frame; the window closes by its own controls.
        bool titleBar = true;
        // Wherever the desktop puts it, or in a corner of the screen's work area with its
        // frame, at a fixed size, and back in that corner whenever it shows or its size changes.
        enum class Corner { None, BottomLeft, TopRight };
        Corner corner = Corner::None;
        // The same in the bottom-right corner: a notice beside the other windows' middle, not on
        // it.
        bool bottomRight = false;
    };
    WindowStyle windowStyle;

    // The window itself: caption, background colour and picture. It is controls()[0].
    PictureBox& root() { return root_; }
    const PictureBox& root() const { return root_; }

    // Raised on every property change of the form or one of its controls (but timers).
    std::uint64_t revision() const { return revision_; }
    std::uint64_t nextRevision() {
        ++revision_;
        if (onChange) onChange();
        return revision_;
    }

    const std::vector<Control*>& controls() const { return controls_; }
    void add(Control* control) { controls_.push_back(control); }
    // Moves a control to the end of the list, so its window is made last and lies over the
    // others; for controls that cover the form, called before the form is first shown.
    void BringToFront(Control* control);
    std::vector<Timer*> timers() const;

    // Closes the form's window (ends a modal showing).
    void Close();

    // The control with the keyboard focus, as the form sees it; null for the window itself.
    Control* focus() const { return focus_; }
    // Moves the focus: the control that had it hears onLostFocus, then the new one onGotFocus.
    void SetFocus(Control* control);

    // Window events, as the renderer or a test delivers them. Key codes are virtual-key numbers.
    std::function<void(int keyCode, int shift)> onKeyDown;
    std::function<void(int keyCode, int shift)> onKeyUp;
    std::function<void()> onDblClick;
    // The window was shown for the first time.
    std::function<void()> onActivate;
    // A second start of the program hands over its command line: show what it names, as if
    // the program had been started with it. The window has come to the front.
    std::function<void(const std::string& text)> onOpenWith;
    // The window is about to close (by its user, a close request, or the program ending); it
    // can still be found on the window bus.
    std::function<void()> onQueryUnload;
    // The window's user closes it from the desktop (the window manager's close box): false
    // keeps it open. Close() and close requests from other programs are not asked. Null: it
    // closes.
    std::function<bool()> onUserClose;
    // The window is closing, gone from the bus.
    std::function<void()> onUnload;
    // A property changed: the renderer brings its window up to date on its own time.
    std::function<void()> onChange;
    // Keys that stand for a board's segments and buttons: the form's handlers act on them, and
    // a text box on the form never types them. Null when any key may be typed.
    std::function<bool(int keyCode)> isBoardKey;

  private:
    Host& host_;
    std::string name_;
    std::uint64_t revision_ = 0;
    std::vector<Control*> controls_;
    Control* focus_ = nullptr;
    PictureBox root_;
};

}  // namespace kalv
