// What a player sees, timed by the X server's damage reports on a program's window.
//   damage_probe settle QUIET_MS -- COMMAND [ARG...]
//       starts the command and prints the milliseconds from its start to the last change of
//       its first window before QUIET_MS without a change: the window complete, not its first
//       paint. The command is then ended.
//   damage_probe key CAPTION KEYCODE
//       waits until the window titled CAPTION has been still for a moment, posts the key's down
//       and up over the window bus and prints the milliseconds from the post of the key's up to
//       the first change on the window ("none" when nothing changed within two seconds).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "bus/WindowBus.h"

// X11 headers come last: their macros clash with names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Damage {
    Display* display = nullptr;
    int eventBase = 0;
};

std::optional<Damage> OpenDamage() {
    Damage d;
    d.display = XOpenDisplay(nullptr);
    if (d.display == nullptr) {
        std::fprintf(stderr, "damage_probe: no X display\n");
        return std::nullopt;
    }
    int errorBase = 0;
    if (!XDamageQueryExtension(d.display, &d.eventBase, &errorBase)) {
        std::fprintf(stderr, "damage_probe: the X server has no damage extension\n");
        return std::nullopt;
    }
    return d;
}

// Waits for the next damage report until `deadline`; false when none came.
bool NextDamage(const Damage& d, ::Damage damage, Clock::time_point deadline) {
    const int fd = ConnectionNumber(d.display);
    while (true) {
        while (XPending(d.display) > 0) {
            XEvent event;
            XNextEvent(d.display, &event);
            if (event.type == d.eventBase + XDamageNotify) {
                XDamageSubtract(d.display, damage, None, None);
                XFlush(d.display);
                return true;
            }
        }
        const double left = std::chrono::duration<double, std::milli>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        timeval wait{0, static_cast<suseconds_t>(std::min(left, 100.0) * 1000)};
        select(fd + 1, &fds, nullptr, nullptr, &wait);
    }
}

std::string WindowTitle(Display* display, Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<char*>(data), count);
    }
    if (data != nullptr) XFree(data);
    return title;
}

Window FindTitled(Display* display, Window under, const std::string& title) {
    if (WindowTitle(display, under) == title) return under;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) found = FindTitled(display, children[i], title);
    if (children != nullptr) XFree(children);
    return found;
}

int Settle(int quietMs, char** command) {
    const std::optional<Damage> d = OpenDamage();
    if (!d) return 1;
    Display* display = d->display;
    const Window root = DefaultRootWindow(display);
    // The pointer in a corner: a control under it would change again as the pointer enters.
    XWarpPointer(display, None, root, 0, 0, 0, 0, 0, 0);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    // The first top-level window the command maps.
    Window window = 0;
    const Clock::time_point giveUp = start + std::chrono::seconds(30);
    while (window == 0 && Clock::now() < giveUp) {
        XEvent event;
        if (XPending(display) == 0) {
            usleep(1000);
            continue;
        }
        XNextEvent(display, &event);
        if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect) {
            window = event.xmap.window;
        }
    }
    double last = -1;
    if (window != 0) {
        const ::Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
        XFlush(display);
        last = MsSince(start);
        while (NextDamage(*d, damage, Clock::now() + std::chrono::milliseconds(quietMs))) last = MsSince(start);
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    if (last < 0) {
        std::fprintf(stderr, "damage_probe: the command mapped no window\n");
        return 1;
    }
    std::printf("%.2f\n", last);
    return 0;
}

int Key(const std::string& caption, int keyCode) {
    const std::optional<Damage> d = OpenDamage();
    if (!d) return 1;
    Display* display = d->display;
    const Window window = FindTitled(display, DefaultRootWindow(display), caption);
    kalv::bus::WindowBus bus;
    const kalv::WindowHandle target = bus.FindWindowByCaption(caption);
    if (window == 0 || !target) {
        std::fprintf(stderr, "damage_probe: no window titled %s on the screen and the bus\n", caption.c_str());
        return 1;
    }
    const ::Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    XFlush(display);
    // Still for 300 ms (at most 3 s of waiting), so the change seen is the key's own.
    const Clock::time_point stillBy = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < stillBy && NextDamage(*d, damage, Clock::now() + std::chrono::milliseconds(300))) {
    }
    bus.PostMessage(target, kalv::WindowMessage::KeyDown, keyCode, 0);
    const Clock::time_point posted = Clock::now();
    bus.PostMessage(target, kalv::WindowMessage::KeyUp, keyCode, 0);
    const bool changed = NextDamage(*d, damage, posted + std::chrono::seconds(2));
    const double ms = MsSince(posted);
    XCloseDisplay(display);
    if (changed) {
        std::printf("%.2f\n", ms);
    } else {
        std::printf("none\n");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && std::strcmp(argv[1], "settle") == 0 && std::strcmp(argv[3], "--") == 0) {
        return Settle(std::atoi(argv[2]), argv + 4);
    }
    if (argc == 4 && std::strcmp(argv[1], "key") == 0) return Key(argv[2], std::atoi(argv[3]));
    std::fprintf(stderr, "usage: damage_probe settle QUIET_MS -- COMMAND [ARG...]\n"
                         "       damage_probe key CAPTION KEYCODE\n");
    return 2;
}
