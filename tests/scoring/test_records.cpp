/*
 * Tests what a finished game leaves behind: the STATS.csv rows, the report in tmp.txt that is also
 * appended to log.txt, and the statistics panel in the window. Each test makes a window through
 * the RecordsTest fixture, starts a game, and throws darts with Throw, passing the turn with
 * Change until the game is over. It then reads files from the temporary folder or captions from
 * the panel. Settings reach the window either through the settings file, written before the window
 * is made, or through a Settings value passed to Make. The table-driven tests reset the window and
 * remove files per case, so each case starts from a bare folder.
 */
#include <string>
#include <vector>

#include "RecordsFixture.h"
#include "basCSVFormat.h"
#include "basRecords.h"

namespace kalv::test {
namespace {

// Used as a gtest predicate through EXPECT_PRED2, so a failure prints both the whole text and the
// part that was looked for.
bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The records' times are local: the tests read them in UTC.
class Records : public RecordsTest {
  protected:
    // The nine-darter in a new window, with the awards shown.
    frmMainWindow& PlayNineDarter(Settings settings = {}) {
        // Make must run first because it creates the window whose awards box is ticked before any
        // dart is thrown.
        Make(settings).chkAwards.value = true;
        // The qualified call reaches the base version; an unqualified call would pick this
        // overload again, since its parameter has a default, and recurse.
        return MainWindowTest::PlayNineDarter();
    }

