// The real KALVENDO against a program folder and a bus folder of the test's own: the test
// stands in for the USB driver's window and plays a short game as a companion would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "Programs.h"
#include "SingleInstance.h"

namespace kalv::e2e {
namespace {

// The shipped key map: '\' T20, ']' T19, 'S' D02.
constexpr int kT20 = 220;
constexpr int kT19 = 221;
constexpr int kD02 = 83;
// A player's pace: after a hit the board holds input for half a second, then wants SCANTIME
// (100 ms here) of quiet before the next dart counts.
constexpr auto kThrowPace = 900ms;

TEST_F(Programs, KalvendoFindsTheDriverLightsItsLampsAndClosesOnRequest) {
    port = bus.Register(PortCaption);
    ASSERT_TRUE(port) << bus.problem();
    auto kalvendo = startKalvendo("kalvendo");
    ASSERT_TRUE(kalvendo->started());
    WindowHandle main;
    ASSERT_TRUE(WaitUntil(
        [&] { return static_cast<bool>(main = bus.FindWindowByCaption(MainCaption)); }, 10s))
        << kalvendo->err();

    // A second copy leaves at once, says why, and puts no window on the bus.
    auto second = startKalvendo("second");
    EXPECT_EQ(second->waitExit(5s), 0) << second->err();
    EXPECT_NE(second->err().find("another copy (process " + std::to_string(kalvendo->pid()) + ") runs"),
              std::string::npos)
        << second->err();
    EXPECT_EQ(bus.LiveCaptions(), (std::vector<std::string>{MainCaption, PortCaption}));

    pump();
    const std::size_t atStart = received.size();
    press(main, kEnter);
    ASSERT_TRUE(waitForLamps(atStart, {kLampStart, kLampOff}))
        << ::testing::PrintToString(lampsFrom(atStart)) << kalvendo->err();
    EXPECT_EQ(Folded(lampsFrom(atStart)).front(), kLampStart);
    // Every lamp command is a key down followed by its key up.
    for (std::size_t i = atStart; i + 1 < received.size(); i += 2) {
        EXPECT_EQ(received[i].message, WindowMessage::KeyDown);
        EXPECT_EQ(received[i + 1].message, WindowMessage::KeyUp);
        EXPECT_EQ(received[i + 1].wParam, received[i].wParam);
    }

    const std::size_t beforeDarts = received.size();
    for (int dart : {kT20, kT19, kD02}) {
        std::this_thread::sleep_for(kThrowPace);
        press(main, dart);
    }
    // Each hit's sound lights its lamp and puts it out (the shipped sound set plays a triple,
    // a triple, a double); then the third dart starts the PLAYER CHANGE blink.
    ASSERT_TRUE(waitForLamps(beforeDarts, {kLampTriple, kLampOff, kLampTriple, kLampOff, kLampDouble, kLampOff}))
        << ::testing::PrintToString(lampsFrom(beforeDarts)) << kalvendo->err();
    ASSERT_TRUE(waitForLamps(beforeDarts, {kLampDouble, kLampOff, kLampBlink, kLampOff}))
        << ::testing::PrintToString(lampsFrom(beforeDarts)) << kalvendo->err();
    EXPECT_EQ(Folded(lampsFrom(beforeDarts)).front(), kLampTriple) << "nothing lit before the first hit";

    // Closing: the program asks the driver to close, and the driver answers by leaving.
    ExpectClosesOnRequest(*kalvendo, main);
    EXPECT_TRUE(bus.LiveCaptions().empty());
}

// The running copy is a stand-in here, holding the program folder's lock and the main window's
// caption: a second start says why in one line and asks that window to come to the front.
TEST_F(Programs, ASecondStartSaysWhyAndBringsTheRunningWindowToTheFront) {
    SingleInstanceLock running("KALVENDO", home);
    ASSERT_TRUE(running.taken()) << running.problem();
    auto window = bus.Register(MainCaption);
    ASSERT_TRUE(window) << bus.problem();
    auto second = startKalvendo("second");
    EXPECT_EQ(second->waitExit(5s), 0) << second->err();
    const std::string said = second->err();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("KALVENDO: not started: another copy (process " + std::to_string(::getpid()) +
                        ") runs on the program folder " +
                        home.string() + "; its window is brought to the front"),
              std::string::npos)
        << said;
    EXPECT_TRUE(WaitUntil(
        [&] {
            for (const BusMessage& m : window->ReadPending()) received.push_back(m);
            return !received.empty();
        },
        2s));
    EXPECT_EQ(received, (std::vector<BusMessage>{{WindowMessage::Activate, 0, 0}}));
}

TEST_F(Programs, MenuChoicesMadeFromTheBoardAreThereAtTheNextStart) {
    // In the shipped menu cricket stands at position 7: triple 7 (F7) chooses it. Double 3 (D)
    // chooses three players; double 20 (/) lets single 1 (1) check CUT THROAT.
    constexpr int kT07 = 118;
    constexpr int kD03 = 'D';
    constexpr int kD20 = 191;
    constexpr int kS01 = '1';
    auto runAndClose = [&](const std::string& name, const std::vector<int>& keys) {
        auto kalvendo = startKalvendo(name);
        WindowHandle main;
        ASSERT_TRUE(WaitUntil(
            [&] { return static_cast<bool>(main = bus.FindWindowByCaption(MainCaption)); }, 10s))
            << kalvendo->err();
        for (int key : keys) {
            std::this_thread::sleep_for(kThrowPace);
            press(main, key);
        }
        std::this_thread::sleep_for(kThrowPace);
        EXPECT_TRUE(bus.PostMessage(main, WindowMessage::Close, 0, 0));
        EXPECT_EQ(kalvendo->waitExit(10s), 0) << kalvendo->err();
    };
    auto value = [&](const std::string& key) {
        const std::regex line("(^|\n)" + key + "= ?([^\r\n]*)");
        std::smatch match;
        const std::string ini = ReadFile(home / "KALVENDO.ini");
        return std::regex_search(ini, match, line) ? match[2].str() : std::string("missing");
    };

    runAndClose("first", {kT07, kD03, kD20, kS01});
    EXPECT_EQ(value("LASTGAME"), "08");
    EXPECT_EQ(value("PLAYERS"), "3");
    EXPECT_EQ(value("OPTION080"), "1");

    // A start that restored them writes the same choices back when it closes.
    runAndClose("second", {});
    EXPECT_EQ(value("LASTGAME"), "08");
    EXPECT_EQ(value("PLAYERS"), "3");
    EXPECT_EQ(value("OPTION080"), "1");
}

// A session without a runtime folder (a bare X server) starts without a warning: the program
// brings a private folder of its own.
TEST_F(Programs, StartsQuietlyWithoutARuntimeFolder) {
    auto kalvendo = startKalvendo("quiet", {{"XDG_RUNTIME_DIR", ""}});
    WindowHandle main;
    ASSERT_TRUE(WaitUntil(
        [&] { return static_cast<bool>(main = bus.FindWindowByCaption(MainCaption)); }, 10s))
        << kalvendo->err();
    EXPECT_TRUE(bus.PostMessage(main, WindowMessage::Close, 0, 0));
    EXPECT_EQ(kalvendo->waitExit(10s), 0) << kalvendo->err();
    EXPECT_EQ(kalvendo->err().find("XDG_RUNTIME_DIR"), std::string::npos) << kalvendo->err();
}

// A 301 finished from the board: the winner, still named PLAYER1, picks a saved name from the
// board in the name window, and the list in HISCORE.ini holds it.
TEST_F(Programs, NewHighScoreAsksForANameFromTheBoard) {
    constexpr int kS01 = '1';
    std::ofstream(home / "KALVENDO.ini", std::ios::binary)
        << SetValue(SetValue(test::QuickGameSettings(), "DEFNAME1", ""), "DEFNAME4", "\r\nPNAME01=\"Hana\"");
    port = bus.Register(PortCaption);
    ASSERT_TRUE(port) << bus.problem();
    auto kalvendo = startKalvendo("hiscore");
    WindowHandle main;
    ASSERT_TRUE(WaitUntil(
        [&] { return static_cast<bool>(main = bus.FindWindowByCaption(MainCaption)); }, 10s))
        << kalvendo->err();
    // 180, PLAYER CHANGE, then 60 + 57 + 4 leaves 0 of 301: six darts.
    for (int key : {kEnter, kT20, kT20, kT20, kEnter, kT20, kT19, kD02}) {
        std::this_thread::sleep_for(kThrowPace);
        press(main, key);
    }
    WindowHandle names;
    ASSERT_TRUE(WaitUntil(
        [&] { return static_cast<bool>(names = bus.FindWindowByCaption(NameCaption)); }, 10s))
        << kalvendo->err();
    press(names, kS01);  // PLAYER1 -> Hana
    press(names, kEnter);
    ASSERT_TRUE(WaitUntil([&] { return !bus.FindWindowByCaption(NameCaption); }, 10s)) << kalvendo->err();
    ASSERT_TRUE(WaitUntil([&] { return ReadFile(home / "HISCORE.ini").find("Hana") != std::string::npos; }, 10s));
    const std::string hiscore = ReadFile(home / "HISCORE.ini");
    EXPECT_TRUE(std::regex_search(hiscore, std::regex(R"(\[301_S__\]\r?\nSCORE_01= 994\r?\nPLAYER_01= "Hana"\r?\n)"
                                                      R"(DATE_01= \d{4}/\d\d/\d\d-\d\d:\d\d:\d\d\r?\nRANK_01= 1\r?\n)"
                                                      R"(ETC_01= Bull\[S\]-In\[S\]-Out\[S\])")))
        << hiscore;
    ExpectClosesOnRequest(*kalvendo, main);
}

}  // namespace
}  // namespace kalv::e2e
