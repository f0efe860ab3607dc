// The main window: a small log whose figures are worked out by hand, the period boxes, the
// settings it keeps and what it does without a log.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "TallyFixture.h"
#include "basIniFileAPI.h"
#include "frmAward.h"
#include "frmMonth.h"
#include "frmStats.h"
#include "frmStatsHelp.h"

namespace kalv::test {
namespace {

// Members are built before SetUp runs, so the window exists before the log is written; each test
// reads the log through ReadAndShow.
class MainWindow : public TallyTest {
  protected:
    // ALICE's games: three plain zero-one (one of them against the robo), two cricket, four
    // count-up; a double-out game and BOB's game count nowhere.
    void SetUp() override {
        WriteLog({
            {.day = "20251201",
             .kind = "501_FSS",
             .num = 1,
             .max = 2,
             .win = "○",
             .avg80 = "60.0",
             .avg100 = "18.50"},
            {.day = "20251205",
             .kind = "501_FSS",
             .num = 2,
             .max = 2,
             .win = "×",
             .avg80 = "50.0",
             .avg100 = "16.00"},
            {.day = "20251210", .kind = "SCR_SN_", .max = 2, .mark80 = "2.5", .mark100 = "0.700"},
            {.day = today,
             .time = "0900",
             .kind = "SCR_SC_",
             .max = 1,
             .mark80 = "2.0",
             .mark100 = "0.600"},
            {.day = today,
             .time = "1000",
             .kind = "301_FSS",
             .max = 2,
             .win = "○R4",
             .avg80 = "70.0",
             .avg100 = "21.00"},
            {.day = "20251111", .kind = "CU__F__", .score = "512"},
            {.day = "20251112", .kind = "CU__F__", .score = "518"},
            {.day = today, .time = "1100", .kind = "CU__F__", .score = "533"},
            {.day = today, .time = "1200", .kind = "CU__F__", .score = "704"},
            {.day = "20251201", .kind = "501_FSD", .avg80 = "90.0"},
            {.day = "20251201", .kind = "501_FSS", .player = "BOB", .avg80 = "100.0"},
        });
        // Blank period boxes make ReadAndShow open the widest period, 20000101 to 20991231, so
        // every row here falls in it.
        window.txtDateFrom.caption = "";
        window.txtDateTo.caption = "";
    }

    // The value labels run five to a frame: mean, maximum, minimum, median, mode. Frame f
    // therefore starts at label f × 5.
    std::array<std::string, 5> Frame(StatsFrame frame) {
        const int f = static_cast<int>(frame);
        std::array<std::string, 5> texts;
        for (int k = 0; k < 5; ++k) texts[k] = window.lblStatsValue[f * 5 + k].caption;
        return texts;
    }
    // The group's three rating labels, then its flight.
    std::array<std::string, 4> Group(RatingGroup group) {
        return {window.RatingLabel(group, 0).caption, window.RatingLabel(group, 1).caption,
                window.RatingLabel(group, 2).caption, window.FlightLabel(group).caption};
    }

