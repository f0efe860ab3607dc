/*
 * Runs whole games on the main window through the MainWindowTest fixture. Start opens a game for a
 * player count, Throw feeds dart codes, Change passes the turn, and host.advance moves a simulated
 * clock that drives the window's timers. The tests check w.g (scores, history arrays, busy and
 * blink state), the labels, the Lamps() sequence, and host records such as beeps and message
 * boxes. Each test opens its game first; clock steps are placed against the busy, hold and blink
 * periods, because a press or hit inside them is refused.
 */
#include "MainWindowFixture.h"

namespace kalv::test {
namespace {

using GameFlow = MainWindowTest;

// Used with InputKeyState, which returns whether the hit was taken; a taken hit lowers 501 to 496.
constexpr int kS05 = '5';  // the shipped key map's single 5

// The second START comes 1000 ms into the busy time and changes nothing. A START changes the
// player only once the 4000 ms busy time has run out.
TEST_F(GameFlow, StartTwiceWithinBusyTimeStartsOnce) {
    frmMainWindow& w = Start(game::G501, 2);
    EXPECT_EQ(w.g.iCurPlayer, 1);
    EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER1: THROW DARTS");
    EXPECT_EQ(w.lblMessage.caption.get(), "OK");

    host.advance(1000);
    w.PressStart();
    EXPECT_EQ(w.g.iCurPlayer, 1);
    EXPECT_EQ(w.g.iRound, 1);
    EXPECT_EQ(Lamps(), (std::vector<int>{48, 54}));

    // The clock reaches 3999 ms with two lamp entries. The next 1 ms lands on 4000 ms, where the
    // third lamp value (48) appears and bBusy clears.
    host.advance(2999);
    EXPECT_EQ(Lamps().size(), 2u);
    host.advance(1);
    EXPECT_EQ(Lamps(), (std::vector<int>{48, 54, 48}));
    EXPECT_TRUE(w.btnStart.enabled);
    EXPECT_FALSE(w.g.bBusy);

    w.PressStart();
    EXPECT_EQ(w.g.iCurPlayer, 2);
}

// Three single 20s leave 501 - 60 = 441. A fourth dart only beeps: the score, iDart and the third
// count label keep what the third dart set.
TEST_F(GameFlow, FourthDartBeepsAndScoresNothing) {
    frmMainWindow& w = Start(game::G501, 2);
    Throw({"S20", "S20", "S20"});
    EXPECT_EQ(w.g.iScore[1], 441);
    Throw({"T20"});
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(w.g.iScore[1], 441);
    EXPECT_EQ(w.g.iDart, 3);
    EXPECT_EQ(w.lblCount[3].caption.get(), "SINGLE 20");
}

// A turn ended after one dart pads the two unthrown history slots with three blanks each. It
// records the round-start score as 501 - 60 = 441.
TEST_F(GameFlow, PlayerChangeAfterOneDartStoresBlanks) {
    frmMainWindow& w = Start(game::G501, 2);
    Throw({"T20"});
    Change();
    EXPECT_EQ(w.g.iCurPlayer, 2);
    EXPECT_EQ(w.g.iDart, 0);
    EXPECT_EQ(w.g.strHistCode[1][1][1], "T20");
    EXPECT_EQ(w.g.strHistCode[1][1][2], "   ");
    EXPECT_EQ(w.g.strHistCode[1][1][3], "   ");
    EXPECT_EQ(w.g.iHistPoints[1][1][1], 60);
    EXPECT_EQ(w.g.iRoundStartScore[1], 441);
    EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER2: THROW DARTS");
    EXPECT_EQ(w.lblDart.caption.get(), "1");

    // Player 2's first dart goes into slot 1 of strDartCode. lblDart reads "1" both before and
    // after it.
    Throw({"S01"});
    EXPECT_EQ(w.g.strDartCode[1], "S01");
    EXPECT_EQ(w.lblDart.caption.get(), "1");
}

TEST_F(GameFlow, HoldAfterPlayerChange) {
    Activate();
    struct Case {
        bool holdAddChg;
        int busyTime;
        int removeTime;
        int refusedFor;  // ms after the press; 0: the first dart is taken at once
    };
    // In the two HOLDADDCHG rows the refusal equals the smaller of BUSYTIME and REMOVETIME: 2500
    // of 4000/2500, and 2000 of 2000/7500.
    const Case cases[] = {
        {false, 4000, 7500, 0},
        {true, 4000, 2500, 2500},
        {true, 2000, 7500, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusedFor);
        // Each case needs a fresh window built by Make from that case's settings.
        window.reset();
        Settings settings;
        settings.HOLDADDCHG = c.holdAddChg;
        settings.BUSYTIME = c.busyTime;
        settings.REMOVETIME = c.removeTime;
        Make(settings);
        frmMainWindow& w = Start(game::G501, 2);
        Throw({"S01", "S01", "S01"});
        // Waiting out the first turn's busy time lets the following PressStart act as a player
        // change.
        host.advance(c.busyTime);
        w.PressStart();
        ASSERT_EQ(w.g.iCurPlayer, 2);
        // The holds start with the change; with HOLDADDCHG the change itself waits SCANTIME.
        const std::int64_t pressed = host.nowMs() - (c.holdAddChg ? settings.SCANTIME : 0);
        if (c.refusedFor == 0) {
            EXPECT_TRUE(w.InputKeyState(kS05, 0, false));
            continue;
        }
        EXPECT_FALSE(w.InputKeyState(kS05, 0, false));
        EXPECT_EQ(w.lblMessage.caption.get(), "BUSY2");
        // Steps the clock to 1 ms before the hold ends, counted from `pressed`. The hit is refused
        // there and taken 1 ms later.
        host.advance(pressed + c.refusedFor - 1 - host.nowMs());
        EXPECT_FALSE(w.InputKeyState(kS05, 0, false));
        host.advance(1);
        EXPECT_TRUE(w.InputKeyState(kS05, 0, false));
        EXPECT_EQ(w.g.iScore[2], 496);
    }
}

// A disabled START button alone is enough to refuse a hit with "BUSY3", and the score stays 501.
TEST_F(GameFlow, HitsRefusedWhileStartButtonDisabled) {
    Activate();
    frmMainWindow& w = Start(game::G501, 2);
    w.btnStart.enabled = false;
    EXPECT_FALSE(w.InputKeyState(kS05, 0, false));
    EXPECT_EQ(w.lblMessage.caption.get(), "BUSY3");
    EXPECT_EQ(w.g.iScore[1], 501);
    w.btnStart.enabled = true;
    EXPECT_TRUE(w.InputKeyState(kS05, 0, false));
    EXPECT_EQ(w.g.iScore[1], 496);
}

// After the third dart iBlinkPhase is 1. Each 500 ms tick turns START red, then back to
// ButtonFace, and adds lamp values 49 and then 48. PressStart resets the phase, and the next tick
// stops tmrBlink with lamp 48 last.
TEST_F(GameFlow, BlinkAfterThirdDartDrivesButtonLampsAndFooter) {
    frmMainWindow& w = Start(game::G501, 2);
    host.advance(4000);
    Throw({"S01", "S01"});
    w.DeliverHit("S01");
    EXPECT_EQ(w.g.iBlinkPhase, 1);
    const std::size_t before = Lamps().size();

    host.advance(500);
    EXPECT_EQ(w.btnStart.backColor.get(), colors::Red);
    EXPECT_EQ(w.lblFooter.caption.get(), "PRESS PLAYER CHANGE");
    host.advance(500);
    EXPECT_EQ(w.btnStart.backColor.get(), colors::ButtonFace);
    const std::vector<int> lamps = Lamps();
    // Slicing from `before` keeps only the lamp values that the blink added.
    EXPECT_EQ(std::vector<int>(lamps.begin() + static_cast<long>(before), lamps.end()),
              (std::vector<int>{49, 48}));

    w.PressStart();
    EXPECT_EQ(w.g.iBlinkPhase, 0);
    host.advance(500);
    EXPECT_FALSE(w.tmrBlink.enabled);
    EXPECT_EQ(Lamps().back(), 48);
    EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER2: THROW DARTS");
}

// A hit starts a 500 ms hold. Key code 32 (space) is refused with "LOCK3" inside it and changes
// the player once it ends.
TEST_F(GameFlow, SpaceBarChangesOnlyOutsideTheHold) {
    frmMainWindow& w = Start(game::G501, 2);
    host.advance(4000);
    w.DeliverHit("S01");
    w.Form_KeyUp(32, 0);
    EXPECT_EQ(w.lblMessage.caption.get(), "LOCK3");
    EXPECT_EQ(w.g.iCurPlayer, 1);

    host.advance(500);
    w.Form_KeyUp(32, 0);
    EXPECT_EQ(w.g.iCurPlayer, 2);
    EXPECT_EQ(Lamps().back(), 54);
}

// Nine full rounds plus one dart score 9 * 3 + 1 = 28 points, so 301 - 28 = 273 remain. Ending
// round 10 finishes the game, and the footer counts 10 * 3 = 30 darts.
TEST_F(GameFlow, RoundLimitEndsTheGameAtMaxRound) {
    frmMainWindow& w = Start(game::G301, 1);
    for (int r = 1; r <= 9; ++r) {
        Throw({"S01", "S01", "S01"});
        Change();
    }
    ASSERT_EQ(w.g.iRound, 10);
    Throw({"S01"});
    Change();
    EXPECT_EQ(w.g.iCurPlayer, 0);
    EXPECT_TRUE(w.g.bGameOver);
    EXPECT_EQ(w.g.iScore[1], 301 - 28);
    // The two darts not thrown in round 10 count as thrown.
    EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER1 WINS!!  30 DARTS");
    const std::string& text = w.g.strResultText[1];
    EXPECT_NE(text.find(" ROUND:10[S01,   ,   ]"), std::string::npos) << text;
    EXPECT_EQ(text.find(" ROUND:11"), std::string::npos);
}

// A score of 40 lets D20 finish the game. The first START leaves the result screen for the menu
// (iCurPlayer 0). The second START begins a new game with 301 and cleared history.
TEST_F(GameFlow, ResultScreenLeftByStartThenNewGame) {
    frmMainWindow& w = Start(game::G301, 1);
    w.g.iScore[1] = 40;
    Throw({"D20"});
    ASSERT_TRUE(w.g.bGameOver);
    EXPECT_TRUE(w.picBackFrame.visible);
    EXPECT_TRUE(w.btnStart.enabled);

    host.advance(4000);
    w.PressStart();
    EXPECT_FALSE(w.g.bGameOver);
    EXPECT_FALSE(w.picBackFrame.visible);
    EXPECT_EQ(w.g.iCurPlayer, 0);
    EXPECT_FALSE(w.tmrBlink.enabled);

    w.PressStart();
    EXPECT_EQ(w.g.iCurPlayer, 1);
    EXPECT_EQ(w.g.iScore[1], 301);
    EXPECT_EQ(w.g.strHistCode[1][1][1], "");
}

// Starting a game that is not ready gives one message box, leaves the window in the menu, and
// still ends busy with START enabled.
TEST_F(GameFlow, GameWithoutRoutinesIsNotReady) {
    frmMainWindow& w = Start(game::CricketCountUp, 2);
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].first, "Sorry!   CRICKET COUNT-UP is not ready.");
    EXPECT_EQ(host.messageBoxes[0].second, "GAME TYPE");
    EXPECT_EQ(w.g.iCurPlayer, 0);
    host.advance(4000);
    EXPECT_FALSE(w.g.bBusy);
    EXPECT_TRUE(w.btnStart.enabled);
}

