// Loading the log into the two row tables: who and what is kept, broken and old-encoded lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TallyLog.h"
#include "TempFolder.h"
#include "basTallyRows.h"

namespace kalv {
namespace {

using test::Game;
using test::LogOf;

// Keeps the rows' order, so comparisons check both which rows were loaded and their sequence.
std::vector<std::string> Indexes(const std::vector<LogRow>& rows) {
    std::vector<std::string> out;
    for (const LogRow& row : rows) out.emplace_back(row.cell(col::REC_INDEX));
    return out;
}

// The period 20250201..20250228 keeps the five rows from 0201 to 0205. The rows for "alice" and
// "AL ICE" are dropped, so the surrounding spaces of "  ALICE " are ignored but case and inner
// spaces count. Rating rows come from every date: 0203 (mark 0), 0204 (double out) and the countup
// rows are left out.
TEST(LoadStatsRows, KeepsThePlayersRowsOfThePeriodAndRatingRowsOfAllDates) {
    test::TempFolder folder;
    const auto path = folder.write(
        "STATS.csv", LogOf({
                         {.day = "20250101", .kind = "501_FSS", .avg80 = "55.0"},  // rating, before
                         {.day = "20250201", .kind = "CU__F__", .score = "600"},   // period only
                         {.day = "20250202", .kind = "SCR_SN_", .mark80 = "2.1", .mark100 = "0.57"},
                         {.day = "20250203", .kind = "SCR_SC_", .mark80 = "0"},    // 0: no rating
                         {.day = "20250204", .kind = "501_FSD", .avg80 = "70.0"},  // double out
                         {.day = "20250205", .kind = "B01_FSS", .avg80 = "80.0"},
                         {.day = "20250206", .kind = "CU__F__", .player = "alice", .score = "1"},
                         {.day = "20250207", .kind = "CU__F__", .player = "AL ICE", .score = "1"},
                         {.day = "20250301", .kind = "F01_FSS", .avg80 = "65.0"},  // rating, after
                     }));
    const TallyLoad load = LoadStatsRows(path.string(), "  ALICE ", 20250201, 20250228);
    ASSERT_TRUE(load.opened);
    // Here rows counts every data line read, whether or not it passed the filters.
    EXPECT_EQ(load.rows, 9);
    EXPECT_EQ(load.skipped, 0);
    EXPECT_EQ(Indexes(load.strPeriodRows),
              (std::vector<std::string>{"2025020112001", "2025020212001", "2025020312001",
                                        "2025020412001", "2025020512001"}));
    EXPECT_EQ(Indexes(load.strRatingRows),
              (std::vector<std::string>{"2025010112001", "2025020212001", "2025020512001",
                                        "2025030112001"}));
    // Marks per dart become marks per round.
    EXPECT_EQ(load.strRatingRows[1].cell(col::MARKAVG_100), "1.71");
    EXPECT_EQ(load.strPeriodRows[0].cell(col::GAME_NAME), "ZERO ONE 501 [ FatBull ]");
}

TEST(LoadStatsRows, SkipsAndCountsBrokenLinesAndReadsOldEncodedOnes) {
    test::TempFolder folder;
    std::string log = LogOf({{.day = "20250101", .kind = "CU__F__", .score = "500"}});
    log += "20250102, CU__F__, short line\r\n";
    // The same row written by an older installation: the name in CP932 (山田 = 8E 52 93 63).
    std::string old =
        test::LogOf({{.day = "20250103", .kind = "CU__F__", .player = "@@", .score = "700"}});
    // Drops everything up to the first CRLF, so only the data line is appended to the log.
    old = old.substr(old.find("\r\n") + 2);
    // Replaces the "@@" placeholder with the raw CP932 bytes.
    old.replace(old.find("@@"), 2, "\x8E\x52\x93\x63");
    log += old;
    log +=
        StatsDataLine(test::RowOf({.day = "20250104", .kind = "CU__F__", .score = "1"}));  // torn
    const auto path = folder.write("STATS.csv", log);

    const TallyLoad alice = LoadStatsRows(path.string(), "ALICE", 0, 99999999);
    EXPECT_EQ(alice.rows, 2);
    // The short line and the torn last line are each counted as skipped, not read.
    EXPECT_EQ(alice.skipped, 2);
    EXPECT_EQ(Indexes(alice.strPeriodRows), std::vector<std::string>{"2025010112001"});
    // A UTF-8 name finds the CP932 line, so the loader converts old-encoded names before
    // comparing.
    const TallyLoad yamada = LoadStatsRows(path.string(), "山田", 0, 99999999);
    ASSERT_EQ(yamada.strPeriodRows.size(), 1u);
    EXPECT_EQ(yamada.strPeriodRows[0].cell(col::SCORE), "700");
}

TEST(LoadStatsRows, TheHeaderNeverFallsIntoAPeriodAndAMissingLogIsTold) {
    test::TempFolder folder;
    const auto path = folder.write("STATS.csv", LogOf({}) + "REC_INDEX, a, b, PLAYER_NAME\r\n");
    // The header line has "PLAYER_NAME" in that column, yet it is not taken as a row even for a
    // player with that name.
    const TallyLoad header = LoadStatsRows(path.string(), "PLAYER_NAME", 0, 99999999);
    EXPECT_TRUE(header.strPeriodRows.empty());
    EXPECT_FALSE(LoadStatsRows((folder.path() / "none.csv").string(), "ALICE", 0, 1).opened);
}

TEST(TallyText, GeneralNumbersAndCharacterCounts) {
    // 0.57*3 and 0.7*3 are not exact in binary floating point, yet they print as "1.71" and "2.1".
    // Trailing zeros are dropped, and whole numbers print without a point.
    EXPECT_EQ(GeneralNumber(0.57 * 3), "1.71");
    EXPECT_EQ(GeneralNumber(0.7 * 3), "2.1");
    EXPECT_EQ(GeneralNumber(6), "6");
    EXPECT_EQ(GeneralNumber(0), "0");
    // Counts are in characters, not bytes: "○" is several bytes in UTF-8 but counts as one. A text
    // no longer than the count comes back whole.
    EXPECT_EQ(FirstChars("○R4", 1), "○");
    EXPECT_EQ(LastChars("×R12", 2), "12");
    EXPECT_EQ(LastChars("○R", 2), "○R");
    EXPECT_EQ(FirstChars("", 3), "");
}

}  // namespace
}  // namespace kalv
