/*
 * Builds controls and tracks their changes. Each control adds itself to its form when constructed.
 * A property change calls touch, which stamps the control with the form's next revision, so
 * renderers sync only what moved. Movie boxes are also kept in a process-wide map from a counter
 * handle to the live box, which media commands look up. Timers send touch to the host instead of
 * the form.
 */
#include "forms/Controls.h"

#include <unordered_map>

#include "forms/Form.h"
#include "host/Host.h"

namespace kalv {

Control::Control(Form* form, ControlKind kind, std::string name, int index)
    : form_(form), kind_(kind), name_(std::move(name)), index_(index) {
    // Runs before any derived constructor, so the form lists controls in creation order. Property
    // defaults that a derived constructor then sets already raise revisions.
    form_->add(this);
}

void Control::touch() { revision_ = form_->nextRevision(); }

// Each assignment touches on its own, so one move may raise the revision up to four times.
void Control::move(int l, int t, int w, int h) {
    left = l;
    top = t;
    width = w;
    height = h;
}

void Style(Control& c, Color fore, Color back, double size, Align align, bool bold) {
    c.foreColor = fore;
    c.backColor = back;
    c.fontSize = size;
    c.alignment = align;
    c.fontBold = bold;
}

// Walks the parent chain up to the form, so one hidden container hides everything inside it.
bool Control::isShown() const {
    for (const Control* c = this; c != nullptr; c = c->parent) {
        if (!c->visible) return false;
    }
    return true;
}

Label::Label(Form* form, std::string name, int index)
    : Control(form, ControlKind::Label, std::move(name), index) {}

Button::Button(Form* form, std::string name, int index)
    : Control(form, ControlKind::Button, std::move(name), index) {}

CheckBox::CheckBox(Form* form, std::string name, int index)
    : Control(form, ControlKind::CheckBox, std::move(name), index) {}

OptionButton::OptionButton(Form* form, std::string name, int index)
    : Control(form, ControlKind::OptionButton, std::move(name), index) {}

ComboBox::ComboBox(Form* form, std::string name, int index)
    : Control(form, ControlKind::ComboBox, std::move(name), index) {
    backColor = colors::White;
}

TextBox::TextBox(Form* form, std::string name, int index)
    : Control(form, ControlKind::TextBox, std::move(name), index) {
    backColor = colors::White;
}

Frame::Frame(Form* form, std::string name, int index)
    : Control(form, ControlKind::Frame, std::move(name), index) {}

PictureBox::PictureBox(Form* form, std::string name, int index)
    : Control(form, ControlKind::PictureBox, std::move(name), index) {}

namespace {

std::unordered_map<std::uint64_t, MovieBox*>& MovieBoxes() {
    static std::unordered_map<std::uint64_t, MovieBox*> boxes;
    return boxes;
}

}  // namespace

MovieBox::MovieBox(Form* form, std::string name, int index)
    : Control(form, ControlKind::MovieBox, std::move(name), index) {
    // Handles start at 1 and are never reused in the process, so a handle kept after its box is
    // destroyed finds nothing.
    static std::uint64_t last = 0;
    handle_ = ++last;
    MovieBoxes()[handle_] = this;
    backColor = colors::Black;
}

MovieBox::~MovieBox() { MovieBoxes().erase(handle_); }

MovieBox* MovieBox::FromHandle(std::uint64_t handle) {
    const auto it = MovieBoxes().find(handle);
    return it == MovieBoxes().end() ? nullptr : it->second;
}

Timer::Timer(Form* form, std::string name, int intervalMs)
    : Control(form, ControlKind::Timer, std::move(name)) {
    // Both assignments reach Timer::touch, so the host already hears of the timer while it is
    // being built. A timer starts disabled.
    enabled = false;
    interval = intervalMs;
}

// A timer shows nothing, so its windows have nothing to bring up to date: only the host hears.
void Timer::touch() { form().host().timerChanged(*this); }

}  // namespace kalv
