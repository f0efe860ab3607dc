#include "qt/FormWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "qt/DataViews.h"
#include "qt/FormInternal.h"
#include "qt/PictureWidget.h"
#include "qt/X11Keyboard.h"

namespace kalv::qt {

QSize InitialWindowSize(const kalv::Form& form) {
    const double width = form.width() / 15.0;
    const double height = form.height() / 15.0;
    double factor = 1.0;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        factor = std::min({1.0, available.width() / width, available.height() / height});
    }
    return QSize(static_cast<int>(std::lround(width * factor)),
                 static_cast<int>(std::lround(height * factor)));
}

QSize ModalWindowSize(const kalv::Form& form, const FormWindow* owner, QSize room) {
    const double width = form.width() / 15.0;
    const double height = form.height() / 15.0;
    double factor = 2.0 * (owner != nullptr ? owner->scale() : 1.0);
    if (!room.isEmpty()) {
        factor = std::min({factor, 0.9 * room.width() / width, 0.9 * room.height() / height});
    }
    return QSize(static_cast<int>(std::lround(width * factor)),
                 static_cast<int>(std::lround(height * factor)));
}

FormWindow::FormWindow(kalv::Form& form, QWidget* parent)
    : QWidget(parent), form_(form), inbox_(*this, [this](const kalv::bus::BusMessage& message) {
          deliver(message);
      }) {
    setAutoFillBackground(true);
    // The board's keys arrive as key presses; an input method would compose them instead.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    applyWindowStyle();
    designSize_ = QSize(form_.width(), form_.height());
    // Laid out once, at the size the window opens with: each size of each font is loaded when
    // first laid out.
    if (inCorner()) {
        setFixedSize(InitialWindowSize(form_));
    } else {
        resize(InitialWindowSize(form_));
    }
    createWidgets();
    rescale();
    for (Item& item : items_) apply(item);
    syncedRevision_ = form_.revision();
    // A control the user clicks into or reaches with Tab has the focus in the form too.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!TakesKeys(now)) return;
        for (const Item& item : items_) {
            if (item.widget != now || form_.focus() == item.control) continue;
            focusShown_ = item.control;
            form_.SetFocus(item.control);
            sync();
            return;
        }
    });
    form_.onChange = [this] { scheduleSync(); };
}

// A change made outside any event this window forwards (a timer, a message, a wait) shows on
// the event loop's next turn: one sync for all the changes made until then, and none while
// nothing changes.
void FormWindow::scheduleSync() {
    if (syncScheduled_) return;
    syncScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            syncScheduled_ = false;
            sync();
        },
        Qt::QueuedConnection);
}

