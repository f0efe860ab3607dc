// Hit input: which keys count, when, and as what.
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "basIniFileAPI.h"
#include "basKeyStateAPI.h"
#include "basProgramFolder.h"
#include "basSegment.h"
#include "basLampCommand.h"
#include "basVersionInfo.h"
#include "frmMainWindow.h"
#include "host/Host.h"

namespace kalv {

namespace {

constexpr auto kStuckRepeat = std::chrono::seconds(5);
// The ending program's first look whether its companions have gone; each next one waits twice
// as long, since a companion usually goes within milliseconds and every wait repaints.
constexpr int kFirstCompanionLookMs = 5;

bool IsIgnoredCode(int keyCode) { return keyCode >= 240 && keyCode <= 242; }

// The slot a judged key stands for: the first segment slot with the code, then STK, then OUT.
int SegmentSlotOf(int keyCode) {
    return Keys().SlotOf(keyCode, 0, slot::kSegments - 1, {slot::STK, slot::OUT});
}

bool IsStuckSignal(int keyCode) { return SegmentSlotOf(keyCode) == slot::STK; }

std::string HourMinute(std::chrono::system_clock::time_point t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", local.tm_hour % 100, local.tm_min % 100);
    return buf;
}

}  // namespace

void frmMainWindow::Form_Activate() {
    if (settings.USEUSBIO) host().startProgram(strProgramFolder + "/KALVPORT", {});
    hPortWindow = {};
    LastStuckTime = host().wallNow();
    chkRobo.value = false;
    chkRobo.enabled = false;
    chkRobo.visible = false;
    LoadKeyCodeTable(false, host(), settings.NUMLOCK_ST);
    tmrKeyJudge.interval = kHitHoldMs;
    SetHitHold(false);
    g.iGameKind = 0;
    SelectGame(select::RestoreLastGame);
    iMenuSwitches = 0;
    ShowMainMenu();
    ReadFirstActivationSettings(settings);
    if (settings.DSPALLSCORE_COLOR > 0) lblScoreAll.foreColor = static_cast<Color>(settings.DSPALLSCORE_COLOR);
    chkCenter.visible = !settings.OPTION_OPE;
    chkEnableSingleOpe.visible = !settings.OPTION_OPE;
    tmrKeyScan.enabled = true;
    // The first scan at once: the window shows its name and READY from its first paint.
    tmrKeyScan_Timer();
}

// The program ends: timers stop, the lock keys go back, and the companions are asked to close,
// again once a second while either still shows its window (at most 11 times). It ends as soon
// as both are gone, not at the end of the second.
void frmMainWindow::Form_Unload() {
    for (Timer* timer : timers()) timer->interval = 0;
    // An award effect that runs ends at its next step, as at PLAYER CHANGE: a movie or picture
    // sequence never keeps a closed program alive.
    g.iBlinkPhase = 0;
    host().stopSound();
    // However the window closes, the menu's choices are there at the next start.
    if (g.iGameKind != 0) SaveMenuState();
    ApplyLockWish(host(), LockKey::NumLock, settings.NUMLOCK_ED);
    SetScrollLamp(false);
    // Whether the pad or the driver still shows its window; with `ask`, each one found is asked
    // to close.
    auto companionsShown = [this](bool ask) {
        bool found = false;
        for (const std::string& caption : {PadCaption, PortCaption}) {
            if (WindowHandle companion = host().findWindow(caption)) {
                if (ask) host().postMessage(companion, WindowMessage::Close, 0, 0);
                found = true;
            }
        }
        return found;
    };
    companionsShown(true);
    for (int round = 0; round < 11; ++round) {
        if (!companionsShown(true)) break;
        int waited = 0;
        for (int look = kFirstCompanionLookMs; waited < 1000 && companionsShown(false); look *= 2) {
            const int slice = std::min(look, 1000 - waited);
            host().wait(slice);
            waited += slice;
        }
    }
}

bool frmMainWindow::InGame() const { return btnMenu.enabled && !fraPlayers.visible; }

bool frmMainWindow::AtVeryStart() const {
    return g.iCurPlayer == 1 && g.iRound == 1 && g.iDart == 0;
}

void frmMainWindow::Form_KeyDown(int keyCode, int /*shift*/) {
    if (settings.DSPKEYCODE) lblDebug.caption = "KeyCode:" + std::to_string(keyCode);
    if (settings.JUDGE_DNEVT || bStuckDialogOpen) KeyEvent(keyCode, true);
}

void frmMainWindow::Form_KeyUp(int keyCode, int /*shift*/) {
    if (!settings.JUDGE_DNEVT || bStuckDialogOpen) KeyEvent(keyCode, false);
}

void frmMainWindow::KeyEvent(int keyCode, bool keyDown) {
    if (bStuckDialogOpen) {
        lblMessage.caption = "IN-STACK";
        PendingKey = 0;
        LastKeyTime = host().nowMs();
        LastStuckTime = host().wallNow();
        return;
    }
    // Keys posted to the main window while a question is open would change the game behind it
    // (the companions post to the open question itself).
    if (frmDialog.IsOpen() || frmName.IsOpen()) return;
    if (!keyDown && IsIgnoredCode(keyCode)) return;
    const KeyCodeMap& keys = Keys();
    if (InGame()) {
        if (keys.Is(keyCode, slot::RST)) {
            // At the very start of a game of several players the button is meant for the
            // handicap; once a game runs it leaves for the menu.
            if (!(AtVeryStart() && g.iPlayers >= 2 && g.iRoboSlot == kNoRoboSlot)) btnMenu_Click();
            return;
        }
        if (keys.Is(keyCode, slot::PLY)) return OpenNameWindow(101);
        if ((keys.Is(keyCode, slot::CHG) || keys.Is(keyCode, slot::CH2)) && AtVeryStart() &&
            g.strHistCode[1][1][1].empty()) {
            btnMenu_Click();
            return;
        }
    }
    if (keyDown && IsIgnoredCode(keyCode)) return;
    if (keys.IsStartKey(keyCode)) {
        StartKeyPressed(keyDown ? "LOCK2" : "LOCK3");
        return;
    }
    PendKey(keyCode);
}

void frmMainWindow::InputKeyEvent(int keyCode, int /*shift*/) {
    if (Keys().IsStartKey(keyCode)) {
        StartKeyPressed("LOCK4");
        return;
    }
    PendKey(keyCode);
}

// START / PLAYER CHANGE from a key: taken while the round is over or no hold runs. START
// stays disabled while a press is handled, so a START that arrives as events run meanwhile is
// dropped rather than handled inside the first.
bool frmMainWindow::StartKeyPressed(const char* refusal) {
    if (!btnStart.enabled) return false;
    if (g.iBlinkPhase == 0 && IsHoldRunning()) {
        lblMessage.caption = refusal;
        return false;
    }
    PostLamp(lamp::Single);
    btnStart.enabled = false;
    host().doEvents();
    PressStart();
    return true;
}

// A key is judged as it arrives, once the board has been quiet for SCANTIME since the last
// accepted key; a key that comes sooner restarts the quiet time, so a chattering contact keeps
// itself out. The quiet time counts from the key's arrival, so a dart thrown while the last
// one's sound still holds the board is kept, not taken for chatter.
void frmMainWindow::PendKey(int keyCode) {
    // The stuck signal follows its contact's key within the quiet time: it is no chatter, and a
    // key still waiting in the slot is the stuck contact's own.
    if (InGame() && IsStuckSignal(keyCode) && !Keys().IsStartKey(PendingKey)) {
        PendingKey = static_cast<std::int16_t>(keyCode);
        JudgePendingKeyNow();
        return;
    }
    if (PendingKey != 0) return;
    const std::int64_t arrived = host().inputTimeMs();
    const bool quiet = arrived - LastKeyTime > settings.SCANTIME;
    LastKeyTime = arrived;
    if (quiet) {
        PendingKey = static_cast<std::int16_t>(keyCode);
        JudgePendingKeyNow();
    }
}

// A key that arrives while another is judged (the scan is off meanwhile), before the window is
// ready or after it closes waits in the slot for the scan tick.
void frmMainWindow::JudgePendingKeyNow() {
    if (!tmrKeyScan.enabled) return;
    tmrKeyScan.enabled = false;
    JudgePendingKey();
    tmrKeyScan.enabled = true;
}

void frmMainWindow::tmrKeyScan_Timer() {
    // A key judged before the question opened waits for its answer.
    if (frmDialog.IsOpen() || frmName.IsOpen()) return;
    tmrKeyScan.enabled = false;
    root().caption = MainCaption;
    lblTime.caption = g.dtGameStart == std::chrono::system_clock::time_point{}
                          ? ""
                          : "Start[" + HourMinute(g.dtGameStart) + "]- Now[" +
                                HourMinute(host().wallNow()) + "]";
    host().doEvents();
    JudgePendingKey();
    tmrKeyScan.enabled = true;
}

void frmMainWindow::JudgePendingKey() {
    if (frmDialog.IsOpen() || frmName.IsOpen()) return;
    if (Keys().IsStartKey(PendingKey)) {
        if (g.iBlinkPhase == 0 && IsHoldRunning()) {
            lblMessage.caption = "LOCK1";
        } else {
            PostLamp(lamp::Single);
            btnStart.enabled = false;
            host().doEvents();
            PressStart();
            PendingKey = 0;
        }
    } else if (PendingKey == 0) {
        // A failed write stays said until the player acts.
        if (lblMessage.caption.get() != "NOT SAVED") lblMessage.caption = "READY";
    } else if (btnGameChg[1].visible) {
        MainMenuKey(PendingKey);
        PendingKey = 0;
    } else {
        // The slot is free while the key is judged: a dart thrown while its sound holds the
        // board waits there for the next tick.
        const int key = PendingKey;
        PendingKey = 0;
        if (!IsStuckSignal(key)) {
            for (int attempt = 0; attempt < 6 && !InputKeyState(key, 0, false); ++attempt) {
            }
            lblMessage.caption = "READY";
        } else if (RoboThrowing() || !TakesBoardKeys()) {
            // A stuck contact is reported once, so the signal waits until the board is free.
            PendingKey = static_cast<std::int16_t>(key);
        } else {
            InputKeyState(key, 0, false);
        }
    }
}

bool frmMainWindow::InputKeyState(int keyCode, int /*shift*/, bool isRobo) {
    lblDebug.caption = "KeyCode:" + std::to_string(keyCode);
    if (RoboThrowing() && !isRobo) return false;
    const KeyCodeMap& keys = Keys();
    if (keys.IsStartKey(keyCode)) return StartKeyPressed("LOCK5");
    if (!isRobo && !TakesBoardKeys()) return false;
    BeginHit();

    std::string code;
    const int keySlot = SegmentSlotOf(keyCode);
    if (keySlot == slot::STK) {
        code = "STK";
    } else if (keySlot == slot::OUT) {
        code = kOutBoard;
    } else if (keySlot >= 0) {
        code = keys.SegmentEnable[static_cast<std::size_t>(keySlot)] ? KeySlotName(keySlot) : kOutBoard;
    }
    if (code != "STK") LastSegment = code;
    if (code != "STK" || bStuckDialogOpen) {
        CountHit(code);
        return true;
    }
    StuckContact();
    return false;
}

bool frmMainWindow::RoboThrowing() const { return g.bRoboTurn || g.bRobo2Turn; }

// Whether the board's keys count now; the status line says why not.
bool frmMainWindow::TakesBoardKeys() {
    if (g.bBusy) {
        lblMessage.caption = "BUSY2";
        return false;
    }
    if (!btnStart.enabled) {
        lblMessage.caption = "BUSY3";
        return false;
    }
    return true;
}

void frmMainWindow::BeginHit() {
    lblMessage.caption = "BUSY1";
    tmrKeyJudge.interval = kHitHoldMs;
    SetHitHold(true);
    host().closeInputMethod();
}

void frmMainWindow::CountHit(const std::string& code) {
    if (g.iDart >= 3) {
        host().beep();
        return;
    }
    if (code.empty() || code == "STK") return;
    ++g.iDart;
    lblDart.caption = std::to_string(g.iDart);
    DispatchHit(code, g.iCurPlayer, g.iRound, g.iDart);
}

void frmMainWindow::DeliverHit(const std::string& code) {
    BeginHit();
    CountHit(code);
}

// The controller signals a contact that stays closed: hold everything until a person has
// freed it and confirmed. A second signal within five seconds only clears the hold.
void frmMainWindow::StuckContact() {
    const auto now = host().wallNow();
    if (now - LastStuckTime < kStuckRepeat) {
        lblMessage.caption = "+STACK+";
        PendingKey = 0;
        g.bBusy = false;
        btnStart.enabled = true;
        LastStuckTime = now;
        return;
    }
    lblMessage.caption = "STACK";
    bStuckDialogOpen = true;
    PendingKey = 0;
    g.bBusy = true;
    btnStart.enabled = false;
    LastKeyTime = host().nowMs();
    LastStuckTime = now;

    std::string segment = LastSegment;
    segment.erase(0, segment.find_first_not_of(' '));
    frmDialog.SetupDialog(StuckCaption,
                          "解決してからOKを押して下さい\r\n" +
                              (segment.empty() ? std::string("操作ボタンが押しっぱなしになっています")
                                               : LastSegment + " が押しっぱなしになっています"),
                          "O K");
    frmDialog.iDialogResult = 0;
    frmDialog.ShowModal();

    bStuckDialogOpen = false;
    LastStuckTime = host().wallNow();
    g.bBusy = false;
    btnStart.enabled = true;
}

void frmMainWindow::Form_DblClick() {
    if (g.iCurPlayer == 0) {
        // Always the current list, even over one already showing.
        if (fraEffect.visible || bEffectRunning) return;
        lblRanking.visible = false;
        return ToggleRanking();
    }
    if (settings.DIRECT_SIZE == 0) {
        ShowDirectInput(!fraDirectInput.visible);
        return;
    }
    ShowDirectInput(false);
    if (WindowHandle pad = host().findWindow(PadCaption)) {
        host().postMessage(pad, WindowMessage::Close, 0, 0);
    } else {
        StartCompanion("KALVIPAD", {}, "Direct Input");
    }
}

void frmMainWindow::btnDirectInput_Click() {
    if (g.iCurPlayer != 0) return Form_DblClick();
    // In the menu it shows the rankings, or puts them away.
    if (fraEffect.visible || bEffectRunning) return;
    ToggleRanking();
}

void frmMainWindow::btnStats_Click() {
    StartCompanion("KALVTALLY", {lblPlayerLabel[1].caption.get()}, "Statistics");
}

void frmMainWindow::btnSetting_Click() { NotReady("Settings", "Settings"); }

void frmMainWindow::btnHelp_Click() {
    host().openDocument(ProgramPath("HELP\\KALVGUIDE.html").string());
}

void frmMainWindow::btnMenu_Click() {
    btnMenu.enabled = false;
    if (g.bGameOver) {
        CloseResultScreen();
        ToggleRanking();
    }
    if (fraOptions.enabled) {
        const std::string report = ProgramPath("tmp.txt").string();
        if (settings.VIEWER.empty()) {
            host().openDocument(report);
        } else {
            host().startProgram(settings.VIEWER, {report});
        }
    } else {
        const bool pastFirstDart = g.iCurPlayer != 1 || g.iDart > 0 || g.iRound > 1;
        bool abandon = true;
        if (pastFirstDart && g.iRobo2Slot == kNoRoboSlot) {
            frmDialog.SetupDialog(SelectCaption, "ゲーム中ですがメニューに戻っていいですか？", "OK",
                                  "Cancel");
            frmDialog.iDialogResult = 1;
            abandon = frmDialog.ShowModal() == 0;
        }
        if (abandon) {
            g.bRoboTurn = false;
            g.bRobo2Turn = false;
            ShowMainMenu();
            btnStart.backColor = colors::ButtonFace;
            g.iBlinkPhase = 0;
            tmrBlink.enabled = false;
        }
    }
    btnMenu.enabled = true;
}

void frmMainWindow::SetScrollLamp(bool on) {
    if (settings.SCRLK_LED) ApplyLockWish(host(), LockKey::ScrollLock, on ? LockWish::On : LockWish::Off);
}

bool frmMainWindow::ChooseRounds() {
    const std::string key = "OPTION" + TwoDigits(g.iGameKind) + "X";
    // The count the game's start routine has just set.
    const int standard = g.iMaxRound;
    const int remembered = ProfileInt(ReadProfileValue("GAMETYPE", key));
    const int current = remembered == 0 ? standard : remembered;
    ApplyLockWish(host(), LockKey::NumLock, settings.NUMLOCK_ED);
    const GameFamily& family = FamilyOf(g.iGameKind);
    const int fewest = family.iFewestRounds;
    const int most = family.iMostRounds;
    frmDialog.SetupRoundDialog(SelectCaption, std::to_string(fewest) + " ～ " + std::to_string(most) + " ROUND",
                               current, most, fewest);
    frmDialog.iDialogResult = current;
    const int r = frmDialog.ShowModal();
    if (!frmDialog.WasShown()) {
        ApplyLockWish(host(), LockKey::NumLock, settings.NUMLOCK_ST);
        ShowMainMenu();
        return false;
    }
    if (r >= fewest && r <= most) {
        g.iMaxRound = static_cast<std::int16_t>(r);
        iExtendRounds = r;
        WriteProfileValue("GAMETYPE", key, std::to_string(r));
        if (r != standard) g.bRoundChanged = true;
    }
    ApplyLockWish(host(), LockKey::NumLock, settings.NUMLOCK_ST);
    host().closeInputMethod();
    return true;
}

}  // namespace kalv
