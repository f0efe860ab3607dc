// The main window: the game board, the menu controls it needs, and the game flow that turns
// START / PLAYER CHANGE and a stream of hits into games.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "GameState.h"
#include "ProfileFile.h"
#include "StatsPanel.h"
#include "basAward.h"
#include "basGameKind.h"
#include "basGames.h"
#include "basImageFileAPI.h"
#include "basIniFileAPI.h"
#include "basSettings.h"
#include "basSoundAPI.h"
#include "basWindowAPI.h"
#include "forms/Form.h"
#include "frmDialogBox.h"
#include "frmInputName.h"

namespace kalv {

// The commands of SelectGame.
namespace select {
enum Command : int {
    PreviousGame = 0,
    NextGame = 1,
    RestoreLastGame = 2,  // at first activation: the last session's game, players and switches
    Redraw = 3,           // the title and options of the selected game
    GameStarted = 4,      // the title greys out and the player frame hides
    ReloadOptions = 5,    // after "v.s.ROBO" is clicked
};
}  // namespace select

class frmMainWindow : public Form {
public:
    // Design size of the window in twips (1024 x 768 pixels at 15 twips a pixel).
    static constexpr int kWidth = 15360;
    static constexpr int kHeight = 11520;
    // The hold after every judged hit, in ms.
    static constexpr int kHitHoldMs = 500;

    explicit frmMainWindow(Host& host, Settings settings = {},
                           GameMenu menu = GameMenu::KindOrder());

    GameState g;
    Settings settings;
    GameMenu menu;
    // The sounds, pictures and movies named in RESOURCE.ini.
    SoundTable sounds;
    EffectTables effects;
    // Display name of each slot for the running game.
    PerPlayer<std::string> strPlayerName{"", "PLAYER1", "PLAYER2", "PLAYER3", "PLAYER4"};

    // Menu controls the game start reads.
    Label lblGameType{this, "lblGameType"};
    ControlArray<Button> btnGameChg{this, "btnGameChg", 0, 1};
    Frame fraPlayers{this, "fraPlayers"};
    ControlArray<OptionButton> optPlayers{this, "optPlayers", 1, 4};
    Frame fraOptions{this, "fraOptions"};
    ControlArray<CheckBox> chkOption{this, "chkOption", 0, 5};
    CheckBox chkRoundExtend{this, "chkRoundExtend"};
    ComboBox cboOption{this, "cboOption"};
    CheckBox chkDispTotal{this, "chkDispTotal"};
    Frame fraMenuSwitches{this, "fraMenuSwitches"};
    CheckBox chkRobo{this, "chkRobo"};
    CheckBox chkInputName{this, "chkInputName"};
    CheckBox chkSound{this, "chkSound"};
    CheckBox chkAwards{this, "chkAwards"};
    CheckBox chkCenter{this, "chkCenter"};
    CheckBox chkEnableSingleOpe{this, "chkEnableSingleOpe"};
    CheckBox chkStatsHold{this, "chkStatsHold"};

    // The game board.
    PictureBox picBackFrame{this, "picBackFrame"};
    ControlArray<Label> lblHeader{this, "lblHeader", 1, 1};
    Label lblRound{this, "lblRound"};
    Label lblRoundScore{this, "lblRoundScore"};
    Label lblDart{this, "lblDart"};
    Label lblShootAt{this, "lblShootAt"};
    Label lblScore{this, "lblScore"};
    ControlArray<Label> lblCount{this, "lblCount", 1, 3};
    ControlArray<Label> lblPlayerCount{this, "lblPlayerCount", 1, 4};
    ControlArray<Label> lblPlayerLabel{this, "lblPlayerLabel", 1, 4};
    Label lblFooter{this, "lblFooter"};
    Label lblScoreAll{this, "lblScoreAll"};

    // Award effects over the whole window: ten pictures, the text line, the movie box (picture
    // box 0 of the effects), the three boxes of the marks display and its text line.
    ControlArray<PictureBox> imgEffect{this, "imgEffect", 0, 9};
    MovieBox picEffectMovie{this, "picEffect", 0};
    ControlArray<PictureBox> picEffect{this, "picEffect", 1, 3};
    Label lblMarkEffect{this, "lblMarkEffect"};
    Label lblEffect{this, "lblEffect"};
    // The menu's panel that plays every award.
    Frame fraEffect{this, "fraEffect"};
    ControlArray<Button> btnEffect{this, "btnEffect", 0, 7};
    MediaControl media{host()};
    bool bEffectRunning = false;
    // PLAYER CHANGE pressed during an effect: it ended the effect and runs once the dart is done.
    bool bStartAfterEffect = false;

