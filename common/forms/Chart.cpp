/*
 * Constructs the data views; each registers with its form through Control's constructor, then
 * starts on a white background rather than Control's button face.
 */
#include "forms/Chart.h"

namespace kalv {

Chart::Chart(Form* form, std::string name, int index)
    : Control(form, ControlKind::Chart, std::move(name), index) {
    backColor = colors::White;
}

ListView::ListView(Form* form, std::string name, int index)
    : Control(form, ControlKind::ListView, std::move(name), index) {
    backColor = colors::White;
}

TextView::TextView(Form* form, std::string name, int index)
    : Control(form, ControlKind::TextView, std::move(name), index) {
    backColor = colors::White;
}

}  // namespace kalv
