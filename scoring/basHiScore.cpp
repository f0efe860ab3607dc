/*
 * Runs the high-score side of a game's end and of the menu. RefreshRanking can first call
 * EnterResults, which asks each qualifying player's game family for a rank value, finds its place
 * in a RankingUpdate and, for a place on the list, gets a name through AskHiScoreName before
 * inserting it. The entered values wait in w.rankingEntered. For the menu, it picks the list
 * section from the game family and the enabled checked options, loads it, and formats each entry
 * with EntryLine in the list's style.
 */
#include "basHiScore.h"

#include <cstdio>

#include "basCSVFormat.h"
#include "basKeyStateAPI.h"
#include "frmInputName.h"
#include "frmMainWindow.h"
#include "host/Host.h"

namespace kalv {

namespace {

// Pads on the left with spaces and never cuts a longer number: 7 at width 4 gives "   7", and
// 12345 stays "12345".
std::string RightAligned(long value, std::size_t width) {
    std::string text = std::to_string(value);
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

// The value is in hundredths and is shown with two decimals: 1234 gives "12.34".
std::string Hundredths(int value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", value / 100.0);
    return buf;
}

// LowScore and Darts show a figure taken from the stored value. A LowScore entry holding 9650
// shows 350, and a Darts entry holding 985 shows "15 darts".
std::string EntryLine(RankStyle style, const RankingEntry& e) {
    const std::string rank = RightAligned(e.iRank, 2) + "位 ";
    const std::string player = " [ " + FixWidthText(e.strPlayer, kNameBytes) + " : " + e.strDate;
    switch (style) {
        case RankStyle::Score:
            return "     " + rank + RightAligned(e.iScore, 4) + player + " ]";
        case RankStyle::LowScore:
            return "     " + rank + RightAligned(10000 - e.iScore, 4) + player + " ]";
        case RankStyle::Darts:
            return "  " + rank + RightAligned(1000 - e.iScore, 2) + " darts" + player + " ] " +
                   e.strEtc;
        case RankStyle::Stats:
            return "  " + rank + "stats " + Hundredths(e.iScore) + player + " ]";
    }
    // Reached only for a style value outside the four cases.
    return "";
}

void ResetLabel(Label& label) {
    label.caption = "";
    label.transparent = true;
    label.visible = false;
}

// A computer opponent's slot; both are 4 when none plays, and nobody plays beside it then.
bool IsRoboSlot(const GameState& g, int p) {
    // When people fill all kMaxPlayers slots, no slot counts as a computer's, even one equal to
    // iRoboSlot.
    return g.iPlayers < kMaxPlayers && (p == g.iRoboSlot || p == g.iRobo2Slot);
}

// The lists with the game's qualifying results entered, to be stored with its records.
std::vector<ProfileValue> EnterResults(frmMainWindow& w) {
    const GameState& g = w.g;
    // Games whose rounds were changed, and handicap games, enter no result at all.
    if (g.bRoundChanged || g.bHandicap) return {};
    const GameFamily& family = FamilyOf(g.iGameKind);
    if (family.rankValue == nullptr) return {};
    RankingUpdate lists;
    for (int p = 1; p <= g.iPlayers; ++p) {
        const std::string& code = g.strGameCode[p];
        // Computer slots and players with no game code are skipped before their rank is asked for.
        if (IsRoboSlot(g, p) || code.empty()) continue;
        const RankValue rank = family.rankValue(g, p);
        if (!rank.bEntered) continue;
        const int place = lists.Place(code, rank.value);
        // A place outside 1..kRankingEntries means the result does not make the list.
        if (place < 1 || place > kRankingEntries) continue;
        // The name is asked for before the insert, so the dialog can show the place.
        const std::string name = AskHiScoreName(w, p, place);
        lists.Insert(code, rank.value, name, w.host().wallNow());
    }
    return lists.Values();
}

}  // namespace

// Only 1, 2, 3 and 11, 12, 13 get their own suffixes. 4 gives "4th", and 11 gives "11st".
std::string PlaceText(int place) {
    switch (place) {
        case 1:
        case 11:
            return std::to_string(place) + "st";
        case 2:
        case 12:
            return std::to_string(place) + "nd";
        case 3:
        case 13:
            return std::to_string(place) + "rd";
        default:
            return std::to_string(place) + "th";
    }
}

std::string RankingText(const RankingList& list,
                        const std::array<RankingEntry, kRankingEntries>& entries) {
    std::string text = "\r\n" + list.title + "\r\n\r\n";
    for (const RankingEntry& e : entries) {
        // The entries stop at the first score that is not positive, so empty slots end the text.
        if (e.iScore <= 0) break;
        text += EntryLine(list.style, e) + "\r\n";
    }
    return text;
}

std::string AskHiScoreName(frmMainWindow& w, int player, int place) {
    // A player who already has their own name gets it back without the dialog.
    if (w.strPlayerName[player] != DefaultSlotName(player)) return w.strPlayerName[player];
    frmInputName& f = w.frmName;
    // Every slot's name is copied into the dialog, but only the asking player's row is enabled.
    for (int s = 1; s <= kMaxPlayers; ++s) {
        f.strPlayerNames[static_cast<std::size_t>(s)] = w.strPlayerName[s];
        f.lblPlayer[s].enabled = s == player;
        f.cboPlayerName[s].enabled = s == player;
        f.chkDefault[s].enabled = s == player;
    }
    f.lblMessage.caption = "HiScore!! [" + PlaceText(place) + "]  Input YourName";
    f.lblMessage.visible = true;
    f.btnSwap.visible = false;
    f.bRoboNames = false;
    f.m_iFocusIndex = player;
    // PendingKey and LastKeyTime are reset before and after the modal dialog, so a key left
    // waiting from before or during it is dropped.
    w.PendingKey = 0;
    w.LastKeyTime = w.host().nowMs();
    f.ShowModal();
    f.lblMessage.visible = false;
    w.PendingKey = 0;
    w.LastKeyTime = w.host().nowMs();
    w.strPlayerName[player] = f.strPlayerNames[static_cast<std::size_t>(player)];
    w.lblPlayerLabel[player].caption = w.strPlayerName[player];
    // After the dialog, NumLock goes back to the setting's wish and the input method is closed.
    ApplyLockWish(w.host(), LockKey::NumLock, w.settings.NUMLOCK_ST);
    w.host().closeInputMethod();
    return w.strPlayerName[player];
}

void RefreshRanking(frmMainWindow& w, bool bEnter, bool bShow) {
    // Entering does not depend on bShow.
    if (bEnter) w.rankingEntered = EnterResults(w);
    Label& label = w.lblRanking;
    const bool wasShowing = label.visible;
    ResetLabel(label);
    // The label toggles. If it was showing, the reset above has hidden it and nothing more is
    // done.
    if (!bShow || wasShowing) return;
    const GameFamily& family = FamilyOf(w.g.iGameKind);
    if (family.rankSection == nullptr) return;
    CheckedOptions options{};
    for (int i = 0; i < kOptionBoxes; ++i) {
        // An option counts only when its box is both checked and enabled.
        options[static_cast<std::size_t>(i)] = w.chkOption[i].value && w.chkOption[i].enabled;
    }
    const RankingList list = family.rankSection(w.g.iGameKind, options);
    const auto entries = LoadRanking(list.section);
    // If the list has no positive first entry, the label stays hidden.
    if (entries[0].iScore <= 0) return;
    label.caption = RankingText(list, entries);
    label.transparent = false;
    label.visible = true;
}

}  // namespace kalv
