/*
 * Implements VirtualScreen over a private Xlib connection to an Xvfb it launches, which reports
 * its own display number on standard output. Pointer and key input go through XTest, and each call
 * syncs so the server has acted before it returns. Window lookup walks the window tree by caption,
 * and window-manager facts come from EWMH root and window properties. Cursor tracking works only
 * after watchCursor: XFixes notify events queue on the same connection, and cursor(),
 * cursorChanges() and busyAndBackSince() drain them into cursors_.
 */
#include "VirtualScreen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace kalv::test {

namespace {

constexpr const char* kServer = "/usr/bin/Xvfb";
constexpr const char* kWindowManager = "/usr/bin/openbox";

std::vector<Window> Children(Display* display, Window window) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> all;
    // On failure the list is empty. On success the array Xlib allocated is copied, then freed with
    // XFree.
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return all;
    all.assign(children, children + count);
    XFree(children);
    return all;
}

// The shown window with the caption in the tree under `window`, or 0.
Window Named(Display* display, Window window, const std::string& caption) {
    char* name = nullptr;
    // Depth first: a window matches only if its name equals the caption exactly and it is
    // viewable. An unmapped match is skipped, but its children are still searched.
    if (XFetchName(display, window, &name) != 0 && name != nullptr) {
        const bool same = caption == name;
        XFree(name);
        XWindowAttributes attributes{};
        if (same && XGetWindowAttributes(display, window, &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            return window;
        }
    }
    for (Window child : Children(display, window)) {
        if (const Window found = Named(display, child, caption)) return found;
    }
    return 0;
}

// The 32-bit items of a property of the window; empty when it has none.
std::vector<unsigned long> Property(Display* display, Window window, const char* name, Atom type) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    // Reads up to 1024 32-bit items without deleting the property; any type or format other than
    // 32 leaves the result empty.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type,
                           &actualType, &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
        // Xlib returns format-32 items as an array of longs, one per item, so this cast reads them
        // in place.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    // Freed whatever the format, since Xlib may return data even when it is not used.
    if (data != nullptr) XFree(data);
    return items;
}

void SendClientMessage(Display* display, Window to, Window about, const char* type,
                       std::initializer_list<long> data, long mask) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = about;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    // The items fill data.l from the start, and the rest stay zero from the value-initialised
    // event.
    std::copy(data.begin(), data.end(), event.xclient.data.l);
    XSendEvent(display, to, False, mask, &event);
    XSync(display, False);
}

}  // namespace

VirtualScreen::VirtualScreen(const std::filesystem::path& outputFolder, int width, int height)
    : width_(width), height_(height) {
    std::filesystem::create_directories(outputFolder);
    // The server picks a free display itself and names it on its standard output.
    server_ = std::make_unique<ChildProcess>(
        kServer,
        std::vector<std::string>{"-displayfd", "1", "-screen", "0",
                                 std::to_string(width) + "x" + std::to_string(height) + "x24",
                                 "-nolisten", "tcp"},
        std::vector<std::pair<std::string, std::string>>{}, outputFolder);
    if (!server_->started()) return;
    std::string number;
    WaitUntil(
        [&] {
            const std::string out = server_->out();
            // Keeps waiting until a full line arrives and stops early if the server exits. Output
            // "99\n" gives the number "99" and the display ":99".
            if (out.find('\n') == std::string::npos) return !server_->running();
            number = out.substr(0, out.find('\n'));
            return true;
        },
        std::chrono::seconds(10));
    if (number.empty()) return;
    display_ = XOpenDisplay((":" + number).c_str());
    // name_ is set only when the connection opened, so an empty display() means any step failed.
    if (display_ != nullptr) name_ = ":" + number;
}

VirtualScreen::~VirtualScreen() {
    // The window manager goes before its server.
    manager_.reset();
    // The connection closes in the destructor's body, so it closes before the server_ member is
    // destroyed.
    if (display_ != nullptr) XCloseDisplay(display_);
}

std::string VirtualScreen::problem() const {
    // Separates a server that never started from one that started without giving a display, adding
    // the server's error output.
    if (!server_ || !server_->started()) return std::string(kServer) + " could not be started";
    return "no display from " + std::string(kServer) + ": " + server_->err();
}

bool VirtualScreen::startWindowManager(const std::filesystem::path& outputFolder) {
    if (!std::filesystem::exists(kWindowManager)) return false;
    std::filesystem::create_directories(outputFolder);
    manager_ = std::make_unique<ChildProcess>(
        kWindowManager, std::vector<std::string>{},
        std::vector<std::pair<std::string, std::string>>{{"DISPLAY", name_}}, outputFolder);
    // A window manager announces itself on the root window once it manages windows.
    return WaitUntil(
        [&] {
            // The property holding exactly one window means the manager is up. Returns false if
            // that takes more than 20 s.
            return Property(display_, DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK",
                            XA_WINDOW)
                       .size() == 1;
        },
        std::chrono::seconds(20));
}

ScreenRect VirtualScreen::workArea() {
    const std::vector<unsigned long> area =
        Property(display_, DefaultRootWindow(display_), "_NET_WORKAREA", XA_CARDINAL);
    // _NET_WORKAREA holds x, y, width and height per desktop, so the first four are desktop 0;
    // with fewer, the whole screen is used.
    if (area.size() < 4) return {0, 0, width_, height_};
    return {static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
            static_cast<int>(area[3])};
}

void VirtualScreen::moveTo(int x, int y) {
    // A screen of -1 means the current screen.
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
}

