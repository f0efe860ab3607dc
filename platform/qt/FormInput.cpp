// What reaches a form from outside: keys, mouse events and messages on the bus.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTextBrowser>
#include <cmath>
#include <memory>

#include "qt/FormInternal.h"
#include "qt/FormWindow.h"
#include "qt/InputTime.h"
#include "qt/QtKeyCodes.h"

namespace kalv::qt {

// Widgets that get the keys the form has seen: text boxes to type in, check boxes worked from
// the keyboard, text viewers to select and copy in.
bool TakesKeys(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w) != nullptr) return true;
    if (qobject_cast<const QTextBrowser*>(w) != nullptr) return true;
    return qobject_cast<const QCheckBox*>(w) != nullptr && (w->focusPolicy() & Qt::TabFocus) != 0;
}

// Buttons, check boxes and lists report their own clicks; these are clicked by mouse events.
bool ClickedByMouseEvents(kalv::ControlKind kind) {
    return kind == kalv::ControlKind::Label || kind == kalv::ControlKind::Frame ||
           kind == kalv::ControlKind::PictureBox;
}

void FormWindow::joinBus(kalv::bus::WindowBus& bus) {
    inbox_.join(bus, form_.root().caption.get());
}

void FormWindow::deliver(const kalv::bus::BusMessage& message) {
    switch (message.message) {
        case kalv::WindowMessage::KeyDown:
            if (!passToMessageBox(message) && form_.onKeyDown) form_.onKeyDown(message.wParam, 0);
            break;
        case kalv::WindowMessage::KeyUp:
            if (!passToMessageBox(message) && form_.onKeyUp) form_.onKeyUp(message.wParam, 0);
            break;
        case kalv::WindowMessage::Close:
            closeOnRequest();
            break;
        case kalv::WindowMessage::LeftDoubleClick:
            if (form_.onDblClick) form_.onDblClick();
            break;
        case kalv::WindowMessage::Activate:
            bringToFront();
            break;
        case kalv::WindowMessage::OpenWith:
            bringToFront();
            if (form_.onOpenWith) form_.onOpenWith(message.text);
            break;
    }
    sync();
}

// A board behind a companion program answers a message box as a keyboard would (Enter or the
// space bar): what it posts goes to the box, and the key-up of a key that closed the box goes
// with it, so the window behind never acts on it.
bool FormWindow::passToMessageBox(const kalv::bus::BusMessage& message) {
    const bool down = message.message == kalv::WindowMessage::KeyDown;
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return !down && boxKeys_.erase(message.wParam) > 0;
    if (down) {
        boxKeys_.insert(message.wParam);
    } else {
        boxKeys_.erase(message.wParam);
    }
    if (const int key = QtKey(message.wParam)) {
        QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(box->focusWidget() != nullptr ? box->focusWidget() : box,
                                    &event);
    }
    return true;
}

void FormWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dblClick(form_.root());
}