void FormWindow::applyWindowStyle() {
    const kalv::Form::WindowStyle& style = form_.windowStyle;
    Qt::WindowFlags flags = windowFlags();
    if (style.topmost) flags |= Qt::WindowStaysOnTopHint;
    if (!style.takesFocus) flags |= Qt::WindowDoesNotAcceptFocus;
    if (!style.inTaskbar) flags |= Qt::Tool;
    if (!style.closeButton || !style.minMaxButtons) {
        flags &= ~(Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (style.closeButton) flags |= Qt::WindowCloseButtonHint;
        if (style.minMaxButtons) flags |= Qt::WindowMinMaxButtonsHint;
    }
    if (!style.titleBar) flags |= Qt::FramelessWindowHint;
    setWindowFlags(flags);
    // A window that must not take the focus does not take it by appearing either.
    if (!style.takesFocus || style.topmost) setAttribute(Qt::WA_ShowWithoutActivating);
}

bool FormWindow::inCorner() const {
    const kalv::Form::WindowStyle& style = form_.windowStyle;
    return style.corner != kalv::Form::WindowStyle::Corner::None || style.bottomRight;
}

// A window in a corner takes the form's size whenever the form changes it; any other window keeps
// its size and shows the root's area in it.
void FormWindow::followDesignSize() {
    const QSize design(form_.width(), form_.height());
    if (!inCorner() || design == designSize_) return;
    designSize_ = design;
    setFixedSize(InitialWindowSize(form_));
}

// The frame is known only once the window manager has put it around the shown window (never
// without a window manager): the window goes to its corner when shown, again once framed, and
// whenever its size changes. A window manager that puts it elsewhere, or a user who drags it
// away, is not fought.
void FormWindow::keepInCorner() {
    if (!inCorner() || !isVisible() || fullScreen()) return;
    const QScreen* s = screen();
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    const QMargins border(client.left() - frame.left(), client.top() - frame.top(),
                          frame.right() - client.right(), frame.bottom() - client.bottom());
    if (s == nullptr || (border == cornerBorder_ && size() == cornerSize_)) return;
    cornerBorder_ = border;
    cornerSize_ = size();
    const QRect work = s->availableGeometry();
    QRect placed(QPoint(), frame.size());
    if (form_.windowStyle.bottomRight) {
        placed.moveBottomRight(work.bottomRight());
    } else if (form_.windowStyle.corner == kalv::Form::WindowStyle::Corner::TopRight) {
        placed.moveTopRight(work.topRight());
    } else {
        placed.moveBottomLeft(work.bottomLeft());
    }
    if (placed.topLeft() != frame.topLeft()) move(placed.topLeft());
}

void FormWindow::syncFocus() {
    if (form_.focus() == focusShown_) return;
    focusShown_ = form_.focus();
    QWidget* widget = focusShown_ != nullptr ? widgetFor(*focusShown_) : nullptr;
    if (TakesKeys(widget)) {
        widget->setFocus(Qt::OtherFocusReason);
    } else if (QWidget* typing = focusWidget(); TakesKeys(typing)) {
        // Keys go to no control while the form's focus is elsewhere.
        typing->clearFocus();
    }
}

// The form's controls get widgets as they first show: a board's form holds all its screens at
// once, and making the hidden ones would hold up the first picture.
void FormWindow::createWidgets() {
    for (kalv::Control* c : form_.controls()) {
        itemOf_[c] = items_.size();
        items_.push_back({.control = c});
    }
    for (const Item& item : items_) {
        if (item.control->parent != nullptr) items_[itemOf_.at(item.control->parent)].holdsControls = true;
    }
    installEventFilter(this);
    Item& root = items_[itemOf_.at(&form_.root())];
    canvas_ = new PictureWidget(this);
    root.made = true;
    root.widget = canvas_;
    adopt(root);
}

void FormWindow::make(Item& item) {
    item.made = true;
    kalv::Control& c = *item.control;
    QWidget* container = canvas_;
    if (c.parent != nullptr) {
        Item& outer = items_[itemOf_.at(c.parent)];
        if (!outer.made) {
            make(outer);
            apply(outer);
        }
        if (outer.widget != nullptr) container = outer.widget;
    }
    item.widget = makeWidget(c, *container);
    if (item.widget == nullptr) return;
    adopt(item);
    // Stacked in the form's order: under the first control declared after it in the same
    // container.
    for (std::size_t i = itemOf_.at(&c) + 1; i < items_.size(); ++i) {
        if (items_[i].widget != nullptr && items_[i].widget->parentWidget() == container) {
            item.widget->stackUnder(items_[i].widget);
            break;
        }
    }
}

// The window sees every key and click of its widgets before they do. The filters sit on the
// widgets, not on the application, so the timers' and the other events pass by without a call.
void FormWindow::adopt(const Item& item) {
    QWidget& widget = *item.widget;
    // Only what takes keys of its own takes the focus: text boxes, text viewers, and check boxes
    // that say so (apply sets theirs).
    const kalv::ControlKind kind = item.control->kind();
    if (kind != kalv::ControlKind::TextBox && kind != kalv::ControlKind::TextView) {
        widget.setFocusPolicy(Qt::NoFocus);
    }
    widget.setAttribute(Qt::WA_InputMethodEnabled, false);
    if (ClickedByMouseEvents(item.control->kind())) mouseTargets_[&widget] = item.control;
    widget.installEventFilter(this);
    for (QWidget* child : widget.findChildren<QWidget*>()) child->installEventFilter(this);
}

QWidget* FormWindow::widgetFor(const kalv::Control& control) {
    auto it = itemOf_.find(&control);
    if (it == itemOf_.end()) return nullptr;
    Item& item = items_[it->second];
    if (!item.made) {
        make(item);
        apply(item);
    }
    return item.widget;
}

void FormWindow::sync() {
    if (form_.revision() == syncedRevision_) return;
    for (Item& item : items_) {
        if (item.control->revision() == item.syncedRevision) continue;
        apply(item);
        ++updatesApplied_;
    }
    syncedRevision_ = form_.revision();
    syncFocus();
    inbox_.follow(form_.root().caption.get());
}

FormWindow::~FormWindow() {
    form_.onChange = nullptr;
    // Widgets going away with the window move the focus; the items are gone by then.
    disconnect(focusWatch_);
}

void FormWindow::bringToFront() {
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    // Qt asks the X server with the time of the last event it saw, which a window focused since
    // then outranks; with no window manager to ask, the window takes it.
    if (X11WithoutWindowManager()) X11FocusWindow(winId());
}

void FormWindow::closeOnRequest() {
    closeRequested_ = true;
    close();
    closeRequested_ = false;
}

void FormWindow::closeEvent(QCloseEvent* event) {
    if (!unloaded_ && !closeRequested_ && form_.onUserClose && !form_.onUserClose()) {
        event->ignore();
        return;
    }
    if (!unloaded_) {
        // The window is still whole, and on the bus, while the form takes its leave.
        if (form_.onQueryUnload) form_.onQueryUnload();
        unloaded_ = true;
        // Nothing more reaches a form that is unloading.
        inbox_.close();
        if (form_.onUnload) form_.onUnload();
    }
    QWidget::closeEvent(event);
}

void FormWindow::place(const Item& item) {
    if (item.widget == nullptr) return;
    const kalv::Control& c = *item.control;
    QWidget& w = *item.widget;
    const kalv::Control& area = form_.root();
    if (&c == &area) {
        // The form's area, scaled and centred; the window's own background fills the rest.
        const QSize size(static_cast<int>(std::lround(area.width * pixelsPerTwip_)),
                         static_cast<int>(std::lround(area.height * pixelsPerTwip_)));
        w.setGeometry(
            QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    } else if (c.parent == nullptr) {
        // The area may reach left of or above the design's origin.
        const QRect shown = areaRect(area);
        w.setGeometry(TwipRect(c.left - shown.left(), c.top - shown.top(), c.width, c.height, pixelsPerTwip_));
    } else {
        w.setGeometry(TwipRect(c.left, c.top, c.width, c.height, pixelsPerTwip_));
    }
    w.setFont(ControlFont(c, pixelsPerTwip_));
    if (c.kind() == kalv::ControlKind::Label && c.visible) {
        w.setFont(FittedLabelFont(w.font(), CaptionText(c.caption), w.size()));
    }
    // A hidden button's text is fitted when it shows: measuring loads its font at that size.
    if (c.kind() == kalv::ControlKind::Button && c.visible) {
        static_cast<QPushButton&>(w).setText(
            FittedButtonText(ButtonText(c.caption), w.font(), w.width()));
    }
    if (c.kind() == kalv::ControlKind::PictureBox) {
        static_cast<PictureWidget&>(w).setScale(pixelsPerTwip_);
    }
    if (c.kind() == kalv::ControlKind::ListView) {
        ScaleList(w, static_cast<const kalv::ListView&>(c), pixelsPerTwip_);
    }
}

QRect FormWindow::areaRect(const kalv::Control& root) const {
    return QRect(root.left, root.top, root.width, root.height);
}

bool FormWindow::rescale() {
    const QRect area = areaRect(form_.root());
    if (area.width() <= 0 || area.height() <= 0) return false;
    laidOutArea_ = area;
    laidOutSize_ = size();
    pixelsPerTwip_ = std::min(static_cast<double>(width()) / area.width(),
                              static_cast<double>(height()) / area.height());
    return true;
}

void FormWindow::relayout() {
    if (!rescale()) return;
    for (const Item& item : items_) place(item);
}

void FormWindow::setFullScreen(bool on) {
    if (on) {
        if (!fullScreen()) normalGeometry_ = geometry();
        showFullScreen();
        // With no window manager to grant the full-screen state (a bare X server running only
        // this program) the window takes the screen itself; Qt then forgets the state, so the
        // window keeps it.
        if (!screenTaken_ && X11WithoutWindowManager()) {
            if (const QScreen* s = screen()) setGeometry(s->geometry());
            screenTaken_ = true;
        }
    } else if (fullScreen()) {
        showNormal();
        if (screenTaken_) setGeometry(normalGeometry_);
        screenTaken_ = false;
        // A window that started full screen was never framed at its normal size.
        frameFitted_ = false;
        fitFrameWhenFramed();
    }
}

void FormWindow::fitFrameToScreen() {
    fitFrame_ = !inCorner();
    fitFrameWhenFramed();
}

// The frame is known only once the window manager has put it around the shown window: until
// then the frame geometry is the window's own.
void FormWindow::fitFrameWhenFramed() {
    if (!fitFrame_ || frameFitted_ || fullScreen() || isMaximized() || !isVisible()) return;
    const QScreen* s = screen();
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    if (s == nullptr || frame == client) return;
    frameFitted_ = true;
    const QRect work = s->availableGeometry();
    const QSize border = frame.size() - client.size();
    const QSize room = work.size() - border;
    if (client.width() > room.width() || client.height() > room.height()) {
        const double factor = std::min(static_cast<double>(room.width()) / client.width(),
                                       static_cast<double>(room.height()) / client.height());
        resize(std::max(1, static_cast<int>(client.width() * factor)),
               std::max(1, static_cast<int>(client.height() * factor)));
    }
    QRect placed(frame.topLeft(), size() + border);
    placed.moveLeft(
        std::max(work.left(), std::min(placed.left(), work.right() + 1 - placed.width())));
    placed.moveTop(
        std::max(work.top(), std::min(placed.top(), work.bottom() + 1 - placed.height())));
    if (placed.topLeft() != frame.topLeft()) move(placed.topLeft());
}

bool FormWindow::fullScreen() const { return isFullScreen() || screenTaken_; }

void FormWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    fitFrameWhenFramed();
    keepInCorner();
}

void FormWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitFrameWhenFramed();
    keepInCorner();
    // A window shown at the size it was laid out for (its first showing) is laid out already.
    if (size() == laidOutSize_ && areaRect(form_.root()) == laidOutArea_) return;
    relayout();
}

// The form's first activation runs once the window is up and the event loop runs, whether or
// not a window manager ever hands the window the focus.
void FormWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Not yet mapped: the window manager reads the window's kind as it takes the window on.
    const kalv::Form::WindowStyle& style = form_.windowStyle;
    if (!style.minMaxButtons && !style.inTaskbar) X11MarkAsToolbar(winId());
    fitFrameWhenFramed();
    cornerBorder_ = QMargins(-1, -1, -1, -1);
    keepInCorner();
    if (activated_) return;
    activated_ = true;
    QTimer::singleShot(0, this, [this] {
        if (form_.onActivate) form_.onActivate();
        sync();
    });
}

void FormWindow::activateBeforeShow() {
    if (activated_) return;
    if (form_.onActivate) form_.onActivate();
    sync();
    activated_ = true;
}

bool FormWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    // Qt takes in the new frame after this call.
    if (inCorner() && X11FrameChanged(eventType, message, winId())) {
        QMetaObject::invokeMethod(
            this, [this] { keepInCorner(); }, Qt::QueuedConnection);
    }
    return QWidget::nativeEvent(eventType, message, result);
}

void FormWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Keys held when another window took the keyboard are let go there.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) keysDown_.clear();
}

}  // namespace kalv::qt
