// A second KALVENDO or KALVTALLY on the same program folder, on an X server of the test's own
// with no window manager, as on a dartboard PC: the player who starts it again sees the running
// window, and a tally tool started for another player shows that player.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "FileEvents.h"
#include "ProgramFiles.h"
#include "TallyLog.h"
#include "TempFolder.h"
#include "VirtualScreen.h"
#include "basVersionInfo.h"
#include "bus/WindowBus.h"
#include "frmStats.h"

// X11 headers come last: their macros clash with names above.
#include <X11/Xatom.h>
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

// The text of the X server's primary selection (what the user selected last), or empty when
// its owner does not answer.
std::string PrimarySelection(Display* display) {
    const Window requestor =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom property = XInternAtom(display, "KALV_SELECTION", False);
    XConvertSelection(display, XA_PRIMARY, XInternAtom(display, "UTF8_STRING", False), property,
                      requestor, CurrentTime);
    XFlush(display);
    XEvent event{};
    std::string text;
    if (WaitUntil(
            [&] {
                return XCheckTypedWindowEvent(display, requestor, SelectionNotify, &event) != 0;
            },
            5s) &&
        event.xselection.property != None) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, requestor, property, 0, 1024, True, AnyPropertyType, &type,
                               &format, &count, &after, &data) == Success &&
            data != nullptr) {
            text.assign(reinterpret_cast<const char*>(data), count);
            XFree(data);
        }
    }
    XDestroyWindow(display, requestor);
    return text;
}

// A program folder and a bus of the test's own, the programs on its X server.
class SecondStart : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(screen.display().empty())
            << screen.problem() << " (scripts/setup-deps installs xvfb)";
        fs::create_directories(home);
        std::ofstream(home / "KALVENDO.ini", std::ios::binary) << test::QuickGameSettings();
    }

    // Its output goes to a folder named `name`.
    std::unique_ptr<ChildProcess> start(const std::string& program, const std::string& name,
                                        const std::vector<std::string>& arguments = {}) {
        fs::create_directories(temp.path() / name);
        return std::make_unique<ChildProcess>(program, arguments,
                                              std::vector<std::pair<std::string, std::string>>{
                                                  {"QT_QPA_PLATFORM", "xcb"},
                                                  {"DISPLAY", screen.display()},
                                                  {"KALVENDO_HOME", home.string()},
                                                  {"KALVENDO_BUS_DIR", busFolder.string()}},
                                              temp.path() / name);
    }

    test::TempFolder temp;
    test::VirtualScreen screen{temp.path() / "xvfb"};
    fs::path home = temp.path() / "home";
    fs::path busFolder = temp.path() / "bus";
    bus::WindowBus bus{busFolder};
};

TEST_F(SecondStart, SaysWhyAndBringsTheRunningWindowToTheFrontWithTheKeyboard) {
    auto running = start(KALVENDO_EXE, "running");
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

    auto second = start(KALVENDO_EXE, "second");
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

// "集" starts the tally tool with player 1's name while one runs already, showing another
// player: the running window takes the new player, as the user sees by selecting the player box.
TEST_F(SecondStart, ATallyToolStartedForAnotherPlayerHandsItToTheRunningOne) {
    std::ofstream(home / "STATS.csv", std::ios::binary)
        << test::LogOf({{.kind = "CU__F__", .player = "ALICE", .score = "600"},
                        {.kind = "CU__F__", .player = "BOB", .score = "400"}});
    auto running = start(KALVTALLY_EXE, "running", {"ALICE"});
    test::PlacedWindow tally;
    ASSERT_TRUE(WaitUntil([&] { return screen.find(TallyCaption, tally); }, 10s)) << running->err();
    Display* display = XOpenDisplay(screen.display().c_str());
    ASSERT_NE(display, nullptr);
    // A double click on the player box selects the name, as a user would to copy it.
    const int boxX = tally.client.x + 1320 * tally.client.width / frmStats::kWidth;
    const int boxY = tally.client.y + 285 * tally.client.height / frmStats::kHeight;
    std::string shown;
    auto shows = [&](const std::string& player) {
        return WaitUntil(
            [&] {
                screen.click(boxX, boxY);
                screen.click(boxX, boxY);
                return (shown = PrimarySelection(display)) == player;
            },
            10s);
    };
    ASSERT_TRUE(shows("ALICE")) << shown;
    test::FileEvents settings(home, "KALVENDO.ini");

    auto second = start(KALVTALLY_EXE, "second", {"BOB"});
    EXPECT_EQ(second->waitExit(10s), 0) << second->err();
    const std::string refused = "KALVTALLY: not started: another copy (process " +
                                std::to_string(running->pid()) + ") runs on the program folder " +
                                home.string();
    EXPECT_EQ(second->err(), refused +
                                 "; the player \"BOB\" is handed over to it and its window is "
                                 "brought to the front\n");
    EXPECT_TRUE(shows("BOB")) << shown;
    // Read at once: the period it read with was kept.
    const int replaces = settings.replaces();
    EXPECT_GE(replaces, 1);

    // Without a name, the window only comes to the front and keeps its player.
    auto third = start(KALVTALLY_EXE, "third");
    EXPECT_EQ(third->waitExit(10s), 0) << third->err();
    EXPECT_EQ(third->err(), refused + "; its window is brought to the front\n");
    EXPECT_TRUE(shows("BOB")) << shown;
    EXPECT_EQ(settings.replaces(), replaces) << "nothing read again";
    EXPECT_TRUE(running->running());

    XCloseDisplay(display);
    EXPECT_TRUE(bus.PostMessage(bus.FindWindowByCaption(TallyCaption), WindowMessage::Close, 0, 0));
    EXPECT_EQ(running->waitExit(20s), 0) << running->err();
}

}  // namespace
}  // namespace kalv
