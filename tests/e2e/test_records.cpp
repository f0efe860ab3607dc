// The real KALVENDO plays a game from keys posted over the bus and leaves its records: STATS.csv,
// tmp.txt and log.txt, compared byte for byte with the expected files beside this test (the
// times of the game are put in where the expected files say {START}, {END} and {INDEX}).
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "ProgramScope.h"
#include "Programs.h"
#include "basRecords.h"

namespace kalv::e2e {
namespace {

// The shipped key map.
constexpr int kT20 = 220, kT19 = 221, kT18 = 219, kT17 = 34, kT16 = 33, kT15 = 35;
constexpr int kD12 = 'X', kS01 = '1', kS05 = '5', kDBL = 187, kSBL = 189;
// A player's pace (see test_programs.cpp); a round's end may hold for its award a little longer.
constexpr auto kThrowPace = 900ms;
constexpr auto kRoundEnd = 1500ms;

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

class Records : public Programs {
  protected:
    // Plays the keys, one a player's pace apart: 0 stands for a round's end.
    void Play(WindowHandle main, const std::vector<int>& keys) {
        for (int key : keys) {
            std::this_thread::sleep_for(key == 0 ? kRoundEnd : kThrowPace);
            if (key != 0) press(main, key);
        }
    }

    // Runs a game of the settings' last game and players with these names and keys, and leaves
    // the program once its records are there.
    void RunGame(const std::string& lastGame, const std::vector<int>& keys) {
        std::string ini = ReadFile(home / "KALVENDO.ini");
        ini = SetValue(ini, "LASTGAME", lastGame);
        ini = SetValue(ini, "PLAYERS", "2");
        ini = SetValue(ini, "DEFNAME1", "あいうえおかきく");
        ini = SetValue(ini, "DEFNAME2", "Ben");
        // No award pictures or movies in between the darts.
        ini = SetValue(ini, "DISABLE", "0");
        std::ofstream(home / "KALVENDO.ini", std::ios::binary) << ini;

        auto kalvendo = startKalvendo("kalvendo" + lastGame);
        WindowHandle main;
        ASSERT_TRUE(WaitUntil(
            [&] { return static_cast<bool>(main = bus.FindWindowByCaption(MainCaption)); }, 10s))
            << kalvendo->err();
        const std::string before = ReadFile(home / "tmp.txt");
        Play(main, keys);
        EXPECT_TRUE(WaitUntil([&] { return ReadFile(home / "tmp.txt") != before; }, 10s))
            << kalvendo->err();
        ASSERT_TRUE(bus.PostMessage(main, WindowMessage::Close, 0, 0));
        EXPECT_EQ(kalvendo->waitExit(20s), 0) << kalvendo->err();
    }

    // The expected file with the game's times as the program wrote them, after checking that
    // they are times of this test's run.
    std::string Expected(const std::string& name, const std::string& written) {
        std::string expected = ReadFile(fs::path(KALVENDO_RECORDS_DIR) / name);
        EXPECT_FALSE(expected.empty()) << name;
        std::smatch times;
        const std::regex when(R"((\d{4})/(\d\d)/(\d\d) (\d\d):(\d\d):\d\d - (\d\d:\d\d:\d\d))");
        if (!std::regex_search(written, times, when)) {
            ADD_FAILURE() << name << " has no start and end time:\n" << written;
            return expected;
        }
        const std::string start = times.str(0).substr(0, 19);
        EXPECT_GE(start, startedAt_) << name;
        EXPECT_LE(start, Now()) << name;
        expected = Replaced(expected, "{START}", start);
        expected = Replaced(expected, "{END}", times.str(6));
        return Replaced(expected, "{INDEX}",
                        times.str(1) + times.str(2) + times.str(3) + times.str(4) + times.str(5));
    }

    void ExpectFile(const std::string& expectedName, const std::string& file) {
        const std::string written = ReadFile(home / file);
        EXPECT_EQ(written, Expected(expectedName, written)) << file;
    }

    static std::string Now() {
        const std::time_t t =
            std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm local{};
        localtime_r(&t, &local);
        char text[24];
        std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
        return text;
    }

    const std::string startedAt_ = Now();
};

// Player 1 checks out 501 with nine darts, player 2 throws one single a round; the log keeps
// seven of player 1's eight full-width characters.
TEST_F(Records, A501OfTwoPlayersInAllThreeFiles) {
    RunGame("06", {kEnter, kT20, kT20, kT20, 0, kEnter, kS01, kEnter, kT20, kT20, kT20, 0, kEnter,
                   kS05, kEnter, kT20, kT19, kD12, 0});
    ExpectFile("zeroone_STATS.csv", "STATS.csv");
    ExpectFile("zeroone_report.txt", "tmp.txt");
    ExpectFile("zeroone_report.txt", "log.txt");
}

// Player 1 closes every number in three rounds; player 2 throws one dart off the numbers a round.
TEST_F(Records, ACricketOfTwoPlayersInAllThreeFiles) {
    RunGame("08", {kEnter, kT20, kT19, kT18, 0, kEnter, kS01, kEnter, kT17, kT16, kT15, 0, kEnter,
                   kS05, kEnter, kDBL, kSBL, 0});
    ExpectFile("cricket_STATS.csv", "STATS.csv");
    ExpectFile("cricket_report.txt", "tmp.txt");
    ExpectFile("cricket_report.txt", "log.txt");
}

// A kill cut the last game end short after its pending records were saved: the next start
// completes them before its window shows, and the pending file goes.
TEST_F(Records, AStartCompletesTheRecordsOfAGameEndCutShort) {
    std::ofstream(home / "log.txt", std::ios::binary) << "the game before\r\n";
    StatsRow row;
    row.fill("0");
    PendingRecords records;
    fs::path pending;
    {
        test::ProgramScope scope(home);
        const RecordFiles files = ProgramRecordFiles();
        pending = files.pending;
        records.ranking = {{"501_F__", "SCORE_01", "991"}};
        records.report = "the last game\r\n";
        records.logText = PlanLogAppend(files.logText.string(), records.report, false);
        records.statsLog = PlanLogAppend(files.statsLog.string(), StatsDataLines({row}), true);
        ASSERT_TRUE(SavePendingRecords(files, records));
    }

    auto kalvendo = startKalvendo("kalvendo");
    WindowHandle main;
    ASSERT_TRUE(WaitUntil(
        [&] { return static_cast<bool>(main = bus.FindWindowByCaption(MainCaption)); }, 10s))
        << kalvendo->err();
    EXPECT_EQ(ReadFile(home / "tmp.txt"), "the last game\r\n");
    EXPECT_EQ(ReadFile(home / "log.txt"), "the game before\r\nthe last game\r\n");
    EXPECT_EQ(ReadFile(home / "STATS.csv"),
              StatsHeaderLine() + "\r\n" + StatsDataLine(row) + "\r\n");
    EXPECT_NE(ReadFile(home / "HISCORE.ini").find("SCORE_01= 991"), std::string::npos);
    EXPECT_FALSE(fs::exists(pending));
    ASSERT_TRUE(bus.PostMessage(main, WindowMessage::Close, 0, 0));
    EXPECT_EQ(kalvendo->waitExit(20s), 0) << kalvendo->err();
}

}  // namespace
}  // namespace kalv::e2e
