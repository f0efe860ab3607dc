/*
 * Tests the main window's dialog box under a test host whose modal loop calls host.modalUser,
 * which stands in for the player's keys and clicks before ShowModal returns. The early tests set
 * up a question, a stuck notice or a round chooser, preset iDialogResult, and then check the value
 * ShowModal returns and whether the host saw the form closed. The middle tests start games with
 * round extend on. They check that the chosen count reaches the game state and the profile, and
 * that a modal the host refuses abandons the start. The last test sends main-window keys while a
 * question is open and expects the game behind it to end up as it would with no key.
 */
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "MainWindowFixture.h"
#include "basIniFileAPI.h"
#include "frmDialogBox.h"

namespace kalv::test {
namespace {

constexpr int kEnter = 13;  // CHG in the shipped key map
// Board keys as Form_KeyUp receives them. The tests below show that S01 answers 1 to a question,
// and that in the round chooser S20 steps +10, S06 steps +1 and S11 steps -1.
constexpr int kS01 = '1';
constexpr int kS20 = 'P';
constexpr int kS06 = '6';
constexpr int kS11 = 'Q';

class Dialog : public MainWindowTest {
protected:
    // Activate runs after the base SetUp, so each test starts with the main window already active.
    void SetUp() override {
        MainWindowTest::SetUp();
        Activate();
    }
    frmDialogBox& dialog() { return window->frmDialog; }
};

TEST_F(Dialog, QuestionAnsweredFromTheBoard) {
    struct Case {
        int key;
        int expected;
    };
    // Every case presets the result to 1, so an expected 0 shows the key set the result rather
    // than leaving the preset.
    const Case cases[] = {{kS01, 1}, {kEnter, 0}, {kKeySpace, 0}, {'0', 0} /* S10 */};
    for (const Case& c : cases) {
        dialog().SetupDialog(SelectCaption, "Sure?", "OK", "Cancel");
        dialog().iDialogResult = 1;
        host.modalUser = [&](Form&) { dialog().Form_KeyUp(c.key, 0); };
        EXPECT_EQ(dialog().ShowModal(), c.expected) << c.key;
        EXPECT_TRUE(host.isClosed(dialog()));
    }
    // Each of the four cases opens one question and beeps once, which gives 4.
    EXPECT_EQ(host.beeps, 4);  // a question is announced
}

TEST_F(Dialog, QuestionLayoutAndHiddenButtons) {
    dialog().SetupDialog(SelectCaption, "?", "OK", "Cancel");
    EXPECT_EQ(dialog().root().caption.get(), SelectCaption);
    // With two answers only two buttons are placed, at 600 and 2400, and the third is hidden.
    EXPECT_EQ(dialog().btnSelect[0].left.get(), 600);
    EXPECT_EQ(dialog().btnSelect[1].left.get(), 2400);
    EXPECT_EQ(dialog().btnSelect[1].top.get(), 720);
    EXPECT_FALSE(dialog().btnSelect[2].visible);

    dialog().iDialogResult = 1;
    host.modalUser = [&](Form&) {
        // Neither the click nor the key for the hidden button may change the preset 1.
        dialog().btnSelect_Click(2);  // hidden: ignored
        dialog().Form_KeyUp('2', 0);  // S02 stands for a hidden button too
    };
    EXPECT_EQ(dialog().ShowModal(), 1);
}

TEST_F(Dialog, ClosingTheWindowLeavesThePreset) {
    dialog().SetupDialog(SelectCaption, "?", "OK", "Cancel");
    dialog().iDialogResult = 1;
    // With no user action the modal loop ends and ShowModal returns the preset unchanged.
    host.modalUser = nullptr;
    EXPECT_EQ(dialog().ShowModal(), 1);
}

TEST_F(Dialog, StuckNoticeClosesOnlyOnStart) {
    // A three-argument setup captioned "STACK" gives Stuck mode; S01 leaves it open, and only the
    // CHG code closes it, returning 0 rather than the preset 5.
    dialog().SetupDialog("STACK", "stuck", "O K");
    EXPECT_EQ(dialog().mode(), DialogMode::Stuck);
    host.modalUser = [&](Form&) {
        dialog().Form_KeyUp(kS01, 0);
        EXPECT_FALSE(host.isClosed(dialog()));
        dialog().Form_KeyUp(kEnter, 0);
    };
    dialog().iDialogResult = 5;
    EXPECT_EQ(dialog().ShowModal(), 0);
}

TEST_F(Dialog, RoundChooserStepsWithinItsLimits) {
    // The arguments are the start, maximum and minimum: it starts at 15, the minimum 4 is shown by
    // the next test, and 30 is the cap.
    dialog().SetupRoundDialog(SelectCaption, "4 ～ 30 ROUND", 15, 30, 4);
    EXPECT_EQ(dialog().txtRound.caption.get(), "15");
    EXPECT_EQ(dialog().btnSelect[3].caption.get(), "+10 (S20)");
    dialog().iDialogResult = 15;
    host.modalUser = [&](Form&) {
        dialog().Form_KeyUp(kS20, 0);
        dialog().Form_KeyUp(kS20, 0);
        EXPECT_EQ(dialog().txtRound.caption.get(), "30");
        // Traced: 15, +10 gives 25, +10 gives 35, capped to 30; 31 is then typed past the cap, so
        // button 0 refuses to close.
        dialog().txtRound.caption = "31";
        dialog().btnSelect_Click(0);
        EXPECT_FALSE(host.isClosed(dialog()));
        dialog().Form_KeyUp(kS11, 0);  // -1, from 31 down to 30
        dialog().Form_KeyUp(kS06, 0);  // +1, held at the maximum
        dialog().Form_KeyUp(kEnter, 0);
    };
    // Enter closes the dialog on the value shown, 30.
    EXPECT_EQ(dialog().ShowModal(), 30);
}

TEST_F(Dialog, RoundChooserClosedOtherwiseReturnsTheLastNumberShown) {
    // Starting at 5, the -10 button (index 4) clamps to the minimum 4, and with no closing action
    // ShowModal returns that shown 4 instead of the preset 5.
    dialog().SetupRoundDialog(SelectCaption, "", 5, 30, 4);
    dialog().iDialogResult = 5;
    host.modalUser = [&](Form&) {
        dialog().btnSelect_Click(4);  // -10, held at the minimum
    };
    EXPECT_EQ(dialog().ShowModal(), 4);
}

TEST_F(Dialog, RoundExtendChoosesTheRoundsOfAZeroOneGame) {
    frmMainWindow& w = *window;
    // With round extend checked, Start opens the round chooser before the game begins; S06 takes
    // the offered 15 to 16.
    w.chkRoundExtend.value = true;
    host.modalUser = [&](Form&) {
        EXPECT_EQ(dialog().lblMessage.caption.get(), "4 ～ 30 ROUND");
        EXPECT_EQ(dialog().txtRound.caption.get(), "15");
        dialog().Form_KeyUp(kS06, 0);
        dialog().Form_KeyUp(kEnter, 0);
    };
    Start(game::G501, 2);
    EXPECT_EQ(w.g.iMaxRound, 16);
    EXPECT_TRUE(w.g.bRoundChanged);
    // The chosen count is stored under GAMETYPE/OPTION06X, and switching games in the menu does
    // not overwrite it.
    EXPECT_EQ(ReadProfileValue("GAMETYPE", "OPTION06X"), "16");
    // Changing the game in the menu keeps the count chosen.
    w.btnMenu_Click();
    w.SelectGame(1);
    EXPECT_EQ(ReadProfileValue("GAMETYPE", "OPTION06X"), "16");
    w.SelectGame(0);

    // The next game offers the remembered count; taking the standard count again is logged.
    w.btnMenu_Click();
    host.modalUser = [&](Form&) {
        EXPECT_EQ(dialog().txtRound.caption.get(), "16");
        dialog().Form_KeyUp(kS11, 0);
        dialog().btnSelect_Click(0);
    };
    // START only works again after the busy time, so the clock is advanced before the second game.
    host.advance(w.settings.BUSYTIME);
    Start(game::G501, 2);
    // Going back to the standard 15 clears bRoundChanged.
    EXPECT_EQ(w.g.iMaxRound, 15);
    EXPECT_FALSE(w.g.bRoundChanged);
}

TEST_F(Dialog, ARoundChooserThatCannotShowAbandonsTheStart) {
    for (const GameKind kind : {game::G501, game::Cricket, game::CountUp}) {
        SCOPED_TRACE(kind);
        frmMainWindow& w = *window;
        w.chkRoundExtend.value = true;
        // The host refuses to show the chooser, so Start must undo its work: no current player,
        // the menu showing and the board hidden.
        host.refuseModal = true;
        Start(kind, 2);
        host.refuseModal = false;
        // No game: the menu is back, and the next START may try again once the busy time ends.
        EXPECT_EQ(w.g.iCurPlayer, 0);
        EXPECT_TRUE(w.fraPlayers.visible);
        EXPECT_TRUE(w.btnGameChg[1].visible);
        EXPECT_FALSE(w.picBackFrame.visible);
        host.advance(w.settings.BUSYTIME);
        EXPECT_TRUE(w.btnStart.enabled);
        // With round extend off the same kind starts at player 1, which shows the refused start
        // left nothing blocking.
        w.chkRoundExtend.value = false;
        Start(kind, 2);
        EXPECT_EQ(w.g.iCurPlayer, 1);
        // The run returns to the menu and waits out the busy time, so the next kind starts from
        // the same state.
        w.btnMenu_Click();
        host.advance(w.settings.BUSYTIME);
    }
}

// What a question could change behind itself.
struct Behind {
    int kind, players, player, round, dart, maxRound;
    bool menu;
    std::string footer;
    // The defaulted == lets EXPECT_EQ compare snapshots, and PrintTo gives gtest a readable form
    // when they differ.
    bool operator==(const Behind&) const = default;
};

void PrintTo(const Behind& b, std::ostream* os) {
    *os << "{kind " << b.kind << ", players " << b.players << ", player " << b.player
        << ", round " << b.round << ", dart " << b.dart << ", max round " << b.maxRound
        << (b.menu ? ", menu" : ", board") << ", \"" << b.footer << "\"}";
}

class QuestionsHoldTheGame : public MainWindowTest {
protected:
    // The keys of the shipped map, posted to the main window as a companion would.
    void Key(int code) {
        // A key is sent as a down and then an up event, as the main window would receive it.
        window->Form_KeyDown(code, 0);
        window->Form_KeyUp(code, 0);
    }
    Behind Now() const {
        const frmMainWindow& w = *window;
        return {w.g.iGameKind, w.g.iPlayers, w.g.iCurPlayer,          w.g.iRound,
                w.g.iDart,     w.g.iMaxRound, w.btnGameChg[1].visible, w.lblFooter.caption};
    }
};

TEST_F(QuestionsHoldTheGame, KeysToTheMainWindowChangeNothingBehindAnOpenQuestion) {
    // The shipped key map is copied into the test folder so the codes below mean what the shipped
    // map says.
    std::filesystem::copy_file(std::filesystem::path(KALVENDO_DATA_DIR) / "KEYCODE.ini",
                               folder.path() / "KEYCODE.ini");
    // A game of 501 for two after one dart, ready for the question.
    auto oneDartIn = [this](frmMainWindow& w) {
        Start(game::G501, 2);
        host.advance(w.settings.BUSYTIME);
        // '1' scores one dart, and the 2000 ms wait lets the board settle before the question is
        // asked.
        Key('1');
        host.advance(2000);
    };
    // Each entry makes the main window ask a question and then answers it from inside the modal
    // loop.
    const struct {
        const char* question;
        std::function<void(frmMainWindow&)> ask;
        std::function<void(frmDialogBox&)> answer;
    } questions[] = {
        {.question = "Round Extend",
         .ask = [this](frmMainWindow& w) {
             w.chkRoundExtend.value = true;
             Start(game::G501, 2);
         },
         .answer = [](frmDialogBox& d) { d.Form_KeyUp(kEnter, 0); }},
        // Alone at the board, RST leaves for the menu.
        {.question = "Round Extend for one",
         .ask = [this](frmMainWindow& w) {
             w.chkRoundExtend.value = true;
             Start(game::G501, 1);
         },
         .answer = [](frmDialogBox& d) { d.Form_KeyUp(kEnter, 0); }},
        {.question = "back to the menu",
         .ask = [&](frmMainWindow& w) {
             oneDartIn(w);
             Key(37);  // RST
         },
         .answer = [](frmDialogBox& d) { d.btnSelect_Click(1); }},
        {.question = "leave the program",
         .ask = [&](frmMainWindow& w) {
             oneDartIn(w);
             w.btnExit_Click();
         },
         .answer = [](frmDialogBox& d) { d.btnSelect_Click(1); }},
    };
    const struct {
        const char* key;
        int code;
    } keys[] = {
        {.key = "none", .code = 0},     {.key = "RST", .code = 37},  {.key = "GAM", .code = 38},
        {.key = "PLY", .code = 40},     {.key = "CHG", .code = kEnter}, {.key = "T20", .code = 220},
        {.key = "D06", .code = 'H'},    {.key = "T01", .code = 112},
    };
    // For each question, the first key, "none", records the reference state, and every other key
    // must leave exactly that state.
    for (const auto& q : questions) {
        std::optional<Behind> undisturbed;
        for (const auto& k : keys) {
            SCOPED_TRACE(std::string(q.question) + ", key " + k.key);
            // Each run builds a fresh window so one run's state cannot carry into the next.
            window.reset();
            frmMainWindow& w = Make();
            w.Form_Activate();
            // While the question is open, the key goes to the main window, time passes, and then
            // the question is answered.
            host.modalUser = [&](Form&) {
                if (k.code != 0) Key(k.code);
                host.advance(2000);
                q.answer(w.frmDialog);
            };
            q.ask(w);
            // The user action is cleared so that no later modal replays it, and the busy time is
            // waited out before the snapshot.
            host.modalUser = nullptr;
            host.advance(w.settings.BUSYTIME);
            if (!undisturbed) {
                undisturbed = Now();
                // The reference must be a running game with player 1 up, so an unchanged state
                // really means the question held the game.
                EXPECT_FALSE(undisturbed->menu);
                EXPECT_EQ(undisturbed->player, 1);
            }
            EXPECT_EQ(Now(), *undisturbed);
        }
    }
}

}  // namespace
}  // namespace kalv::test
