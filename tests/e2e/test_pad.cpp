// The real KALVIPAD, and KALVENDO with it, on an X server of the test's own: the test clicks
// and types at the pad's windows as a user would, through XTest, and reads what arrives on a
// bus of its own. Between two entries it waits for the pad to show its normal pointer again,
// as a user waits for the hourglass to go.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ProgramFiles.h"
#include "ProgramScope.h"
#include "TempFolder.h"
#include "TestHost.h"
#include "VirtualScreen.h"
#include "basIniFileAPI.h"
#include "basKeyStateAPI.h"
#include "basLampCommand.h"
#include "basProgramFolder.h"
#include "basVersionInfo.h"
#include "bus/WindowBus.h"
#include "frmDirectInput.h"
#include "frmDirectInput2.h"
#include "frmDirectInput3.h"

namespace kalv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using bus::BusMessage;
using test::ChildProcess;
using test::PlacedWindow;
using test::ReadFile;
using test::ScreenRect;
using test::WaitUntil;
using Corner = Form::WindowStyle::Corner;

// Generous for a busy machine: every wait ends as soon as what it waits for has happened.
constexpr auto kLong = 20s;

struct Point {
    int x, y;
};

// The centre of a control of a pad window shown at its design size.
Point At(const PlacedWindow& window, const Control& c) {
    int left = c.left + c.width / 2;
    int top = c.top + c.height / 2;
    for (const Control* p = c.parent; p != nullptr; p = p->parent) {
        left += p->left;
        top += p->top;
    }
    return {window.client.x + left / 15, window.client.y + top / 15};
}