    frmStats window{host, "ALICE"};
};

// The period holds ALICE's ten rows: BOB's row is left out, the double-out row is kept. The
// ratings take five rows, the three plain zero-one games and the two cricket ones.
TEST_F(MainWindow, ShowsTheFiguresWorkedOutByHand) {
    window.ReadAndShow();
    EXPECT_EQ(window.txtDateFrom.caption.get(), "20000101");
    EXPECT_EQ(window.txtDateTo.caption.get(), "20991231");
    EXPECT_EQ(window.strPeriodRows.size(), 10u);
    EXPECT_EQ(window.strRatingRows.size(), 5u);

    // 60, 50, 70; cricket 2.5, 2.0; count-up 512, 518, 533, 704.
    EXPECT_EQ(Frame(StatsFrame::ZeroOne),
              (std::array<std::string, 5>{" 60.00", " 70.00", " 50.00", " 60.00", "----"}));
    // Cricket mean 4.5 / 2 = 2.25, shown with three decimals; the median is the upper of the two,
    // 2.5.
    EXPECT_EQ(Frame(StatsFrame::Cricket),
              (std::array<std::string, 5>{"2.250", "2.50", "2.00", "2.50", "----"}));
    // Count-up gives the same texts as the DescribeValues case with these four scores.
    EXPECT_EQ(Frame(StatsFrame::CountUp),
              (std::array<std::string, 5>{" 566.75", " 704", " 512", " 533", " 510"}));
    EXPECT_EQ(Frame(StatsFrame::HalfIt),
              (std::array<std::string, 5>{"   0.00", "   0", "   0", "   0", "----"}));
    // The count-up frame's tool tip carries its count of 4 games.
    EXPECT_EQ(window.fraGameStats[static_cast<int>(StatsFrame::CountUp)].toolTip.get(),
              "期間中4ゲームの集計結果");

    // TOTAL: A01 60 (LIVE 6, VELMAR 5), ACR 2.25 (LIVE 6.75, VELMAR 5.75); 6 × 3/5 + 6.75 × 2/5.
    EXPECT_EQ(Group(RatingGroup::Total),
              (std::array<std::string, 4>{" 6.30", " 6.00/ 5.00", " 6.75/ 5.75", "B"}));
    // Two players: A01 55 (LIVE 5, VELMAR 4), ACR 2.5 (LIVE 8, VELMAR 7); 5 × 2/3 + 8 × 1/3.
    EXPECT_EQ(Group(RatingGroup::Vs2),
              (std::array<std::string, 4>{" 6.00", " 5.00/ 4.00", " 8.00/ 7.00", "B"}));
    // No game here has more than two human players, so VsN holds the same rows as Vs2.
    EXPECT_EQ(Group(RatingGroup::VsN), Group(RatingGroup::Vs2));
    // The robo game alone: A01 70, LIVE 8; no cricket.
    EXPECT_EQ(Group(RatingGroup::VsRobo),
              (std::array<std::string, 4>{" 8.00", " 8.00/ 7.00", "----", "BB"}));
    // Fewer than 10 games: grey, and the flight is provisional.
    EXPECT_EQ(window.lblFlightAll.foreColor.get(), kTallyGray);
    EXPECT_EQ(window.lblRatingAll[0].foreColor.get(), kTallyGray);
    EXPECT_EQ(window.lblRatingAll[1].foreColor.get(), colors::Black);
    EXPECT_EQ(window.lblRatingVSR[2].foreColor.get(), kTallyGray);
    EXPECT_EQ(window.lblFlightAll.toolTip.get(), "LIVE式(10戦以内のため暫定値)");
    EXPECT_EQ(window.lblRatingAll[0].toolTip.get(), "LIVE式：直近5ゲーム(01,CRICKET)から算出");
    EXPECT_EQ(window.lblRatingAll[2].toolTip.get(),
              "LIVE式/VELMAR式：直近2ゲーム(CRICKET)から算出");
    // 11 rows in the file, 10 of them ALICE's.
    EXPECT_EQ(window.lblStatus.caption.get(), "STATS.csv: 11 rows, 10 in the period");
}

// optStats_Click(1) picks the 100% figures and clears option 0. Cricket shows 0.7 × 3 = 2.1 and
// 0.6 × 3 = 1.8, mean 1.95. The total, 3.15 + 1.92 = 5.07, falls in CC, between 4 and 6.
TEST_F(MainWindow, HundredPercentTakesPointsPerDartAndMarksPerRound) {
    window.optStats_Click(1);
    window.ReadAndShow();
    EXPECT_FALSE(window.optStats[0].value);
    // 18.5, 16, 21; cricket 0.7 × 3 and 0.6 × 3.
    EXPECT_EQ(Frame(StatsFrame::ZeroOne)[0], " 18.50");
    EXPECT_EQ(Frame(StatsFrame::Cricket),
              (std::array<std::string, 5>{"1.950", "2.10", "1.80", "2.10", "----"}));
    // ELITE: (18.5 − 10) ÷ 2 + 1 = 5.25, (1.95 − 1) × 4 + 1 = 4.8; 5.25 × 3/5 + 4.8 × 2/5.
    EXPECT_EQ(Group(RatingGroup::Total),
              (std::array<std::string, 4>{" 5.07", " 5.25", " 4.80", "CC"}));
    // The tool tip names the ELITE formula where the 80% choice named LIVE.
    EXPECT_EQ(window.lblFlightAll.toolTip.get(), "ELITE, D-1式(10戦以内のため暫定値)");
}

// Today keeps the four rows dated today: the cricket game, the robo zero-one and two count-ups,
// with a count-up mean of (533 + 704) / 2 = 618.5. The ratings still take every row, so the total
// stays 6.30.
TEST_F(MainWindow, TodayLimitsTheFramesButNotTheRatings) {
    window.chkToday.value = true;
    window.chkToday_Click();
    window.ReadAndShow();
    EXPECT_EQ(window.strPeriodRows.size(), 4u);
    EXPECT_EQ(Frame(StatsFrame::ZeroOne)[0], " 70.00");
    EXPECT_EQ(Frame(StatsFrame::CountUp)[0], " 618.50");
    // The tool tip now counts today's 2 count-up games.
    EXPECT_EQ(window.fraGameStats[static_cast<int>(StatsFrame::CountUp)].toolTip.get(),
              "本日の2ゲームの集計結果");
    EXPECT_EQ(Group(RatingGroup::Total)[0], " 6.30");

    // A player without rows: zeros, no ratings.
    window.txtPlayer.caption = "alice";
    // Names match case by case, so 'alice' finds no rows; zero-one zeros are six characters wide,
    // and the ratings show dashes.
    window.ReadAndShow();
    EXPECT_TRUE(window.strPeriodRows.empty());
    EXPECT_EQ(Frame(StatsFrame::ZeroOne),
              (std::array<std::string, 5>{"  0.00", "  0.00", "  0.00", "  0.00", "----"}));
    EXPECT_EQ(Group(RatingGroup::Total),
              (std::array<std::string, 4>{"----", "----", "----", "--"}));
}

// Each queued input runs while the read is under way and records the window's state: disabled,
// with the progress frame shown and the second look's bar wider than the first, never past the
// frame. Once the read ends, the frame hides and the window is enabled again.
TEST_F(MainWindow, ALongLoadShowsItsProgressAndLetsTheWindowBreathe) {
    std::vector<Game> games(12000, Game{.kind = "CU__F__", .score = "600"});
    WriteLog(games);
    struct Seen {
        bool enabled, progressShown;
        int progress;
    };
    std::vector<Seen> seen;
    for (int i = 0; i < 3; ++i) {
        host.queuedInput.push_back([&] {
            seen.push_back(
                {window.root().enabled, window.fraProgress.visible, window.lblProgress.width});
        });
    }
    window.ReadAndShow();
    ASSERT_EQ(seen.size(), 3u);
    for (const Seen& s : seen) {
        EXPECT_FALSE(s.enabled);
        EXPECT_TRUE(s.progressShown);
    }
    EXPECT_GT(seen[0].progress, 0);
    EXPECT_LT(seen[0].progress, seen[1].progress);
    EXPECT_LE(seen[2].progress, window.fraProgress.width);
    EXPECT_FALSE(window.fraProgress.visible);
    EXPECT_TRUE(window.root().enabled);
    EXPECT_EQ(Frame(StatsFrame::CountUp)[0], " 600.00");
}

// Recent disables the date boxes and greys the period label. Today clears Recent, so the two are
// never both ticked. Unticking Today brings the boxes and their labels back.
TEST_F(MainWindow, RecentOrTodayFixesThePeriodAndGreysItsBoxes) {
    window.chkNear.value = true;
    window.chkNear_Click();
    EXPECT_FALSE(window.txtDateFrom.enabled);
    EXPECT_EQ(window.lblPeriod.foreColor.get(), kTallyGray);
    window.chkToday.value = true;
    window.chkToday_Click();
    EXPECT_FALSE(window.chkNear.value);
    EXPECT_FALSE(window.txtDateTo.enabled);
    window.chkToday.value = false;
    window.chkToday_Click();
    EXPECT_TRUE(window.txtDateFrom.enabled);
    EXPECT_EQ(window.lblTilde.foreColor.get(), colors::Black);
}

// The missing log gives one message box, and the ten rows of the first read stay. A blank player
// then makes ReadAndShow and both buttons do nothing: still one box, and no modal window.
TEST_F(MainWindow, AMissingLogIsToldAndLeavesTheTablesAsTheyWere) {
    window.ReadAndShow();
    std::filesystem::remove(folder.path() / "STATS.csv");
    window.ReadAndShow();
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].first, "STATS.csv が読み込めません");
    EXPECT_EQ(window.strPeriodRows.size(), 10u);
    EXPECT_TRUE(window.root().enabled);
    // A blank player reads nothing and asks nothing.
    window.txtPlayer.caption = "   ";
    window.ReadAndShow();
    window.btnAwards_Click();
    window.btnMonth_Click();
    EXPECT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_TRUE(host.modalShown.empty());
}