// Sheet lines read "Rnn:" followed by the three codes joined by '-', then ':' and the round total
// in three places (60 + 5 = 65). Player 2 at 10 busts with S20. After the last Change the sheet
// shows player 2's only round as BST with dashes and 0.
TEST_F(GameFlow, ScoreSheetListsRoundsWithTotalsAndBusts) {
    Settings settings;
    settings.DSPALLSCORE = true;
    frmMainWindow& w = Start(game::G301, 2, {}, settings);
    Throw({"T20", "S05", "   "});
    EXPECT_EQ(w.lblScoreAll.caption.get(), "R01:T20-S05-   : 65\r\n");
    Change();
    w.g.iScore[2] = 10;
    Throw({"S20"});
    Change();
    Throw({"D10"});
    EXPECT_EQ(w.lblScoreAll.caption.get(), "R01:T20-S05-   : 65\r\nR02:D10        : 20\r\n");
    Change();
    EXPECT_EQ(w.lblScoreAll.caption.get(), std::string("R01:") + "BST" + "-" + "---" + "-" + "---" + ":  0\r\n");
}

// With chkDispTotal ticked, the round label shows the round over its limit, 15 for this game.
TEST_F(GameFlow, DisplayMaxRoundShowsTheLimit) {
    frmMainWindow& w = Make();
    w.chkDispTotal.value = true;
    Start(game::G501, 1);
    EXPECT_EQ(w.lblRound.caption.get(), "1 / 15");
}

}  // namespace
}  // namespace kalv::test