    // The on-screen segment pad.
    Frame fraDirectInput{this, "fraDirectInput"};
    ControlArray<Label> lblDirectInput{this, "lblDirectInput", 0, 2};
    ControlArray<Button> btnSegmentS{this, "btnSegmentS", 1, 20};
    ControlArray<Button> btnSegmentD{this, "btnSegmentD", 1, 20};
    ControlArray<Button> btnSegmentT{this, "btnSegmentT", 1, 20};
    ControlArray<Button> btnSegmentBULL{this, "btnSegmentBULL", 0, 1};
    Button btnSegmentOUT{this, "btnSegmentOUT"};
    enum class PadPlace { Below, Right, Left };
    PadPlace iDirectInputPlace = PadPlace::Below;

    Label lblMessage{this, "lblMessage"};
    Label lblDebug{this, "lblDebug"};
    Label lblTime{this, "lblTime"};
    Button btnMenu{this, "btnMenu"};
    Button btnDirectInput{this, "btnDirectInput"};
    Button btnStats{this, "btnStats"};
    Button btnHelp{this, "btnHelp"};
    Button btnSetting{this, "btnSetting"};
    Button btnExit{this, "btnExit"};
    Button btnStart{this, "btnStart"};

    Timer tmrStartBusy{this, "tmrStartBusy"};
    Timer tmrKeyJudge{this, "tmrKeyJudge"};
    Timer tmrBlink{this, "tmrBlink", 500};
    Timer tmrKeyScan{this, "tmrKeyScan", 100};
    Timer tmrMainMenuRefresh{this, "tmrMainMenuRefresh", 5000};
    // Menu-timer ticks while the result screen shows; the round count of Round Extend.
    int iResultTicks = 0;
    int iExtendRounds = 0;
    // Menu pictures switched since the window was first activated.
    int iMenuSwitches = -1;

    // Hit input.
    std::int16_t PendingKey = 0;
    std::int64_t LastKeyTime = 0;  // ms of the host's clock
    std::chrono::system_clock::time_point LastStuckTime{};
    std::string LastSegment;
    bool bStuckDialogOpen = false;
    // Where the companion programs are (beside this one).
    std::string strProgramFolder;
    // The USB driver's window, once a lamp command has found it.
    WindowHandle hPortWindow{};

    // The choice dialog and the player-name window, owned by the main window.
    frmDialogBox frmDialog{host()};
    frmInputName frmName{host()};
    // The high-score list of the menu's choice, over the menu.
    Label lblRanking{this, "lblRanking"};

    // Records of the finished game: its result rows and the statistics panel with the view shown.
    StatsTable strStatsData{};
    // The high-score lists the game's results entered, stored with its records as one step.
    std::vector<ProfileValue> rankingEntered;
    // Built after the families' panels, so it shows over their controls.
    std::unique_ptr<StatsPanel> statsPanel;
    int iStatsView = 0;
    // The rows: the common cells, then the family's (with its report texts).
    void FillGameRecords(const GameEnd& end);
    // The family's statistics panel: view 0 at the game end, the other by "Display SW".
    void ShowStatsPanel(int view);
    void btnDisplaySW_Click();
    // HISCORE.ini (the lists entered), tmp.txt, log.txt and, with writeCsv, STATS.csv; the end
    // time is now.
    void WriteGameRecords(bool writeCsv);
    // The game's players enter the high-score lists; a name a list asked for replaces the
    // default name in the result texts and the statistics panel too.
    void EnterRankings();

    // Game flow.
    void PressStart();
    void DeliverHit(const std::string& code);
    void DispatchHit(const std::string& code, int player, int round, int dart);
    void SetHitHold(bool on);
    void ShowScoreSheet(int player, int round, int dart, bool bCompletedOnly);
    void ShowTurn(int player);

    // Keys: a key as if it arrived on the window (on-screen pad), and the judging of one key.
    void InputKeyEvent(int keyCode, int shift);
    bool InputKeyState(int keyCode, int shift, bool isRobo);

    // Window events.
    void Form_Activate();
    void Form_Unload();
    // The window manager's close box: asks what "×" asks; false keeps the window.
    bool Form_UserClose();
    void Form_KeyDown(int keyCode, int shift);
    void Form_KeyUp(int keyCode, int shift);
    void Form_DblClick();
    void btnMenu_Click();
    void btnDirectInput_Click();
    void btnStats_Click();
    void btnHelp_Click();
    void btnSetting_Click();
    void tmrKeyScan_Timer();
    void btnStart_Click();
    void SelectGame(int command);
    // The board panel a family added to the window.
    template <class P>
    P& Panel();
    void ShowMainMenu();
    void RefreshVsRobo();
    // Option boxes whose use depends on the number of players.
    void ApplyOptionStates();
    void optPlayers_Click();
    void chkOption_Click(int index);
    void btnExit_Click();
    // Asks before the program ends during a game; true when it may end. Leaves "×" and "Ｍ"
    // disabled then.
    bool ExitConfirmed();
    void tmrMainMenuRefresh_Timer();
    // A board key while the menu shows.
    void MainMenuKey(int keyCode);

