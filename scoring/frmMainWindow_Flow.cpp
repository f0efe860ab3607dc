// The turn cycle: START / PLAYER CHANGE, hits, holds, the blink and the game end.
#include <algorithm>

#include "basGames.h"
#include "basHiScore.h"
#include "basKeyStateAPI.h"
#include "basLampCommand.h"
#include "basSegment.h"
#include "basVersionInfo.h"
#include "frmMainWindow.h"
#include "host/Host.h"

namespace kalv {

void frmMainWindow::btnStart_Click() { PressStart(); }

// Drops the press while a turn start is still settling, a robot is throwing or the name window is
// open. Otherwise the press either ends a running award effect, leaves the result screen, or
// starts the next turn (a new game when no player is current).
void frmMainWindow::PressStart() {
    if (g.bBusy || tmrStartBusy.enabled || g.bRoboTurn || g.bRobo2Turn || frmName.IsOpen()) return;

    if (bEffectRunning) {
        // The press ends the award effect; the turn moves on once the dart that raised the
        // effect is done, not inside its hit routine.
        g.iBlinkPhase = 0;
        // DispatchHit reads and clears this flag after the family's hit routine returns. It then
        // calls PressStart again, or only re-enables START if that dart ended the game.
        bStartAfterEffect = true;
        return;
    }
    if (g.bGameOver) {
        // Leaving the result screen for the rankings; the next press starts a new game.
        CloseResultScreen();
        ToggleRanking();
        return;
    }

    PostLamp(lamp::Single);
    btnStart.enabled = false;
    fraEffect.visible = false;
    // START stays disabled and the board stays busy for BUSYTIME; tmrStartBusy_Timer then ends the
    // hold, clears busy through EndHold and turns the lamp off.
    g.bBusy = true;
    tmrStartBusy.interval = settings.BUSYTIME;
    tmrStartBusy.enabled = true;
    g.awards.ClearRoundFlags();
    // Player 0 means no game runs; CommonGameEnd sets it back to 0, so the press after a game's
    // end prepares a fresh one.
    const bool newGame = g.iCurPlayer == 0;
    if (newGame) NewGamePreparation();
    SetBoardHeader();
    const GameFamily& family = FamilyOf(g.iGameKind);
    if (family.IsReady()) {
        // Panels are switched only on a new game; later turns keep the panel already shown.
        if (newGame) ShowGamePanels();
        family.routines.start(*this, false);
    } else {
        // The busy state set above still ends when tmrStartBusy fires, so START comes back after
        // the notice.
        NotReady(GameKindOf(g.iGameKind).title, "GAME TYPE");
    }
}

void frmMainWindow::NewGamePreparation() {
    lblTime.caption = "";
    chkCenter.value = false;
    chkEnableSingleOpe.value = false;
    if (!btnExit.enabled) {
        btnExit.enabled = true;
        tmrMainMenuRefresh.interval = 30000;
    }
    g.iRoboSlot = kNoRoboSlot;
    g.iRobo2Slot = kNoRoboSlot;
    g.bHandicap = false;
    lblScoreAll.caption = "";
    const auto names = ReadDefaultNames();
    for (int p = 1; p <= kMaxPlayers; ++p) {
        strPlayerName[p] = names[static_cast<std::size_t>(p)];
        lblPlayerLabel[p].caption = strPlayerName[p];
    }
    g.iPlayers = 1;
    // The player count is the highest-numbered checked option; with none checked it stays 1.
    for (int i = 1; i <= 4; ++i) {
        if (optPlayers[i].value) g.iPlayers = static_cast<std::int16_t>(i);
    }
    if (chkInputName.value) OpenNameWindow(g.iRoboSlot == 1 ? 12 : 11);
    g.dtGameStart = host().wallNow();
    g.bGameOver = false;
    g.bRoundChanged = false;
    tmrMainMenuRefresh.enabled = false;
    RefreshRanking(*this, false, false);
    picBackFrame.picture = ImageFilePath(effects, picture::BACK);
    host().stopSound();
    lblFooter.caption = "START";
    g.ClearForNewGame();
    for (int p = 1; p <= kMaxPlayers; ++p) lblPlayerCount[p].fontSize = 64;
}

void frmMainWindow::SetBoardHeader() { lblHeader[1].caption = FamilyOf(g.iGameKind).strHeader; }

// Panels are matched to families by address: every other family's panel is hidden first, then the
// current one is shown if it has one.
void frmMainWindow::ShowGamePanels() {
    const GameFamily& current = FamilyOf(g.iGameKind);
    for (auto& [family, panel] : panels_) {
        if (family != &current) panel->Show(false);
    }
    if (GamePanel* panel = CurrentPanel()) panel->Show(true);
}

// Returns nullptr when no panel is registered for the current family, so callers must check, as
// ShowGamePanels does.
GamePanel* frmMainWindow::CurrentPanel() const {
    const GameFamily& current = FamilyOf(g.iGameKind);
    for (const auto& [family, panel] : panels_) {
        if (family == &current) return panel.get();
    }
    return nullptr;
}

void frmMainWindow::StartRoutinePrologue() {
    btnMenu.enabled = true;
    fraOptions.enabled = false;
    // Phase 0 makes the next tmrBlink_Timer tick take its default branch, which stops the blink
    // and turns the lamp off.
    g.iBlinkPhase = 0;
    btnStart.backColor = colors::ButtonFace;
    SetScrollLamp(false);
    lblDart.caption = "1";
    lblRoundScore.caption = "0";
}

// Returns false after handing over to the family's end routine once the rounds are used up. For
// example, with iMaxRound 10 and iRound 11 the game ends and no turn starts.
bool frmMainWindow::CommonTurnStart(bool bRetry, const TurnHooks& hooks) {
    const int p = g.iCurPlayer;
    if (g.iRound > g.iMaxRound) {
        FamilyOf(g.iGameKind).routines.end(*this, g.iPlayers, g.iMaxRound, g.iDart, true);
        return false;
    }
    if (!(p == 1 && g.iDart == 0)) lblFooter.caption = "REMOVE DARTS";
    // With the total shown, round 3 of 10 reads "3 / 10".
    lblRound.caption = chkDispTotal.value
                           ? std::to_string(g.iRound) + " / " + std::to_string(g.iMaxRound)
                           : std::to_string(g.iRound);
    if (g.iRound == 1) {
        for (int d = 1; d <= 3; ++d) lblCount[d].caption = "";
        lblScoreAll.caption = "";
    } else {
        ShowScoreSheet(p, g.iRound, 0, true);
    }
    ShowTurn(p);
    // This hook runs before the darts are cleared, so it still sees the previous turn's dart
    // values.
    if (hooks.afterTurnDisplay) hooks.afterTurnDisplay(*this);

    g.iDart = 0;
    for (int d = 1; d <= 3; ++d) {
        lblCount[d].caption = "";
        g.iDartPoints[d] = 0;
        g.strDartCode[d].clear();
    }
    if (hooks.afterDartsCleared) hooks.afterDartsCleared(*this);
    tmrKeyJudge.interval = settings.REMOVETIME;
    SetHitHold(true);
    if (hooks.afterHold) hooks.afterHold(*this);
    // A retry plays no sound; the start sound is kept for player 1's first round, the change sound
    // for every other turn.
    if (!bRetry) PlaySoundSlot(*this, p == 1 && g.iRound == 1 ? sound::START : sound::CHG);
    lblFooter.caption = strPlayerName[p] + ": THROW DARTS";

    // With HOLDADDCHG the hold keeps its REMOVETIME interval and the call blocks for SCANTIME.
    // Otherwise the hold is restarted with kHitHoldMs and ended at once, which also clears busy.
    if (settings.HOLDADDCHG) {
        host().wait(settings.SCANTIME);
    } else {
        tmrKeyJudge.interval = kHitHoldMs;
        SetHitHold(true);
        EndHold();
    }
    // The first dart of the turn needs no quiet time before it, not even a millisecond.
    LastKeyTime = host().nowMs() - settings.SCANTIME - 1;
    btnStart.enabled = true;
    return true;
}

// Routes a judged hit to the current family when it is ready, then carries out a START that was
// pressed during an award effect.
void frmMainWindow::DispatchHit(const std::string& code, int player, int round, int dart) {
    const GameFamily& family = FamilyOf(g.iGameKind);
    if (family.IsReady()) family.routines.hit(*this, code, player, round, dart);
    if (bStartAfterEffect) {
        bStartAfterEffect = false;
        if (g.bGameOver) {
            btnStart.enabled = true;
        } else {
            PressStart();
        }
    }
}

void frmMainWindow::SetHitHold(bool on) {
    // Switching on restarts the hold, so it always lasts its interval from now.
    tmrKeyJudge.enabled = false;
    if (on) {
        tmrKeyJudge.enabled = true;
        lblMessage.caption = "HOLD";
    }
}

void frmMainWindow::EndHold() {
    tmrKeyJudge.enabled = false;
    // A failed write stays said until the player acts.
    if (lblMessage.caption.get() != "NOT SAVED") lblMessage.caption = "OK";
    g.bBusy = false;
}

void frmMainWindow::tmrKeyJudge_Timer() { EndHold(); }

void frmMainWindow::tmrStartBusy_Timer() {
    // Disabling the timer first makes it one-shot per PressStart.
    tmrStartBusy.enabled = false;
    EndHold();
    btnStart.enabled = true;
    PostLamp(lamp::Off);
}

void frmMainWindow::StartBlink() {
    // Phase 1 makes the first tick light the button red and the change lamp.
    g.iBlinkPhase = 1;
    tmrBlink.enabled = true;
}

void frmMainWindow::tmrBlink_Timer() {
    // Phases 1 and 2 alternate on each tick. Any other value (set to 0 by PressStart,
    // StartRoutinePrologue or leaving for the menu) stops the timer and returns before the footer
    // is touched.
    switch (g.iBlinkPhase) {
        case 1:
            btnStart.backColor = colors::Red;
            g.iBlinkPhase = 2;
            PostLamp(lamp::Change);
            SetScrollLamp(true);
            break;
        case 2:
            btnStart.backColor = colors::ButtonFace;
            g.iBlinkPhase = 1;
            PostLamp(lamp::Off);
            SetScrollLamp(false);
            break;
        default:
            btnStart.backColor = colors::ButtonFace;
            tmrBlink.enabled = false;
            PostLamp(lamp::Off);
            SetScrollLamp(false);
            return;
    }
    if (!g.bGameOver) lblFooter.caption = "PRESS PLAYER CHANGE";
}

// Copies the turn's three darts (indices 1 to 3) into the history for that player and round, with
// padded codes.
void frmMainWindow::StoreCurrentRound(int player, int round) {
    for (int d = 1; d <= 3; ++d) {
        g.iHistPoints[player][round][d] = g.iDartPoints[d];
        g.strHistCode[player][round][d] = PadCode(g.strDartCode[d]);
    }
}

// For player 2 who won, this yields "Player:2 (name) [WIN]" followed by CR LF.
std::string frmMainWindow::PlayerResultLine(int player, int winner) const {
    return "Player:" + std::to_string(player) + " (" + strPlayerName[player] + ")" +
           (player == winner ? " [WIN]" : "") + "\r\n";
}

void frmMainWindow::CommonGameEnd(int shownPlayer, int winner, const std::string& closingFigure) {
    g.bRoboTurn = false;
    g.bRobo2Turn = false;
    lblScoreAll.caption = "";
    lblScoreAll.visible = false;
    g.iRound = 0;
    // Player 0 makes the next PressStart run NewGamePreparation.
    g.iCurPlayer = 0;
    ShowTurn(shownPlayer);
    lblFooter.caption = strPlayerName[winner] + " WINS!!";
    PlaySoundSlot(*this, sound::DARTSOUT);
    // The closing figure stays beside the winner, so the board keeps saying who won.
    if (!closingFigure.empty())
        lblFooter.caption = strPlayerName[winner] + " WINS!!  " + closingFigure;
    chkStatsHold.value = false;
    chkStatsHold.visible = true;
    // Nothing more to enter: the result screen gets the whole window.
    ShowDirectInput(false);
    ShowStatsPanel(0);
    // The lists may ask a player's name: no START and no menu timer until it is given, and
    // the records carry the name given.
    EnterRankings();
    btnGameChg[0].visible = true;
    btnGameChg[1].visible = true;
    chkInputName.visible = true;
    chkCenter.visible = !settings.OPTION_OPE;
    chkEnableSingleOpe.visible = !settings.OPTION_OPE;
    SelectGame(select::Redraw);
    g.bBusy = false;
    btnStart.enabled = true;
    PostLamp(lamp::Off);
    fraOptions.enabled = true;
    WriteGameRecords(true);
    // Set after the records are written; from here PressStart and btnMenu_Click close the result
    // screen instead of starting a turn.
    g.bGameOver = true;
    iResultTicks = 0;
    tmrMainMenuRefresh.enabled = true;
    picBackFrame.backColor = colors::Black;
}

// Sends the lamp code to the port companion's window.
void frmMainWindow::PostLamp(int code) { PostKeyToWindow(host(), PortCaption, code, hPortWindow); }

}  // namespace kalv
