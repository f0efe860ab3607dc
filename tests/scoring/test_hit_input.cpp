#include <filesystem>
#include <fstream>

#include "MainWindowFixture.h"
#include "basKeyStateAPI.h"

namespace kalv::test {
namespace {

// Keys of the shipped key map.
constexpr int kS01 = '1';
constexpr int kS05 = '5';
constexpr int kT20 = 220;
constexpr int kOut = 8;
constexpr int kEnter = 13;  // CHG
constexpr int kRst = 37;
constexpr int kStk = 19;

class HitInput : public MainWindowTest {
protected:
    // A game of 501 with the hold over and the board quiet.
    frmMainWindow& Play(int players = 2, Settings settings = {}) {
        frmMainWindow& w = Activate(settings);
        Start(game::G501, players);
        host.advance(w.settings.BUSYTIME);
        return w;
    }
    // A contact opening (the default judging event) and the next scan tick.
    void Key(int code) {
        window->Form_KeyDown(code, 0);
        window->Form_KeyUp(code, 0);
    }
    void KeyAndScan(int code) {
        Key(code);
        host.advance(100);
    }
    int Darts() const { return window->g.iDart; }
};

TEST_F(HitInput, QuietPeriodKeepsAChatteringContactOut) {
    frmMainWindow& w = Play();
    KeyAndScan(kS01);
    ASSERT_EQ(Darts(), 1);
    EXPECT_EQ(w.lblDebug.caption.get(), "KeyCode:49");

    // 0.4 s after the hit was judged: ignored, and the quiet time starts again from it.
    host.advance(400);
    KeyAndScan(kS05);
    EXPECT_EQ(Darts(), 1);
    const std::int64_t second = host.nowMs() - 100;

    host.advance(second + 1500 - host.nowMs());
    KeyAndScan(kS05);
    EXPECT_EQ(Darts(), 1);  // exactly 1.5 s after the second contact is not yet more
    host.advance(1501);
    KeyAndScan(kS05);
    EXPECT_EQ(Darts(), 2);
    EXPECT_EQ(w.g.iScore[1], 501 - 1 - 5);
}

// A key is judged as it arrives, not at the next scan tick: the dart shows at once.
TEST_F(HitInput, ADartCountsAsItsKeyArrives) {
    frmMainWindow& w = Play();
    Key(kT20);
    EXPECT_EQ(w.g.strDartCode[1], "T20");
    EXPECT_EQ(w.g.iScore[1], 501 - 60);
    EXPECT_EQ(w.PendingKey, 0);
    Key(kS01);  // a bounce of the same moment
    EXPECT_EQ(w.g.strDartCode[2], "");
    host.advance(1600);
    Key(kS01);
    EXPECT_EQ(w.g.strDartCode[2], "S01");
}

// A player throws again soon after a scoring dart: the quiet time counts from the accepted key,
// and a dart that comes while the first one's sound still holds the board waits for its end.
TEST_F(HitInput, ADartAfterTheQuietTimeIsNeverLost) {
    struct Case {
        const char* name;
        std::int64_t soundMs;   // how long the triple's sound holds the board (0: sound off)
        std::int64_t secondAt;  // the second key after the first, in ms
        std::int64_t chatterAt = -1;  // a bounce of the first contact, when there is one
        int expectedDarts;
    };
    const Case cases[] = {
        {.name = "sound off, just past the quiet time", .soundMs = 0, .secondAt = 1550, .expectedDarts = 2},
        {.name = "thrown while the sound plays", .soundMs = 2000, .secondAt = 1600, .expectedDarts = 2},
        {.name = "thrown right after the sound", .soundMs = 1000, .secondAt = 1560, .expectedDarts = 2},
        {.name = "inside the quiet time", .soundMs = 2000, .secondAt = 1400, .expectedDarts = 1},
        {.name = "a bounce restarts it", .soundMs = 2000, .secondAt = 1600, .chatterAt = 300,
         .expectedDarts = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder caseFolder;
        ProgramScope caseScope(caseFolder.path());
        std::filesystem::create_directories(caseFolder.path() / "SOUND");
        caseFolder.write("SOUND/t.wav", "RIFF");
        caseFolder.write("RESOURCE.ini", "[SOUND]\r\nCUP_TRIPLE=t.wav\r\n");
        std::filesystem::copy_file(std::filesystem::path(KALVENDO_DATA_DIR) / "KEYCODE.ini",
                                   caseFolder.path() / "KEYCODE.ini");
        host.soundLengthMs["t.wav"] = c.soundMs;
        frmMainWindow w(host);
        w.Form_Activate();
        w.chkSound.value = c.soundMs > 0;
        w.g.iGameKind = game::G501;
        w.SelectGame(3);
        w.PressStart();
        host.advance(w.settings.BUSYTIME);

        const std::int64_t first = host.nowMs();
        w.Form_KeyUp(kT20, 0);
        if (c.chatterAt >= 0) host.at(first + c.chatterAt, [&w] { w.Form_KeyUp(kT20, 0); });
        host.at(first + c.secondAt, [&w] { w.Form_KeyUp(kS01, 0); });
        host.advance(c.soundMs + c.secondAt + 300);
        EXPECT_EQ(w.g.iDart, c.expectedDarts);
        EXPECT_EQ(w.g.iScore[1], c.expectedDarts == 2 ? 501 - 60 - 1 : 501 - 60);
        w.Form_Unload();
    }
}

TEST_F(HitInput, FourthSegmentKeyBeeps) {
    frmMainWindow& w = Play();
    for (int i = 0; i < 4; ++i) {
        KeyAndScan(kS01);
        host.advance(1600);
    }
    EXPECT_EQ(w.g.iScore[1], 498);
    EXPECT_EQ(host.beeps, 1);
}

TEST_F(HitInput, DisabledSegmentScoresAsOutBoard) {
    frmMainWindow& w = Play();
    Keys().SegmentEnable[slot::Treble(20)] = false;
    KeyAndScan(kT20);
    EXPECT_EQ(w.g.strDartCode[1], "   ");
    EXPECT_EQ(w.g.iScore[1], 501);
    EXPECT_EQ(w.lblCount[1].caption.get(), "0");
}

TEST_F(HitInput, JudgedOnReleaseUnlessJudgingOnPress) {
    frmMainWindow& w = Play();
    w.Form_KeyDown(kS05, 0);
    host.advance(5000);  // a contact held closed gives nothing
    EXPECT_EQ(Darts(), 0);
    w.Form_KeyUp(kS05, 0);
    host.advance(100);
    EXPECT_EQ(Darts(), 1);

    w.settings.JUDGE_DNEVT = true;
    host.advance(1600);
    w.Form_KeyDown(kS05, 0);
    host.advance(100);
    EXPECT_EQ(Darts(), 2);
    w.Form_KeyUp(kS05, 0);
    host.advance(1600);
    EXPECT_EQ(Darts(), 2);
}

TEST_F(HitInput, ReservedCodesNeverCount) {
    frmMainWindow& w = Play();
    for (int code : {240, 241, 242}) {
        KeyAndScan(code);
        EXPECT_EQ(w.PendingKey, 0);
        EXPECT_EQ(w.lblDebug.caption.get(), "");
    }
    EXPECT_EQ(Darts(), 0);
}

TEST_F(HitInput, StartKeysChangePlayersOnlyWhenTheRoundAllowsIt) {
    frmMainWindow& w = Play();
    KeyAndScan(kS01);
    Key(kEnter);  // the 500 ms hold of the dart has not ended
    EXPECT_EQ(w.lblMessage.caption.get(), "LOCK3");
    EXPECT_EQ(w.g.iCurPlayer, 1);
    host.advance(500);
    Key(kEnter);
    EXPECT_EQ(w.g.iCurPlayer, 2);
    EXPECT_EQ(w.g.strHistCode[1][1][2], "   ");
}

TEST_F(HitInput, StartKeysArrivingWhileOneIsHandledAreDroppedNotNested) {
    frmMainWindow& w = Play();
    for (const int dart : {kS01, kS01, kS01}) {
        KeyAndScan(dart);
        host.advance(500);
    }
    // Each START lets events run before it presses START; the next one is already waiting.
    for (int i = 0; i < 1000; ++i) host.queuedInput.push_back([&w] { w.Form_KeyUp(kEnter, 0); });
    Key(kEnter);
    EXPECT_LE(host.deepestEvents, 2);
    EXPECT_EQ(w.g.iCurPlayer, 2);
    while (!host.queuedInput.empty()) host.doEvents();
    EXPECT_LE(host.deepestEvents, 2);

    host.advance(w.settings.BUSYTIME);
    KeyAndScan(kT20);
    EXPECT_EQ(w.g.iCurPlayer, 2);
    EXPECT_EQ(w.g.iScore[2], 441);
}

TEST_F(HitInput, StuckContactOpensOneDialogAndStartClosesIt) {
    frmMainWindow& w = Play();
    KeyAndScan(kT20);
    host.advance(1600);

    std::string message;
    std::string caption;
    host.modalUser = [&](Form& form) {
        auto& dialog = static_cast<frmDialogBox&>(form);
        message = dialog.lblMessage.caption;
        caption = dialog.root().caption;
        EXPECT_TRUE(w.g.bBusy);
        EXPECT_FALSE(w.btnStart.enabled);
        // A key posted to the main window meanwhile is only noted.
        w.Form_KeyUp(kS01, 0);
        EXPECT_EQ(w.lblMessage.caption.get(), "IN-STACK");
        dialog.Form_KeyUp(kEnter, 0);
    };
    KeyAndScan(kStk);
    ASSERT_EQ(host.modalShown.size(), 1u);
    EXPECT_EQ(caption, "STACK");
    EXPECT_EQ(message, "解決してからOKを押して下さい\r\nT20 が押しっぱなしになっています");
    EXPECT_FALSE(w.g.bBusy);
    EXPECT_TRUE(w.btnStart.enabled);
    EXPECT_EQ(Darts(), 1);

    // A second signal within five seconds clears the hold but opens nothing.
    host.advance(1600);
    Key(kStk);
    EXPECT_EQ(host.modalShown.size(), 1u);
    EXPECT_EQ(w.lblMessage.caption.get(), "+STACK+");

    host.advance(6000);
    message.clear();
    KeyAndScan(kStk);
    EXPECT_EQ(host.modalShown.size(), 2u);
    EXPECT_EQ(message, "解決してからOKを押して下さい\r\nT20 が押しっぱなしになっています");
}

// A contact that stays closed is reported half a second after its key, well inside the quiet
// time, and maybe while the board is busy (START held down at PLAYER CHANGE): the notice comes
// all the same, once the board is free.
TEST_F(HitInput, AStuckSignalIsNeverTakenForChatterNorDropped) {
    Settings settings;
    settings.HOLDADDCHG = true;  // darts held while the next player pulls the darts
    frmMainWindow& w = Play(2, settings);
    ASSERT_EQ(w.settings.SCANTIME, 1500);
    host.advance(1000);  // a first signal within five seconds of the start only clears the hold
    std::vector<std::string> messages;
    host.modalUser = [&](Form& form) {
        auto& dialog = static_cast<frmDialogBox&>(form);
        messages.push_back(dialog.lblMessage.caption);
        dialog.Form_KeyUp(kEnter, 0);
    };
    Key(kT20);
    host.advance(500);
    KeyAndScan(kStk);
    ASSERT_EQ(messages.size(), 1u) << w.lblMessage.caption.get() << " pending " << w.PendingKey;
    EXPECT_EQ(messages[0], "解決してからOKを押して下さい\r\nT20 が押しっぱなしになっています");
    EXPECT_EQ(Darts(), 1);

    // Two more darts, PLAYER CHANGE, and START stuck while the next turn's busy time runs.
    for (int code : {kS01, kS05}) {
        host.advance(1600);
        KeyAndScan(code);
    }
    ASSERT_EQ(Darts(), 3);
    host.advance(1600);
    KeyAndScan(kEnter);
    ASSERT_EQ(w.g.iCurPlayer, 2);
    ASSERT_TRUE(w.g.bBusy);
    KeyAndScan(kStk);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(w.lblMessage.caption.get(), "BUSY2");
    host.advance(w.settings.REMOVETIME);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_FALSE(w.g.bBusy);
    EXPECT_EQ(w.PendingKey, 0);
    host.advance(1600);
    KeyAndScan(kT20);
    EXPECT_EQ(w.g.iScore[2], 441) << "play goes on once the notice is answered";
}

TEST_F(HitInput, StuckSignalInTheMenuDoesNothing) {
    Activate();
    KeyAndScan(kStk);
    EXPECT_TRUE(host.modalShown.empty());
}

TEST_F(HitInput, MissingKeyMapLeavesOnlyTheSpaceBar) {
    Settings settings;
    settings.LASTGAME = game::G501;
    frmMainWindow& w = Make(settings);
    w.Form_Activate();  // no KEYCODE.ini in the program folder
    EXPECT_EQ(Keys().CodeOf(slot::STK), kDefaultStuckCode);
    Key(kEnter);
    host.advance(100);
    EXPECT_EQ(w.g.iCurPlayer, 0);
    Key(kKeySpace);
    EXPECT_NE(w.g.iCurPlayer, 0);
    host.advance(w.settings.BUSYTIME);
    KeyAndScan('A');
    EXPECT_EQ(Darts(), 0);
    EXPECT_EQ(w.lblDebug.caption.get(), "KeyCode:65");
}

TEST_F(HitInput, FloodOfKeysScoresNoMoreThanTheQuietAllows) {
    frmMainWindow& w = Play();
    for (int i = 0; i < 1000; ++i) {
        Key(i % 2 ? kS01 : kT20);
        host.advance(1);
    }
    host.advance(100);
    EXPECT_EQ(Darts(), 1);
    EXPECT_EQ(w.g.iScore[1], 441);
}

TEST_F(HitInput, ResetDuringAGameReturnsToTheMenuAfterAsking) {
    frmMainWindow& w = Play();
    KeyAndScan(kOut);
    int answers = 0;
    host.modalUser = [&](Form& form) {
        auto& dialog = static_cast<frmDialogBox&>(form);
        EXPECT_EQ(dialog.lblMessage.caption.get(), "ゲーム中ですがメニューに戻っていいですか？");
        dialog.btnSelect_Click(answers++ == 0 ? 1 : 0);  // Cancel, then OK
    };
    Key(kRst);
    EXPECT_EQ(w.g.iCurPlayer, 1);
    Key(kRst);
    EXPECT_EQ(w.g.iCurPlayer, 0);
    EXPECT_FALSE(w.picBackFrame.visible);
    EXPECT_TRUE(w.btnGameChg[1].visible);
}

TEST_F(HitInput, StartKeyBeforeTheFirstDartReturnsToTheMenu) {
    frmMainWindow& w = Play();
    Key(kEnter);
    EXPECT_EQ(w.g.iCurPlayer, 0);
    EXPECT_TRUE(host.modalShown.empty());
}

// Wiring a board: asked for, "KeyCode:" shows every key, in the menu too, also the buttons'
// keys and keys the map does not know.
TEST_F(HitInput, EveryKeysCodeShowsWhenAskedFor) {
    Settings settings;
    settings.DSPKEYCODE = true;
    frmMainWindow& w = Activate(settings);
    for (int code : {kRst, 124 /* F13 */}) {
        Key(code);
        EXPECT_EQ(w.lblDebug.caption.get(), "KeyCode:" + std::to_string(code));
    }
    w.settings.DSPKEYCODE = false;
    w.lblDebug.caption = "";
    Key(124);
    EXPECT_EQ(w.lblDebug.caption.get(), "");
}

TEST_F(HitInput, CompanionButtons) {
    frmMainWindow& w = Activate();
    const std::filesystem::path bin = folder.path() / "bin";
    std::filesystem::create_directories(bin);
    for (const char* program : {"KALVTALLY", "KALVIPAD"}) std::ofstream(bin / program) << "";
    w.strProgramFolder = bin.string();
    Start(game::G501, 2);
    w.btnStats_Click();
    ASSERT_EQ(host.programs.size(), 1u);
    EXPECT_EQ(host.programs[0],
              (std::vector<std::string>{(bin / "KALVTALLY").string(), "PLAYER1"}));
    w.btnHelp_Click();
    ASSERT_EQ(host.documents.size(), 1u);
    EXPECT_EQ(host.documents[0], (folder.path() / "HELP" / "KALVGUIDE.html").string());

    w.settings.DIRECT_SIZE = 2;
    w.btnDirectInput_Click();
    EXPECT_EQ(host.programs.back(), (std::vector<std::string>{(bin / "KALVIPAD").string()}));
    host.registerWindow(PadCaption);
    w.btnDirectInput_Click();
    EXPECT_EQ(host.programs.size(), 2u);
    EXPECT_EQ(host.posted(PadCaption).back().message, WindowMessage::Close);
    EXPECT_TRUE(host.messageBoxes.empty());
}

// Buttons whose window or program is still to come say so, as a game still to come does.
TEST_F(HitInput, ButtonsOfPartsStillToComeSaySo) {
    frmMainWindow& w = Activate();
    w.strProgramFolder = (folder.path() / "bin").string();  // no companion program there
    w.btnStats.onClick();
    w.btnSetting.onClick();
    Start(game::G501, 2);
    w.settings.DIRECT_SIZE = 1;
    w.btnDirectInput.onClick();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Sorry! Statistics is not ready.", "Statistics"},
        {"Sorry! Settings is not ready.", "Settings"},
        {"Sorry! Direct Input is not ready.", "Direct Input"},
    };
    EXPECT_EQ(host.messageBoxes, expected);
    EXPECT_TRUE(host.programs.empty());
}

TEST_F(HitInput, LockKeysFollowTheSettings) {
    Settings settings;
    settings.NUMLOCK_ST = LockWish::On;
    settings.SCRLK_LED = true;
    frmMainWindow& w = Play(2, settings);
    EXPECT_TRUE(host.lockOn[0]);
    ASSERT_EQ(host.lockPresses.size(), 1u);

    KeyAndScan(kS01);
    host.advance(1600);
    KeyAndScan(kS01);
    host.advance(1600);
    w.DeliverHit("S01");
    host.advance(500);  // the blink lights: so does ScrollLock
    EXPECT_TRUE(host.lockOn[1]);
    host.advance(500);
    EXPECT_FALSE(host.lockOn[1]);
    EXPECT_GT(host.inputMethodClosings, 0);
}

}  // namespace
}  // namespace kalv::test
