// A game end's records go to the pending file first; a start after a kill completes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramScope.h"
#include "TempFolder.h"
#include "basCSVFormat.h"
#include "basRanking.h"
#include "basRecords.h"

namespace kalv::test {
namespace {

namespace fs = std::filesystem;

StatsRow Row(const std::string& index, const std::string& name) {
    StatsRow row;
    for (std::string& cell : row) cell = "0";
    row[col::REC_INDEX] = index;
    row[col::PLAYER_NAME] = FixWidthText(name, kPlayerNameWidth);
    row[col::DATETIME] = "2026/12/13 19:00:00 - 19:05:00";
    return row;
}

// A program folder after one earlier game, and the records of the next game end.
class PendingRecordsTest : public ::testing::Test {
  protected:
    void SetUp() override { Prepare(); }

    void Prepare() {
        folder.write("HISCORE.ini",
                     "[501_F__]\r\nSCORE_01= 985\r\nPLAYER_01= \"Old\"\r\n"
                     "DATE_01= 2026/12/12-19:00:00\r\nRANK_01= 1\r\n"
                     "ETC_01= Bull[F]-In[S]-Out[S]\r\n");
        folder.write("tmp.txt", kOldReport);
        folder.write("log.txt", kOldReport);
        folder.write("STATS.csv", kOldLog);
        RankingUpdate lists;
        lists.Insert("501_FSD", 991, "Anna", std::chrono::system_clock::now());
        records.ranking = lists.Values();
        records.report = kReport;
        records.logText = PlanLogAppend(files.logText.string(), kReport, false);
        records.statsLog = PlanLogAppend(files.statsLog.string(), kLines, true);
    }

    // Every record file's content.
    std::vector<std::string> Records() const {
        return {folder.read("HISCORE.ini"), folder.read("tmp.txt"), folder.read("log.txt"),
                folder.read("STATS.csv")};
    }

    TempFolder folder;
    ProgramScope scope{folder.path()};
    const RecordFiles files = ProgramRecordFiles();
    PendingRecords records;

    const std::string kOldReport = std::string(50, '-') + "\r\nthe earlier game\r\n";
    const std::string kReport = std::string(50, '-') + "\r\nthis game\r\n";
    const std::string kOldLog =
        StatsHeaderLine() + "\r\n" + StatsDataLine(Row("2026121219001", "Old")) + "\r\n";
    const std::string kLines =
        StatsDataLines({Row("2026121319001", "Anna"), Row("2026121319002", "Ben")});
};

// Wherever the kill fell between the writes, the next start writes what is missing and nothing
// twice, and the pending file goes.
TEST_F(PendingRecordsTest, ANextStartCompletesTheGameEndOnce) {
    struct Case {
        const char* name;
        int written;  // of HISCORE.ini, tmp.txt, log.txt, STATS.csv, in that order
    };
    const Case cases[] = {
        {"killed before the first record", 0},
        {"killed after HISCORE.ini and tmp.txt", 2},
        {"killed after log.txt, before STATS.csv", 3},
        {"killed after STATS.csv, before the pending file went", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare();
        ASSERT_TRUE(SavePendingRecords(files, records));
        if (c.written >= 1) {
            ASSERT_TRUE(WriteProfileValuesIn(files.hiScore, records.ranking));
        }
        if (c.written >= 2) folder.write("tmp.txt", kReport);
        if (c.written >= 3) {
            ASSERT_TRUE(CompleteLogAppend(files.logText.string(), *records.logText));
        }
        if (c.written >= 4) {
            ASSERT_TRUE(CompleteLogAppend(files.statsLog.string(), *records.statsLog));
        }

        ::testing::internal::CaptureStderr();
        CompletePendingRecords(files);
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("completed"), std::string::npos);
        const auto entries = LoadRanking("501_F__");
        EXPECT_EQ(entries[0].strPlayer, "Anna");
        EXPECT_EQ(entries[1].strPlayer, "Old");
        EXPECT_EQ(entries[2].iScore, 0);
        EXPECT_EQ(folder.read("tmp.txt"), kReport);
        EXPECT_EQ(folder.read("log.txt"), kOldReport + kReport);
        EXPECT_EQ(folder.read("STATS.csv"), kOldLog + kLines);
        EXPECT_FALSE(fs::exists(files.pending));

        // The start after it finds nothing to do.
        const std::vector<std::string> completed = Records();
        ::testing::internal::CaptureStderr();
        CompletePendingRecords(files);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(Records(), completed);
    }
}

// A game end that logs nothing to STATS.csv or log.txt leaves them alone when it is completed.
TEST_F(PendingRecordsTest, OnlyTheRecordsOfTheGameEndAreCompleted) {
    records.ranking.clear();
    records.logText.reset();
    records.statsLog.reset();
    const std::string lists = folder.read("HISCORE.ini");
    ASSERT_TRUE(SavePendingRecords(files, records));
    ::testing::internal::CaptureStderr();
    CompletePendingRecords(files);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Records(), (std::vector<std::string>{lists, kReport, kOldReport, kOldLog}));
    EXPECT_FALSE(fs::exists(files.pending));
}

// A pending file that is not whole (damaged by hand or on the disk) is never written from: the
// records stay as they are, it is set aside, and the start says so.
TEST_F(PendingRecordsTest, ADamagedPendingFileIsSetAsideAndNothingIsWritten) {
    ASSERT_TRUE(SavePendingRecords(files, records));
    const std::string whole = folder.read(files.pending.filename().string());
    std::string changed = whole;
    changed[changed.find("this game")] = 'T';
    struct Case {
        const char* name;
        std::string pending;  // "/" for a folder in its place
    };
    const Case cases[] = {
        {"cut off halfway", whole.substr(0, whole.size() / 2)},
        {"cut off before its last line break", whole.substr(0, whole.size() - 1)},
        {"a byte of the report changed", changed},
        {"with more after its end", whole + "value 1 1 1\nabc\n"},
        {"another file's text", "[SCORE]\r\nREMOVE=1\r\n"},
        {"empty", ""},
        {"a folder in its place", "/"},
    };
    const std::vector<std::string> before = Records();
    const fs::path aside = files.pending.string() + ".damaged";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(files.pending);
        fs::remove_all(aside);
        if (c.pending == "/") {
            fs::create_directory(files.pending);
        } else {
            folder.write(files.pending.filename().string(), c.pending);
        }
        ::testing::internal::CaptureStderr();
        CompletePendingRecords(files);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(
            said.find(files.pending.string() + ": damaged, the records in it are not written"),
            std::string::npos)
            << said;
        EXPECT_EQ(Records(), before);
        EXPECT_FALSE(fs::exists(files.pending));
        EXPECT_TRUE(fs::exists(aside));
    }
}

}  // namespace
}  // namespace kalv::test
