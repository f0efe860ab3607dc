// The turn display and the running score sheet.
#include <algorithm>
#include <cstdio>

#include "basIniFileAPI.h"
#include "frmMainWindow.h"

namespace kalv {

namespace {

// Left edges for players 1 and 2 when no game panel lays them out; index 0 is unused.
constexpr int kStandardLeft[] = {0, 360, 3720};

}  // namespace

void frmMainWindow::ShowTurn(int player) {
    // Player 0, before the first turn, is shown as player 1.
    const int p = player == 0 ? 1 : player;
    const GameFamily& family = FamilyOf(g.iGameKind);
    lblPlayerCount[1].visible = true;
    lblPlayerLabel[1].visible = true;

    lblScore.fontSize = 210;
    lblScore.top = 2160;
    lblScore.height = 4095;

    // A game panel, when there is one, places the labels itself; otherwise the first two take the
    // standard left edges.
    if (GamePanel* panel = CurrentPanel()) {
        panel->ShowTurn(p);
    } else {
        for (int i = 1; i <= 2; ++i) {
            lblPlayerCount[i].left = kStandardLeft[i];
            lblPlayerLabel[i].left = kStandardLeft[i];
        }
    }
    for (int i = 2; i <= kMaxPlayers; ++i) {
        lblPlayerCount[i].visible = g.iPlayers >= i;
        lblPlayerLabel[i].visible = g.iPlayers >= i;
    }

    lblScore.caption = "";
    // The player whose turn it is shows in reverse; each colour is set once, to what it ends as.
    for (int i = 1; i <= kMaxPlayers; ++i) {
        const Color own = kPlayerColor[static_cast<std::size_t>(i)];
        const Color fore = i == p ? colors::Black : own;
        const Color back = i == p ? own : colors::Black;
        lblPlayerCount[i].foreColor = fore;
        lblPlayerCount[i].backColor = back;
        lblPlayerLabel[i].foreColor = fore;
        lblPlayerLabel[i].backColor = back;
    }
    const Color color = kPlayerColor[static_cast<std::size_t>(p)];
    lblScore.foreColor = color;
    for (int d = 1; d <= 3; ++d) lblCount[d].foreColor = color;
    lblShootAt.foreColor = color;

    // The large score shows only for families with bScoreInTurn; otherwise it stays empty.
    if (family.bScoreInTurn) lblScore.caption = std::to_string(g.iScore[p]);
}

// One line per round, up to round 20: "R", the round through TwoDigits, ":", then the dart codes,
// each padded to 3 and joined by "-". A ":" and the round score follow, padded to 3 for Totals and
// unpadded for Marks. For example, T20, S5 and D1 give the dart part "T20-S5 -D1 ".
void frmMainWindow::ShowScoreSheet(int player, int round, int dart, bool bCompletedOnly) {
    const SheetStyle style = VariantOf(g.iGameKind).sheet;
    if (!settings.DSPALLSCORE || style == SheetStyle::None) return;
    // Built in place: the sheet is shown anew after every dart.
    std::string sheet;
    sheet.reserve(static_cast<std::size_t>(std::min(round, 20)) * 24);
    for (int r = 1; r <= round && r <= 20; ++r) {
        const bool current = r == round;
        // bCompletedOnly stops before the round in progress. Otherwise that round shows
        // strDartCode up to dart, and earlier rounds show all three darts from history.
        if (current && bCompletedOnly) break;
        sheet += 'R';
        sheet += TwoDigits(r);
        sheet += ':';
        const std::size_t dartsStart = sheet.size();
        const int last = current ? dart : 3;
        for (int d = 1; d <= last; ++d) {
            if (d > 1) sheet += '-';
            const std::string& code = current ? g.strDartCode[d] : g.strHistCode[player][r][d];
            sheet += code;
            if (code.size() < 3) sheet.append(3 - code.size(), ' ');
        }
        // Pads the dart part to 11 so the score column lines up; a current round holding only
        // "T20" gets 8 spaces.
        if (sheet.size() - dartsStart < 11) sheet.append(11 - (sheet.size() - dartsStart), ' ');
        if (style == SheetStyle::Totals) {
            char total[8];
            std::snprintf(total, sizeof total, "%3d", static_cast<int>(g.iRoundScore[player][r]));
            sheet += ':';
            sheet += total;
        } else if (style == SheetStyle::Marks) {
            sheet += ':';
            sheet += std::to_string(g.iRoundScore[player][r]);
        }
        sheet += "\r\n";
    }
    lblScoreAll.caption = std::move(sheet);
    lblScoreAll.visible = true;
}

}  // namespace kalv