std::string Describe(const ScreenRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// The frame stands in the corner of the work area.
bool InCorner(const ScreenRect& frame, const ScreenRect& work, Corner corner) {
    if (corner == Corner::TopRight) {
        return frame.x + frame.width == work.x + work.width && frame.y == work.y;
    }
    return frame.x == work.x && frame.y + frame.height == work.y + work.height;
}

class PadProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(screen.display().empty())
            << screen.problem() << " (scripts/setup-deps installs xvfb)";
        fs::create_directories(home);
        fs::copy_file(fs::path(KALVENDO_DATA_DIR) / "KEYCODE.ini", home / "KEYCODE.ini");
        std::ofstream(home / "KALVENDO.ini", std::ios::binary)
            << ReadFile(fs::path(KALVENDO_DATA_DIR) / "KALVENDO.ini");
        LoadKeyCodeTable(true, layoutHost, LockWish::Nothing);
        screen.watchCursor();
    }

    static int Code(int keySlot) { return Keys().CodeOf(keySlot); }

    void set(const std::string& section, const std::string& key, const std::string& value) {
        WriteProfileValue(section, key, value);
    }

    std::unique_ptr<ChildProcess> start(const std::string& program, const std::string& name) {
        const fs::path output = temp.path() / name;
        fs::create_directories(output);
        return std::make_unique<ChildProcess>(program, std::vector<std::string>{},
                                              std::vector<std::pair<std::string, std::string>>{
                                                  {"QT_QPA_PLATFORM", "xcb"},
                                                  {"DISPLAY", screen.display()},
                                                  {"KALVENDO_HOME", home.string()},
                                                  {"KALVENDO_BUS_DIR", busFolder.string()}},
                                              output);
    }

    // Waits for the pad's window to stand in its corner, frame and all, then rests the pointer
    // on it at `rest` (relative to the window) and learns the pointer the pad shows while it
    // waits for input.
    ::testing::AssertionResult padShows(Corner corner, PlacedWindow& window, Point rest = {8, 8}) {
        const bool placed = until(
            [&] {
                return bus.FindWindowByCaption(PadCaption) && screen.find(PadCaption, window) &&
                       InCorner(window.frame, screen.workArea(), corner);
            },
            kLong);
        if (!placed) {
            return ::testing::AssertionFailure()
                   << "on the bus " << static_cast<bool>(bus.FindWindowByCaption(PadCaption))
                   << ", frame " << Describe(window.frame) << " client " << Describe(window.client)
                   << " work area " << Describe(screen.workArea());
        }
        const ScreenRect work = screen.workArea();
        screen.moveTo(work.x + work.width / 2, work.y + work.height / 2);
        const unsigned long elsewhere = screen.cursor();
        screen.moveTo(window.client.x + rest.x, window.client.y + rest.y);
        if (!until([&] { return (padPointer = screen.cursor()) != elsewhere; }, kLong)) {
            return ::testing::AssertionFailure() << "no pointer of the pad's own";
        }
        return ::testing::AssertionSuccess();
    }

    // Clicks a control of the pad that sends a key, and waits until the pad is ready for the
    // next entry.
    void enter(Point p) {
        screen.moveTo(p.x, p.y);
        ASSERT_TRUE(until([&] { return screen.cursor() == padPointer; }, kLong));
        const std::size_t mark = screen.cursorChanges();
        screen.click(p.x, p.y);
        ASSERT_TRUE(sent(mark)) << "the pad did not send";
    }
    // Waits until the pad has shown the busy pointer since the mark and is ready again.
    bool sent(std::size_t mark) {
        return until([&] { return screen.busyAndBackSince(mark, padPointer); }, kLong);
    }

    // Waits for the condition, taking in what arrives on the bus meanwhile.
    bool until(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
        return WaitUntil(
            [&] {
                pump();
                return condition();
            },
            timeout);
    }

    // Takes in what arrived on the bus: a window's queue there holds only a few messages, as a
    // busy program's would.
    void pump() {
        if (main) {
            for (const BusMessage& m : main->ReadPending()) received.push_back(m);
        }
        if (port) {
            for (const BusMessage& m : port->ReadPending()) {
                if (m.message == WindowMessage::KeyDown) lamps.push_back(m.wParam);
                portClosed = portClosed || m.message == WindowMessage::Close;
            }
        }
    }

    // The key codes of the key downs the window standing in for the scoring program received.
    std::vector<int> keysReceived() {
        pump();
        std::vector<int> keys;
        for (const BusMessage& m : received) {
            if (m.message == WindowMessage::KeyDown) keys.push_back(m.wParam);
        }
        return keys;
    }
    // Every key down was followed by the key up of the same code, before anything else.
    bool keysPaired() {
        keysReceived();
        for (std::size_t i = 0; i < received.size(); ++i) {
            if (received[i].message != WindowMessage::KeyDown) continue;
            if (i + 1 == received.size() || received[i + 1].message != WindowMessage::KeyUp ||
                received[i + 1].wParam != received[i].wParam) {
                return false;
            }
        }
        return true;
    }
    int noticesReceived() {
        keysReceived();
        return static_cast<int>(std::count_if(
            received.begin(), received.end(),
            [](const BusMessage& m) { return m.message == WindowMessage::LeftDoubleClick; }));
    }
    bool waitForKeys(std::size_t count) {
        return until([&] { return keysReceived().size() >= count && keysPaired(); }, kLong);
    }

    test::TempFolder temp;
    test::VirtualScreen screen{temp.path() / "xvfb", 1024, 768};
    fs::path home = temp.path() / "home";
    test::ProgramScope scope{home};
    fs::path busFolder = temp.path() / "bus";
    bus::WindowBus bus{busFolder};
    std::unique_ptr<bus::WindowRegistration> main;
    std::vector<BusMessage> received;
    // Standing in for the USB driver shows the scoring program's lamp commands.
    std::unique_ptr<bus::WindowRegistration> port;
    std::vector<int> lamps;
    bool portClosed = false;
    // The pointer over the pad while it waits for input.
    unsigned long padPointer = 0;
    // Builds the pad's forms in this process only to know where their controls are.
    test::TestHost layoutHost;
};

