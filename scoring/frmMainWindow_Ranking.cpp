// The ranking label over the menu and the player-name window as the main window opens it.
#include "basHiScore.h"
#include "basKeyStateAPI.h"
#include "frmMainWindow.h"
#include "host/Host.h"

namespace kalv {

// Places the ranking label, which starts hidden, and wires the double clicks that close it or open
// the name window.
void frmMainWindow::LayoutRanking() {
    // 65% of the window wide and 60% high, from a sixth and a half of the width and a tenth
    // of the height.
    lblRanking.move(static_cast<int>(kWidth / 6.5), kHeight / 10, kWidth * 65 / 100,
                    kHeight * 60 / 100);
    Style(lblRanking, colors::White, colors::Black, 12, Align::Left, false);
    lblRanking.fontName = "MS Gothic";
    lblRanking.border = true;
    lblRanking.visible = false;
    lblRanking.transparent = true;
    // A double click on the list puts it away.
    lblRanking.onDblClick = [this] { RefreshRanking(*this, false, false); };
    for (int p = 1; p <= kMaxPlayers; ++p) {
        // Each player label's double click opens the name window focused on that player.
        lblPlayerLabel[p].onDblClick = [this, p] { OpenNameWindow(p); };
    }
}

void frmMainWindow::ToggleRanking() { RefreshRanking(*this, false, true); }

void frmMainWindow::HideRanking() { RefreshRanking(*this, false, false); }

// Acts only while the list is up: it hides the list and then shows it again, so it is rebuilt for
// the current game.
void frmMainWindow::RenewRanking() {
    if (!lblRanking.visible) return;
    RefreshRanking(*this, false, false);
    RefreshRanking(*this, false, true);
}

void frmMainWindow::OpenNameWindow(int index) {
    // The index may carry offsets: 100 is removed first, then 10, and the 10 also asks for robo
    // names when the robo sits in slot 1 or 2. For example, 112 becomes 12 and then 2.
    if (index > 100) index -= 100;
    const bool roboFirstPair = g.iRoboSlot <= 2;
    if (index > 10) {
        frmName.bRoboNames = roboFirstPair;
        index -= 10;
    }
    // Unless all kMaxPlayers play, a click on the robo's slot, or on the second robo slot without
    // robo names, opens nothing.
    if (g.iPlayers != kMaxPlayers) {
        if (index == g.iRoboSlot) {
            frmName.bRoboNames = false;
            return;
        }
        if (index == g.iRobo2Slot && !frmName.bRoboNames) return;
    }
    // NUMLOCK_ED applies while the window is open and NUMLOCK_ST after it closes. The pending key
    // and key time are reset on both sides.
    ApplyLockWish(host(), LockKey::NumLock, settings.NUMLOCK_ED);
    PendingKey = 0;
    LastKeyTime = host().nowMs();

    frmName.btnSwap.visible = g.iRoboSlot == kNoRoboSlot && g.iPlayers == 2;
    frmName.lblMessage.visible = false;
    for (int s = 1; s <= kMaxPlayers; ++s) {
        frmName.strPlayerNames[static_cast<std::size_t>(s)] = strPlayerName[s];
        // Rows beyond the player count are disabled, as is the robo's own row when it sits in the
        // first pair. In that case the default boxes of slots 1 and 2 are off too.
        const bool row = s <= g.iPlayers && !(roboFirstPair && s == g.iRoboSlot);
        frmName.lblPlayer[s].enabled = row;
        frmName.cboPlayerName[s].enabled = row;
        frmName.chkDefault[s].enabled = row && !(roboFirstPair && s <= 2);
    }
    // The robo's label is kept here and put back after the names are copied, so its caption
    // survives.
    const std::string roboLabel = roboFirstPair ? lblPlayerLabel[g.iRoboSlot].caption.get() : "";
    frmName.m_iFocusIndex = index;
    frmName.ShowModal();

    PendingKey = 0;
    LastKeyTime = host().nowMs();
    frmName.bRoboNames = false;
    for (int s = 1; s <= kMaxPlayers; ++s)
        strPlayerName[s] = frmName.strPlayerNames[static_cast<std::size_t>(s)];
    // A swap exchanges players 1 and 2 after the copy. The footer then names the player to throw,
    // which is player 1 before the first turn.
    if (frmName.bSwapPlayers) std::swap(strPlayerName[1], strPlayerName[2]);
    for (int s = 1; s <= g.iPlayers; ++s) lblPlayerLabel[s].caption = strPlayerName[s];
    if (roboFirstPair) lblPlayerLabel[g.iRoboSlot].caption = roboLabel;
    if (frmName.bSwapPlayers && lblFooter.visible) {
        lblFooter.caption = strPlayerName[g.iCurPlayer == 0 ? 1 : g.iCurPlayer] + ": THROW DARTS";
    }
    ApplyLockWish(host(), LockKey::NumLock, settings.NUMLOCK_ST);
    host().closeInputMethod();
}

}  // namespace kalv
