// A second KALVENDO on the same program folder, on an X server of the test's own with no window
// manager, as on a dartboard PC: the player who starts it again sees the running window.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ProgramFiles.h"
#include "TempFolder.h"
#include "VirtualScreen.h"
#include "basVersionInfo.h"
#include "bus/WindowBus.h"

// X11 headers come last: their macros clash with names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kalv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ChildProcess;
using test::WaitUntil;

// The shown top-level windows, bottom to top.
std::vector<Window> ShownWindows(Display* display) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> shown;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
        return shown;
    }
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            shown.push_back(children[i]);
        }
    }
    XFree(children);
    return shown;
}

std::string NameOf(Display* display, Window window) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr) return "";
    std::string text(name);
    XFree(name);
    return text;
}

Window Focused(Display* display) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus;
}

TEST(SecondStart, SaysWhyAndBringsTheRunningWindowToTheFrontWithTheKeyboard) {
    test::TempFolder temp;
    test::VirtualScreen screen{temp.path() / "xvfb"};
    ASSERT_FALSE(screen.display().empty())
        << screen.problem() << " (scripts/setup-deps installs xvfb)";
    const fs::path home = temp.path() / "home";
    const fs::path busFolder = temp.path() / "bus";
    fs::create_directories(home);
    std::ofstream(home / "KALVENDO.ini", std::ios::binary) << test::QuickGameSettings();
    bus::WindowBus bus{busFolder};
    auto start = [&](const std::string& name) {
        fs::create_directories(temp.path() / name);
        return std::make_unique<ChildProcess>(KALVENDO_EXE, std::vector<std::string>{},
                                              std::vector<std::pair<std::string, std::string>>{
                                                  {"QT_QPA_PLATFORM", "xcb"},
                                                  {"DISPLAY", screen.display()},
                                                  {"KALVENDO_HOME", home.string()},
                                                  {"KALVENDO_BUS_DIR", busFolder.string()}},
                                              temp.path() / name);
    };
    auto running = start("running");
    ASSERT_TRUE(
        WaitUntil([&] { return static_cast<bool>(bus.FindWindowByCaption(MainCaption)); }, 10s))
        << running->err();

    Display* display = XOpenDisplay(screen.display().c_str());
    ASSERT_NE(display, nullptr);
    Window board = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (Window w : ShownWindows(display)) {
                if (NameOf(display, w) == MainCaption) board = w;
            }
            return board != 0;
        },
        10s));
    // Another window over it, with the keyboard.
    const Window other =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 640, 480, 0, 0, 0);
    XMapRaised(display, other);
    XSync(display, False);
    ASSERT_TRUE(WaitUntil([&] { return ShownWindows(display).back() == other; }, 5s));
    XSetInputFocus(display, other, RevertToParent, CurrentTime);
    XSync(display, False);
    ASSERT_EQ(Focused(display), other);

    auto second = start("second");
    EXPECT_EQ(second->waitExit(10s), 0) << second->err();
    EXPECT_EQ(second->err(), "KALVENDO: not started: another copy (process " +
                                 std::to_string(running->pid()) + ") runs on the program folder " +
                                 home.string() + "; its window is brought to the front\n");
    EXPECT_TRUE(WaitUntil([&] { return ShownWindows(display).back() == board; }, 5s))
        << "the running window is on top";
    EXPECT_TRUE(WaitUntil([&] { return Focused(display) == board; }, 5s))
        << "the running window has the keyboard";
    EXPECT_TRUE(running->running());

    XDestroyWindow(display, other);
    XCloseDisplay(display);
    EXPECT_TRUE(bus.PostMessage(bus.FindWindowByCaption(MainCaption), WindowMessage::Close, 0, 0));
    EXPECT_EQ(running->waitExit(20s), 0) << running->err();
}

}  // namespace
}  // namespace kalv
