/*
 * Tests the high-score list functions against a HISCORE.ini that each test writes into a temporary
 * folder, with a ProgramScope built on that folder's path. Section renders a list section in the
 * file's key format. Each test writes a file, calls GetRankPlace, InsertRanking, RankingSection or
 * LoadRanking, and checks the result. Scores and Ranks read the list back through LoadRanking to
 * compare it as plain numbers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "ProgramScope.h"
#include "TempFolder.h"
#include "basRanking.h"

namespace kalv {
namespace {

using namespace std::string_literals;

class RankingFileTest : public ::testing::Test {
  protected:
    test::TempFolder folder;
    // Declared after folder, so members are initialised in that order and the folder exists when
    // its path is taken here.
    test::ProgramScope scope{folder.path()};
    const std::chrono::system_clock::time_point now = std::chrono::system_clock::now();

    // A list section with these scores, each entry complete.
    static std::string Section(const std::string& name, const std::vector<int>& scores) {
        std::string text = "[" + name + "]\n";
        for (std::size_t i = 0; i < scores.size(); ++i) {
            // Two-digit key suffix: i = 0 gives "01" and i = 9 gives "10".
            const std::string nn = (i < 9 ? "0" : "") + std::to_string(i + 1);
            // Ranks are written as plain positions 1, 2, 3, even for equal scores; the ETC value
            // "---" is what the insert test later expects to read back.
            text += "SCORE_" + nn + "=" + std::to_string(scores[i]) + "\nPLAYER_" + nn + "=\"P" +
                    nn + "\"\nDATE_" + nn + "=2024/01/01-10:00:00\nRANK_" + nn + "=" +
                    std::to_string(i + 1) + "\nETC_" + nn + "=---\n";
        }
        return text;
    }

    // One figure of each listed entry, up to the first empty one.
    template <class Figure>
    static std::vector<int> Column(const std::string& section, Figure figure) {
        std::vector<int> column;
        for (const RankingEntry& e : LoadRanking(section)) {
            // Entries past the stored ones read with score 0 (the missing-file test expects entry
            // 0 to be 0), so the first non-positive score ends the column.
            if (e.iScore <= 0) break;
            column.push_back(figure(e));
        }
        return column;
    }
    static std::vector<int> Scores(const std::string& section) {
        return Column(section, [](const RankingEntry& e) { return e.iScore; });
    }
    static std::vector<int> Ranks(const std::string& section) {
        return Column(section, [](const RankingEntry& e) { return e.iRank; });
    }
};

// For example, Descending(400, 3) gives 400, 390, 380.
std::vector<int> Descending(int from, int count) {
    std::vector<int> v;
    for (int i = 0; i < count; ++i) v.push_back(from - i * 10);
    return v;
}

TEST_F(RankingFileTest, PlaceOfANewValueSharesThePlaceOfEqualValues) {
    struct Case {
        const char* name;
        std::vector<int> stored;
        int value;
        int place;
    };
    const std::vector<int> full = Descending(400, kRankingEntries);  // 400 .. 210
    // A new value takes the place of the first equal stored value ({300, 250, 250} with 250 gives
    // 2). On a full list it must beat the last entry, or the place is 0.
    const Case cases[] = {
        {.name = "empty list", .stored = {}, .value = 350, .place = 1},
        {.name = "below a tie", .stored = {300, 250, 250}, .value = 250, .place = 2},
        {.name = "between", .stored = {300, 250, 250}, .value = 260, .place = 2},
        {.name = "equal to the best", .stored = {300, 250}, .value = 300, .place = 1},
        {.name = "last", .stored = {300, 250, 250}, .value = 100, .place = 4},
        {.name = "full list, beats the last", .stored = full, .value = 215, .place = 20},
        {.name = "full list, equals the last", .stored = full, .value = 210, .place = 0},
        {.name = "full list, below the last", .stored = full, .value = 100, .place = 0},
    };
    for (const Case& c : cases) {
        folder.write("HISCORE.ini", Section("CU__F__", c.stored));
        EXPECT_EQ(GetRankPlace("CU__F__", static_cast<std::int16_t>(c.value)), c.place) << c.name;
    }
}

TEST_F(RankingFileTest, EntryGoesBehindEqualValuesAndPlacesAreShared) {
    folder.write("HISCORE.ini", Section("CU__F__", {300, 250, 250}));
    // The entry goes behind the two stored 250s, and all three share rank 2.
    InsertRanking("CU__F__", 250, "NEW", now);
    EXPECT_EQ(Scores("CU__F__"), (std::vector<int>{300, 250, 250, 250}));
    EXPECT_EQ(Ranks("CU__F__"), (std::vector<int>{1, 2, 2, 2}));
    const auto entries = LoadRanking("CU__F__");
    EXPECT_EQ(entries[3].strPlayer, "NEW");
    EXPECT_EQ(entries[3].strEtc, "---");
    EXPECT_TRUE(
        std::regex_match(entries[3].strDate, std::regex(R"(\d{4}/\d\d/\d\d-\d\d:\d\d:\d\d)")));
    // The raw text is checked because the writer puts a space after the equals sign before the
    // quoted name.
    EXPECT_NE(folder.read("HISCORE.ini").find("PLAYER_04= \"NEW\""), std::string::npos);
}

TEST_F(RankingFileTest, FullListDropsTheLastEntry) {
    folder.write("HISCORE.ini", Section("CU__F__", Descending(400, kRankingEntries)));
    InsertRanking("CU__F__", 405, "TOP", now);
    const auto entries = LoadRanking("CU__F__");
    EXPECT_EQ(entries[0].strPlayer, "TOP");
    EXPECT_EQ(entries[0].iRank, 1);
    // 405 takes the top, so the old entries move down one place: 210 falls off and the old 19th
    // entry, 220, becomes the 20th.
    EXPECT_EQ(entries[19].iScore, 220);
    EXPECT_EQ(entries[19].iRank, 20);
}

TEST_F(RankingFileTest, ZeroOneCodesShareOneListPerStartScoreAndBull) {
    struct Case {
        const char* code;
        const char* section;
    };
    const Case cases[] = {{"501_FSD", "501_F__"}, {"501_FDS", "501_F__"}, {"B01_NMM", "B01_N__"},
                          {"SCR_SC_", "SCR_SC_"}, {"CU__F__", "CU__F__"}, {"EE__S__", "EE__S__"}};
    // The cases expect a zero-one code to keep its first five characters and blank its last two
    // ("501_FSD" becomes "501_F__"), while other codes name their own section.
    for (const Case& c : cases) EXPECT_EQ(RankingSection(c.code), c.section) << c.code;

    InsertRanking("501_FSD", 980, "A", now);
    InsertRanking("501_FSS", 985, "B", now);
    const auto entries = LoadRanking("501_F__");
    EXPECT_EQ(entries[0].strPlayer, "B");
    // Both codes share the list "501_F__". The ETC text spells out the code's last three letters,
    // so "501_FSS" gives Out[S] and "501_FSD" gives Out[D].
    EXPECT_EQ(entries[0].strEtc, "Bull[F]-In[S]-Out[S]");
    EXPECT_EQ(entries[1].strEtc, "Bull[F]-In[S]-Out[D]");
}

TEST_F(RankingFileTest, ValuesCompareAsSixteenBitNumbers) {
    // A hand-entered value beyond the range ranks as the largest one, never as a negative.
    folder.write("HISCORE.ini", "[CU__L__]\nSCORE_01=70000\nSCORE_02=9500\n");
    // 70000 is clamped to the 16-bit maximum 32767, so 9999 still ranks second and 9400 third,
    // behind 9500.
    EXPECT_EQ(LoadRanking("CU__L__")[0].iScore, 32767);
    EXPECT_EQ(GetRankPlace("CU__L__", 9999), 2);
    EXPECT_EQ(GetRankPlace("CU__L__", 9400), 3);
}

TEST_F(RankingFileTest, HandBrokenFilesReadWhatTheyCanAndTheNextEntryWritesAValidList) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<int> shownBefore;
        std::vector<int> after;  // the list once 260 was entered
    };
    // The before lists show that a non-numeric score ends reading there, while keys stored out of
    // order are read as stored. The after lists show the insert sorting the list and keeping 200
    // past the bad key. The 900 under the lower-case header never shows.
    const Case cases[] = {
        {.name = "missing keys",
         .file = "[CU__F__]\nSCORE_01=300\nSCORE_02=200\nPLAYER_02=\"X\"\n",
         .shownBefore = {300, 200},
         .after = {300, 260, 200}},
        {.name = "scores out of order",
         .file = "[CU__F__]\nSCORE_01=100\nSCORE_02=300\nSCORE_03=200\n",
         .shownBefore = {100, 300, 200},
         .after = {300, 260, 200, 100}},
        {.name = "text where numbers go",
         .file = "[CU__F__]\nSCORE_01=300\nSCORE_02=lots\nSCORE_03=200\nRANK_01=first\n",
         .shownBefore = {300},
         .after = {300, 260, 200}},
        {.name = "duplicate sections",
         .file = "[CU__F__]\nSCORE_01=300\n[cu__f__]\nSCORE_01=900\n",
         .shownBefore = {300},
         .after = {300, 260}},
    };
    for (const Case& c : cases) {
        folder.write("HISCORE.ini", c.file);
        EXPECT_EQ(Scores("CU__F__"), c.shownBefore) << c.name;
        InsertRanking("CU__F__", 260, "NEW", now);
        EXPECT_EQ(Scores("CU__F__"), c.after) << c.name;
        std::vector<int> places;
        // Once the insert rewrites the list there are no ties here, so the ranks are 1 to n.
        for (std::size_t i = 0; i < c.after.size(); ++i) places.push_back(static_cast<int>(i) + 1);
        EXPECT_EQ(Ranks("CU__F__"), places) << c.name;
    }
}

TEST_F(RankingFileTest, CommentsAndOtherSectionsOfAHugeFileAreKept) {
    std::string file = "; kept by hand\n";
    for (int i = 0; i < 10000; ++i)
        file += "[S" + std::to_string(i) + "]\nSCORE_01=" + std::to_string(i + 1) + "\n";
    folder.write("HISCORE.ini", file);
    // Section S9999 holds 10000, so 5000 comes second.
    EXPECT_EQ(GetRankPlace("S9999", 5000), 2);
    InsertRanking("S9999", 5000, "NEW", now);
    EXPECT_EQ(Scores("S9999"), (std::vector<int>{10000, 5000}));
    const std::string after = folder.read("HISCORE.ini");
    // The rewrite leaves the leading comment and the first section untouched, and a section far
    // from S9999 still reads.
    EXPECT_TRUE(after.starts_with("; kept by hand\n[S0]\nSCORE_01=1\n"));
    EXPECT_EQ(Scores("S4321"), (std::vector<int>{4322}));
}

TEST_F(RankingFileTest, MissingFileReadsAsEmptyListsAndTheFirstEntryCreatesIt) {
    EXPECT_EQ(LoadRanking("SCR_SN_")[0].iScore, 0);
    EXPECT_EQ(GetRankPlace("SCR_SN_", 250), 1);
    InsertRanking("SCR_SN_", 250, "Q\"UOTE", now);
    const auto entries = LoadRanking("SCR_SN_");
    EXPECT_EQ(entries[0].iScore, 250);
    EXPECT_EQ(entries[0].iRank, 1);
    // The double quote inside the name is dropped when the name is stored.
    EXPECT_EQ(entries[0].strPlayer, "QUOTE");
}

}  // namespace
}  // namespace kalv
