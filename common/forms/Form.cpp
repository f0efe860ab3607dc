/*
 * Ties a form to its host: destroying or closing it goes to the host, and a focus move raises the
 * revision before the focus handlers run.
 */
#include "forms/Form.h"

#include <algorithm>

#include "host/Host.h"

namespace kalv {

Form::Form(Host& host, std::string name, int width, int height)
    : host_(host), name_(name), root_(this, name) {
    // root_ is constructed after controls_, so it registers as controls()[0]. Its size is the
    // design size.
    root_.move(0, 0, width, height);
}

Form::~Form() { host_.formDestroyed(*this); }

void Form::Close() { host_.closeForm(*this); }

void Form::SetFocus(Control* control) {
    if (control == focus_) return;
    Control* lost = focus_;
    focus_ = control;
    // A handler may move the focus again, so onGotFocus runs only if focus_ is still this control.
    nextRevision();
    if (lost != nullptr && lost->onLostFocus) lost->onLostFocus();
    if (focus_ == control && control != nullptr && control->onGotFocus) control->onGotFocus();
}

std::vector<Timer*> Form::timers() const {
    std::vector<Timer*> result;
    for (Control* c : controls_) {
        if (c->kind() == ControlKind::Timer) result.push_back(static_cast<Timer*>(c));
    }
    return result;
}

void Form::BringToFront(Control* control) {
    const auto found = std::find(controls_.begin(), controls_.end(), control);
    if (found == controls_.end() || control == &root()) return;
    controls_.erase(found);
    controls_.push_back(control);
}

}  // namespace kalv
