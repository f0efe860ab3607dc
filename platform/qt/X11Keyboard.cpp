#include "qt/X11Keyboard.h"

#include <QGuiApplication>

// X11 headers come last: their macros (None, KeyPress, Bool, ...) clash with Qt's names.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace kalv::qt {

namespace {

// Null under Wayland, offscreen and any other platform that is not X11.
Display* X11Display() {
    if (qGuiApp == nullptr) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->display() : nullptr;
}

const char* IndicatorName(kalv::LockKey key) {
    return key == kalv::LockKey::NumLock ? "Num Lock" : "Scroll Lock";
}

KeySym LockKeySym(kalv::LockKey key) {
    return key == kalv::LockKey::NumLock ? XK_Num_Lock : XK_Scroll_Lock;
}

}  // namespace

bool X11LockKeyOn(kalv::LockKey key) {
    Display* display = X11Display();
    if (display == nullptr) return false;
    // A keymap without this indicator has no atom for it either.
    const Atom name = XInternAtom(display, IndicatorName(key), True);
    if (name == None) return false;
    Bool on = False;
    if (!XkbGetNamedIndicator(display, name, nullptr, &on, nullptr, nullptr)) return false;
    return on == True;
}

void X11PressLockKey(kalv::LockKey key) {
    Display* display = X11Display();
    if (display == nullptr) return;
    // Without the extension the request would raise a protocol error, which ends the program.
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) return;
    const KeyCode code = XKeysymToKeycode(display, LockKeySym(key));
    if (code == 0) return;
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

bool X11WithoutWindowManager() {
    Display* display = X11Display();
    if (display == nullptr) return false;
    XWindowAttributes root{};
    if (XGetWindowAttributes(display, DefaultRootWindow(display), &root) == 0) return false;
    // A window manager is the client that redirects the placing of the root's children.
    return (root.all_event_masks & SubstructureRedirectMask) == 0;
}

void X11FocusWindow(unsigned long window) {
    Display* display = X11Display();
    if (display == nullptr) return;
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XFlush(display);
}

bool X11FrameChanged(const QByteArray& eventType, const void* message, unsigned long window) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
        case XCB_REPARENT_NOTIFY:
            return static_cast<const xcb_reparent_notify_event_t*>(message)->window == window;
        case XCB_PROPERTY_NOTIFY: {
            const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
            Display* display = X11Display();
            return display != nullptr && change->window == window &&
                   change->atom == XInternAtom(display, "_NET_FRAME_EXTENTS", True);
        }
        default:
            return false;
    }
}

void X11MarkAsToolbar(unsigned long window) {
    Display* display = X11Display();
    if (display == nullptr) return;
    // A window manager that knows no toolbars takes the next kind, as Qt gave it.
    const Atom kinds[] = {XInternAtom(display, "_NET_WM_WINDOW_TYPE_TOOLBAR", False),
                          XInternAtom(display, "_NET_WM_WINDOW_TYPE_UTILITY", False)};
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(kinds), 2);
    XFlush(display);
}

}  // namespace kalv::qt
