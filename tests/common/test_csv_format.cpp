#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "basCSVFormat.h"

namespace kalv {
namespace {

TEST(FixWidthText, PadsOrCutsCountingFullWidthAsTwo) {
    struct Case {
        const char* text;
        int width;
        const char* expected;
    };
    const Case cases[] = {
        {.text = "Anna", .width = 7, .expected = "Anna   "},
        {.text = "", .width = 3, .expected = "   "},
        {.text = "501_FSD", .width = 7, .expected = "501_FSD"},
        {.text = "ARR_F12_", .width = 7, .expected = "ARR_F12"},
        {.text = "ABCDEFGHIJKLMNOP", .width = 14, .expected = "ABCDEFGHIJKLMN"},
        // Eight full-width characters: the first seven fill the 14 bytes.
        {.text = "あいうえおかきく", .width = 14, .expected = "あいうえおかき"},
        // A letter and seven full-width characters: the cut splits the last one.
        {.text = "Aあいうえおかき", .width = 14, .expected = "Aあいうえおか "},
        {.text = "山田", .width = 6, .expected = "山田  "},
        // Half-width katakana take one byte each.
        {.text = "ｶﾙﾍﾞﾝﾄﾞ", .width = 6, .expected = "ｶﾙﾍﾞﾝﾄ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FixWidthText(c.text, c.width), c.expected);
    }
}

TEST(StatsLine, HeaderEndsWithACommaAndRowsJoinWithCommaBlank) {
    const std::string header = StatsHeaderLine();
    EXPECT_EQ(header.rfind("REC_INDEX,GAME_KIND,GAME_NAME,PLAYER_NAME,", 0), 0u);
    EXPECT_NE(header.find(",SCORE_R30,TON80,3INTHEBLACK,"), std::string::npos);
    EXPECT_EQ(header.substr(header.size() - 31), "9COUNT,TEMP_01,TEMP_02,TEMP_03,");
    EXPECT_EQ(std::count(header.begin(), header.end(), ','), kStatsColumns);

    StatsRow row;
    row[col::REC_INDEX] = "2026121314051";
    row[col::TEMP_03] = "x";
    const std::string line = StatsDataLine(row);
    EXPECT_EQ(line.rfind("2026121314051, , ", 0), 0u);
    EXPECT_EQ(line.substr(line.size() - 3), ", x");
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), kStatsColumns - 1);
}

std::string RowLine(const std::string& name, const std::string& last) {
    StatsRow row;
    row[col::REC_INDEX] = "2026121314051";
    row[col::PLAYER_NAME] = name;
    row[col::TEMP_03] = last;
    return StatsDataLine(row);
}

TEST(ReadStatsLog, ReadsWholeRowsOfEitherEncodingAndCountsBrokenLines) {
    test::TempFolder folder;
    // "山田" in CP932 is 8E 52 93 63.
    const std::string cp932Name = "\x8E\x52\x93\x63";
    const std::string log = StatsHeaderLine() + "\r\n" + RowLine("Anna", "a") + "\r\n" +
                            RowLine(cp932Name, "b") + "\r\n" + "20261213, too, short\r\n" +
                            RowLine("山田", "c") + "\n" + "\r\n" +
                            RowLine("Torn", "d").substr(0, 60);
    folder.write("STATS.csv", log);

    std::vector<std::string> names;
    std::vector<std::string> lasts;
    const StatsLogRead read =
        ReadStatsLog((folder.path() / "STATS.csv").string(), [&](const StatsRow& row) {
            names.push_back(row[col::PLAYER_NAME]);
            lasts.push_back(row[col::TEMP_03]);
        });
    EXPECT_TRUE(read.opened);
    EXPECT_EQ(read.rows, 3);
    EXPECT_EQ(read.skipped, 2);  // the short line and the torn last line
    EXPECT_EQ(names, (std::vector<std::string>{"Anna", "山田", "山田"}));
    EXPECT_EQ(lasts, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ReadStatsLog, OnePlayersRowsWithEveryLineStillChecked) {
    test::TempFolder folder;
    const std::string cp932Name = "\x8E\x52\x93\x63";  // "山田"
    const std::string log = StatsHeaderLine() + "\r\n" + RowLine("Anna", "a") + "\r\n" +
                            RowLine(" 山田 ", "b") + "\r\n" + RowLine(cp932Name, "c") + "\r\n" +
                            "山田, too, short\r\n" + RowLine("山田太郎", "d") + "\r\n" +
                            RowLine("山田", "e").substr(0, 60);
    folder.write("STATS.csv", log);

    std::vector<std::string> lasts;
    std::int64_t bytes = 0;
    const StatsLogRead read =
        ReadStatsLogOf((folder.path() / "STATS.csv").string(), "山田",
                       [&](const StatsRow& row) { lasts.push_back(row[col::TEMP_03]); },
                       [&](std::int64_t read) {
                           bytes = read;
                           return true;
                       });
    EXPECT_EQ(lasts, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(read.rows, 4);     // every whole row, whoever played it
    EXPECT_EQ(read.skipped, 2);  // the short line and the torn last line
    EXPECT_EQ(bytes, static_cast<std::int64_t>(log.size()));
}

// The scoring program logs a name cut to the column's 14 columns and hands the tally tool the
// whole name: its rows are found all the same.
TEST(ReadStatsLog, ALongNameFindsTheRowsLoggedCut) {
    test::TempFolder folder;
    const std::string name = "Maximilian Longname";
    folder.write("STATS.csv", StatsHeaderLine() + "\r\n" +
                                  RowLine(FixWidthText(name, kPlayerNameWidth), "a") + "\r\n" +
                                  RowLine("Maximilian", "b") + "\r\n");
    std::vector<std::string> lasts;
    ReadStatsLogOf((folder.path() / "STATS.csv").string(), name,
                   [&](const StatsRow& row) { lasts.push_back(row[col::TEMP_03]); });
    EXPECT_EQ(lasts, (std::vector<std::string>{"a"}));
}

TEST(ReadStatsLog, AMissingLogIsNotOpened) {
    test::TempFolder folder;
    int calls = 0;
    const StatsLogRead read =
        ReadStatsLog((folder.path() / "STATS.csv").string(), [&](const StatsRow&) { ++calls; });
    EXPECT_FALSE(read.opened);
    EXPECT_EQ(read.rows, 0);
    EXPECT_EQ(calls, 0);
}

// Appending never reads the log back: the rows go after whatever is there, on a line of their
// own, and the reader finds every whole row of every game.
TEST(AppendStatsRows, HeaderOnceRowsWithCrlfAndATornLineLeftOnItsOwn) {
    struct Case {
        const char* name;
        std::string before;  // the log as found; "-" for no file
        std::string expectedStart;
        std::int64_t skipped;
    };
    const std::string header = StatsHeaderLine() + "\r\n";
    const std::string old = RowLine("Old", "x") + "\r\n";
    const Case cases[] = {
        {.name = "no log yet", .before = "-", .expectedStart = header, .skipped = 0},
        {.name = "an empty log", .before = "", .expectedStart = header, .skipped = 0},
        {.name = "a log with rows",
         .before = header + old,
         .expectedStart = header + old,
         .skipped = 0},
        {.name = "a torn last line",
         .before = header + old + RowLine("Torn", "y").substr(0, 40),
         .expectedStart = header + old + RowLine("Torn", "y").substr(0, 40) + "\r\n",
         .skipped = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        const std::string path = (folder.path() / "STATS.csv").string();
        if (c.before != "-") folder.write("STATS.csv", c.before);

        StatsRow anna;
        anna[col::PLAYER_NAME] = "Anna";
        StatsRow ben;
        ben[col::PLAYER_NAME] = "Ben";
        ASSERT_TRUE(AppendStatsRows(path, {anna, ben}));
        ASSERT_TRUE(AppendStatsRows(path, {anna}));

        const std::string rows = StatsDataLine(anna) + "\r\n" + StatsDataLine(ben) + "\r\n" +
                                 StatsDataLine(anna) + "\r\n";
        EXPECT_EQ(folder.read("STATS.csv"), c.expectedStart + rows);
        std::vector<std::string> names;
        const StatsLogRead read = ReadStatsLog(
            path, [&](const StatsRow& row) { names.push_back(row[col::PLAYER_NAME]); });
        EXPECT_EQ(read.skipped, c.skipped);
        EXPECT_EQ(names.back(), "Anna");
        EXPECT_EQ(names.size(), c.before.find("Old") != std::string::npos ? 4u : 3u);
    }
}

TEST(AppendStatsRows, AFolderThatIsNotThereIsAFailureNotACrash) {
    test::TempFolder folder;
    EXPECT_FALSE(AppendStatsRows((folder.path() / "gone" / "STATS.csv").string(), {StatsRow{}}));
    EXPECT_FALSE(AppendWholeText((folder.path() / "gone" / "log.txt").string(), "x"));
    // A folder where the log should be is not a log, nor is a pipe nobody reads.
    std::filesystem::create_directory(folder.path() / "STATS.csv");
    EXPECT_FALSE(AppendStatsRows((folder.path() / "STATS.csv").string(), {StatsRow{}}));
    ASSERT_EQ(mkfifo((folder.path() / "log.txt").c_str(), 0600), 0);
    EXPECT_FALSE(AppendWholeText((folder.path() / "log.txt").string(), "x"));
}

// A planned append is made whole from whatever part of it a writer killed at any moment left,
// and never twice.
TEST(CompleteLogAppend, WritesWhatIsMissingOnceWhateverPartIsThere) {
    struct Case {
        const char* name;
        std::string done;  // what the log holds when it is completed; "-" for no file
        std::string expected;
    };
    const std::string header = StatsHeaderLine() + "\r\n";
    const std::string old = header + RowLine("Old", "x") + "\r\n";
    const std::string lines = RowLine("Anna", "y") + "\r\n" + RowLine("Ben", "z") + "\r\n";
    const Case cases[] = {
        {.name = "nothing written yet", .done = old, .expected = old + lines},
        {.name = "all of it written", .done = old + lines, .expected = old + lines},
        // A kill inside the write: the torn row is completed, not left on a line of its own.
        {.name = "a row and a half written",
         .done = old + lines.substr(0, lines.size() - 50),
         .expected = old + lines},
        // Changed by hand between the kill and the next start: the rows go to the end as a new
        // append would put them, unless they are there.
        {.name = "the log emptied since", .done = "", .expected = header + lines},
        {.name = "the log removed since", .done = "-", .expected = header + lines},
        {.name = "the log rewritten, ending with the rows",
         .done = header + lines,
         .expected = header + lines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        const std::string path = (folder.path() / "STATS.csv").string();
        folder.write("STATS.csv", old);
        const LogAppend plan = PlanLogAppend(path, lines, true);
        if (c.done == "-") {
            std::filesystem::remove(path);
        } else {
            folder.write("STATS.csv", c.done);
        }
        ASSERT_TRUE(CompleteLogAppend(path, plan));
        EXPECT_EQ(folder.read("STATS.csv"), c.expected);
        // Completed again, as a kill during the completion makes the next start do.
        ASSERT_TRUE(CompleteLogAppend(path, plan));
        EXPECT_EQ(folder.read("STATS.csv"), c.expected);
    }
}

TEST(AppendWholeText, AppendsAsGiven) {
    test::TempFolder folder;
    const std::string path = (folder.path() / "log.txt").string();
    ASSERT_TRUE(AppendWholeText(path, "one\r\n"));
    ASSERT_TRUE(AppendWholeText(path, "two\r\n"));
    EXPECT_EQ(folder.read("log.txt"), "one\r\ntwo\r\n");
}

}  // namespace
}  // namespace kalv