TEST_F(PadProgram, SegmentButtonsSendTheirKeysAndTheClosingNoticeComesOnce) {
    main = bus.Register(MainCaption);
    ASSERT_TRUE(main) << bus.problem();
    set("BUTTON", "DIRECT_SIZE", "1");
    auto pad = start(KALVIPAD_EXE, "pad");
    PlacedWindow window;
    ASSERT_TRUE(padShows(Corner::TopRight, window)) << pad->err();

    // A second pad leaves at once and leaves the first alone.
    auto second = start(KALVIPAD_EXE, "second");
    EXPECT_EQ(second->waitExit(kLong), 0) << second->err();
    EXPECT_TRUE(pad->running());

    const frmDirectInput3 layout(layoutHost);
    for (const Control* c : std::initializer_list<const Control*>{
             &layout.btnSegmentT2[20], &layout.btnSegmentD2[7], &layout.btnSegmentS2[1],
             &layout.btnSegmentBULL2[0], &layout.btnSegmentBULL2[1], &layout.btnSegmentOUT2,
             &layout.btnPlayerChg}) {
        enter(At(window, *c));
    }
    const std::vector<int> expected = {
        Code(slot::Treble(20)), Code(slot::Double(7)), Code(slot::Single(1)), Code(slot::SBL),
        Code(slot::DBL),        Code(slot::OUT),       Code(slot::CHG)};
    ASSERT_TRUE(waitForKeys(expected.size()))
        << ::testing::PrintToString(keysReceived()) << pad->err();
    EXPECT_EQ(keysReceived(), expected);

    // Closed by a close request as the scoring program closes it: one notice, and the pad ends.
    EXPECT_TRUE(bus.PostMessage(bus.FindWindowByCaption(PadCaption), WindowMessage::Close, 0, 0));
    EXPECT_EQ(pad->waitExit(kLong), 0) << pad->err();
    EXPECT_EQ(noticesReceived(), 1);
    EXPECT_FALSE(bus.FindWindowByCaption(PadCaption));
}

TEST_F(PadProgram, TheBoardPictureSendsTheSegmentClickedAndKeepsItsSize) {
    main = bus.Register(MainCaption);
    ASSERT_TRUE(main) << bus.problem();
    set("BUTTON", "DIRECT_SIZE", "2");
    set("BUTTON", "BOARD_SIZE", "1");
    auto pad = start(KALVIPAD_EXE, "pad");
    PlacedWindow window;
    ASSERT_TRUE(padShows(Corner::TopRight, window)) << pad->err();

    frmDirectInput layout(layoutHost);
    ASSERT_EQ(layout.iBoardSize, 1);
    auto onBoard = [&](int x, int y) {  // twips at full size
        const int k = layout.iBoardSize + 1;
        return Point{window.client.x + x / k / 15, window.client.y + y / k / 15};
    };
    auto aim = [&](Point p) {
        screen.moveTo(p.x - 1, p.y);
        enter(p);
    };
    aim(onBoard(3600, 2175));  // treble 20
    aim(onBoard(3595, 3595));  // the inner bull
    aim(onBoard(5430, 3585));  // outer single 6
    enter(At(window, layout.btnOutBoard));
    // A smaller board, in the same corner.
    const Point size = At(window, layout.btnChgSize);
    screen.click(size.x, size.y);
    layout.btnChgSize_Click();
    ASSERT_TRUE(until(
        [&] {
            return screen.find(PadCaption, window) && window.client.width == 2400 / 15 &&
                   InCorner(window.frame, screen.workArea(), Corner::TopRight);
        },
        kLong))
        << Describe(window.frame);
    aim(onBoard(4290, 5730));  // double 17
    const std::vector<int> expected = {Code(slot::Treble(20)), Code(slot::DBL),
                                       Code(slot::Single(6)), Code(slot::OUT),
                                       Code(slot::Double(17))};
    ASSERT_TRUE(waitForKeys(expected.size()))
        << ::testing::PrintToString(keysReceived()) << pad->err();
    EXPECT_EQ(keysReceived(), expected);

    const Point exit = At(window, layout.btnExit);
    screen.click(exit.x, exit.y);
    EXPECT_EQ(pad->waitExit(kLong), 0) << pad->err();
    EXPECT_EQ(noticesReceived(), 1);
    EXPECT_EQ(ReadProfileValue("BUTTON", "BOARD_SIZE"), "2");
}