    // Only a window made after this call sees the file's values.
    void WriteSettings(const std::string& text) { folder.write("KALVENDO.ini", text); }
};

// Eight full-width characters: the log keeps seven of them, the report the whole name.
const std::string kLongName = "あいうえおかきく";

// Pins the exact bytes of all three files after one 501 nine-darter, then plays a second game into
// the same folder to check how each file grows.
TEST_F(Records, TwoPlayer501WritesAllThreeFilesByteForByte) {
    // Lines in the settings file end in CRLF like the records; the long name is cut in the CSV
    // name column but kept whole in the report.
    WriteSettings("[WINDOW]\r\nDEFNAME1=" + kLongName + "\r\nDEFNAME2=Ben\r\n");
    frmMainWindow& w = PlayNineDarter();
    ASSERT_TRUE(w.g.bGameOver);
    // The end time is read from the clock after play because both the CSV row and the report embed
    // it; the start half of 'when' is a fixed literal.
    const std::string end = ClockNow();
    const std::string when = "2025/12/13 19:00:00 - " + end;
    // The game name column is padded with trailing blanks.
    const std::string name = "ZERO ONE 501 [ BullSeparate ]                     ";
    // Each row carries 30 round slots: player 1 fills 3 and leaves 27 blank, while player 2 fills
    // 2 and leaves 1 + 27 blank.
    const std::string blankRound = "   -   -   ";

    // Player 1 scores 501 in 3 rounds and 9 darts: 501 / 3 = 167.0 a round and 501 / 9 = 55.666…,
    // shown as 55.67.
    const std::string row1 = "2025121319001, 501_SSS, " + name + ", あいうえおかき, 1, 2, ○, " +
                             when +
                             ", 0, 167.0,  55.67, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 1, 0, 0, 0, 0, 0, "
                             "0, 0, 1, 8, 3, 9, 0, 0[BUST], 0, "
                             "T20-T20-T20, T20-T20-T20, T20-T19-D12" +
                             Repeat(blankRound, 27) +
                             ", 2, 0, 0, 0, 2, 2, 1, 0, 0, 0, 0, 0, , "
                             "VS_STATS:SINGLES=167.0:DOUBLES FIRST=160.5:DOUBLES "
                             "SECOND=180.0:TRIOS FIRST=180.0:TRIOS SECOND=180.0:"
                             "TRIOS THIRD=141.0, ";
    // Player 2 throws six single ones: 501 - 6 = 495 left, 6 over two rounds is 3.0 a round, and
    // 1.00 a dart.
    const std::string row2 = "2025121319002, 501_SSS, " + name + ", Ben           , 2, 2, ×, " +
                             when +
                             ", 495,   3.0,   1.00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                             "0, 0, 6, 0, 0, 3, 6#, 0, 0[BUST], 0, "
                             "S01-S01-S01, S01-S01-S01, " +
                             blankRound + Repeat(blankRound, 27) +
                             ", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, , "
                             "VS_STATS:SINGLES=3.0:DOUBLES FIRST=3.0:DOUBLES SECOND=3.0:TRIOS "
                             "FIRST=3.0:TRIOS SECOND=3.0:TRIOS THIRD=0.0, ";
    // The folder held no STATS.csv, so the header line is written first; each line ends in CRLF.
    EXPECT_EQ(folder.read("STATS.csv"), StatsHeaderLine() + "\r\n" + row1 + "\r\n" + row2 + "\r\n");

    // A 50-dash rule and the time span open the report, then each player gets a block ending in a
    // blank line; only the winner gets [WIN], a DARTS line and the award lines.
    const std::string report = std::string(50, '-') + "\r\n" + when +
                               "\r\n"
                               "ZERO ONE 501 [ BullSeparate ]\r\n"
                               "Player:1 (" +
                               kLongName +
                               ") [WIN]\r\n"
                               " SCORE:0\r\n"
                               " STATS:167.0 (80%STATS[Point Per Round])\r\n"
                               "   V.S: SINGLES        = 167.0\r\n"
                               "      : DOUBLES FIRST  = 160.5\r\n"
                               "      : DOUBLES SECOND = 180.0\r\n"
                               "      : TRIOS   FIRST  = 180.0\r\n"
                               "      : TRIOS   SECOND = 180.0\r\n"
                               "      : TRIOS   THIRD  = 141.0\r\n"
                               "   AVE: 55.67 (100%STATS[Point Per Dart])\r\n"
                               " DARTS:9\r\n"
                               "  BUST:0\r\n"
                               " ROUND:01[T20,T20,T20]\r\n"
                               " ROUND:02[T20,T20,T20]\r\n"
                               " ROUND:03[T20,T19,D12]\r\n"
                               "      2  TON 80\r\n"
                               "      2  3 IN A BED\r\n"
                               "      2  HIGH TON\r\n"
                               "      1  LOW TON\r\n"
                               "\r\n"
                               "ZERO ONE 501 [ BullSeparate ]\r\n"
                               "Player:2 (Ben)\r\n"
                               " SCORE:495\r\n"
                               " STATS:  3.0 (80%STATS[Point Per Round])\r\n"
                               "   V.S: SINGLES        = 3.0\r\n"
                               "      : DOUBLES FIRST  = 3.0\r\n"
                               "      : DOUBLES SECOND = 3.0\r\n"
                               "      : TRIOS   FIRST  = 3.0\r\n"
                               "      : TRIOS   SECOND = 3.0\r\n"
                               "      : TRIOS   THIRD  = 0.0\r\n"
                               "   AVE:  1.00 (100%STATS[Point Per Dart])\r\n"
                               "  BUST:0\r\n"
                               " ROUND:01[S01,S01,S01]\r\n"
                               " ROUND:02[S01,S01,S01]\r\n"
                               " ROUND:03[,,]\r\n"
                               "\r\n";
    // tmp.txt and log.txt match here because the log was empty before this game.
    EXPECT_EQ(folder.read("tmp.txt"), report);
    EXPECT_EQ(folder.read("log.txt"), report);

    // The next game: one more report in the log, tmp.txt only the new one, no second header.
    const std::size_t logBefore = folder.read("log.txt").size();
    // A new window plays into the same folder, so the second game finds all three files already
    // there.
    window.reset();
    PlayNineDarter();
    // The first report must stay untouched at the head of the log.
    EXPECT_EQ(folder.read("log.txt").substr(0, logBefore), report);
    // What was appended equals tmp.txt, so tmp.txt holds only the second game's report.
    EXPECT_EQ(folder.read("log.txt").substr(logBefore), folder.read("tmp.txt"));
    std::vector<std::string> names;
    // Reading the CSV back checks that all four rows, two per game, parse with the expected player
    // names.
    const StatsLogRead read =
        ReadStatsLog((folder.path() / "STATS.csv").string(),
                     [&](const StatsRow& row) { names.push_back(row[col::PLAYER_NAME]); });
    EXPECT_EQ(read.skipped, 0);
    EXPECT_EQ(names, (std::vector<std::string>{"あいうえおかき", "Ben", "あいうえおかき", "Ben"}));
}

// Names from the settings file go into the records by the name window's rule: a comma or a
// quote would split the row, and the tally tool would skip the player's games.
TEST_F(Records, ANameWithCommasFromTheSettingsKeepsItsRowWhole) {
    // The comma-laden name is written into the settings file, not passed through Settings.
    WriteSettings("[WINDOW]\r\nDEFNAME1=a,b,c\r\nDEFNAME2=Ben\r\n");
    frmMainWindow& w = PlayNineDarter();
    ASSERT_TRUE(w.g.bGameOver);
    // Each comma becomes a blank, so the CSV row keeps its column count.
    EXPECT_EQ(w.strPlayerName[1], "a b c");
    std::vector<std::string> names;
    const StatsLogRead read =
        ReadStatsLog((folder.path() / "STATS.csv").string(),
                     [&](const StatsRow& row) { names.push_back(row[col::PLAYER_NAME]); });
    // No row is skipped and the name column holds the cleaned name, so the row split into the
    // expected columns.
    EXPECT_EQ(read.skipped, 0);
    EXPECT_EQ(names, (std::vector<std::string>{"a b c", "Ben"}));
}

// Checks the cricket row columns and the mark lines of player 1's report after a three-round win.
TEST_F(Records, CricketRowsCarryMarksRoundStatsAndTheReportsMarkLines) {
    frmMainWindow& w = Make();
    // Player 1 closes everything in three rounds; player 2 marks one 19 a round.
    Start(game::Cricket, 2, {static_cast<Option>(1)});
    Throw({"T20", "T19", "T18"});
    Change();
    Throw({"S19", "   ", "   "});
    Change();
    Throw({"T17", "T16", "T15"});
    Change();
    Throw({"S19", "   ", "   "});
    Change();
    // DBL gives 2 bull marks and SBL gives 1, closing the bull on the second dart, so player 1
    // uses 3 + 3 + 2 = 8 darts.
    Throw({"DBL", "SBL"});
    ASSERT_TRUE(w.g.bGameOver);

    std::vector<StatsRow> rows;
    ReadStatsLog((folder.path() / "STATS.csv").string(),
                 [&](const StatsRow& row) { rows.push_back(row); });
    ASSERT_EQ(rows.size(), 2u);
    const StatsRow& one = rows[0];
    EXPECT_EQ(one[col::GAME_KIND], "SCR_SN_");
    EXPECT_EQ(one[col::GAME_NAME], "NORMAL CRICKET");
    EXPECT_EQ(one[col::PLAYER_WIN], "○");
    // No points are scored in this game, so the points average reads 0.
    EXPECT_EQ(one[col::SCOREAVG_80], "0");
    // Taken when player 1 closed the sixth number: 18 marks in two rounds.
    EXPECT_EQ(one[col::MARKAVG_80], "9.0");
    EXPECT_EQ(one[col::MARKAVG_100], "2.625");  // 21 marks in 8 darts
    // Three marks on each of 20 to 15 and on the bull make 7 × 3 = 21 marks in all.
    EXPECT_EQ(one[col::MARKS_20], "3");
    EXPECT_EQ(one[col::MARKS_BULL], "3");
    EXPECT_EQ(one[col::DARTS], "8");
    EXPECT_EQ(one[col::DARTS_LOST], "0");
    // Per round: T20, T19 and T18 give 9 marks; T17, T16 and T15 give 9; DBL and SBL give 3.
    EXPECT_EQ(one[col::TEMP_03], "ROUND_STATS:01[9]-02[9]-03[3]");
    EXPECT_EQ(one[col::TEMP_02],
              "VS_STATS:SINGLES=9.0:DOUBLES FIRST=9.0:DOUBLES SECOND=9.0:TRIOS FIRST=9.0:TRIOS "
              "SECOND=9.0:"
              "TRIOS THIRD=0.0");
    const StatsRow& two = rows[1];
    EXPECT_EQ(two[col::PLAYER_WIN], "×");
    // Blank darts count as thrown, so two rounds of three slots give 6.
    EXPECT_EQ(two[col::DARTS], "6#");
    // The column after MARKS_20 holds player 2's two S19 marks.
    EXPECT_EQ(two[col::MARKS_20 + 1], "2");
    EXPECT_EQ(two[col::MARKAVG_80], "1.0");
    // 2 marks over 6 darts gives 0.333; MARKAVG_80 is 1.0 for one mark a round.
    EXPECT_EQ(two[col::MARKAVG_100], "0.333");
    // Player 2 played only two rounds, yet a third entry is logged with 0 marks.
    EXPECT_EQ(two[col::TEMP_03], "ROUND_STATS:01[1]-02[1]-03[0]");

    // Result texts are indexed by player number from 1.
    const std::string& text = w.g.strResultText[1];
    EXPECT_PRED2(
        Has, text,
        " SCORE:0\r\n STATS:9.0 (80%STATS[Mark Per Round])\r\n   V.S: SINGLES        = 9.0\r\n");
    // The unused third dart shows as three blanks; the round's mark total follows, then a blank
    // line and the per-number mark counts.
    EXPECT_PRED2(Has, text, " ROUND:03[DBL,SBL,   ]-3Mark\r\n\r\n    20=03\r\n");
    EXPECT_PRED2(
        Has, text,
        "  BULL=03\r\n\r\n     AVERAGE MARK PER DART = 2.625 (100%STATS[Mark Per Dart])\r\n");
}

// tmp.txt is written in every case; log.txt only when REMOVE=1 is absent; STATS.csv is skipped for
// handicap games and for games with a corrected round.
TEST_F(Records, WhatIsWrittenWhere) {
    struct Case {
        const char* name;
        std::string settings;
        bool handicap;
        bool roundChanged;
        bool logText;
        bool statsLog;
    };
    const Case cases[] = {
        {.name = "a plain game",
         .settings = "",
         .handicap = false,
         .roundChanged = false,
         .logText = true,
         .statsLog = true},
        {.name = "log.txt switched off",
         .settings = "[SCORE]\r\nREMOVE=1\r\n",
         .handicap = false,
         .roundChanged = false,
         .logText = false,
         .statsLog = true},
        {.name = "a handicap game",
         .settings = "",
         .handicap = true,
         .roundChanged = false,
         .logText = true,
         .statsLog = false},
        {.name = "a corrected round",
         .settings = "",
         .handicap = false,
         .roundChanged = true,
         .logText = true,
         .statsLog = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove does not throw for an absent file, so the first pass can run on a bare folder.
        std::filesystem::remove(folder.path() / "log.txt");
        std::filesystem::remove(folder.path() / "STATS.csv");
        WriteSettings(c.settings);
        window.reset();
        // The case's settings live in the file, so they are read into a Settings value before the
        // window is made.
        frmMainWindow& w = Make(ReadStartupSettings());
        Start(game::G301, 1);
        // Both flags are set between Start and the finishing dart so the game end sees them.
        w.g.bHandicap = c.handicap;
        w.g.bRoundChanged = c.roundChanged;
        // With 40 left, one D20 ends the 301 game on the first dart.
        w.g.iScore[1] = 40;
        Throw({"D20"});
        ASSERT_TRUE(w.g.bGameOver);
        EXPECT_PRED2(Has, folder.read("tmp.txt"), "Player:1 (PLAYER1) [WIN]");
        EXPECT_EQ(std::filesystem::exists(folder.path() / "log.txt"), c.logText);
        EXPECT_EQ(std::filesystem::exists(folder.path() / "STATS.csv"), c.statsLog);
    }
}

TEST_F(Records, AFailedWriteKeepsTheGameAndIsSaidOnStderrAndInTheStatusField) {
    // A folder where the files should be: nothing can be written there.
    const std::string pending = ProgramRecordFiles().pending.filename().string();
    for (const std::string& file : {std::string("tmp.txt"), std::string("log.txt"),
                                    std::string("STATS.csv"), pending}) {
        // A directory, kept non-empty by its child x, sits at each record's path so the file there
        // cannot be written.
        std::filesystem::create_directories(folder.path() / file / "x");
    }
    frmMainWindow& w = Make();
    Start(game::G301, 1);
    w.g.iScore[1] = 40;
    ::testing::internal::CaptureStderr();
    Throw({"D20"});
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(w.g.bGameOver);
    // The footer still shows the normal result text despite the failed writes.
    EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER1 WINS!!  1 DARTS");
    for (const std::string& file : {std::string("tmp.txt"), std::string("log.txt"),
                                    std::string("STATS.csv"), pending}) {
        // Each of the four file names is reported on stderr.
        EXPECT_PRED2(Has, said, file + ": not written");
    }
    EXPECT_EQ(w.lblMessage.caption.get(), "NOT SAVED");
    // Change still leaves the game-over state, so the failed writes do not hold the window.
    Change();
    EXPECT_FALSE(w.g.bGameOver);
}

// Without its pending file a game end still writes every record, and a written one leaves no
// pending file behind.
TEST_F(Records, TheRecordsAreWrittenWithOrWithoutThePendingFile) {
    const std::filesystem::path pending = ProgramRecordFiles().pending;
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "the pending file cannot be written" : "a plain game end");
        // remove_all is needed because the blocked pass leaves a directory at this path.
        std::filesystem::remove_all(pending);
        std::filesystem::remove(folder.path() / "STATS.csv");
        if (blocked) std::filesystem::create_directories(pending / "x");
        window.reset();
        frmMainWindow& w = Make();
        Start(game::G301, 1);
        w.g.iScore[1] = 40;
        ::testing::internal::CaptureStderr();
        Throw({"D20"});
        // The stderr message appears only when the pending path is blocked.
        EXPECT_EQ(Has(::testing::internal::GetCapturedStderr(), "not written"), blocked);
        EXPECT_PRED2(Has, folder.read("STATS.csv"), "PLAYER1");
        // After a clean game end no pending file remains; when blocked, the directory made above
        // is still there, so existence matches blocked.
        EXPECT_EQ(std::filesystem::exists(pending), blocked);
    }
}

TEST_F(Records, StatisticsPanelHeadToHeadDisplaySwitchAndHold) {
    frmMainWindow& w = PlayNineDarter();
    StatsPanel& panel = *w.statsPanel;
    EXPECT_TRUE(panel.fraStats.visible);
    EXPECT_EQ(panel.lblStatsTitle.caption.get(), "AVERAGE POINTS PER ROUND");
    // The head-to-head view comes first, with a POSITION caption and each player's remaining
    // score.
    EXPECT_EQ(panel.lblStatsAverage[1].caption.get(), "PLAYER1\r\nPOSITION");
    EXPECT_EQ(panel.lblStatsScore[1].caption.get(), "0");
    EXPECT_EQ(panel.lblStatsScore[2].caption.get(), "495");
    EXPECT_EQ(panel.lblStatsDetail[1].caption.get(),
              "167.0\r\n\r\n160.5\r\n180.0\r\n\r\n180.0\r\n180.0\r\n141.0\r\n");
    EXPECT_EQ(panel.lblStatsColumn.caption.get(),
              "SINGLES\r\n\r\nDOUBLES FIRST\r\nDOUBLES SECOND\r\n\r\nTRIOS FIRST\r\nTRIOS "
              "SECOND\r\nTRIOS THIRD\r\n");
    // Only two players, so the third column stays hidden.
    EXPECT_FALSE(panel.lblStatsAverage[3].visible);
    ASSERT_TRUE(panel.btnDisplaySW.visible);

    // The first click shows averages and award counts and hides the scores; the second click
    // returns to the head-to-head view.
    panel.btnDisplaySW.onClick();
    EXPECT_EQ(panel.lblStatsAverage[1].caption.get(), "PLAYER1\r\n167.0");
    EXPECT_EQ(panel.lblStatsAverage[2].caption.get(), "PLAYER2\r\n3.0");
    EXPECT_EQ(panel.lblStatsDetail[1].caption.get(),
              "　　 2  TON 80\r\n　　 2  3 IN A BED\r\n　　 2  HIGH TON\r\n　　 1  LOW TON\r\n");
    EXPECT_FALSE(panel.lblStatsScore[1].visible);
    panel.btnDisplaySW.onClick();
    EXPECT_EQ(panel.lblStatsAverage[1].caption.get(), "PLAYER1\r\nPOSITION");

    // Held, the result screen outlasts the third tick of the menu timer; let go, the next one
    // takes it down with the panel.
    ASSERT_TRUE(w.chkStatsHold.visible);
    EXPECT_FALSE(w.chkStatsHold.value);
    w.chkStatsHold.value = true;
    // Four steps of 30000 go past the third tick while Hold is ticked.
    host.advance(4 * 30000);
    EXPECT_TRUE(w.g.bGameOver);
    EXPECT_TRUE(panel.fraStats.visible);
    w.chkStatsHold.value = false;
    // One more step of 30000 after Hold is cleared ends the game-over state and hides both the
    // panel and its button.
    host.advance(30000);
    EXPECT_FALSE(w.g.bGameOver);
    EXPECT_FALSE(panel.fraStats.visible);
    EXPECT_FALSE(panel.btnDisplaySW.visible);
}

// STATS100 switches the panel to the 100% figure and adds "(100%)" to its title; DISPBULLS adds
// bull counts to the award lines.
TEST_F(Records, PanelFiguresFollowStats100AndDispBulls) {
    struct Case {
        const char* name;
        bool stats100;
        bool bulls;
        const char* title;
        const char* average;
    };
    const Case cases[] = {
        {.name = "80%",
         .stats100 = false,
         .bulls = false,
         .title = "AVERAGE POINTS PER ROUND",
         .average = "PLAYER1\r\n137.5"},
        {.name = "100%",
         .stats100 = true,
         .bulls = true,
         .title = "AVERAGE POINTS PER ROUND(100%)",
         .average = "PLAYER1\r\n129.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        Settings settings;
        settings.STATS100 = c.stats100;
        settings.DISPBULLS = c.bulls;
        frmMainWindow& w = Make(settings);
        // One player of 301: 275 in two rounds is the 80% point; 301 in seven darts, 43 a dart.
        Start(game::G301, 1);
        // One DBL here and one SBL in the next round give the single D-BULL and S-BULL lines the
        // bulls case expects.
        Throw({"T20", "DBL", "T20"});
        Change();
        Throw({"SBL", "D20", "D20"});
        Change();
        Throw({"D13"});
        ASSERT_TRUE(w.g.bGameOver);
        EXPECT_EQ(w.statsPanel->lblStatsTitle.caption.get(), c.title);
        // 80%: 170 + 105 = 275 over two rounds is 137.5. 100%: 301 / 7 = 43 a dart, times 3 darts
        // is 129.0 a round.
        EXPECT_EQ(w.statsPanel->lblStatsAverage[1].caption.get(), c.average);
        const std::string& detail = w.statsPanel->lblStatsDetail[1].caption.get();
        if (c.bulls) {
            EXPECT_TRUE(detail.ends_with("\r\n　　 1  D-BULL\r\n　　 1  S-BULL\r\n")) << detail;
        } else {
            EXPECT_FALSE(Has(detail, "BULL")) << detail;
        }
        // The display switch stays hidden in a one-player game.
        EXPECT_FALSE(w.statsPanel->btnDisplaySW.visible);
    }
}

}  // namespace
}  // namespace kalv::test
