/*
 * Checks what the main window shows around a game: the player labels and the current player's
 * colours, the menu's game choice giving way to the board at start, and the on-screen segment pad.
 * The pad opens on a double-click, stands beside the board and closes at game end. Each test
 * drives the window through the shared fixture's Make, Start, Throw and Change.
 */
#include "MainWindowFixture.h"

namespace kalv::test {
namespace {

using TurnDisplay = MainWindowTest;

TEST_F(TurnDisplay, PlayersShownAndCurrentOneHighlighted) {
    for (int players = 1; players <= 4; ++players) {
        SCOPED_TRACE(players);
        window.reset();
        frmMainWindow& w = Start(game::G701, players);
        for (int p = 1; p <= 4; ++p) {
            EXPECT_EQ(w.lblPlayerCount[p].isShown(), p <= players) << p;
            EXPECT_EQ(w.lblPlayerLabel[p].isShown(), p <= players) << p;
        }
        EXPECT_EQ(w.lblPlayerCount[1].caption.get(), "701");
        EXPECT_EQ(w.lblScore.caption.get(), "701");
    }

    // After the loop, window holds the four-player game, which the rest of this test uses.
    frmMainWindow& w = *window;
    Throw({"S01"});
    Change();
    ASSERT_EQ(w.g.iCurPlayer, 2);
    // The current player's label is black on its player colour, other players' counts are in their
    // colour on black, and the big score and dart counts take the current player's colour.
    EXPECT_EQ(w.lblPlayerLabel[2].foreColor.get(), colors::Black);
    EXPECT_EQ(w.lblPlayerLabel[2].backColor.get(), kPlayerColor[2]);
    EXPECT_EQ(w.lblPlayerCount[1].foreColor.get(), kPlayerColor[1]);
    EXPECT_EQ(w.lblPlayerCount[1].backColor.get(), colors::Black);
    EXPECT_EQ(w.lblPlayerCount[1].caption.get(), "700");
    EXPECT_EQ(w.lblScore.foreColor.get(), kPlayerColor[2]);
    EXPECT_EQ(w.lblCount[1].foreColor.get(), kPlayerColor[2]);
    EXPECT_EQ(w.lblScore.caption.get(), "701");
    EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER2: THROW DARTS");
}

TEST_F(TurnDisplay, MenuAndBoardSwapAtStart) {
    Settings settings;
    settings.LASTGAME = game::G501;
    settings.PLAYERS = 2;
    frmMainWindow& w = Make(settings);
    EXPECT_FALSE(w.picBackFrame.visible);
    EXPECT_TRUE(w.lblGameType.isShown());
    EXPECT_EQ(w.lblGameType.caption.get(), "  501");
    EXPECT_EQ(w.chkOption[3].caption.get(), "Double Out");

    // From 501, SelectGame(1) steps to 701, and two SelectGame(0) calls step back through 501 to
    // 301.
    w.SelectGame(1);
    EXPECT_EQ(w.lblGameType.caption.get(), "  701");
    w.SelectGame(0);
    w.SelectGame(0);
    EXPECT_EQ(w.lblGameType.caption.get(), "  301");

    // Starting shows the board, hides the game-change buttons, locks the options and, for 301,
    // sets ten rounds.
    w.PressStart();
    EXPECT_TRUE(w.picBackFrame.visible);
    EXPECT_FALSE(w.btnGameChg[1].visible);
    EXPECT_FALSE(w.fraOptions.enabled);
    EXPECT_EQ(w.lblHeader[1].caption.get(),
              "  ROUND                                 ROUND SCORE                                   DART");
    EXPECT_EQ(w.g.iMaxRound, 10);
}

TEST_F(TurnDisplay, PadShownByDoubleClickDuringAGame) {
    frmMainWindow& w = Activate();
    // Before a game, the double-click opens nothing.
    w.Form_DblClick();
    EXPECT_FALSE(w.fraDirectInput.visible);
    Start(game::G501, 1);
    w.Form_DblClick();
    EXPECT_TRUE(w.fraDirectInput.isShown());
    // Each button submits its segment's key, judged like the board's after the quiet time.
    for (Button* b : {&w.btnSegmentT[20], &w.btnSegmentBULL[1], &w.btnSegmentOUT}) {
        // Waiting past SCANTIME before each click makes every segment a separate dart: T20 scores
        // 60, BULL[1] 50, and OUT is a miss.
        host.advance(w.settings.SCANTIME + 1);
        b->onClick();
        EXPECT_TRUE(w.fraDirectInput.enabled);
        host.advance(100);
    }
    EXPECT_EQ(w.g.iScore[1], 501 - 110);
    EXPECT_EQ(w.g.strDartCode[3], "   ");
    EXPECT_EQ(w.lblDebug.caption.get(), "KeyCode:8");

    EXPECT_EQ(w.btnSegmentD[16].toolTip.get(), "DOUBLE 16 (32)");
}

// The pad never covers the board: the window's area takes it in below, right or left of it.
TEST_F(TurnDisplay, PadStandsBesideTheBoardAndLeavesWithTheGame) {
    using Place = frmMainWindow::PadPlace;
    constexpr int kWidth = frmMainWindow::kWidth;
    constexpr int kHeight = frmMainWindow::kHeight;
    frmMainWindow& w = Activate();
    Start(game::G301, 1);
    w.Form_DblClick();
    struct Case {
        Place place;
        int padLeft, padTop;
        int areaLeft, areaWidth, areaHeight;
    };
    // band is the pad's height below the board and block its width beside it, as the cases use
    // them.
    const int band = w.fraDirectInput.height;
    const int block = 6 * 780 + 120;
    const Case cases[] = {
        {.place = Place::Below, .padLeft = 0, .padTop = kHeight,
         .areaLeft = 0, .areaWidth = kWidth, .areaHeight = kHeight + band},
        {.place = Place::Right, .padLeft = kWidth, .padTop = 0,
         .areaLeft = 0, .areaWidth = kWidth + block, .areaHeight = kHeight},
        {.place = Place::Left, .padLeft = -block, .padTop = 0,
         .areaLeft = -block, .areaWidth = kWidth + block, .areaHeight = kHeight},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(w.iDirectInputPlace, c.place);
        EXPECT_EQ(w.fraDirectInput.left.get(), c.padLeft);
        EXPECT_EQ(w.fraDirectInput.top.get(), c.padTop);
        EXPECT_EQ(w.root().left.get(), c.areaLeft);
        EXPECT_EQ(w.root().top.get(), 0);
        EXPECT_EQ(w.root().width.get(), c.areaWidth);
        EXPECT_EQ(w.root().height.get(), c.areaHeight);
        // Each double-click on lblDirectInput[1] moves the pad on: Below, Right, Left, then Below
        // again.
        w.lblDirectInput[1].onDblClick();
    }
    EXPECT_EQ(w.iDirectInputPlace, Place::Below);

    // With one player, 180 leaves 121 and T20 T19 D02 checks it out; the pad stays through the
    // turn change and leaves with the game, and the area shrinks back to the board.
    Throw({"T20", "T20", "T20"});
    Change();
    EXPECT_TRUE(w.fraDirectInput.isShown());
    Throw({"T20", "T19", "D02"});
    ASSERT_TRUE(w.g.bGameOver);
    EXPECT_FALSE(w.fraDirectInput.visible);
    EXPECT_EQ(w.root().height.get(), kHeight);
}

}  // namespace
}  // namespace kalv::test