// A second start hands over its player: the window takes the player and the period kept in the
// settings, as a start with that name would, and shows that player's figures at once.
TEST_F(MainWindow, APlayerHandedOverIsShownWithTheKeptPeriodAndNothingOfTheLast) {
    // The settings are written after the window was built, so onOpenWith has to read them again.
    // The typed 20250101 gives way to the kept 20251201, and BOB is chosen from PNAME01 in the
    // list. BOB's one row is in December, and ALICE's count-up mean is gone.
    window.ReadAndShow();
    ASSERT_EQ(Frame(StatsFrame::CountUp)[0], " 566.75");
    folder.write("KALVENDO.ini",
                 "[SCORE]\r\nDATE_FROM=20251201\r\nDATE_TO=20251231\r\n"
                 "[WINDOW]\r\nPNAME01=\"BOB\"\r\n");
    window.txtDateFrom.caption = "20250101";
    window.onOpenWith("BOB");
    EXPECT_EQ(window.txtPlayer.caption.get(), "BOB");
    EXPECT_EQ(window.cboPlayer.items.get().at(static_cast<std::size_t>(window.cboPlayer.listIndex)),
              "BOB");
    EXPECT_EQ(window.txtDateFrom.caption.get(), "20251201");
    EXPECT_EQ(window.strPeriodRows.size(), 1u);
    // 100.00 fills the six-character field with no leading blank.
    EXPECT_EQ(Frame(StatsFrame::ZeroOne)[0], "100.00");
    EXPECT_EQ(Frame(StatsFrame::CountUp)[0], "   0.00");
    EXPECT_TRUE(window.root().enabled);

    // A name the list does not hold chooses nothing in it; blanks name nobody.
    window.onOpenWith("CAROL");
    // CAROL is not in the list: no entry is selected, she has no rows, and the tables are zeroed.
    EXPECT_EQ(window.cboPlayer.listIndex.get(), -1);
    EXPECT_TRUE(window.strPeriodRows.empty());
    EXPECT_EQ(Frame(StatsFrame::ZeroOne)[0], "  0.00");
    // A blank name is ignored: the player stays CAROL and no box is shown.
    window.onOpenWith("   ");
    EXPECT_EQ(window.txtPlayer.caption.get(), "CAROL");
    EXPECT_TRUE(host.messageBoxes.empty());
}

