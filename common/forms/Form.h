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

    // Design size in twips; renderers scale it to the window.
    int width() const { return width_; }
    int height() const { return height_; }

    // The window itself: caption, background colour and picture. It is controls()[0].
    PictureBox& root() { return root_; }
    const PictureBox& root() const { return root_; }

    // Raised on every property change of the form or one of its controls.
    std::uint64_t revision() const { return revision_; }
    std::uint64_t nextRevision() { return ++revision_; }

    const std::vector<Control*>& controls() const { return controls_; }
    void add(Control* control) { controls_.push_back(control); }
    std::vector<Timer*> timers() const;

    // Closes the form's window (ends a modal showing).
    void Close();

    // Window events, as the renderer or a test delivers them. Key codes are virtual-key numbers.
    std::function<void(int keyCode, int shift)> onKeyDown;
    std::function<void(int keyCode, int shift)> onKeyUp;
    std::function<void()> onDblClick;
    // The window was shown for the first time.
    std::function<void()> onActivate;
    // The window is closing (by its user, a close request, or the program ending).
    std::function<void()> onUnload;
    // Keys that stand for a board's segments and buttons: the form's handlers act on them, and
    // a text box on the form never types them. Null when any key may be typed.
    std::function<bool(int keyCode)> isBoardKey;

private:
    Host& host_;
    std::string name_;
    int width_;
    int height_;
    std::uint64_t revision_ = 0;
    std::vector<Control*> controls_;
    PictureBox root_;
};

}  // namespace kalv