TEST_F(PadProgram, TypedDartsAreSentTogetherThenPlayerChange) {
    main = bus.Register(MainCaption);
    ASSERT_TRUE(main) << bus.problem();
    set("BUTTON", "DIRECT_SIZE", "3");
    set("BUTTON", "DIRECTTIME", "0");
    auto pad = start(KALVIPAD_EXE, "pad");
    PlacedWindow window;
    ASSERT_TRUE(padShows(Corner::BottomLeft, window)) << pad->err();

    const frmDirectInput2 layout(layoutHost, false);
    const Point box = At(window, layout.txtScore[1]);
    screen.click(box.x, box.y);
    ASSERT_TRUE(until([&] { return screen.hasFocus(window); }, kLong));
    // The pointer rests on a label, away from the boxes' own pointer.
    const Point label = At(window, layout.lblDart[1]);
    screen.moveTo(label.x, label.y);
    ASSERT_TRUE(until([&] { return screen.cursor() == padPointer; }, kLong));
    for (const char* k : {"t", "backslash", "2", "0", "Return", "slash", "5", "period", "Return",
                          "o", "u", "t", "Return"}) {
        screen.key(k);
    }
    std::size_t mark = screen.cursorChanges();
    screen.key("Return");  // on "Send!"
    ASSERT_TRUE(sent(mark)) << pad->err();
    mark = screen.cursorChanges();
    screen.key("Return");  // on "PLAYER CHANGE / START"
    ASSERT_TRUE(sent(mark)) << pad->err();
    const std::vector<int> expected = {Code(slot::Treble(20)), Code(slot::Single(5)),
                                       Code(slot::CHG)};
    ASSERT_TRUE(waitForKeys(expected.size()))
        << ::testing::PrintToString(keysReceived()) << pad->err();
    EXPECT_EQ(keysReceived(), expected);

    const Point exit = At(window, layout.btnExit);
    screen.click(exit.x, exit.y);
    EXPECT_EQ(pad->waitExit(kLong), 0) << pad->err();
    EXPECT_EQ(noticesReceived(), 1);
}

// Each window on a 1024x768 screen with a window manager and without one: in its corner with
// its frame, offering neither minimise nor maximise, and closed from the desktop it tells the
// scoring program once.
struct Screen {
    const char* name;
    bool windowManager;
    int directSize;
    Corner corner;
    bool titleBar;
    // Where a click on the window sends a key or goes into a box, from its top-left corner.
    Point click;
    bool takesFocus;
};

void PrintTo(const Screen& s, std::ostream* out) { *out << s.name; }

class PadOnScreen : public PadProgram, public ::testing::WithParamInterface<Screen> {};