// The player comes while the last one's long log is still being read: the newer player takes
// the window, and the older read leaves the tables to it.
TEST_F(MainWindow, APlayerHandedOverDuringALoadTakesTheWindow) {
    // 3000 of ALICE's count-up rows, then one of BOB's at 400. The queued input opens BOB while
    // ALICE's read is running. Afterwards the tables, the status with its 3001 rows and the hidden
    // progress frame all come from BOB's load, and the queue has run dry.
    std::vector<Game> games(3000, Game{.kind = "CU__F__", .score = "600"});
    games.push_back({.kind = "CU__F__", .player = "BOB", .score = "400"});
    WriteLog(games);
    host.queuedInput.push_back([&] { window.onOpenWith("BOB"); });
    window.ReadAndShow();
    EXPECT_TRUE(host.queuedInput.empty());
    EXPECT_EQ(window.txtPlayer.caption.get(), "BOB");
    EXPECT_EQ(window.strPeriodRows.size(), 1u);
    EXPECT_EQ(Frame(StatsFrame::CountUp)[0], " 400.00");
    EXPECT_EQ(window.lblStatus.caption.get(), "STATS.csv: 3001 rows, 1 in the period");
    EXPECT_FALSE(window.fraProgress.visible);
    EXPECT_TRUE(window.root().enabled);
}

