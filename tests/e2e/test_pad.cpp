// The real KALVIPAD, and KALVENDO with it, on an X server of the test's own: the test clicks
// and types at the pad's windows as a user would, through XTest, and reads what arrives on a
// bus of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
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
using test::ReadFile;
using test::WaitUntil;

// A person's pace between two clicks: longer than the pad's own pauses after a key (650 ms),
// and than the scoring program's hold after a hit plus its quiet time (here 500 + 100 ms).
constexpr auto kPace = 1200ms;

struct Point {
    int x, y;
};

// The centre of a control on the screen, for a pad window at its design size where it places
// itself.
Point Centre(const Form& window, const Control& c) {
    int left = c.left + c.width / 2;
    int top = c.top + c.height / 2;
    for (const Control* p = c.parent; p != nullptr; p = p->parent) {
        left += p->left;
        top += p->top;
    }
    return {(window.root().left + left) / 15, (window.root().top + top) / 15};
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

    // Waits for the pad's window and for it to be up on the screen.
    bool padShows() {
        if (!WaitUntil([&] { return static_cast<bool>(bus.FindWindowByCaption(PadCaption)); },
                       10s)) {
            return false;
        }
        pause(500ms);
        return true;
    }

    void click(Point p) {
        screen.click(p.x, p.y);
        pause(kPace);
    }

    // Waits, taking in what arrives meanwhile: a window's queue on the bus holds only a few
    // messages, as a busy program's would.
    void pause(std::chrono::milliseconds time) {
        WaitUntil(
            [&] {
                if (main) keysReceived();
                if (port) lampsReceived();
                return false;
            },
            time);
    }

    // The key codes of the key downs the window standing in for the scoring program received.
    std::vector<int> keysReceived() {
        for (const BusMessage& m : main->ReadPending()) received.push_back(m);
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
    void lampsReceived() {
        for (const BusMessage& m : port->ReadPending()) lamps.push_back(m);
    }
    int noticesReceived() {
        keysReceived();
        return static_cast<int>(std::count_if(
            received.begin(), received.end(),
            [](const BusMessage& m) { return m.message == WindowMessage::LeftDoubleClick; }));
    }
    bool waitForKeys(std::size_t count) {
        return WaitUntil([&] { return keysReceived().size() >= count && keysPaired(); }, 10s);
    }

    test::TempFolder temp;
    test::VirtualScreen screen{temp.path() / "xvfb"};
    fs::path home = temp.path() / "home";
    test::ProgramScope scope{home};
    fs::path busFolder = temp.path() / "bus";
    bus::WindowBus bus{busFolder};
    std::unique_ptr<bus::WindowRegistration> main;
    std::vector<BusMessage> received;
    // Standing in for the USB driver shows the scoring program's lamp commands.
    std::unique_ptr<bus::WindowRegistration> port;
    std::vector<BusMessage> lamps;
    // Builds the pad's forms in this process only to know where their controls are.
    test::TestHost layoutHost;
};

TEST_F(PadProgram, SegmentButtonsSendTheirKeysAndTheClosingNoticeComesOnce) {
    main = bus.Register(MainCaption);
    ASSERT_TRUE(main) << bus.problem();
    set("BUTTON", "DIRECT_SIZE", "1");
    auto pad = start(KALVIPAD_EXE, "pad");
    ASSERT_TRUE(padShows()) << pad->err();

    // A second pad leaves at once and leaves the first alone.
    auto second = start(KALVIPAD_EXE, "second");
    EXPECT_EQ(second->waitExit(10s), 0) << second->err();
    EXPECT_TRUE(pad->running());

    const frmDirectInput3 layout(layoutHost);
    click(Centre(layout, layout.btnSegmentT2[20]));
    click(Centre(layout, layout.btnSegmentD2[7]));
    click(Centre(layout, layout.btnSegmentS2[1]));
    click(Centre(layout, layout.btnSegmentBULL2[0]));
    click(Centre(layout, layout.btnSegmentBULL2[1]));
    click(Centre(layout, layout.btnSegmentOUT2));
    click(Centre(layout, layout.btnPlayerChg));
    const std::vector<int> expected = {
        Code(slot::Treble(20)), Code(slot::Double(7)), Code(slot::Single(1)), Code(slot::SBL),
        Code(slot::DBL),        Code(slot::OUT),       Code(slot::CHG)};
    ASSERT_TRUE(waitForKeys(expected.size()))
        << ::testing::PrintToString(keysReceived()) << pad->err();
    EXPECT_EQ(keysReceived(), expected);

    // Closed by a close request as the scoring program closes it: one notice, and the pad ends.
    EXPECT_TRUE(bus.PostMessage(bus.FindWindowByCaption(PadCaption), WindowMessage::Close, 0, 0));
    EXPECT_EQ(pad->waitExit(10s), 0) << pad->err();
    EXPECT_EQ(noticesReceived(), 1);
    EXPECT_FALSE(bus.FindWindowByCaption(PadCaption));
}

TEST_F(PadProgram, TheBoardPictureSendsTheSegmentClickedAndKeepsItsSize) {
    main = bus.Register(MainCaption);
    ASSERT_TRUE(main) << bus.problem();
    set("BUTTON", "DIRECT_SIZE", "2");
    set("BUTTON", "BOARD_SIZE", "1");
    auto pad = start(KALVIPAD_EXE, "pad");
    ASSERT_TRUE(padShows()) << pad->err();

    frmDirectInput layout(layoutHost);
    ASSERT_EQ(layout.iBoardSize, 1);
    auto onBoard = [&](int x, int y) {  // twips at full size
        const int k = layout.iBoardSize + 1;
        return Point{(layout.root().left + x / k) / 15, (layout.root().top + y / k) / 15};
    };
    auto aim = [&](Point p) {
        screen.moveTo(p.x - 1, p.y);
        click(p);
    };
    aim(onBoard(3600, 2175));  // treble 20
    aim(onBoard(3595, 3595));  // the inner bull
    aim(onBoard(5430, 3585));  // outer single 6
    click(Centre(layout, layout.btnOutBoard));
    click(Centre(layout, layout.btnChgSize));
    layout.btnChgSize_Click();  // the layout follows the window to size 2
    aim(onBoard(4290, 5730));   // double 17
    const std::vector<int> expected = {Code(slot::Treble(20)), Code(slot::DBL),
                                       Code(slot::Single(6)), Code(slot::OUT),
                                       Code(slot::Double(17))};
    ASSERT_TRUE(waitForKeys(expected.size()))
        << ::testing::PrintToString(keysReceived()) << pad->err();
    EXPECT_EQ(keysReceived(), expected);

    pause(kPace);  // the pauses after the last key
    click(Centre(layout, layout.btnExit));
    EXPECT_EQ(pad->waitExit(10s), 0) << pad->err();
    EXPECT_EQ(noticesReceived(), 1);
    EXPECT_EQ(ReadProfileValue("BUTTON", "BOARD_SIZE"), "2");
}

TEST_F(PadProgram, TypedDartsAreSentTogetherThenPlayerChange) {
    main = bus.Register(MainCaption);
    ASSERT_TRUE(main) << bus.problem();
    set("BUTTON", "DIRECT_SIZE", "3");
    set("BUTTON", "DIRECTTIME", "0");
    auto pad = start(KALVIPAD_EXE, "pad");
    ASSERT_TRUE(padShows()) << pad->err();

    const frmDirectInput2 layout(layoutHost, false);
    click(Centre(layout, layout.txtScore[1]));
    for (const char* k :
         {"t", "2", "0", "Return", "slash", "5", "period", "Return", "o", "u", "t", "Return"}) {
        screen.key(k);
    }
    pause(kPace);
    screen.key("Return");  // on "Send!"
    ASSERT_TRUE(waitForKeys(2)) << pad->err();
    pause(2500ms);         // the rest of the send's pauses
    screen.key("Return");  // on "PLAYER CHANGE / START"
    const std::vector<int> expected = {Code(slot::Treble(20)), Code(slot::Single(5)),
                                       Code(slot::CHG)};
    ASSERT_TRUE(waitForKeys(expected.size()))
        << ::testing::PrintToString(keysReceived()) << pad->err();
    EXPECT_EQ(keysReceived(), expected);

    pause(kPace);  // the pauses after the last key
    click(Centre(layout, layout.btnExit));
    EXPECT_EQ(pad->waitExit(10s), 0) << pad->err();
    EXPECT_EQ(noticesReceived(), 1);
}

// A new user's game: 301 for one player, each round entered on another of the pad's windows,
// the pad opened and closed by double clicks on the scoring program's board. Only a leg in which
// every dart counted exactly once ends at zero; the board then ignores double clicks.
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
    // The START button blinks after a round's third dart, and so does its lamp.
    port = bus.Register(PortCaption);
    ASSERT_TRUE(port) << bus.problem();
    auto blinked = [&] {
        return WaitUntil(
            [&] {
                lampsReceived();
                const bool blink = std::any_of(lamps.begin(), lamps.end(), [](const BusMessage& m) {
                    return m.message == WindowMessage::KeyDown && m.wParam == 49;
                });
                if (blink) lamps.clear();
                return blink;
            },
            10s);
    };

    auto kalvendo = start(KALVENDO_EXE, "kalvendo");
    WindowHandle board;
    ASSERT_TRUE(WaitUntil(
        [&] { return static_cast<bool>(board = bus.FindWindowByCaption(MainCaption)); }, 10s))
        << kalvendo->err();
    auto doubleClickBoard = [&] {
        EXPECT_TRUE(bus.PostMessage(board, WindowMessage::LeftDoubleClick, 0, 0));
    };
    auto padCloses = [&] {
        doubleClickBoard();
        return WaitUntil([&] { return !bus.FindWindowByCaption(PadCaption); }, 10s);
    };
    pause(kPace);
    EXPECT_TRUE(bus.PostMessage(board, WindowMessage::KeyDown, 13, 0));  // START from the board
    EXPECT_TRUE(bus.PostMessage(board, WindowMessage::KeyUp, 13, 0));
    pause(kPace);

    // Round 1 on the segment buttons: 180.
    doubleClickBoard();
    ASSERT_TRUE(padShows()) << kalvendo->err();
    const frmDirectInput3 buttons(layoutHost);
    for (int dart = 0; dart < 3; ++dart) click(Centre(buttons, buttons.btnSegmentT2[20]));
    EXPECT_TRUE(blinked()) << "three darts counted";
    click(Centre(buttons, buttons.btnPlayerChg));
    ASSERT_TRUE(padCloses());
    // The pad's closing notice finds it still closing: the board does not start it again.
    pause(2 * kPace);
    EXPECT_FALSE(bus.FindWindowByCaption(PadCaption));

    // Round 2 on the board picture: 60 + 57 + 1, 3 left.
    set("BUTTON", "DIRECT_SIZE", "2");
    doubleClickBoard();
    ASSERT_TRUE(padShows()) << kalvendo->err();
    const frmDirectInput picture(layoutHost);
    for (const Point& aim : {Point{3600, 2175}, Point{3180, 4890}, Point{4140, 1860}}) {
        screen.moveTo((picture.root().left + aim.x) / 15 - 1, (picture.root().top + aim.y) / 15);
        click({(picture.root().left + aim.x) / 15, (picture.root().top + aim.y) / 15});
    }
    EXPECT_TRUE(blinked()) << "three darts counted";
    click(Centre(picture, picture.btnPlayerChg));
    ASSERT_TRUE(padCloses());

    // Round 3 typed: single 1, double 1, and the leg is won.
    set("BUTTON", "DIRECT_SIZE", "3");
    doubleClickBoard();
    ASSERT_TRUE(padShows()) << kalvendo->err();
    const frmDirectInput2 entry(layoutHost, false);
    click(Centre(entry, entry.txtScore[1]));
    for (const char* k : {"s", "1", "Return", "d", "1", "Return", "Return"}) screen.key(k);
    pause(kPace);
    screen.key("Return");  // "Send!"
    pause(5s);             // two darts of 1.65 s and the pauses after them

    // The game is over: a double click on the board leaves the pad alone.
    doubleClickBoard();
    pause(2 * kPace);
    EXPECT_TRUE(bus.FindWindowByCaption(PadCaption)) << "the leg did not end at zero";

    // Leaving the scoring program closes the pad; the driver's stand-in leaves when asked.
    EXPECT_TRUE(bus.PostMessage(board, WindowMessage::Close, 0, 0));
    EXPECT_TRUE(WaitUntil(
        [&] {
            lampsReceived();
            return std::any_of(lamps.begin(), lamps.end(), [](const BusMessage& m) {
                return m.message == WindowMessage::Close;
            });
        },
        10s));
    port.reset();
    EXPECT_EQ(kalvendo->waitExit(15s), 0) << kalvendo->err();
    EXPECT_TRUE(WaitUntil([&] { return !bus.FindWindowByCaption(PadCaption); }, 10s));
}

}  // namespace
}  // namespace kalv
