/*
 * Drives the main window's start menu: moving between games, the option boxes whose captions,
 * enabled states and exclusions change by game and by player count, board keys, the exit button
 * and the close box, and what reaches KALVENDO.ini. Each test opens the menu with Open. It then
 * acts through clicks, SelectGame steps, onClick handlers or keys, and checks widgets, game state
 * and the settings file. The host clock only moves when a test advances it, so the exit delay, the
 * result-screen ticks and the key scan fire only at those points.
 */
#include "cricket/CricketBoard.h"
#include "FileEvents.h"
#include "MainWindowFixture.h"
#include "basIniFileAPI.h"

namespace kalv::test {
namespace {

// Keys of the shipped key map.
constexpr int kEnter = 13;
constexpr int kGam = 38;  // Up arrow
constexpr int kPly = 40;  // Down arrow
// The key constants are used by their names as they stand. In the tests below kD03 picks three
// players, kD20 toggles Single Operation, kS01 toggles option box 0, kT08 picks the game at menu
// position 8 and kT18 a position with no game.
constexpr int kD03 = 'D';
constexpr int kD06 = 'H';
constexpr int kD20 = 191;  // '/'
constexpr int kS01 = '1';
constexpr int kT08 = 119;  // F8
constexpr int kT18 = 219;  // '['

class Menu : public MainWindowTest {
protected:
    // The menu as the program shows it after start-up, on 501 for two players.
    frmMainWindow& Open() {
        Settings settings;
        settings.LASTGAME = game::G501;
        settings.PLAYERS = 2;
        return Activate(settings);
    }
    // The value is flipped before onClick fires, as a real click would do, so the handler sees the
    // new state. Two clicks therefore toggle back unless the handler overrides the value.
    void Click(CheckBox& box) {
        box.value = !box.value;
        box.onClick();
    }
    // A board key, judged at the next scan tick after the quiet time.
    void Key(int code) {
        // SCANTIME + 1 places the key past the quiet time since the last key. The 100 ms
        // afterwards lets the judging tick run before the caller checks anything.
        host.advance(window->settings.SCANTIME + 1);
        window->Form_KeyUp(code, 0);
        host.advance(100);
    }
    std::string Title() const { return window->lblGameType.caption; }
};

TEST_F(Menu, OptionsAreRememberedPerGame) {
    frmMainWindow& w = Open();
    Click(w.chkOption[3]);  // Double Out
    while (w.g.iGameKind != game::Cricket) w.SelectGame(1);
    // The six option boxes are shared by all games, so after the move box 3 carries Cricket's
    // caption and its own state, while 501's Double Out is kept for the way back.
    EXPECT_EQ(w.chkOption[3].caption.get(), "NOT CLOSE");
    EXPECT_FALSE(w.chkOption[3].value);
    while (w.g.iGameKind != game::G501) w.SelectGame(0);
    EXPECT_TRUE(w.chkOption[3].value);
    // The choice already reaches the settings file with the click, before any exit.
    EXPECT_EQ(ReadProfileValue("GAMETYPE", "OPTION063"), "1");
}

TEST_F(Menu, RivalOptionsExcludeEachOther) {
    frmMainWindow& w = Open();
    Click(w.chkOption[1]);  // Double In
    Click(w.chkOption[2]);  // Master In
    // Of two rival boxes the later click wins and clears the earlier one.
    EXPECT_FALSE(w.chkOption[1].value);
    EXPECT_TRUE(w.chkOption[2].value);
    Click(w.chkOption[0]);  // Fat Bull
    Click(w.chkOption[5]);  // No Bulls
    EXPECT_FALSE(w.chkOption[0].value);
    EXPECT_TRUE(w.chkOption[5].value);

    while (w.g.iGameKind != game::RoundTheClock) w.SelectGame(1);
    EXPECT_TRUE(w.cboOption.isShown());
    EXPECT_EQ(w.cboOption.items.get().size(), 6u);
    // After this click boxes 0 and 3 are unchecked, which leaves box 1 as the only ring.
    Click(w.chkOption[1]);  // On Doubles
    Click(w.chkOption[1]);  // unchecking the only ring checks it again
    EXPECT_TRUE(w.chkOption[1].value);
    EXPECT_FALSE(w.chkOption[0].value);
    EXPECT_FALSE(w.chkOption[3].value);
}

TEST_F(Menu, CaptionsAndStatesPerGame) {
    frmMainWindow& w = Open();
    struct Case {
        GameKind kind;
        const char* captions[6];
        bool roundExtend;
    };
    // A caption of "---" marks a box the game does not use, and the loop expects exactly those
    // boxes to be disabled. roundExtend is the expected enabled state of chkRoundExtend.
    const Case cases[] = {
        {game::CountUp, {"Fat Bull", "LowScore", "Multiple2", "---", "---", "Multiple"}, true},
        {game::HalfIt, {"Fat Bull", "Master", "Grand Master", "---", "---", "---"}, false},
        {game::BullShoot, {"CRICKET NUM", "---", "---", "---", "---", "RANDOM SEG"}, false},
        {game::ArrangeMania, {"Fat Bull", "---", "LEVEL 2", "---", "LEVEL 3", "LEVEL 1"}, true},
    };
    for (const Case& c : cases) {
        while (w.g.iGameKind != c.kind) w.SelectGame(1);
        // Each case steps forward from the game the previous case left selected.
        for (int i = 0; i <= 5; ++i) {
            EXPECT_EQ(w.chkOption[i].caption.get(), c.captions[i]) << c.kind << " " << i;
            EXPECT_EQ(w.chkOption[i].enabled.get(), std::string(c.captions[i]) != "---") << c.kind << " " << i;
        }
        EXPECT_EQ(w.chkRoundExtend.enabled.get(), c.roundExtend) << c.kind;
        // None of these games shows the combo box that Round the Clock shows.
        EXPECT_FALSE(w.cboOption.isShown());
    }
    EXPECT_TRUE(w.chkOption[0].value);  // Arrange Mania plays on the fat bull
}

TEST_F(Menu, CricketOptionsFollowThePlayerCount) {
    frmMainWindow& w = Open();
    while (w.g.iGameKind != game::Cricket) w.SelectGame(1);
    struct Case {
        int players;
        bool cutThroat, noOverkill, notClose;
    };
    // Per the table, notClose is enabled for one player only, noOverkill for two only, and
    // cutThroat for three or four. The robot box stays hidden throughout.
    for (const Case& c : {Case{1, false, false, true}, Case{2, false, true, false}, Case{3, true, false, false},
                          Case{4, true, false, false}}) {
        // Exactly one radio value is set by hand before that button's onClick fires, as a radio
        // group would leave it.
        for (int i = 1; i <= 4; ++i) w.optPlayers[i].value = i == c.players;
        w.optPlayers[c.players].onClick();
        EXPECT_EQ(w.chkOption[0].enabled.get(), c.cutThroat) << c.players;
        EXPECT_EQ(w.chkOption[1].enabled.get(), c.noOverkill) << c.players;
        EXPECT_EQ(w.chkOption[3].enabled.get(), c.notClose) << c.players;
        EXPECT_FALSE(w.chkRobo.isShown());
    }
}

// CUT THROAT renames the game only where it is played: with three or four players.
TEST_F(Menu, CutThroatTitlesTheMenu) {
    frmMainWindow& w = Open();
    while (w.g.iGameKind != game::Cricket) w.SelectGame(1);
    auto players = [&](int n) {
        for (int i = 1; i <= 4; ++i) w.optPlayers[i].value = i == n;
        w.optPlayers[n].onClick();
    };
    players(3);
    EXPECT_EQ(Title(), "  NORMAL CRICKET");
    Click(w.chkOption[0]);
    EXPECT_EQ(Title(), "  CUT THROAT CRICKET");
    // Two players keep box 0 checked but drop CUT THROAT from the title, and four players bring it
    // back.
    players(2);
    EXPECT_EQ(Title(), "  NORMAL CRICKET");
    players(4);
    EXPECT_EQ(Title(), "  CUT THROAT CRICKET");
    // Kept while away at another game.
    w.SelectGame(1);
    w.SelectGame(0);
    EXPECT_EQ(Title(), "  CUT THROAT CRICKET");
    Click(w.chkOption[0]);
    EXPECT_EQ(Title(), "  NORMAL CRICKET");
}

TEST_F(Menu, ExitWaitsForTheFirstMenuTickOrStart) {
    frmMainWindow& w = Open();
    EXPECT_FALSE(w.btnExit.enabled);
    // Subtracting nowMs lands the clock at exactly 4999 ms after creation, whatever time Open
    // used.
    host.advance(5000 - host.nowMs() - 1);  // the timer runs from the window's creation at 0
    EXPECT_FALSE(w.btnExit.enabled);
    host.advance(1);
    EXPECT_TRUE(w.btnExit.enabled);

    window.reset();
    frmMainWindow& again = Make();
    again.Form_Activate();
    // Start runs right after activation, before any menu tick, and still enables exit.
    Start(game::G501, 1);
    EXPECT_TRUE(again.btnExit.enabled);
}

TEST_F(Menu, ResultScreenReturnsOnTheThirdTickUnlessHeld) {
    frmMainWindow& w = Open();
    for (bool hold : {false, true}) {
        SCOPED_TRACE(hold);
        host.advance(w.settings.BUSYTIME);
        Start(game::G301, 1);
        // With 2 left, D01 scores exactly 2 and ends the 301 on its first dart.
        w.g.iScore[1] = 2;
        Throw({"D01"});
        ASSERT_TRUE(w.g.bGameOver);
        EXPECT_TRUE(w.chkStatsHold.isShown());
        w.chkStatsHold.value = hold;
        host.advance(60000);  // two ticks
        EXPECT_TRUE(w.picBackFrame.visible);
        // At 90000 ms the third tick has passed. Without hold the result frame closes; with hold
        // it stays until START.
        host.advance(30000);
        EXPECT_EQ(w.picBackFrame.visible.get(), hold);
        if (hold) {
            w.PressStart();
            EXPECT_FALSE(w.picBackFrame.visible);
        }
    }
}

TEST_F(Menu, MiddleForDiddleKeepsSegmentsOutOfTheMenu) {
    frmMainWindow& w = Open();
    w.chkCenter.value = true;
    // While chkCenter is set, the segment key leaves the game at 501.
    Key(kD06);
    EXPECT_EQ(Title(), "  501");
    Key(kGam);
    EXPECT_EQ(Title(), "  701");
    // Changing game by key clears chkCenter, so the next segment key acts on the menu again and
    // moves away from 701.
    EXPECT_FALSE(w.chkCenter.value);
    Key(kD06);
    EXPECT_NE(Title(), "  701");
}

TEST_F(Menu, WholeMenuFromTheBoard) {
    frmMainWindow& w = Open();
    Key(kT08);  // the game at menu position 8
    EXPECT_EQ(w.g.iGameKind, game::Cricket);
    Key(kD03);
    EXPECT_TRUE(w.optPlayers[3].value);
    Key(kS01);  // segments toggle nothing without "Single Operation"
    EXPECT_FALSE(w.chkOption[0].value);
    Key(kD20);
    EXPECT_TRUE(w.chkEnableSingleOpe.value);
    Key(kS01);
    EXPECT_TRUE(w.chkOption[0].value);  // CUT THROAT
    Key(kPly);
    EXPECT_TRUE(w.optPlayers[4].value);
    Key(kT18);  // no game at position 18: nothing happens
    EXPECT_EQ(w.g.iGameKind, game::Cricket);

    // Enter is sent without Key's trailing wait, so the checks run right as the game starts.
    // Starting also turns Single Operation off.
    host.advance(w.settings.SCANTIME + 1);
    w.Form_KeyUp(kEnter, 0);
    EXPECT_EQ(w.g.iCurPlayer, 1);
    EXPECT_EQ(w.g.iPlayers, 4);
    EXPECT_TRUE(CricketBoardOf(w).cri.bCutThroat);
    EXPECT_FALSE(w.chkEnableSingleOpe.value);

    // Player 1 needs only the 20: the triple 20 key wins it, START leaves the result screen.
    CricketBoardOf(w).cri.iMarks[1] = {2, 3, 3, 3, 3, 3, 3};
    host.advance(w.settings.BUSYTIME);
    Key(220);
    ASSERT_TRUE(w.g.bGameOver);
    EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER1 WINS!!");
    // Enter from the result screen returns to the menu, which keeps its game buttons and the cut
    // throat title.
    host.advance(w.settings.BUSYTIME);
    Key(kEnter);
    EXPECT_FALSE(w.picBackFrame.visible);
    EXPECT_TRUE(w.btnGameChg[1].isShown());
    EXPECT_EQ(w.lblGameType.caption.get(), "  CUT THROAT CRICKET");
}

TEST_F(Menu, ExitSavesTheMenuAndTheNextStartRestoresIt) {
    frmMainWindow& w = Open();
    while (w.g.iGameKind != game::G701) w.SelectGame(1);
    for (int i = 1; i <= 4; ++i) w.optPlayers[i].value = i == 3;
    w.chkDispTotal.value = true;
    w.chkInputName.value = true;
    w.btnExit_Click();
    EXPECT_TRUE(host.isClosed(w));
    EXPECT_EQ(ReadProfileValue("GAMETYPE", "LASTGAME"), "07");
    EXPECT_EQ(ReadProfileValue("GAMETYPE", "PLAYERS"), "3");
    // chkDispTotal is stored under MAXROUND and chkInputName under INPUTNAME, as these checks
    // show.
    EXPECT_EQ(ReadProfileValue("GAMETYPE", "MAXROUND"), "1");
    EXPECT_EQ(ReadProfileValue("GAMETYPE", "INPUTNAME"), "1");

    window.reset();
    // The new window is built from the file just written, so the menu comes back as it was left.
    frmMainWindow& next = Make(ReadStartupSettings());
    next.Form_Activate();
    EXPECT_EQ(next.lblGameType.caption.get(), "  701");
    EXPECT_TRUE(next.optPlayers[3].value);
    EXPECT_TRUE(next.chkDispTotal.value);
}

TEST_F(Menu, ClosingWritesTheSettingsInOneReplace) {
    frmMainWindow& w = Open();
    w.chkDispTotal.value = true;
    w.chkOption[DoubleOut].value = true;
    // Watching starts here, so only Form_Unload's writes count. A single replace means the file is
    // swapped whole, not edited key by key.
    FileEvents events(folder.path(), "KALVENDO.ini");
    w.Form_Unload();
    EXPECT_EQ(events.replaces(), 1);
    EXPECT_EQ(ReadProfileValue("GAMETYPE", "LASTGAME"), "06");
    EXPECT_EQ(ReadProfileValue("GAMETYPE", "MAXROUND"), "1");
    EXPECT_EQ(ReadProfileValue("GAMETYPE", "OPTION063"), "1");
    EXPECT_EQ(ReadProfileValue("AWARDS", "SOUNDOFF"), "0");
}

TEST_F(Menu, ExitDuringAGameAsksFirst) {
    frmMainWindow& w = Open();
    Start(game::G501, 2);
    Throw({"S01"});
    // Answer 1 is the one that keeps the game, as the close-box test also shows.
    host.modalUser = [](Form& dialog) { static_cast<frmDialogBox&>(dialog).btnSelect_Click(1); };
    w.btnExit_Click();
    EXPECT_FALSE(host.isClosed(w));
    EXPECT_TRUE(w.btnExit.enabled);
    // Play resumes where it stopped: player 1 still has the turn and exit is enabled again.
    EXPECT_EQ(w.g.iCurPlayer, 1);
}

// The window manager's close box asks what "×" asks; "Cancel" keeps the game going.
TEST_F(Menu, TheCloseBoxAsksDuringAGameAsExitDoes) {
    frmMainWindow& w = Open();
    std::vector<std::string> asked;
    int answer = 1;
    host.modalUser = [&](Form& dialog) {
        auto& question = static_cast<frmDialogBox&>(dialog);
        asked.push_back(question.lblMessage.caption);
        question.btnSelect_Click(answer);
    };
    EXPECT_TRUE(w.onUserClose()) << "in the menu it closes at once";
    EXPECT_TRUE(asked.empty());

    Start(game::G501, 2);
    Throw({"S01"});
    EXPECT_FALSE(w.onUserClose());
    // The close box asks the same in-game question as the exit button.
    EXPECT_EQ(asked, std::vector<std::string>{"ゲーム中ですが終了していいですか？"});
    EXPECT_TRUE(w.btnExit.enabled);
    EXPECT_TRUE(w.btnMenu.enabled);
    Throw({"S05"});
    // Second dart: 501 − 1 − 5 = 495.
    EXPECT_EQ(w.g.iDart, 2) << "the game goes on";
    EXPECT_EQ(w.lblScore.caption.get(), "495");

    answer = 0;
    // Answer 0 lets the close go through, after asking a second time.
    EXPECT_TRUE(w.onUserClose());
    EXPECT_EQ(asked.size(), 2u);
}

}  // namespace
}  // namespace kalv::test