bool FormWindow::ownsKeyTarget(const QObject* watched) const {
    if (!watched->isWidgetType()) return false;
    // Popups such as a combo box's list belong to the window; dialogs have their own keys.
    for (auto* w = static_cast<const QWidget*>(watched); w != nullptr; w = w->parentWidget()) {
        if (w == this) return true;
        if (w->isWindow() && w->windowType() != Qt::Popup) return false;
    }
    return false;
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Claim every key, so no shortcut (such as a button's mnemonic) takes it first.
            if (ownsKeyTarget(watched)) {
                event->accept();
                return true;
            }
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // The copy passed to the focused control, and its way up when the control leaves it.
            if (passingToFocus_) return false;
            if (ownsKeyTarget(watched)) return handleKey(static_cast<QKeyEvent&>(*event));
            break;
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (auto it = mouseTargets_.find(watched); it != mouseTargets_.end()) {
                return handleMouse(*it->second, static_cast<QWidget&>(*watched), *event);
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

bool FormWindow::handleKey(QKeyEvent& event) {
    const bool press = event.type() == QEvent::KeyPress;
    if (event.key() == Qt::Key_F11) {
        if (press && !event.isAutoRepeat()) setFullScreen(!fullScreen());
        return true;
    }
    // A held key repeats its key-down, as on Windows, and gives one key-up when let go.
    int vk = press || !event.isAutoRepeat() ? VirtualKey(event.key(), event.modifiers()) : 0;
    // The release of a key pressed elsewhere is not this window's: Enter that closed a message
    // box is let go over the window behind it.
    if (press && vk != 0) {
        keysDown_.insert(vk);
    } else if (vk != 0 && keysDown_.erase(vk) == 0) {
        vk = 0;
    }
    if (vk != 0) {
        const InputArrival arrival(ArrivalOfServerTime(event.timestamp()));
        const auto& handler = press ? form_.onKeyDown : form_.onKeyUp;
        if (handler) handler(vk, 0);
        // The text box edits what the form left in it.
        sync();
    }
    const int code = VirtualKey(event.key(), event.modifiers());
    if (!form_.isBoardKey || !form_.isBoardKey(code)) passToFocus(event);
    return true;
}

// The form has seen the key first; the focused control that takes keys then gets it too: a text
// box is typed in, a check box ticked with Space, a text viewer's selection copied, and Tab
// moves on from a box.
void FormWindow::passToFocus(const QKeyEvent& event) {
    QWidget* focus = focusWidget();
    if (!TakesKeys(focus) || !focus->isVisible() || !focus->isEnabled() || !ownsKeyTarget(focus)) {
        return;
    }
    const std::unique_ptr<QKeyEvent> copy(event.clone());
    passingToFocus_ = true;
    QCoreApplication::sendEvent(focus, copy.get());
    passingToFocus_ = false;
}

namespace {

// Windows numbers the mouse buttons 1 (left), 2 (right) and 4 (middle).
int MouseButtons(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

}  // namespace

// Moves and releases over a picture box that wants them, with the position in twips.
bool FormWindow::pictureMouse(kalv::PictureBox& box, QWidget& widget, QMouseEvent& mouse) {
    const bool move = mouse.type() == QEvent::MouseMove;
    const auto& handler = move ? box.onMouseMove : box.onMouseUp;
    if (!handler || (!move && mouse.type() != QEvent::MouseButtonRelease)) return false;
    if (!widget.isEnabled()) return move;
    const QPointF at = mouse.position() / pixelsPerTwip_;
    handler(MouseButtons(move ? mouse.buttons() : mouse.button()),
            static_cast<int>(std::lround(at.x())), static_cast<int>(std::lround(at.y())));
    sync();
    return move;
}

bool FormWindow::handleMouse(kalv::Control& control, QWidget& widget, QEvent& event) {
    auto& mouse = static_cast<QMouseEvent&>(event);
    if (control.kind() == kalv::ControlKind::PictureBox &&
        pictureMouse(static_cast<kalv::PictureBox&>(control), widget, mouse)) {
        return true;
    }
    if (event.type() == QEvent::MouseMove || mouse.button() != Qt::LeftButton) return false;
    // Handled here so the press never reaches the container underneath.
    if (!widget.isEnabled()) return true;
    switch (event.type()) {
        case QEvent::MouseButtonDblClick:
            swallowRelease_ = true;
            // A button has no double click: the second press is another click.
            if (control.kind() == kalv::ControlKind::Button) {
                click(control);
            } else {
                dblClick(control);
            }
            break;
        case QEvent::MouseButtonRelease:
            if (swallowRelease_) {
                swallowRelease_ = false;
            } else if (widget.rect().contains(mouse.position().toPoint())) {
                click(control);
            }
            break;
        default:
            break;
    }
    return true;
}

void FormWindow::click(kalv::Control& control) {
    // Clicking a control that can hold the focus gives it the focus first, as on Windows.
    if (!ClickedByMouseEvents(control.kind())) form_.SetFocus(&control);
    if (control.kind() == kalv::ControlKind::CheckBox) {
        auto& check = static_cast<kalv::CheckBox&>(control);
        check.value = !check.value;
    } else if (control.kind() == kalv::ControlKind::OptionButton) {
        for (kalv::Control* other : form_.controls()) {
            if (other != &control && other->kind() == kalv::ControlKind::OptionButton &&
                other->name() == control.name() && other->parent == control.parent) {
                static_cast<kalv::OptionButton*>(other)->value = false;
            }
        }
        static_cast<kalv::OptionButton&>(control).value = true;
    }
    if (control.onClick) control.onClick();
    sync();
}

// A double click goes to the innermost control that handles one, else to the window itself,
// so the board answers a double click wherever the player aims it.
void FormWindow::dblClick(kalv::Control& control) {
    kalv::Control* target = &control;
    while (target != &form_.root() && !target->onDblClick) {
        target = target->parent != nullptr ? target->parent : &form_.root();
    }
    const auto& handler = target == &form_.root() ? form_.onDblClick : target->onDblClick;
    if (handler) handler();
    sync();
}

}  // namespace kalv::qt
