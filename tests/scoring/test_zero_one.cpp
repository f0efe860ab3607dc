/*
 * Checks the zero-one rules in two ways. The first test calls the rule functions directly on a
 * bare GameState. The rest drive a game through the main window fixture with Start, Throw, Change
 * and the host clock, then read the labels, scores and result texts. The cases cover in and out
 * rules, bull modes, busts, a tie after round 10 of a 301, game codes and names, and a whole
 * four-player 501.
 */
#include <vector>

#include "MainWindowFixture.h"
#include "zeroone/ZeroOneRules.h"

namespace kalv::test {
namespace {

using ZeroOne = MainWindowTest;

// One row of the rules table: its darts are thrown in order, and throwing stops at the first dart
// that reports a bust or a finish, so any darts listed after that are never thrown.
struct OutCase {
    const char* name;
    ZeroOneRules rules;
    int startScore;
    std::vector<const char*> darts;
    int expectedScore;
    // What the last thrown dart reports; a bust also means the score is back at startScore with
    // one bust counted.
    bool bust = false;
    bool finished = false;
};

// Player 1 of two throws the darts in round 1 until one busts or finishes.
TEST(ZeroOneRules, InAndOutRules) {
    // Worked cases: double in, D01 opens and T20 counts, 501-2-60 = 439; master in, S20 scores
    // nothing, T01 opens, S20 counts, 501-3-20 = 478; fat bull with double in, SBL opens as a
    // double, 501-50-20 = 431; a bust in mid round, 30-20 leaves 10 and T20 is too much, so 30
    // comes back.
    const OutCase cases[] = {
        {.name = "double out finishes on a double", .rules = {.bDblOut = true}, .startScore = 32,
         .darts = {"D16"}, .expectedScore = 0, .finished = true},
        {.name = "double out, no double at zero", .rules = {.bDblOut = true}, .startScore = 32,
         .darts = {"S16", "S16"}, .expectedScore = 32, .bust = true},
        {.name = "double out, one left", .rules = {.bDblOut = true}, .startScore = 3, .darts = {"S02"},
         .expectedScore = 3, .bust = true},
        {.name = "double out, two left goes on", .rules = {.bDblOut = true}, .startScore = 4, .darts = {"S02"},
         .expectedScore = 2},
        {.name = "master out on a triple", .rules = {.bMstOut = true}, .startScore = 60, .darts = {"T20"},
         .expectedScore = 0, .finished = true},
        {.name = "master out, one left", .rules = {.bMstOut = true}, .startScore = 61, .darts = {"T20"},
         .expectedScore = 61, .bust = true},
        {.name = "no out rule, below zero", .rules = {}, .startScore = 10, .darts = {"S20"}, .expectedScore = 10,
         .bust = true},
        {.name = "no out rule, exact", .rules = {}, .startScore = 10, .darts = {"D05"}, .expectedScore = 0,
         .finished = true},
        {.name = "no out rule, single finishes", .rules = {}, .startScore = 10, .darts = {"S10"},
         .expectedScore = 0, .finished = true},
        {.name = "fat bull counts as double", .rules = {.bFatBull = true, .bDblOut = true}, .startScore = 50,
         .darts = {"SBL"}, .expectedScore = 0, .finished = true},
        {.name = "separate bull leaves 25", .rules = {.bDblOut = true}, .startScore = 50, .darts = {"SBL"},
         .expectedScore = 25},
        {.name = "separate double bull finishes", .rules = {.bDblOut = true}, .startScore = 50, .darts = {"DBL"},
         .expectedScore = 0, .finished = true},
        {.name = "double in, triple scores nothing", .rules = {.bDblIn = true}, .startScore = 501,
         .darts = {"T20"}, .expectedScore = 501},
        {.name = "double in opens with a double", .rules = {.bDblIn = true}, .startScore = 501,
         .darts = {"D01", "T20"}, .expectedScore = 439},
        {.name = "master in opens with a triple", .rules = {.bMstIn = true}, .startScore = 501,
         .darts = {"S20", "T01", "S20"}, .expectedScore = 478},
        {.name = "double in, separate bull does not open", .rules = {.bDblIn = true}, .startScore = 501,
         .darts = {"SBL", "S20"}, .expectedScore = 501},
        {.name = "double in, fat bull opens", .rules = {.bFatBull = true, .bDblIn = true}, .startScore = 501,
         .darts = {"SBL", "S20"}, .expectedScore = 431},
        {.name = "no bulls scores nothing for bulls", .rules = {.bNoBull = true}, .startScore = 501,
         .darts = {"SBL", "DBL", "S01"}, .expectedScore = 500},
        {.name = "no bulls still opens double in", .rules = {.bDblIn = true, .bNoBull = true}, .startScore = 501,
         .darts = {"DBL", "S01"}, .expectedScore = 500},
        {.name = "bust in the middle of a round", .rules = {}, .startScore = 30, .darts = {"S20", "T20"},
         .expectedScore = 30, .bust = true},
    };
    for (const OutCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameState g;
        g.iGameKind = game::G501;
        g.iPlayers = 2;
        NewZeroOneGame(g, c.rules);
        // The case's score is set after the game is set up, so the darts count down from it.
        g.iScore[1] = static_cast<std::int16_t>(c.startScore);
        // Declared outside the loop so the checks below see what the last thrown dart reported.
        ZeroOneDart dart;
        for (int d = 1; d <= static_cast<int>(c.darts.size()); ++d) {
            dart = ThrowZeroOneDart(g, 1, 1, d, c.darts[static_cast<std::size_t>(d - 1)], false);
            // After a bust dart, BustZeroOneRound runs before the checks, which then expect the
            // restored score, one bust, BST as the dart code and iDart at 3.
            if (dart.bBust) BustZeroOneRound(g, 1, 1);
            if (dart.bBust || dart.bFinished) break;
        }
        EXPECT_EQ(g.iScore[1], c.expectedScore);
        EXPECT_EQ(dart.bBust, c.bust);
        EXPECT_EQ(g.iBusts[1], c.bust ? 1 : 0);
        EXPECT_EQ(dart.bFinished, c.finished);
        if (c.bust) {
            EXPECT_EQ(g.strDartCode[1], "BST");
            // Even when dart 2 itself busted, its slot reads ---: the whole round's history is
            // expected to become BST followed by ---, as the four-player test shows.
            EXPECT_EQ(g.strHistCode[1][1][2], "---");
            EXPECT_EQ(g.iDart, 3);
        }
    }
}

// On the board a bust shows at once, ends the round and blinks for PLAYER CHANGE; a finish ends
// the game.
TEST_F(ZeroOne, BustAndFinishOnTheBoard) {
    frmMainWindow& w = Start(game::G501, 2);
    w.g.iScore[1] = 30;
    // 30-20 leaves 10, then T20 busts: the score shows 30 again and the round jumps to dart 3, but
    // the game goes on.
    Throw({"S20", "T20"});
    EXPECT_EQ(w.g.iScore[1], 30);
    EXPECT_EQ(w.lblPlayerCount[1].caption.get(), "30");
    EXPECT_EQ(w.lblScore.caption.get(), "BUST!");
    EXPECT_EQ(w.g.iDart, 3);
    EXPECT_NE(w.g.iBlinkPhase, 0);
    EXPECT_FALSE(w.g.bGameOver);

    Change();
    w.g.iScore[2] = 40;
    // Player 2 finishes 40 with D20 on the first dart, hence 1 DARTS in the footer.
    Throw({"D20"});
    EXPECT_TRUE(w.g.bGameOver);
    EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER2 WINS!!  1 DARTS");
}

TEST_F(ZeroOne, NoBullsIsPerPlayer) {
    // With FatBull on, an SBL is worth 50: player 1 has no bulls and stays at 501, while player 2
    // drops to 451 with the same dart.
    frmMainWindow& w = Start(game::G501, 2, {FatBull});
    w.g.bNoBull[1] = true;
    Throw({"SBL"});
    EXPECT_EQ(w.g.iScore[1], 501);
    EXPECT_EQ(w.lblCount[1].caption.get(), "BULL");
    Change();
    Throw({"SBL"});
    EXPECT_EQ(w.g.iScore[2], 451);
}

TEST_F(ZeroOne, BullTextsFollowTheBullMode) {
    struct Case {
        bool fat;
        bool inBullSound;
        const char* single;
        const char* dbl;
    };
    // Only fat bull without INBULLSOUND shows plain BULL for both darts; separate bulls, or fat
    // bull with INBULLSOUND, show S-BULL and D-BULL.
    const Case cases[] = {
        {true, false, "BULL", "BULL"},
        {true, true, "S-BULL", "D-BULL"},
        {false, false, "S-BULL", "D-BULL"},
    };
    for (const Case& c : cases) {
        // Each case drops the window and makes a new one with its own settings, and sets the bull
        // option before Start.
        window.reset();
        Settings settings;
        settings.INBULLSOUND = c.inBullSound;
        Make(settings);
        window->chkOption[FatBull].value = c.fat;
        frmMainWindow& w = Start(game::G501, 1);
        Throw({"SBL", "DBL"});
        EXPECT_EQ(w.lblCount[1].caption.get(), c.single);
        EXPECT_EQ(w.lblCount[2].caption.get(), c.dbl);
    }
}

TEST_F(ZeroOne, HintsForInAndOut) {
    frmMainWindow& w = Start(game::G501, 1, {DoubleIn, DoubleOut});
    EXPECT_EQ(w.lblShootAt.caption.get(), "DOUBLE IN");
    EXPECT_TRUE(w.lblShootAt.visible);
    // D20 opens the player under double in, so the DOUBLE IN hint clears and hides.
    Throw({"D20"});
    EXPECT_EQ(w.lblShootAt.caption.get(), "");
    EXPECT_FALSE(w.lblShootAt.visible);
    w.g.iScore[1] = 200;
    // From 200, S20 leaves 180, and the hint turns to DOUBLE OUT.
    Throw({"S20"});
    EXPECT_EQ(w.lblShootAt.caption.get(), "DOUBLE OUT");
}

TEST_F(ZeroOne, TieAfterTheLastRoundGoesToTheEarlierSlot) {
    frmMainWindow& w = Start(game::G301, 2);
    // Every turn the score is set to 43 and three singles leave 40, so after ten rounds of 301
    // both players stand at 40 and the game ends level.
    for (int r = 1; r <= 10; ++r) {
        w.g.iScore[1] = 43;
        Throw({"S01", "S01", "S01"});
        Change();
        w.g.iScore[2] = 43;
        Throw({"S01", "S01", "S01"});
        if (r < 10) Change();
    }
    EXPECT_TRUE(w.g.bGameOver);
    EXPECT_EQ(w.g.iScore[1], 40);
    EXPECT_EQ(w.g.iScore[2], 40);
    // The tie goes to player 1, the earlier slot, with 30 darts, which is ten rounds of three.
    EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER1 WINS!!  30 DARTS");
    EXPECT_NE(w.g.strResultText[1].find("Player:1 (PLAYER1) [WIN]"), std::string::npos);
    EXPECT_NE(w.g.strResultText[2].find("Player:2 (PLAYER2)\r\n"), std::string::npos);
    // By the limit the board shows the winner, though player 2 threw last.
    EXPECT_EQ(w.lblPlayerLabel[1].backColor.get(), kPlayerColor[1]);
}

TEST_F(ZeroOne, GameCodeAndNameFollowTheRules) {
    struct Case {
        GameKind kind;
        std::vector<Option> options;
        const char* code;
        const char* name;
    };
    const Case cases[] = {
        {game::G501, {DoubleOut}, "501_SSD", "ZERO ONE 501 [ BullSeparate DoubleOut ]"},
        {game::G301, {FatBull, MasterIn, MasterOut}, "301_FMM",
         "ZERO ONE 301 [ FatBull MasterIn MasterOut ]"},
        {game::G1101, {NoBulls, DoubleIn}, "B01_NDS", "ZERO ONE 1101 [ NoBulls DoubleIn ]"},
        {game::G1501, {}, "F01_SSS", "ZERO ONE 1501 [ BullSeparate ]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        window.reset();
        Make();
        // The cases show the code as the game (501, 301, B01 for 1101, F01 for 1501), then one
        // letter each for the bull mode, the in rule and the out rule.
        for (Option o : c.options) window->chkOption[o].value = true;
        frmMainWindow& w = Start(c.kind, 1);
        // From 2, D01 ends the game under each case's rules, so a result text exists to read.
        w.g.iScore[1] = 2;
        Throw({"D01"});
        ASSERT_TRUE(w.g.bGameOver);
        EXPECT_EQ(w.g.strGameCode[1], c.code);
        // The result text's first line, up to the first CRLF, is the game name.
        EXPECT_EQ(w.g.strResultText[1].substr(0, w.g.strResultText[1].find("\r\n")), c.name);
    }
}

// Four players through a whole 501: three full rounds each, busts, an early change, and a
// finish on the third dart of round 4.
TEST_F(ZeroOne, FourPlayerGameThroughDeliverHit) {
    frmMainWindow& w = Make();
    w.chkAwards.value = true;
    Start(game::G501, 4);
    EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER1: THROW DARTS");

    // Each round lists every player's darts. Player 3 throws blanks that score nothing, and in
    // round 3 player 3 throws one blank and then changes early.
    const std::vector<std::vector<const char*>> rounds[3] = {
        {{"T20", "T20", "T20"}, {"S20", "S20", "S20"}, {"   ", "   ", "   "}, {"T19", "T19", "T19"}},
        {{"T20", "T20", "T20"}, {"S20", "S20", "S20"}, {"   ", "   ", "   "}, {"T19", "T19", "T19"}},
        {{"T20", "T20", "T20"}, {"S20", "S20", "S20"}, {"   "}, {"T19", "T19", "T19"}},
    };
    for (int r = 0; r < 3; ++r) {
        for (int p = 0; p < 4; ++p) {
            ASSERT_EQ(w.g.iCurPlayer, p + 1);
            EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER" + std::to_string(p + 1) + ": THROW DARTS");
            const auto& darts = rounds[r][static_cast<std::size_t>(p)];
            // All darts but the last go through Throw; the last is delivered to the window as a
            // hit.
            for (std::size_t d = 0; d + 1 < darts.size(); ++d) Throw({darts[d]});
            w.DeliverHit(darts.back());
            // Round 3 busts player 1 (141-60-60 leaves 21, and T20 is too much) and player 4
            // (159-57-57 leaves 45, and T19 is too much).
            const bool busted = r == 2 && (p == 0 || p == 3);
            if (busted) {
                EXPECT_EQ(w.lblFooter.caption.get(), p == 0 ? "TRIPLE 20" : "TRIPLE 19");
                EXPECT_EQ(w.lblScore.caption.get(), "BUST!");
            }
            // Half a second on, a full round asks for PLAYER CHANGE; player 3's single dart in
            // round 3 is not checked for it.
            host.advance(500);
            if (darts.size() == 3) {
                EXPECT_EQ(w.lblFooter.caption.get(), "PRESS PLAYER CHANGE");
            }
            Change();
        }
    }
    // Player 1: 501-180-180 = 141, with the bust round undone. Player 2: three rounds of 60 leave
    // 321. Player 4: two rounds of 171 leave 159.
    EXPECT_EQ(w.g.iScore[1], 141);
    EXPECT_EQ(w.g.iScore[2], 321);
    EXPECT_EQ(w.g.iScore[3], 501);
    EXPECT_EQ(w.g.iScore[4], 159);
    EXPECT_EQ(w.g.iBusts, (PerPlayer<std::int16_t>{0, 1, 0, 0, 1}));
    EXPECT_EQ(w.g.strHistCode[1][3], (PerDart<std::string>{"", "BST", "---", "---"}));
    EXPECT_EQ(w.g.strHistCode[3][3], (PerDart<std::string>{"", "   ", "   ", "   "}));
    EXPECT_EQ(w.g.iRoundScore[4][2], 171);
    EXPECT_EQ(w.g.iRoundScore[4][3], 0);

    EXPECT_EQ(w.g.iRound, 4);
    // Round 4: 141-60-57 = 24, then D12 finishes on the ninth counted dart, since the bust round
    // counts none.
    Throw({"T20", "T19"});
    EXPECT_EQ(w.lblScore.caption.get(), "24");
    w.DeliverHit("D12");
    EXPECT_TRUE(w.g.bGameOver);
    EXPECT_EQ(w.g.iCurPlayer, 0);
    EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER1 WINS!!  9 DARTS");
    EXPECT_EQ(w.lblPlayerLabel[1].foreColor.get(), colors::Black);
    EXPECT_EQ(w.lblScore.caption.get(), "0");
    EXPECT_EQ(w.g.strGameCode[4], "501_SSS");

    // STATS 167.0 is 501 points over the three rounds that count, and AVE 55.67 is 501 points over
    // 9 darts.
    EXPECT_EQ(w.g.strResultText[1],
              "ZERO ONE 501 [ BullSeparate ]\r\n"
              "Player:1 (PLAYER1) [WIN]\r\n"
              " SCORE:0\r\n"
              " STATS:167.0 (80%STATS[Point Per Round])\r\n"
              "   AVE: 55.67 (100%STATS[Point Per Dart])\r\n"
              " DARTS:9\r\n"
              "  BUST:1\r\n"
              " ROUND:01[T20,T20,T20]\r\n"
              " ROUND:02[T20,T20,T20]\r\n"
              " ROUND:03[BST,---,---]\r\n"
              " ROUND:04[T20,T19,D12]\r\n"
              "      2  TON 80\r\n"
              "      2  3 IN A BED\r\n"
              "      2  HIGH TON\r\n"
              "      1  LOW TON\r\n");
    // Players after the winner did not throw round 4; a bust round counts no darts.
    EXPECT_NE(w.g.strResultText[2].find("   AVE: 20.00 "), std::string::npos);
    // Player 2 averages 180 points over 9 darts, which is 20.00. Player 3 scored nothing. Player 4
    // averages 342 points over 6 darts, which is 57.00.
    EXPECT_NE(w.g.strResultText[3].find("   AVE:  0.00 "), std::string::npos);
    EXPECT_NE(w.g.strResultText[4].find("   AVE: 57.00 "), std::string::npos);
    EXPECT_EQ(w.g.strResultText[4].find(" DARTS:"), std::string::npos);
    EXPECT_NE(w.g.strResultText[4].find(" ROUND:04[,,]"), std::string::npos);

    host.advance(4000);
    EXPECT_EQ(w.lblMessage.caption.get(), "OK");
    EXPECT_FALSE(w.g.bBusy);
}

TEST_F(ZeroOne, EveryRoundABustAveragesZero) {
    frmMainWindow& w = Start(game::G301, 1);
    for (int r = 1; r <= 10; ++r) {
        // From 5, T20 busts every round, so no dart ever counts: the game ends after round 10 with
        // 0 darts and an average of 0.00.
        w.g.iScore[1] = 5;
        Throw({"T20"});
        Change();
    }
    EXPECT_TRUE(w.g.bGameOver);
    EXPECT_NE(w.g.strResultText[1].find("   AVE:  0.00 "), std::string::npos);
    EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER1 WINS!!  0 DARTS");
}

}  // namespace
}  // namespace kalv::test