void VirtualScreen::click(int x, int y) {
    moveTo(x, y);
    // Button 1 is pressed and released with no pause between.
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
}

// At a typist's pace: a release and the next press of the same key in the same millisecond
// would read as the key repeating.
void VirtualScreen::key(const std::string& keysym) {
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym.c_str()));
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XSync(display_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

bool VirtualScreen::find(const std::string& caption, PlacedWindow& out) {
    const Window root = DefaultRootWindow(display_);
    // Only children of the root are tried. Under a window manager the top window is the frame and
    // the named client sits inside it; without one, the top window is the client itself.
    for (Window top : Children(display_, root)) {
        const Window client = Named(display_, top, caption);
        if (client == 0) continue;
        XWindowAttributes inner{};
        XWindowAttributes outer{};
        XGetWindowAttributes(display_, client, &inner);
        XGetWindowAttributes(display_, top, &outer);
        Window ignored = 0;
        int x = 0;
        int y = 0;
        // The client's geometry is relative to its parent, so its origin is converted to root
        // coordinates.
        XTranslateCoordinates(display_, client, root, 0, 0, &x, &y, &ignored);
        out.id = client;
        out.client = {x, y, inner.width, inner.height};
        // The frame size counts the border on both sides: an 800 x 600 window with a border of 1
        // gives 802 x 602.
        out.frame = {outer.x, outer.y, outer.width + 2 * outer.border_width,
                     outer.height + 2 * outer.border_width};
        return true;
    }
    return false;
}

std::vector<std::string> VirtualScreen::allowedActions(const PlacedWindow& window) {
    std::vector<std::string> names;
    for (unsigned long atom : Property(display_, window.id, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM)) {
        if (char* name = XGetAtomName(display_, atom)) {
            names.emplace_back(name);
            XFree(name);
        }
    }
    return names;
}

void VirtualScreen::askToClose(const PlacedWindow& window) {
    if (manager_) {
        // As a pager or a task bar asks the window manager (source 2).
        SendClientMessage(display_, DefaultRootWindow(display_), window.id, "_NET_CLOSE_WINDOW",
                          {CurrentTime, 2}, SubstructureRedirectMask | SubstructureNotifyMask);
    } else {
        // Without a manager, the message a window manager would send goes straight to the window:
        // WM_PROTOCOLS with WM_DELETE_WINDOW in data[0].
        SendClientMessage(
            display_, window.id, window.id, "WM_PROTOCOLS",
            {static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False)), CurrentTime},
            NoEventMask);
    }
}

bool VirtualScreen::hasFocus(const PlacedWindow& window) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    // True only when the focus is exactly this window, not one of its children or a frame around
    // it.
    return focus == window.id;
}

PlacedWindow VirtualScreen::showWindowWithKeyboard(const ScreenRect& at) {
    const Window root = DefaultRootWindow(display_);
    PlacedWindow shown;
    shown.id = XCreateSimpleWindow(display_, root, at.x, at.y, static_cast<unsigned>(at.width),
                                   static_cast<unsigned>(at.height), 0, 0, 0);
    // The returned rectangles are the requested ones, not read back, even if a window manager
    // moves or frames the window.
    shown.client = shown.frame = at;
    XMapRaised(display_, shown.id);
    XSync(display_, False);
    // Focus is set only after the wait, because X refuses focus for a window that is not viewable;
    // a timeout is not reported.
    WaitUntil(
        [&] {
            XWindowAttributes attributes{};
            XGetWindowAttributes(display_, shown.id, &attributes);
            return attributes.map_state == IsViewable;
        },
        std::chrono::seconds(10));
    XSetInputFocus(display_, shown.id, RevertToParent, CurrentTime);
    XSync(display_, False);
    return shown;
}

void VirtualScreen::watchCursor() {
    int error = 0;
    // Without XFixes the method returns early, and cursor() then gives 0 when cursors_ is empty.
    if (!XFixesQueryExtension(display_, &fixesEvent_, &error)) return;
    XFixesSelectCursorInput(display_, DefaultRootWindow(display_), XFixesDisplayCursorNotifyMask);
    XFixesCursorImage* image = XFixesGetCursorImage(display_);
    // The list is seeded with the cursor shown now, or 0, so later notifications follow a known
    // first value.
    cursors_ = {image != nullptr ? image->cursor_serial : 0};
    if (image != nullptr) XFree(image);
}

unsigned long VirtualScreen::cursor() {
    // Drains every pending event on this connection, keeps cursor notifications in order and
    // discards the rest.
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == fixesEvent_ + XFixesCursorNotify) {
            cursors_.push_back(reinterpret_cast<XFixesCursorNotifyEvent&>(event).cursor_serial);
        }
    }
    return cursors_.empty() ? 0 : cursors_.back();
}

std::size_t VirtualScreen::cursorChanges() {
    cursor();
    // The count includes the seed from watchCursor, so the first mark taken after it is at least
    // 1.
    return cursors_.size();
}

bool VirtualScreen::busyAndBackSince(std::size_t mark, unsigned long idle) {
    cursor();
    // With cursors_ {I, B, I}, mark 1 and idle I, B is found at index 1 and the last value is I,
    // so the result is true; {I, I} from mark 1 gives false.
    const auto busy = std::find_if(cursors_.begin() + static_cast<long>(mark), cursors_.end(),
                                   [idle](unsigned long shown) { return shown != idle; });
    return busy != cursors_.end() && cursors_.back() == idle;
}

}  // namespace kalv::test