TEST_P(PadOnScreen, StandsInItsCornerOffersNoMinimiseOrMaximiseAndTellsTheBoardWhenClosed) {
    const Screen& s = GetParam();
    if (s.windowManager && !screen.startWindowManager(temp.path() / "wm")) {
        GTEST_SKIP() << "no openbox (scripts/setup-deps installs it)";
    }
    main = bus.Register(MainCaption);
    ASSERT_TRUE(main) << bus.problem();
    set("BUTTON", "DIRECT_SIZE", std::to_string(s.directSize));
    auto pad = start(KALVIPAD_EXE, "pad");
    PlacedWindow window;
    ASSERT_TRUE(padShows(s.corner, window)) << pad->err();

    const bool framed = window.frame.height > window.client.height;
    if (s.windowManager) {
        EXPECT_EQ(framed, s.titleBar) << "frame " << Describe(window.frame);
        const std::vector<std::string> actions = screen.allowedActions(window);
        EXPECT_FALSE(actions.empty());
        for (const char* refused : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                    "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"}) {
            EXPECT_EQ(std::count(actions.begin(), actions.end(), refused), 0) << refused;
        }
    } else {
        EXPECT_FALSE(framed);
    }

    // Clicked while the user types into another window, only the typed-entry pad takes the
    // keyboard; the others leave it where it was.
    const PlacedWindow other = screen.showWindowWithKeyboard({300, 300, 200, 150});
    ASSERT_TRUE(until([&] { return screen.hasFocus(other); }, kLong));
    const Point p{window.client.x + s.click.x, window.client.y + s.click.y};
    screen.moveTo(p.x, p.y);
    if (s.takesFocus) {
        screen.click(p.x, p.y);
        EXPECT_TRUE(until([&] { return screen.hasFocus(window); }, kLong));
    } else {
        enter(p);
        EXPECT_TRUE(screen.hasFocus(other));
    }

    screen.askToClose(window);
    EXPECT_EQ(pad->waitExit(kLong), 0) << pad->err();
    EXPECT_EQ(noticesReceived(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    , PadOnScreen,
    // The segment buttons' OUT-BOARD, the board's OUT-BOARD at full size, the first box.
    ::testing::Values(
        Screen{"SegmentButtons", false, 1, Corner::TopRight, true, {58, 15}, false},
        Screen{"BoardPicture", false, 2, Corner::TopRight, false, {60, 460}, false},
        Screen{"ScoreEntry", false, 3, Corner::BottomLeft, false, {36, 37}, true},
        Screen{
            "SegmentButtonsUnderAWindowManager", true, 1, Corner::TopRight, true, {58, 15}, false},
        Screen{
            "BoardPictureUnderAWindowManager", true, 2, Corner::TopRight, false, {60, 460}, false},
        Screen{
            "ScoreEntryUnderAWindowManager", true, 3, Corner::BottomLeft, false, {36, 37}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A new user's game: 301 for one player, each round entered on another of the pad's windows,
// the pad opened and closed by double clicks on the scoring program's board. Only a leg in which
// every dart counted exactly once ends at zero; the board then ignores double clicks. One dart
// comes from the keyboard while the pointer rests on the pad just clicked: the pad leaves the
// keyboard to the board.
TEST_F(PadProgram, AWholeLegEnteredOnThePadIsCountedAsTheBoardWouldCountIt) {
    set("BUTTON", "BUSYTIME", "500");
    set("BUTTON", "SCANTIME", "100");
    set("BUTTON", "DIRECTTIME", "0");
    set("BUTTON", "DIRECT_SIZE", "1");
    set("BUTTON", "BOARD_SIZE", "0");
    set("GAMETYPE", "LASTGAME", "05");
    set("GAMETYPE", "PLAYERS", "1");
    // A named player: the finished leg enters the high scores without asking for a name.
    set("WINDOW", "DEFNAME1", "\"Tester\"");
    port = bus.Register(PortCaption);
    ASSERT_TRUE(port) << bus.problem();
    // Waits for the lamps in this order, among those lit since the last wait.
    auto lit = [&](const std::vector<int>& run) {
        const bool seen = until(
            [&] {
                return std::search(lamps.begin(), lamps.end(), run.begin(), run.end()) !=
                       lamps.end();
            },
            kLong);
        lamps.clear();
        return seen;
    };
    // The board takes darts once START's busy time is over.
    const std::vector<int> turnStarts = {lamp::Single, lamp::Off};
    const std::vector<int> blinks = {lamp::Change};

    auto kalvendo = start(KALVENDO_EXE, "kalvendo");
    WindowHandle board;
    ASSERT_TRUE(until(
        [&] { return static_cast<bool>(board = bus.FindWindowByCaption(MainCaption)); }, kLong))
        << kalvendo->err();
    auto doubleClickBoard = [&] {
        EXPECT_TRUE(bus.PostMessage(board, WindowMessage::LeftDoubleClick, 0, 0));
    };
    auto padCloses = [&] {
        doubleClickBoard();
        return until([&] { return !bus.FindWindowByCaption(PadCaption); }, kLong);
    };
    EXPECT_TRUE(bus.PostMessage(board, WindowMessage::KeyDown, 13, 0));  // START from the board
    EXPECT_TRUE(bus.PostMessage(board, WindowMessage::KeyUp, 13, 0));
    ASSERT_TRUE(lit(turnStarts)) << kalvendo->err();

    // The player clicks the board's window: it has the keyboard.
    PlacedWindow boardWindow;
    ASSERT_TRUE(screen.find(MainCaption, boardWindow));
    screen.click(boardWindow.client.x + boardWindow.client.width / 2,
                 boardWindow.client.y + boardWindow.client.height / 3);
    ASSERT_TRUE(until([&] { return screen.hasFocus(boardWindow); }, kLong));

    // Round 1 on the segment buttons and the keyboard: 180.
    doubleClickBoard();
    PlacedWindow pad;
    ASSERT_TRUE(padShows(Corner::TopRight, pad)) << kalvendo->err();
    const frmDirectInput3 buttons(layoutHost);
    for (int dart = 0; dart < 2; ++dart) enter(At(pad, buttons.btnSegmentT2[20]));
    EXPECT_TRUE(screen.hasFocus(boardWindow));
    screen.key("backslash");  // treble 20 in the shipped key map
    EXPECT_TRUE(lit(blinks)) << "three darts counted";
    enter(At(pad, buttons.btnPlayerChg));
    ASSERT_TRUE(lit(turnStarts));
    ASSERT_TRUE(padCloses());

    // Round 2 on the board picture: 60 + 57 + 1, 3 left.
    set("BUTTON", "DIRECT_SIZE", "2");
    doubleClickBoard();
    ASSERT_TRUE(padShows(Corner::TopRight, pad)) << kalvendo->err();
    const frmDirectInput picture(layoutHost);
    for (const Point& aim : {Point{3600, 2175}, Point{3180, 4890}, Point{4140, 1860}}) {
        const Point p{pad.client.x + aim.x / 15, pad.client.y + aim.y / 15};
        screen.moveTo(p.x - 1, p.y);
        enter(p);
    }
    EXPECT_TRUE(lit(blinks)) << "three darts counted";
    enter(At(pad, picture.btnPlayerChg));
    ASSERT_TRUE(lit(turnStarts));
    ASSERT_TRUE(padCloses());
    // The pad's closing notice found it still closing: the board did not start it again.
    EXPECT_FALSE(until([&] { return static_cast<bool>(bus.FindWindowByCaption(PadCaption)); }, 2s));

    // Round 3 typed: single 1, double 1, and the leg is won.
    set("BUTTON", "DIRECT_SIZE", "3");
    doubleClickBoard();
    const frmDirectInput2 entry(layoutHost, false);
    ASSERT_TRUE(padShows(Corner::BottomLeft, pad, {entry.lblDart[1].left / 15 + 4, 8}))
        << kalvendo->err();
    const Point box = At(pad, entry.txtScore[1]);
    screen.click(box.x, box.y);
    ASSERT_TRUE(until([&] { return screen.hasFocus(pad); }, kLong));
    screen.moveTo(pad.client.x + entry.lblDart[1].left / 15 + 4, pad.client.y + 8);
    for (const char* k : {"s", "1", "Return", "d", "1", "Return", "Return"}) screen.key(k);
    screen.key("Return");  // "Send!"
    ASSERT_TRUE(until([&] { return !ReadFile(home / "STATS.csv").empty(); }, kLong))
        << "the leg did not end at zero" << kalvendo->err();

    // The game is over: a double click on the board leaves the pad alone.
    doubleClickBoard();
    EXPECT_FALSE(until([&] { return !bus.FindWindowByCaption(PadCaption); }, 2s));

    // Leaving the scoring program closes the pad; the driver's stand-in leaves when asked.
    EXPECT_TRUE(bus.PostMessage(board, WindowMessage::Close, 0, 0));
    EXPECT_TRUE(until([&] { return portClosed; }, kLong));
    port.reset();
    EXPECT_EQ(kalvendo->waitExit(kLong), 0) << kalvendo->err();
    EXPECT_TRUE(until([&] { return !bus.FindWindowByCaption(PadCaption); }, kLong));
}

}  // namespace
}  // namespace kalv
