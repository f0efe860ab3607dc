// The statistics button of the real KALVENDO starts the real KALVTALLY with player 1's name; the
// tally tool's main window then shows, for that name, the figures worked out by hand here.
#include <dirent.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ProgramScope.h"
#include "Programs.h"
#include "TallyLog.h"
#include "TestHost.h"
#include "basIniFileAPI.h"
#include "frmStats.h"

namespace kalv::e2e {
namespace {

// The shipped key map: 'L' is D09, which presses the statistics button in the menu.
constexpr int kD09 = 76;
const std::string kName = "Ann Lee";

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1) {
        parts.push_back(text.substr(start, end - start));
    }
    return parts;
}

// The command line of the program running from `exe` with this bus folder in its environment.
std::optional<std::vector<std::string>> CommandLineOf(const std::string& exe,
                                                      const fs::path& busFolder) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::error_code error;
        const fs::path target = fs::read_symlink(entry.path() / "exe", error);
        if (error || target != fs::path(exe)) continue;
        const std::vector<std::string> environment = Split(ReadWhole(entry.path() / "environ"));
        const std::string wanted = "KALVENDO_BUS_DIR=" + busFolder.string();
        if (std::find(environment.begin(), environment.end(), wanted) == environment.end())
            continue;
        return Split(ReadWhole(entry.path() / "cmdline"));
    }
    return std::nullopt;
}

TEST_F(Programs, TheStatisticsButtonStartsTheTallyToolWithPlayerOnesName) {
    std::ofstream(home / "KALVENDO.ini", std::ios::binary)
        << test::SetValue(test::QuickGameSettings(), "DEFNAME1", "\"" + kName + "\"");
    std::ofstream(home / "STATS.csv", std::ios::binary) << test::LogOf({
        {.day = "20251201", .kind = "501_FSS", .player = kName, .max = 2, .avg80 = "64.0"},
        {.day = "20251202",
         .kind = "SCR_SN_",
         .player = kName,
         .max = 2,
         .win = "×",
         .mark80 = "2.3"},
        {.day = "20251203", .kind = "CU__F__", .player = kName, .score = "612"},
        {.day = "20251203", .kind = "CU__F__", .player = "Ann", .score = "999"},
    });
    auto kalvendo = startKalvendo("kalvendo");
    WindowHandle main;
    ASSERT_TRUE(WaitUntil(
        [&] { return static_cast<bool>(main = bus.FindWindowByCaption(MainCaption)); }, 10s))
        << kalvendo->err();
    // START names the players; PLAYER CHANGE before the first dart goes back to the menu.
    std::this_thread::sleep_for(1s);
    press(main, kEnter);
    std::this_thread::sleep_for(1500ms);
    press(main, kEnter);
    std::this_thread::sleep_for(1500ms);
    press(main, kD09);
    ASSERT_TRUE(
        WaitUntil([&] { return static_cast<bool>(bus.FindWindowByCaption(TallyCaption)); }, 15s))
        << kalvendo->err();

    const auto commandLine = CommandLineOf(KALVTALLY_EXE, busFolder);
    ASSERT_TRUE(commandLine.has_value());
    EXPECT_EQ(*commandLine, (std::vector<std::string>{KALVTALLY_EXE, kName}));

    // Closed, the tool keeps its period settings in the settings file.
    ASSERT_TRUE(bus.PostMessage(bus.FindWindowByCaption(TallyCaption), WindowMessage::Close, 0, 0));
    EXPECT_TRUE(WaitUntil([&] { return !bus.FindWindowByCaption(TallyCaption); }, 10s));
    EXPECT_TRUE(WaitUntil(
        [&] { return ReadWhole(home / "KALVENDO.ini").find("DATE_FROM=") != std::string::npos; },
        5s));
    EXPECT_TRUE(bus.PostMessage(main, WindowMessage::Close, 0, 0));
    EXPECT_EQ(kalvendo->waitExit(20s), 0) << kalvendo->err();

    // The main window for that name on the same program folder: 64 and 2.3 give LIVE 6.8 and
    // 7.0, total 6.8 × 1/2 + 7.0 × 1/2 = 6.9, flight B; one count-up game of 612.
    test::TestHost host;
    test::ProgramScope scope(home);
    frmStats stats(host, commandLine->at(1));
    stats.txtDateFrom.caption = "";
    stats.txtDateTo.caption = "";
    stats.chkNear.value = false;
    stats.chkToday.value = false;
    stats.ReadAndShow();
    EXPECT_EQ(stats.lblStatsValue[0].caption.get(), " 612.00");
    EXPECT_EQ(stats.lblStatsValue[5 * 5].caption.get(), " 64.00");
    EXPECT_EQ(stats.lblStatsValue[4 * 5].caption.get(), "2.300");
    EXPECT_EQ(stats.lblRatingAll[0].caption.get(), " 6.90");
    EXPECT_EQ(stats.lblRatingAll[1].caption.get(), " 6.80/ 5.80");
    EXPECT_EQ(stats.lblRatingAll[2].caption.get(), " 7.00/ 6.00");
    EXPECT_EQ(stats.lblFlightAll.caption.get(), "B");
    EXPECT_EQ(stats.lblFlightVS2.caption.get(), "B");
    EXPECT_EQ(stats.lblFlightVSR.caption.get(), "--");
}

// One copy per program folder: a second KALVTALLY ends at once, saying why and that it handed
// its player over, and the first stays on the bus and keeps running.
TEST_F(Programs, ASecondTallyToolOnTheSameFolderEndsAndTheFirstStays) {
    auto start = [&](const std::string& name, const std::string& player) {
        fs::create_directories(temp.path() / name);
        return std::make_unique<ChildProcess>(KALVTALLY_EXE, std::vector<std::string>{player},
                                              Environment{{"QT_QPA_PLATFORM", "offscreen"},
                                                          {"KALVENDO_HOME", home.string()},
                                                          {"KALVENDO_BUS_DIR", busFolder.string()}},
                                              temp.path() / name);
    };
    auto first = start("first", "ALICE");
    ASSERT_TRUE(
        WaitUntil([&] { return static_cast<bool>(bus.FindWindowByCaption(TallyCaption)); }, 10s))
        << first->err();
    auto second = start("second", "BOB");
    EXPECT_EQ(second->waitExit(10s), 0) << second->err();
    EXPECT_EQ(second->err(), "KALVTALLY: not started: another copy (process " +
                                 std::to_string(first->pid()) + ") runs on the program folder " +
                                 home.string() +
                                 "; the player \"BOB\" is handed over to it and its window is "
                                 "brought to the front\n");
    EXPECT_TRUE(first->running());
    const WindowHandle window = bus.FindWindowByCaption(TallyCaption);
    ASSERT_TRUE(window);
    ASSERT_TRUE(bus.PostMessage(window, WindowMessage::Close, 0, 0));
    EXPECT_EQ(first->waitExit(10s), 0) << first->err();
}

}  // namespace
}  // namespace kalv::e2e
