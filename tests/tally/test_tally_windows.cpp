// The per-period chart, the history list, the award totals and the help text.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "TallyFixture.h"
#include "basVersionInfo.h"
#include "frmAward.h"
#include "frmHistory.h"
#include "frmMonth.h"
#include "frmStats.h"
#include "frmStatsHelp.h"

namespace kalv::test {
namespace {

class Windows : public TallyTest {};

TEST_F(Windows, TheChartShowsTheRecentGamesAndEachMonthWithItsLabel) {
    std::vector<Game> games;
    // 45 plain 1101 games in November, the last five of them in December; one cricket game.
    for (int i = 0; i < 45; ++i) {
        // avg80 runs 50..94 over i. Even values of i are wins at place 1, and odd values are
        // losses at place 2.
        games.push_back({.day = i < 40 ? "20251110" : "20251201",
                         .time = std::to_string(1000 + i),
                         .kind = "B01_FSS",
                         .name = "ZERO ONE 1101 [ FatBull ]",
                         .num = 1 + i % 2,
                         .max = 2,
                         .win = i % 2 ? "×" : "○",
                         .avg80 = std::to_string(50 + i),
                         .avg100 = "15.5"});
    }
    games.push_back({.day = "20251001", .kind = "SCR_SN_", .mark80 = "2.4", .mark100 = "0.800"});
    WriteLog(games);

    // The test host's day is in December 2025: the recent games, then the months newest first.
    frmMonth window(host, "ALICE", true);
    // Thirteen categories: the recent games, then twelve months counting back from December 2025.
    EXPECT_EQ(window.chtMonth.categories.get(),
              (std::vector<std::string>{"直近", "2025/12", "2025/11", "2025/10", "2025/09",
                                        "2025/08", "2025/07", "2025/06", "2025/05", "2025/04",
                                        "2025/03", "2025/02", "2025/01"}));
    // Before any selection, all 13 labels are empty.
    EXPECT_EQ(window.chtMonth.series.get()[0].labels, std::vector<std::string>(13));
    EXPECT_FALSE(window.btnHistory.enabled);

    // "詳細" "1101": the last 30 of 45 games, 65..94; December 90..94; November 50..89.
    window.optGameKind_Click(1);
    window.cboDetail.listIndex = 4;
    window.btnShow_Click();
    const ChartSeries& bars = window.chtMonth.series.get()[0];
    // Means: recent (65+94)/2 = 79.5, December (90+94)/2 = 92, November (50+89)/2 = 69.5.
    EXPECT_DOUBLE_EQ(bars.values[0], 79.5);
    EXPECT_EQ(bars.labels[0], " 79.50");
    EXPECT_EQ(bars.labels[1], " 92.00");
    EXPECT_EQ(bars.labels[2], " 69.50");
    // October has no 1101 game, so its bar gets value 0 and no label.
    EXPECT_EQ(bars.labels[3], "");
    EXPECT_EQ(bars.values[3], 0);
    EXPECT_EQ(window.chtMonth.axisMax.get(), 180);
    EXPECT_EQ(window.chtMonth.axisDecimals.get(), 2);
    EXPECT_EQ(window.m_strGameName, "1101");
    EXPECT_EQ(window.m_iGameType, 1);
    EXPECT_TRUE(window.btnHistory.enabled);
    // The history rows are the 30 recent games behind the first bar.
    EXPECT_EQ(window.strHistoryRows.size(), 30u);

    // Changing the list asks for a new chart before the history.
    window.List_Change();
    EXPECT_FALSE(window.btnHistory.enabled);

    // "標準" "CRICKET" at 100%: marks per round against a full scale of 9, October only.
    frmMonth cricket(host, "ALICE", false);
    cricket.cboStandard.listIndex = 1;
    cricket.btnShow_Click();
    // The only cricket game has 0.800 marks per dart, which is 2.4 marks per round. It appears
    // both in the recent bar (index 0) and in October (index 3).
    EXPECT_EQ(cricket.chtMonth.series.get()[0].labels[0], "2.400");
    EXPECT_EQ(cricket.chtMonth.series.get()[0].labels[3], "2.400");
    EXPECT_EQ(cricket.chtMonth.axisMax.get(), 9);
    EXPECT_EQ(cricket.chtMonth.axisDecimals.get(), 3);
}

// All 45 games fall on one day. The last 30 (i = 15..44) must come out oldest first and numbered
// from 00001 onward.
TEST_F(Windows, TheHistoryListsTheLast30OldestFirst) {
    std::vector<Game> games;
    for (int i = 0; i < 45; ++i) {
        games.push_back({.day = "20251110",
                         .time = std::to_string(1000 + i),
                         .kind = "B01_FSS",
                         .name = "ZERO ONE 1101",
                         .num = 2,
                         .max = 3,
                         .win = "×",
                         .avg80 = std::to_string(50 + i),
                         .avg100 = "15.5",
                         .t20 = i});
    }
    WriteLog(games);
    frmMonth month(host, "ALICE", true);
    month.optGameKind_Click(1);
    month.cboDetail.listIndex = 4;
    month.btnShow_Click();
    // Newest first in the ring order does not matter: the list sorts by REC_INDEX.
    std::reverse(month.strHistoryRows.begin(), month.strHistoryRows.end());
    frmHistory history(host, month.m_strPlayer, month.m_strGameName, month.m_iGameType, true,
                       month.strHistoryRows);
    EXPECT_EQ(history.root().caption.get(), "SCORE LIST");
    const auto& columns = history.lstHistory.columns.get();
    ASSERT_EQ(columns.size(), 13u);
    EXPECT_EQ(columns[4].title, "AVG");
    EXPECT_EQ(columns[2].width, 150 * 15);
    const auto& rows = history.lstHistory.rows.get();
    ASSERT_EQ(rows.size(), 30u);
    // Row 0 is i = 15: avg 65. The 15 at index 7 matches t20 = i.
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"00001", "2025/11/10", "ZERO ONE 1101", "×[2nd]/3P", "65",
                                        "0", "0", "15", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(rows[29][0], "00030");
    EXPECT_EQ(rows[29][4], "94");
}

// In these cases a single-player game shows "---". Otherwise the text is the win mark, the place
// in brackets, and after the slash either the win text's last two characters or the player count
// followed by "P".
TEST(WinVsText, PlaceAndOpponents) {
    struct Case {
        Game game;
        const char* expected;
    };
    const Case cases[] = {
        {.game = {.num = 1, .max = 1, .win = "○"}, .expected = "---"},
        {.game = {.num = 1, .max = 2, .win = "○R4"}, .expected = "○[1st]/R4"},
        {.game = {.num = 2, .max = 2, .win = "×R12"}, .expected = "×[2nd]/12"},
        {.game = {.num = 2, .max = 3, .win = "×"}, .expected = "×[2nd]/3P"},
        {.game = {.num = 4, .max = 4, .win = "○"}, .expected = "○[4th]/4P"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WinVsText(LogRowOf(c.game)), c.expected);
    }
}

// ALICE's two rows give Ton 80 1+2 = 3, HAT TRICK 2, D-BULL 3+1 = 4 and TRIPLE 20 4, while BOB's
// row is ignored. The date range defaults to ALICE's first and last day.
TEST_F(Windows, AwardTotalsOverAllDaysOrToday) {
    WriteLog({
        {.day = "20250105", .ton80 = 1, .hatTrick = 2, .dbull = 3, .t20 = 4},
        {.day = today, .ton80 = 2, .dbull = 1},
        {.day = "20250301", .player = "BOB", .ton80 = 7},
    });
    // Returns "?" when no label has that caption, so a missing award fails visibly.
    auto count = [](frmAward& w, const std::string& caption) {
        for (int i = 0; i < kAwardCounts; ++i) {
            if (w.lblAwardName[i].caption.get() == caption) return w.lblAwardCount[i].caption.get();
        }
        return std::string("?");
    };
    frmAward all(host, "ALICE", false);
    all.onActivate();
    EXPECT_EQ(all.lblPlayer.caption.get(), "ALICE");
    EXPECT_EQ(count(all, "Ton 80"), "3");
    EXPECT_EQ(count(all, "HAT TRICK"), "2");
    EXPECT_EQ(count(all, "D-BULL"), "4");
    EXPECT_EQ(count(all, "TRIPLE 20"), "4");
    EXPECT_EQ(all.txtDateFrom.caption.get(), "20250105");
    EXPECT_EQ(all.txtDateTo.caption.get(), today);
    all.txtDateFrom.caption = "";
    all.txtDateTo.caption = "20250201";
    all.btnRecount_Click();
    // An empty start date becomes 20000101. Up to 20250201, only the 20250105 row counts, giving
    // Ton 80 1.
    EXPECT_EQ(all.txtDateFrom.caption.get(), "20000101");
    EXPECT_EQ(count(all, "Ton 80"), "1");

    frmAward day(host, "ALICE", true);
    day.onActivate();
    EXPECT_TRUE(day.chkToday.value);
    EXPECT_FALSE(day.txtDateFrom.enabled);
    EXPECT_EQ(day.txtDateTo.caption.get(), today);
    // Counting today only leaves the today row, which has Ton 80 2.
    EXPECT_EQ(count(day, "Ton 80"), "2");

    frmAward nobody(host, "CARL", false);
    nobody.onActivate();
    // A player with no rows leaves the range at 99999999..0, with every count 0.
    EXPECT_EQ(nobody.txtDateFrom.caption.get(), "99999999");
    EXPECT_EQ(nobody.txtDateTo.caption.get(), "0");
    EXPECT_EQ(count(nobody, "Ton 80"), "0");
}

// Each window that reads the log tells, as an error, that there is none.
TEST_F(Windows, AMissingLogIsAnErrorInEachWindowThatReadsIt) {
    frmStats stats(host, "ALICE");
    frmMonth month(host, "ALICE", true);
    frmAward award(host, "ALICE", false);
    struct Case {
        std::string title;
        std::function<void()> read;
    };
    const Case cases[] = {
        {.title = TallyCaption, .read = [&] { stats.ReadAndShow(); }},
        {.title = "MONTHLY STATISTICS", .read = [&] { month.btnShow_Click(); }},
        {.title = "AWARDS&FEATS", .read = [&] { award.onActivate(); }},
    };
    // No log is written in this test. Each case must raise exactly one message box, with that text
    // and the window's title, and exactly one error icon.
    for (const Case& c : cases) {
        host.messageBoxes.clear();
        host.messageIcons.clear();
        c.read();
        EXPECT_EQ(host.messageBoxes, (std::vector<std::pair<std::string, std::string>>{
                                         {"STATS.csv が読み込めません", c.title}}));
        EXPECT_EQ(host.messageIcons, std::vector<MessageIcon>{MessageIcon::Error}) << c.title;
    }
}

TEST_F(Windows, TheHelpTextLineByLine) {
    frmStatsHelp help(host);
    const std::string& text = help.txtHelp.caption.get();
    ASSERT_FALSE(text.empty());
    // The split below drops any text after the last '\n', so the check that the text ends with one
    // protects the line count.
    EXPECT_EQ(text.back(), '\n') << "every line ends with a line break";
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        lines.push_back(text.substr(at, end - at));
    }
    ASSERT_EQ(lines.size(), 74u);
    EXPECT_EQ(lines[0], lines[51]);
    EXPECT_EQ(lines[45], lines[39]);
    // rfind with position 0 is a starts-with test.
    EXPECT_EQ(lines[50].rfind("  　※ELITE", 0), 0u);
    EXPECT_EQ(lines[73], lines[62]);
    EXPECT_EQ(lines[63], "集計対象について");
    EXPECT_EQ(help.txtHelp.fontName.get(), "MS Gothic");
}

}  // namespace
}  // namespace kalv::test