    // Pieces of the game flow the games share.
    void StartRoutinePrologue();
    // The common turn start, with the points where a game adds its own work. Returns false
    // when the round limit ended the game.
    struct TurnHooks {
        void (*afterTurnDisplay)(frmMainWindow&) = nullptr;
        void (*afterDartsCleared)(frmMainWindow&) = nullptr;
        void (*afterHold)(frmMainWindow&) = nullptr;
    };
    bool CommonTurnStart(bool bRetry, const TurnHooks& hooks);
    void StartBlink();
    // The common game end, after the game has built its results: the board shows shownPlayer,
    // the footer names the winner and the game's closing figure; the statistics panel, the
    // high-score lists and the records follow, and only then the result screen's START and
    // menu timer.
    void CommonGameEnd(int shownPlayer, int winner, const std::string& closingFigure);
    void StoreCurrentRound(int player, int round);
    // The result text's player line: "Player:2 (name)", with " [WIN]" for the winner.
    std::string PlayerResultLine(int player, int winner) const;
    void HideMenuControls();
    void ShowBoard(bool visible);
    void PostLamp(int code);
    // A part of the program still to come says so, as "Sorry! <what> is not ready.".
    void NotReady(const std::string& what, const std::string& title);
    // Starts a companion program from beside this one; one not there is not ready.
    void StartCompanion(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& what);
    void SetScrollLamp(bool on);
    // The menu's background alternates between its two pictures, each with its sound.
    void SwitchMenuPicture();
    // Round Extend: asks for the round count of the new game; the count the start routine set
    // is the standard. When the chooser cannot show, the start is abandoned (the menu is back)
    // and the answer is false.
    bool ChooseRounds();

    bool IsHoldRunning() const { return tmrKeyJudge.enabled; }

    // Awards: counts the award of the sound slot for the player and plays its effect.
    void AnnounceAward(int player, int soundSlot, int effectGroup, bool allowMedia, const AwardRound& round);
    void AnnounceAward(int player, AwardCall call, bool allowMedia, const AwardRound& round) {
        AnnounceAward(player, call.iSoundSlot, call.iEffectGroup, allowMedia, round);
    }
    void ShowShanghai();
    void lblMessage_DblClick();

    // The player-name window: 1..4 for that slot, 11 / 12 at game start for slot 1 / 2, 101
    // for the PLY key.
    void OpenNameWindow(int index);
    // The ranking label: shows the list of the menu's choice, or hides when it shows.
    void ToggleRanking();
    // Shows the current list again if the label shows one.
    void RenewRanking();
    // The label empty and hidden, ready for the next show.
    void HideRanking();
    void btnEffect_Click(int index);

private:
    void Layout();
    void LayoutMenu();
    void LayoutBoard();
    void LayoutDirectInput();
    // Puts the pad's frame and buttons in its place, and the window's area around board and pad.
    void PlaceDirectInput();
    void ShowDirectInput(bool visible);
    void LayoutEffects();
    void LayoutRanking();
    void WireEvents();
    void EndHold();
    void NewGamePreparation();
    void SaveGameOptions();
    std::vector<ProfileValue> GameOptionValues() const;
    void SaveMenuState();
    void LoadGameOptions(bool withList);
    void RedrawGame();
    void ForceRoboOptions();
    void CloseResultScreen();
    int SelectedPlayers() const;
    void Toggle(CheckBox& box);
    void NextPlayerCount();
    void SetBoardHeader();
    // The selected game's title, as its options make it.
    void ShowGameTitle();
    // Each family's panel shows for a game of its family and hides for the others.
    void ShowGamePanels();
    GamePanel* CurrentPanel() const;

    void KeyEvent(int keyCode, bool keyDown);
    bool StartKeyPressed(const char* refusal);
    void PendKey(int keyCode);
    void JudgePendingKeyNow();
    void JudgePendingKey();
    void StuckContact();
    bool RoboThrowing() const;
    bool TakesBoardKeys();
    void BeginHit();
    void CountHit(const std::string& code);
    bool InGame() const;
    bool AtVeryStart() const;
    void tmrStartBusy_Timer();
    void tmrKeyJudge_Timer();
    void tmrBlink_Timer();

    // The panels the families add, built once with the window.
    std::vector<std::pair<const GameFamily*, std::unique_ptr<GamePanel>>> panels_;

    // A file that could not be written is said in the status field, its name in the tool tip.
    NotWrittenListener notWritten_{[this](const std::filesystem::path& file) {
        lblMessage.caption = "NOT SAVED";
        lblMessage.toolTip = file.filename().string() + ": not written";
    }};
};

// The marks of one dart (0..3) in a box of the marks display, on black.
void DrawEffectMarks(PictureBox& box, int marks, Color colour);

template <class P>
P& frmMainWindow::Panel() {
    for (auto& [family, panel] : panels_) {
        if (auto* found = dynamic_cast<P*>(panel.get())) return *found;
    }
    throw std::logic_error("no such board panel");
}

}  // namespace kalv
