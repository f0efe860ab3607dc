#include "forms/Form.h"

#include "host/Host.h"

namespace kalv {

Form::Form(Host& host, std::string name, int width, int height)
    : host_(host), name_(name), width_(width), height_(height), root_(this, name) {
    root_.move(0, 0, width, height);
}

Form::~Form() { host_.formDestroyed(*this); }

void Form::Close() { host_.closeForm(*this); }

std::vector<Timer*> Form::timers() const {
    std::vector<Timer*> result;
    for (Control* c : controls_) {
        if (c->kind() == ControlKind::Timer) result.push_back(static_cast<Timer*>(c));
    }
    return result;
}

}  // namespace kalv
