// A top-level window that shows any form: one Qt widget per control, made when the control
// first shows, scaled from twips to the window, kept in sync with the form's change counter, and
// forwarding clicks and keys.
#pragma once

#include <QMargins>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "bus/WindowBus.h"
#include "forms/Form.h"
#include "qt/BusInbox.h"

class QMouseEvent;

namespace kalv::qt {

// The form's design size in pixels, shrunk in proportion when the screen is smaller.
QSize InitialWindowSize(const kalv::Form& form);
// A question asked of players at the board: twice the owner window's scale, as large as the
// room allows.
class FormWindow;
QSize ModalWindowSize(const kalv::Form& form, const FormWindow* owner, QSize room);

// The form must outlive its window.
class FormWindow : public QWidget {
public:
    explicit FormWindow(kalv::Form& form, QWidget* parent = nullptr);
    ~FormWindow() override;

    kalv::Form& form() const { return form_; }

    // Puts the window on the bus under its caption until it closes, following caption changes
    // (an empty caption is not registered). Messages posted to it reach the form in order of
    // arrival. The bus must outlive the window.
    void joinBus(kalv::bus::WindowBus& bus);
    // The socket messages arrive on, or -1 while the window is not on the bus.
    int busFd() const { return inbox_.fd(); }
    // Takes the queued messages off the socket, so its small queue never fills while the
    // program blocks; they reach the form once the event loop runs again. True when a close
    // request is among them.
    bool drainBus() { return inbox_.drain(); }

    // Closes the window for the program itself or another program: the form is not asked.
    void closeOnRequest();

    // Brings the widgets of every control changed since the last sync up to date.
    void sync();
    // Runs the form's first activation now, before the window is shown, so that its first
    // paint is what the activation sets up. Otherwise it runs once the window is up.
    void activateBeforeShow();
    // How many control updates sync() has applied; an idle window does none.
    std::uint64_t updatesApplied() const { return updatesApplied_; }

    // The widget showing a control, made now if the control has never shown; the root's widget
    // is the form's canvas. Null for a timer.
    QWidget* widgetFor(const kalv::Control& control);
    // Full screen, with or without a window manager to grant it; off returns to the size and
    // place the window had before.
    void setFullScreen(bool on);
    bool fullScreen() const;
    // Keeps the window with its frame inside the screen's work area: once the window manager has
    // framed it (at once if it has), a window too large shrinks in proportion and moves in. Again
    // when it leaves full screen. Not for a window in a corner.
    void fitFrameToScreen();
    // Window pixels per design pixel (15 twips); 1.0 at the design size.
    double scale() const { return pixelsPerTwip_ * 15.0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Tells when the window manager frames the window: Qt sends no event of its own for it.
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    // A close the program did not ask for (the user's, from the desktop) asks the form's
    // onUserClose first and may be refused. Then runs the form's onQueryUnload, then its onUnload
    // once the window has left the bus; once. The event is ignored when the window stays.
    void closeEvent(QCloseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Item {
        kalv::Control* control;
        QWidget* widget = nullptr;  // null for a timer, and until made
        std::uint64_t syncedRevision = 0;
        bool made = false;
        bool holdsControls = false;
    };

    void applyWindowStyle();
    // Fits the frame once the window manager has put it around the window.
    void fitFrameWhenFramed();
    bool inCorner() const;
    void followDesignSize();
    void keepInCorner();
    void syncFocus();
    void createWidgets();
    // Makes the control's widget, and its containers' first.
    void make(Item& item);
    // Sets up a control's new widget: focus, input method, clicks, and the window's look at
    // its input.
    void adopt(const Item& item);
    // The scale for the window's size and the form's area; false while the area is empty.
    bool rescale();
    QWidget* makeWidget(kalv::Control& control, QWidget& canvas);
    void apply(Item& item);
    void place(const Item& item);
    void relayout();
    // The root's rectangle in twips: the part of the form's plane the window shows.
    QRect areaRect(const kalv::Control& root) const;
    bool ownsKeyTarget(const QObject* watched) const;
    bool handleKey(QKeyEvent& event);
    void passToFocus(const QKeyEvent& event);
    bool handleMouse(kalv::Control& control, QWidget& widget, QEvent& event);
    bool pictureMouse(kalv::PictureBox& box, QWidget& widget, QMouseEvent& mouse);
    void click(kalv::Control& control);
    void dblClick(kalv::Control& control);
    void scheduleSync();
    void deliver(const kalv::bus::BusMessage& message);
    // With the keyboard, out of the task bar if minimised.
    void bringToFront();
    // A key from the bus while a message box is up goes to the box; true when it was the box's.
    bool passToMessageBox(const kalv::bus::BusMessage& message);

    kalv::Form& form_;
    QWidget* canvas_ = nullptr;
    std::vector<Item> items_;
    std::unordered_map<const kalv::Control*, std::size_t> itemOf_;
    std::unordered_map<const QObject*, kalv::Control*> mouseTargets_;
    std::uint64_t syncedRevision_ = 0;
    std::uint64_t updatesApplied_ = 0;
    double pixelsPerTwip_ = 1.0 / 15.0;
    QRect laidOutArea_;
    QSize laidOutSize_;
    bool screenTaken_ = false;  // full screen by its own geometry, for want of a window manager
    QRect normalGeometry_;
    bool fitFrame_ = false;        // fitFrameToScreen was asked for
    bool frameFitted_ = false;     // and done since the window last left full screen
    bool swallowRelease_ = false;  // the release that ends a double click is no click
    // Keys pressed here since the window was last active: a release counts only after its press.
    std::unordered_set<int> keysDown_;
    // Keys from the bus whose key-down went to a message box: their key-up goes there too.
    std::unordered_set<int> boxKeys_;
    bool passingToFocus_ = false;
    bool syncScheduled_ = false;
    bool activated_ = false;
    QSize designSize_;  // the form's size the window was last made for
    // The frame and size a window in a corner was last put there with.
    QMargins cornerBorder_{-1, -1, -1, -1};
    QSize cornerSize_;
    const kalv::Control* focusShown_ = nullptr;
    QMetaObject::Connection focusWatch_;
    bool unloaded_ = false;
    bool closeRequested_ = false;  // the close under way comes from closeOnRequest
    BusInbox inbox_;
};

}  // namespace kalv::qt
