/*
 * Integration tests of the count-up family: count-up with its LowScore, Multiple and Multiple2
 * options, plus Eagle's Eye. Each test starts a game through the fixture's Start, throws with
 * Throw, ends turns with Change, and then checks labels, game state, award counts and files. The
 * files are the result log STATS.csv, the report tmp.txt, HISCORE.ini and the profile, all under
 * the fixture's folder. Random draws and modal dialogs come from the fixture's host, so a test
 * queues draws or sets modalUser before the call that consumes them. The CountUp fixture adds
 * helpers that play to the end, read chosen log cells and read both forecast labels.
 */
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "RecordsFixture.h"
#include "StatsPanel.h"
#include "basCSVFormat.h"
#include "basIniFileAPI.h"
#include "basRanking.h"
#include "countup/CountUpBoard.h"

namespace kalv::test {
namespace {

// The award columns of the result log: TON80, 3INTHEBLACK, HATTRICK, WHITEHORSE, 3INABED, HIGHTON.
constexpr int kHatTrickColumn = col::TON80 + 2;
// Offsets follow the column order listed above: HATTRICK is 2 past TON80 and HIGHTON is 5 past it.
constexpr int kHighTonColumn = col::TON80 + 5;

// What the option slots mean in count-up.
constexpr Option LowScore = static_cast<Option>(1);
// Generic option indexes given their count-up meanings; FatBull is the fixture's own name.
constexpr Option Multiple2 = static_cast<Option>(2);
constexpr Option Multiple = static_cast<Option>(5);

class CountUp : public RecordsTest {
  protected:
    // The same three darts for every player until the game is over.
    void ThrowUntilOver(const char* a, const char* b, const char* c) {
        // The final dart of the last player's last round ends the game inside Throw, so Change is
        // skipped then.
        while (!window->g.bGameOver) {
            Throw({a, b, c});
            if (!window->g.bGameOver) Change();
        }
    }
    CountUpBoard& Board() { return CountUpBoardOf(*window); }
    // These cells of every row of the result log, joined by "|", one row a line.
    std::string LogCells(std::initializer_list<int> columns) {
        // ReadStatsLog calls back once per row. Each chosen cell is followed by "|", so every line
        // ends in "|" and an empty cell shows as "||".
        std::string text;
        ReadStatsLog((folder.path() / "STATS.csv").string(), [&](const StatsRow& row) {
            for (int c : columns) text += row[static_cast<std::size_t>(c)] + "|";
            text += "\n";
        });
        return text;
    }
    // Prediction labels 1 and 2 joined as "total / per round".
    std::string Forecast() {
        return Board().lblPrediction[1].caption.get() + " / " +
               Board().lblPrediction[2].caption.get();
    }
};

// A whole game of one player: the totals, the forecast, the awards, the sheet and the report.
TEST_F(CountUp, FatBullGameFromStartToReport) {
    // DSPALLSCORE turns on the round list checked in lblScoreAll after the first Change.
    Settings settings;
    settings.DSPALLSCORE = true;
    frmMainWindow& w = Start(game::CountUp, 1, {FatBull}, settings);
    EXPECT_EQ(w.lblScore.caption.get(), "0");
    EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER1: THROW DARTS");
    EXPECT_FALSE(w.lblShootAt.visible);
    EXPECT_TRUE(Board().lblPredictHeader[1].isShown());
    EXPECT_EQ(Board().lblPredictHeader[2].caption.get(), "ROUND AVERAGE");
    EXPECT_EQ(Forecast(), "0 / 0");

    Throw({"T20", "T20", "T20"});
    EXPECT_EQ(w.lblScore.caption.get(), "180");
    EXPECT_EQ(w.lblRoundScore.caption.get(), "180");
    EXPECT_EQ(w.lblCount[3].caption.get(), "TRIPLE 20");
    EXPECT_EQ(Board().lblPredictHeader[2].caption.get(), "ROUND PREDICTION");
    // 180 after one round of eight forecasts 180 × 8 = 1440, and 180 a round.
    EXPECT_EQ(Forecast(), "1440 / 180");
    EXPECT_EQ(w.g.awards.Of(1, TON80), 1);
    EXPECT_EQ(w.g.awards.Of(1, HIGHTON), 1);
    EXPECT_EQ(w.g.awards.Of(1, THREEINABED), 1);
    EXPECT_NE(w.g.iBlinkPhase, 0);

    Change();
    EXPECT_EQ(w.lblRound.caption.get(), "2");
    EXPECT_EQ(w.lblScoreAll.caption.get(), "R01:T20-T20-T20:180\r\n");
    // After Change the header returns to ROUND AVERAGE while both figures stay as they were.
    EXPECT_EQ(Board().lblPredictHeader[2].caption.get(), "ROUND AVERAGE");
    EXPECT_EQ(Forecast(), "1440 / 180");
    Throw({"SBL"});
    EXPECT_EQ(w.lblCount[1].caption.get(), "BULL");
    // Under Fat Bull the single bull scores 50: 230 over 4 darts is 57.5 a dart, so 57.5 × 24 =
    // 1380 total and 172.5 a round, shown as 172.
    EXPECT_EQ(Forecast(), "1380 / 172");
    Throw({"DBL", "   "});
    EXPECT_EQ(w.lblCount[3].caption.get(), "0");
    // 180 + 50 + 50 + 0 = 280.
    EXPECT_EQ(w.g.iScore[1], 280);
    Change();
    Throw({"S01", "D01", "T01"});
    Change();
    // 280 + 6 from S01 D01 T01 + 5 × 60 = 586, an average of 586 / 8 = 73.25.
    ThrowUntilOver("S20", "S20", "S20");

    EXPECT_TRUE(w.g.bGameOver);
    // Once the game is over, no player is current.
    EXPECT_EQ(w.g.iCurPlayer, 0);
    EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER1 WINS!!");
    EXPECT_EQ(w.g.strGameCode[1], "CU__F__");
    EXPECT_EQ(w.g.strResultText[1],
              "COUNTUP\r\n"
              "Player:1 (PLAYER1) [WIN]\r\n"
              " SCORE:586\r\n"
              "   AVE: 73.25\r\n"
              "S-BULL:1\r\n"
              "D-BULL:1\r\n"
              " ROUND:01[T20,T20,T20]\r\n"
              " ROUND:02[SBL,DBL,   ]\r\n"
              " ROUND:03[S01,D01,T01]\r\n"
              " ROUND:04[S20,S20,S20]\r\n"
              " ROUND:05[S20,S20,S20]\r\n"
              " ROUND:06[S20,S20,S20]\r\n"
              " ROUND:07[S20,S20,S20]\r\n"
              " ROUND:08[S20,S20,S20]\r\n"
              "      1  TON 80\r\n"
              "      1  3 IN A BED\r\n"
              "      1  HIGH TON\r\n");
}

// Two named players of Multiple2 on the fat bull: the result log's rows with their drawn orders,
// the report, the statistics panel and the shared high-score place, each compared whole.
TEST_F(CountUp, Multiple2GameWritesItsRecords) {
    // Written before Make so the window starts with these default names.
    folder.write("KALVENDO.ini", "[WINDOW]\r\nDEFNAME1=Ann\r\nDEFNAME2=Bob\r\n");
    Make();
    // Player 1 throws x3x1x2 every turn, player 2 x1x2x3.
    for (int turn = 0; turn < 16; ++turn) host.randomDraws.push_back(turn % 2 == 0 ? 0.5 : 0.0);
    frmMainWindow& w = Start(game::CountUp, 2, {FatBull, Multiple2});
    // Whatever the order, three single 20s make 20 x (1 + 2 + 3).
    for (int turn = 1; turn < 16; ++turn) {
        Throw({"S20", "S20", "S20"});
        Change();
    }
    Throw({"S20", "S20"});
    w.DeliverHit("S20");
    const std::string end = ClockNow();
    ASSERT_TRUE(w.g.bGameOver);
    EXPECT_TRUE(host.randomDraws.empty());
    EXPECT_TRUE(host.modalShown.empty());
    // The start stamp and the end time are joined the way both the log and the report write them.
    const std::string when = "2025/12/13 19:00:00 - " + end;

    // One expected log row. The eight rounds' orders are joined by "-", names are padded with
    // spaces, and the row carries the 960 total, the 120.00 average and the 24 darts. The
    // remaining fields come from Repeat.
    auto row = [&](int p, const std::string& name, const char* won, const std::string& order) {
        std::string orders;
        for (int r = 1; r <= 8; ++r) orders += (r > 1 ? "-" : "") + order;
        return "202512131900" + std::to_string(p) + ", CU__FM_, MULTIPLE COUNTUP" +
               std::string(34, ' ') + ", " + name + std::string(11, ' ') + ", " +
               std::to_string(p) + ", 2, " + won + ", " + when + ", 960, 0, 120.00, 0, 0" +
               Repeat("0", 7) + Repeat("0", 8) + ", 24, 0, 0, 8, 0, 0, 0, 0" +
               Repeat("S20-S20-S20", 8) + Repeat("   -   -   ", 22) + Repeat("0", 12) +
               ", ORDER:" + orders + ", , ";
    };
    // The whole file is compared, header included; ○ marks the winner and × the other player.
    EXPECT_EQ(folder.read("STATS.csv"), StatsHeaderLine() + "\r\n" + row(1, "Ann", "○", "x3x1x2") +
                                            "\r\n" + row(2, "Bob", "×", "x1x2x3") + "\r\n");

    std::string rounds;
    for (int r = 1; r <= 8; ++r) rounds += " ROUND:0" + std::to_string(r) + "[S20,S20,S20]\r\n";
    const std::string figures =
        " SCORE:960\r\n   AVE:120.00\r\nS-BULL:0\r\nD-BULL:0\r\n" + rounds + "\r\n";
    EXPECT_EQ(folder.read("tmp.txt"), std::string(50, '-') + "\r\n" + when +
                                          "\r\nMULTIPLE COUNTUP\r\nPlayer:1 (Ann) [WIN]\r\n" +
                                          figures + "MULTIPLE COUNTUP\r\nPlayer:2 (Bob)\r\n" +
                                          figures);

    EXPECT_EQ(w.statsPanel->lblStatsTitle.caption.get(), "AVERAGE POINTS PER ROUND");
    EXPECT_EQ(w.statsPanel->lblStatsAverage[2].caption.get(), "Bob\r\n120.0");
    EXPECT_FALSE(w.statsPanel->btnDisplaySW.visible);

    // Equal totals share the first place; the earlier player stands first.
    const std::string date = "2025/12/13-" + end;
    // Both totals of 960 get rank 1, in player order.
    EXPECT_EQ(folder.read("HISCORE.ini"),
              "[CU__FM_]\r\nSCORE_01= 960\r\nPLAYER_01= \"Ann\"\r\nDATE_01= " + date +
                  "\r\nRANK_01= 1\r\nETC_01= ---\r\nSCORE_02= 960\r\nPLAYER_02= "
                  "\"Bob\"\r\nDATE_02= " +
                  date + "\r\nRANK_02= 1\r\nETC_02= ---\r\n");
}

// LowScore: a miss costs 60, every dart left by PLAYER CHANGE too, and the lowest total wins.
TEST_F(CountUp, LowScoreChargesMissesAndTheLowestWins) {
    // In low score the guide line appears before the first dart and clears once a dart has been
    // thrown.
    frmMainWindow& w = Start(game::CountUp, 2, {LowScore});
    EXPECT_TRUE(w.lblShootAt.visible);
    EXPECT_EQ(w.lblShootAt.caption.get(), "SHOOT AT LOW SCORE");
    EXPECT_EQ(w.lblShootAt.foreColor.get(), Color{0x00404040});
    Throw({"S05"});
    EXPECT_EQ(w.lblShootAt.caption.get(), "");
    Change();
    // S05, then two darts left at the change charged 60 each: 5 + 120 = 125.
    EXPECT_EQ(w.g.iScore[1], 125);
    EXPECT_EQ(w.lblPlayerCount[1].caption.get(), "125");
    Throw({"   "});
    EXPECT_EQ(w.lblCount[1].caption.get(), "OUT");
    // The miss is shown as OUT and charged 60.
    EXPECT_EQ(w.g.iScore[2], 60);
    Throw({"S02", "S03"});
    Change();
    // Seven more rounds of three S01 add 21 each: 125 + 21 = 146 and 60 + 5 + 21 = 86. That gives
    // averages of 146 / 8 = 18.25 and 86 / 8 = 10.75.
    ThrowUntilOver("S01", "S01", "S01");

    EXPECT_EQ(w.g.iScore[1], 146);
    EXPECT_EQ(w.g.iScore[2], 86);
    // Darts left at the change are logged as T20. Hat trick and high ton are each counted 7 times,
    // once per S01 round, and TEMP_01 stays empty.
    EXPECT_EQ(
        LogCells({col::GAME_KIND, col::GAME_NAME, col::PLAYER_WIN, col::SCORE, col::SCOREAVG_100,
                  col::SCORE_R01, kHatTrickColumn, kHighTonColumn, col::TEMP_01}),
        "CU__L__|LOWSCORE COUNTUP|×|146|18.25|S05-T20-T20|7|7||\n"
        "CU__L__|LOWSCORE COUNTUP|○|86|10.75|T20-S02-S03|7|7||\n");
    EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER2 WINS!!");
    EXPECT_EQ(w.g.strGameCode[2], "CU__L__");
    const std::string rounds2to8 =
        " ROUND:02[S01,S01,S01]\r\n ROUND:03[S01,S01,S01]\r\n ROUND:04[S01,S01,S01]\r\n"
        " ROUND:05[S01,S01,S01]\r\n ROUND:06[S01,S01,S01]\r\n ROUND:07[S01,S01,S01]\r\n"
        " ROUND:08[S01,S01,S01]\r\n";
    // Three single ones are a hat trick, and a high ton as each dart scored exactly one.
    const std::string awards = "      7  HAT TRICK\r\n      7  HIGH TON\r\n";
    EXPECT_EQ(w.g.strResultText[1],
              "LOWSCORE COUNTUP\r\nPlayer:1 (PLAYER1)\r\n SCORE:146\r\n   AVE: 18.25\r\n"
              "S-BULL:0\r\nD-BULL:0\r\n ROUND:01[S05,T20,T20]\r\n" +
                  rounds2to8 + awards);
    EXPECT_EQ(w.g.strResultText[2],
              "LOWSCORE COUNTUP\r\nPlayer:2 (PLAYER2) [WIN]\r\n SCORE:86\r\n   AVE: 10.75\r\n"
              "S-BULL:0\r\nD-BULL:0\r\n ROUND:01[T20,S02,S03]\r\n" +
                  rounds2to8 + awards);
}

// Round Extend offers 4 to 20 rounds; PLAYER CHANGE after the last round's first dart ends the
// game, charging the darts left once.
TEST_F(CountUp, RoundExtendAndChangeAfterTheLastRound) {
    // The window has to exist to tick Round Extend before Start shows the dialog.
    Make();
    window->chkRoundExtend.value = true;
    std::string message;
    // Called when Start shows the round dialog: it captures the range text, presses button 4 to
    // drop to the fewest rounds, then presses button 0.
    host.modalUser = [&](Form&) {
        message = window->frmDialog.lblMessage.caption.get();
        window->frmDialog.btnSelect_Click(4);  // ten fewer, down to the fewest
        window->frmDialog.btnSelect_Click(0);
    };
    frmMainWindow& w = Start(game::CountUp, 1, {LowScore});
    EXPECT_EQ(message, "4 ～ 20 ROUND");
    EXPECT_EQ(w.g.iMaxRound, 4);
    EXPECT_TRUE(w.g.bRoundChanged);
    // The chosen count is kept in the profile, which is where the next game's offer comes from.
    EXPECT_EQ(ReadProfileValue("GAMETYPE", "OPTION01X"), "4");
    for (int r = 1; r <= 3; ++r) {
        Throw({"S01", "S01", "S01"});
        Change();
    }
    Throw({"S01"});
    EXPECT_FALSE(w.g.bGameOver);
    Change();
    EXPECT_TRUE(w.g.bGameOver);
    // 3 rounds × 3 + 1 + two darts left at 60 = 130, an average of 130 / 4 = 32.50.
    EXPECT_EQ(w.g.iScore[1], 9 + 1 + 120);
    const std::string& text = w.g.strResultText[1];
    EXPECT_NE(text.find(" SCORE:130\r\n   AVE: 32.50\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" ROUND:04[S01,T20,T20]\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(" ROUND:05"), std::string::npos) << text;
    // A game of another round count is reported but not logged.
    EXPECT_NE(folder.read("tmp.txt").find(text), std::string::npos);
    // The report got the game, but no log file was created.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "STATS.csv"));

    // The next game offers the count chosen last, and the standard eight is no change.
    host.advance(w.settings.BUSYTIME);
    w.PressStart();
    int offered = 0;
    host.modalUser = [&](Form&) {
        offered = window->frmDialog.iDialogResult;
        // The offered count is read from iDialogResult. From that offer of 4, four presses of
        // button 1 and then button 0 end at 8 rounds, which counts as unchanged.
        for (int i = 0; i < 4; ++i) window->frmDialog.btnSelect_Click(1);
        window->frmDialog.btnSelect_Click(0);
    };
    host.advance(w.settings.BUSYTIME);
    w.PressStart();
    EXPECT_EQ(offered, 4);
    EXPECT_EQ(w.g.iMaxRound, 8);
    EXPECT_FALSE(w.g.bRoundChanged);
}

// Multiple: the guide names the next dart's multiplier and the dart counts that many times.
TEST_F(CountUp, MultipleCountsX1X2X3) {
    frmMainWindow& w = Start(game::CountUp, 1, {FatBull, Multiple});
    EXPECT_TRUE(w.lblShootAt.visible);
    EXPECT_EQ(w.lblShootAt.caption.get(), "MULTIPLE COUNT X1");
    Throw({"S20"});
    EXPECT_EQ(w.lblShootAt.caption.get(), "MULTIPLE COUNT X2");
    Throw({"S20"});
    EXPECT_EQ(w.lblShootAt.caption.get(), "MULTIPLE COUNT X3");
    // 20 × 1 + 20 × 2 = 60.
    EXPECT_EQ(w.g.iScore[1], 60);
    Throw({"SBL"});
    EXPECT_EQ(w.lblShootAt.caption.get(), "");
    // The bull at X3 under Fat Bull adds 50 × 3 = 150, for 210.
    EXPECT_EQ(w.g.iScore[1], 210);
    EXPECT_EQ(w.lblRoundScore.caption.get(), "210");
    // 201 with a multiple is a low ton.
    EXPECT_EQ(w.g.awards.Of(1, LOWTON), 1);
    Change();
    EXPECT_EQ(w.lblShootAt.caption.get(), "MULTIPLE COUNT X1");
    // Seven rounds where only the X3 dart scores 1: 7 × 3 = 21, for 231.
    ThrowUntilOver("   ", "   ", "S01");
    EXPECT_EQ(w.g.iScore[1], 210 + 7 * 3);
    EXPECT_EQ(w.g.strGameCode[1], "CU__FM_");
    const std::string head = "MULTIPLE COUNTUP\r\nPlayer:1 (PLAYER1) [WIN]\r\n SCORE:231\r\n";
    EXPECT_EQ(w.g.strResultText[1].substr(0, head.size()), head);
    // Orders are indexed by player, then round.
    EXPECT_EQ(Board().cup.strMultiplierOrder[1][1], "x1x2x3");
}

// Multiple2: an order is drawn from the program's random source for every turn.
TEST_F(CountUp, Multiple2DrawsAnOrderForEveryTurn) {
    Make();
    // One draw per turn: player 1's round 1, player 2's round 1, then player 1's round 2.
    host.randomDraws = {0.5, 0.0, 0.99};  // x3x1x2, x1x2x3, x3x2x1
    frmMainWindow& w = Start(game::CountUp, 2, {Multiple2});
    EXPECT_EQ(w.lblShootAt.caption.get(), "MULTIPLE COUNT X3");
    Throw({"S20"});
    EXPECT_EQ(w.g.iScore[1], 60);
    EXPECT_EQ(w.lblShootAt.caption.get(), "MULTIPLE COUNT X1");
    Throw({"S20"});
    // x3 gives 60, then x1 adds 20 and x2 adds 40, for 120.
    EXPECT_EQ(w.g.iScore[1], 80);
    EXPECT_EQ(w.lblShootAt.caption.get(), "MULTIPLE COUNT X2");
    Throw({"S20"});
    EXPECT_EQ(w.g.iScore[1], 120);
    Change();
    EXPECT_EQ(w.lblShootAt.caption.get(), "MULTIPLE COUNT X1");
    Throw({"T20"});
    EXPECT_EQ(w.g.iScore[2], 60);
    Change();
    EXPECT_EQ(w.lblShootAt.caption.get(), "MULTIPLE COUNT X3");
    EXPECT_TRUE(host.randomDraws.empty());
    const CountUpState& s = Board().cup;
    EXPECT_EQ(s.strMultiplierOrder[1][1], "x3x1x2");
    EXPECT_EQ(s.strMultiplierOrder[2][1], "x1x2x3");
    EXPECT_EQ(s.strMultiplierOrder[1][2], "x3x2x1");
    // Without Fat Bull the name gains the bull-separate suffix.
    EXPECT_EQ(CountUpGameName(s), "MULTIPLE COUNTUP[Bull Separate]");
}

// Eagle's Eye: only the bulls score, and no forecast is shown.
TEST_F(CountUp, EaglesEyeScoresOnlyBulls) {
    frmMainWindow& w = Start(game::EaglesEye, 1);
    EXPECT_FALSE(Board().lblPredictHeader[1].isShown());
    EXPECT_FALSE(Board().lblPrediction[1].isShown());
    // Without the forecast column the large score keeps the whole width.
    EXPECT_EQ(w.lblScore.width.get(), 15120);
    EXPECT_FALSE(w.lblShootAt.visible);
    Throw({"T20", "T20", "T20"});
    // Triples score nothing in Eagle's Eye and win no award.
    EXPECT_EQ(w.g.iScore[1], 0);
    EXPECT_EQ(w.g.awards.Of(1, TON80), 0);
    Change();
    Throw({"SBL", "DBL", "S20"});
    EXPECT_EQ(w.lblCount[1].caption.get(), "S-BULL");
    // Separate bulls: 25 + 50 = 75; the S20 adds nothing.
    EXPECT_EQ(w.g.iScore[1], 75);
    Change();
    ThrowUntilOver("DBL", "DBL", "DBL");
    // Six rounds of 150 on top of 75 make 975, an average of 121.875 shown as 121.88.
    EXPECT_EQ(w.g.iScore[1], 75 + 6 * 150);
    EXPECT_EQ(w.g.strGameCode[1], "EE__S__");
    // The T20 count is 3 even though those darts scored nothing. Inner bulls total 1 + 18 = 19,
    // and the single hits are the S20 and the outer bull.
    EXPECT_EQ(LogCells({col::GAME_KIND, col::GAME_NAME, col::SCORE, col::SCOREAVG_100,
                        col::COUNT_T20, col::COUNT_DBULL, col::COUNT_SBULL, col::HIT_SINGLE,
                        col::HIT_DOUBLE, col::ROUND}),
              "EE__S__|EAGLE'S EYE|975|121.88|3|19|1|2|19|8|\n");
    // Three inner bulls: three in the black, a hat trick, a low ton and three in a bed.
    const std::string& text = w.g.strResultText[1];
    EXPECT_EQ(text.substr(0, text.find(" ROUND:")),
              "EAGLE'S EYE\r\nPlayer:1 (PLAYER1) [WIN]\r\n SCORE:975\r\n   "
              "AVE:121.88\r\nS-BULL:1\r\nD-BULL:19\r\n");
    EXPECT_EQ(text.substr(text.find(" ROUND:08")),
              " ROUND:08[DBL,DBL,DBL]\r\n      6  3 IN A BED\r\n      6  3 BLACK\r\n      6  HAT "
              "TRICK\r\n"
              "      6  LOW TON\r\n");

    // The forecast comes back for count-up.
    host.advance(w.settings.BUSYTIME);
    w.PressStart();
    Start(game::CountUp, 1);
    EXPECT_TRUE(Board().lblPredictHeader[1].isShown());
}

// Each variant's finished games enter its own list, with its own value and threshold.
TEST_F(CountUp, ResultsEnterTheListOfTheirVariant) {
    // stored is the first list entry's value; 0 would mean nothing entered.
    struct Case {
        GameKind kind;
        std::vector<Option> options;
        const char* darts[3];
        const char* section;
        int stored;  // 0: not entered
        const char* line;
    };
    // Low score stores 9976 for a total of 24 (the two add up to 10000), so the lowest total
    // stores the highest value. Eagle's Eye under Fat Bull scores (50 + 50) × 8 = 800. The second
    // Fat Bull row totals 24, so the list keeps the 480 from the first row.
    const Case cases[] = {
        {game::CountUp,
         {FatBull},
         {"S20", "S20", "S20"},
         "CU__F__",
         480,
         "     1位  480 [ Ken            : "},
        {game::CountUp, {FatBull}, {"S01", "S01", "S01"}, "CU__F__", 480, nullptr},  // 24 is below
                                                                                     // 300
        {game::CountUp,
         {LowScore},
         {"S01", "S01", "S01"},
         "CU__L__",
         9976,
         "     1位   24 [ Ken            : "},
        {game::CountUp,
         {Multiple2},
         {"S20", "S20", "S20"},
         "CU__SM_",
         960,
         "     1位  960 [ Ken            : "},
        {game::EaglesEye,
         {FatBull},
         {"SBL", "DBL", "S20"},
         "EE__F__",
         800,
         "     1位  800 [ Ken            : "},
    };
    Activate();
    // The default name is written after activation, before any game, so every result is entered
    // under that name.
    WriteProfileValue("WINDOW", "DEFNAME1", "\"Ken\"");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        // Every count-up option is cleared first so each row plays only its own options.
        for (Option o : {FatBull, LowScore, Multiple2, Multiple})
            window->chkOption[o].value = false;
        for (Option o : c.options) window->chkOption[o].value = true;
        frmMainWindow& w = Start(c.kind, 1);
        ThrowUntilOver(c.darts[0], c.darts[1], c.darts[2]);
        EXPECT_TRUE(host.modalShown.empty());
        const auto entries = LoadRanking(c.section);
        EXPECT_EQ(entries[0].iScore, c.stored);
        // Each section ends with exactly one entry.
        EXPECT_EQ(entries[1].iScore, 0);
        // START leaves the result for the list of the game just played.
        host.advance(w.settings.BUSYTIME);
        w.PressStart();
        if (c.line) {
            EXPECT_TRUE(w.lblRanking.visible);
            EXPECT_NE(w.lblRanking.caption.get().find(c.line), std::string::npos)
                << w.lblRanking.caption.get();
        }
    }
    const std::string date = LoadRanking("CU__F__")[0].strDate;
    const std::string first =
        "[CU__F__]\r\nSCORE_01= 480\r\nPLAYER_01= \"Ken\"\r\nDATE_01= " + date +
        "\r\nRANK_01= 1\r\nETC_01= ---\r\n";
    // A prefix is compared because other sections follow the first one in the file.
    EXPECT_EQ(folder.read("HISCORE.ini").substr(0, first.size()), first);
}

TEST_F(CountUp, MenuKeepsTheThreeOptionsApart) {
    Settings settings;
    settings.LASTGAME = game::CountUp;
    frmMainWindow& w = Activate(settings);
    // LASTGAME makes activation select count-up, so its option menu is the one being clicked.
    ASSERT_EQ(w.g.iGameKind, game::CountUp);
    // Every ordered pair of the three options is tried: ticking the second clears the first.
    for (Option first : {LowScore, Multiple2, Multiple}) {
        for (Option second : {LowScore, Multiple2, Multiple}) {
            if (first == second) continue;
            for (Option o : {LowScore, Multiple2, Multiple}) w.chkOption[o].value = false;
            w.chkOption[first].value = true;
            w.chkOption_Click(first);
            w.chkOption[second].value = true;
            w.chkOption_Click(second);
            EXPECT_FALSE(w.chkOption[first].value) << first << " then " << second;
            EXPECT_TRUE(w.chkOption[second].value) << first << " then " << second;
        }
    }
}

}  // namespace
}  // namespace kalv::test