// The period is kept as soon as it is used; a settings file that cannot be written says so
// beside the buttons, and no more once a write succeeds.
TEST_F(MainWindow, ASettingsFileThatCannotBeWrittenShowsNotSavedUntilAWriteSucceeds) {
    // With owner read only, writing the settings file fails. NOT SAVED shows only after the first
    // write attempt, which ReadAndShow makes when it keeps the period.
    const std::filesystem::path ini = folder.write("KALVENDO.ini", "[SCORE]\r\n");
    std::filesystem::permissions(ini, std::filesystem::perms::owner_read);
    EXPECT_FALSE(window.lblNotSaved.visible) << "nothing was written yet";
    window.ReadAndShow();
    EXPECT_TRUE(window.lblNotSaved.visible);
    EXPECT_EQ(window.lblNotSaved.caption.get(), "NOT SAVED");
    EXPECT_EQ(window.lblNotSaved.toolTip.get(), "KALVENDO.ini: not written");
    EXPECT_EQ(Frame(StatsFrame::CountUp)[0], " 566.75") << "the figures show all the same";

    // Write access is back, then a new choice and a read: the write succeeds, the label hides, and
    // the blank box is written as its widened 20000101.
    std::filesystem::permissions(
        ini, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    window.chkNear.value = true;
    window.chkNear_Click();
    window.ReadAndShow();
    EXPECT_FALSE(window.lblNotSaved.visible);
    EXPECT_EQ(ReadProfileValue("SCORE", "DATE_FROM"), "20000101");
    EXPECT_EQ(ReadProfileValue("SCORE", "DATE_NEAR"), "1");
}

// DATE_FROM keeps its stray x, upper-cased and trimmed. DATE_TODAY=1 ticks Today and greys the
// boxes. The list takes Bea first, then four PLAYER entries, then PNAME01 and PNAME03 with Dora's
// blanks trimmed; the missing PNAME02 leaves no gap. A name outside the list selects -1, and Carl
// selects index 5.
TEST(TallySettings, ReadAtStartWrittenAtCloseAndTheNamesListed) {
    TestHost host;
    TempFolder folder;
    ProgramScope scope{folder.path()};
    folder.write("KALVENDO.ini",
                 "[SCORE]\r\nDATE_FROM= 20250101x \r\nDATE_TODAY=1\r\n"
                 "[WINDOW]\r\nDEFNAME2=\"Bea\"\r\nPNAME01=\"Carl\"\r\nPNAME03=\"  Dora \"\r\n");
    frmStats window(host, " Name with blanks ");
    EXPECT_EQ(window.txtPlayer.caption.get(), " Name with blanks ");
    // A key that is there keeps its text (upper-cased, trimmed); one that is not opens wide.
    EXPECT_EQ(window.txtDateFrom.caption.get(), "20250101X");
    EXPECT_EQ(window.txtDateTo.caption.get(), "20991231");
    EXPECT_TRUE(window.chkToday.value);
    EXPECT_FALSE(window.txtDateFrom.enabled);
    EXPECT_EQ(window.cboPlayer.items.get(),
              (std::vector<std::string>{"Bea", "PLAYER1", "PLAYER2", "PLAYER3", "PLAYER4", "Carl",
                                        "Dora"}));
    EXPECT_EQ(window.cboPlayer.listIndex.get(), -1);
    EXPECT_EQ(window.root().caption.get(), "Kalvendo Velmar ver0.081 STATISTICS");
    EXPECT_EQ(frmStats(host, "Carl").cboPlayer.listIndex.get(), 5);

    // onUnload writes what the boxes hold, even a seven-digit date. Ticking Recent has cleared
    // Today, which is written as 0, and PNAME01 reads back as Carl.
    window.txtDateTo.caption = "2025123";
    window.chkNear.value = true;
    window.chkNear_Click();
    window.onUnload();
    EXPECT_EQ(ReadProfileValue("SCORE", "DATE_FROM"), "20250101X");
    EXPECT_EQ(ReadProfileValue("SCORE", "DATE_TO"), "2025123");
    EXPECT_EQ(ReadProfileValue("SCORE", "DATE_NEAR"), "1");
    EXPECT_EQ(ReadProfileValue("SCORE", "DATE_TODAY"), "0");
    EXPECT_EQ(ReadProfileValue("WINDOW", "PNAME01"), "Carl");
}

// A new user has games in the log but no period in the settings: the first look holds them.
TEST(TallySettings, AFirstStartOpensOnAPeriodThatHoldsEveryGame) {
    // With no settings file, the boxes open on 20000101 to 20991231. That period holds both the
    // 2019 and the 2025 game: (400 + 600) / 2 = 500.
    TestHost host;
    TempFolder folder;
    ProgramScope scope{folder.path()};
    folder.write("STATS.csv", LogOf({{.day = "20190301", .kind = "CU__F__", .score = "400"},
                                     {.day = "20251213", .kind = "CU__F__", .score = "600"}}));
    frmStats window(host, "ALICE");
    EXPECT_EQ(window.txtDateFrom.caption.get(), "20000101");
    EXPECT_EQ(window.txtDateTo.caption.get(), "20991231");
    window.ReadAndShow();
    EXPECT_EQ(window.strPeriodRows.size(), 2u);
    EXPECT_EQ(window.lblStatsValue[static_cast<int>(StatsFrame::CountUp) * 5].caption.get(),
              " 500.00");
}

// modalUser sees each window the buttons open, in order. Today is ticked without its click
// handler, yet the award window still gets it. After the 100% choice, the month window is not in
// 80% mode.
TEST_F(MainWindow, ButtonsOpenTheOtherWindowsWithThePlayerAndTheChoices) {
    std::vector<std::string> seen;
    host.modalUser = [&](Form& form) {
        seen.push_back(form.root().caption);
        if (auto* award = dynamic_cast<frmAward*>(&form)) {
            EXPECT_EQ(award->m_strPlayer, "ALICE");
            EXPECT_TRUE(award->m_iToday);
        }
        if (auto* month = dynamic_cast<frmMonth*>(&form)) {
            EXPECT_FALSE(month->bStats80Mode);
        }
    };
    window.chkToday.value = true;
    window.optStats_Click(1);
    window.btnAwards_Click();
    window.btnMonth_Click();
    window.btnHelp_Click();
    EXPECT_EQ(seen, (std::vector<std::string>{"AWARDS&FEATS", "MONTHLY STATISTICS",
                                              "STATS / RATING HELP"}));
}

}  // namespace
}  // namespace kalv::test
