// The turn display and the running score sheet.
#include <cstdio>

#include "basGameKind.h"
#include "basIniFileAPI.h"
#include "basSegment.h"
#include "frmMainWindow.h"

namespace kalv {

namespace {

constexpr int kStandardLeft[] = {0, 360, 3720, 7080, 10440};
// With one or two players in cricket the figures stand under their mark columns.
constexpr int kFewPlayersLeft[] = {0, 3720, 7080, 0, 0};

bool SheetShowsTotals(GameKind kind) {
    return IsZeroOne(kind) || kind == game::CountUp || kind == game::CricketCountUp ||
           kind == game::ArrangeMania || kind == game::HalfIt;
}

}  // namespace

void frmMainWindow::LayoutCricketTurn(int p) {
    if (!cri.bCricketOver) {
        const bool few = g.iPlayers <= 2;
        static constexpr int kColumnsFew[] = {0, 2160, 6840, 0, 0};
        static constexpr int kColumnsMany[] = {0, 120, 2160, 6840, 8880};
        for (int i = 1; i <= 2; ++i) {
            const int left = few ? kFewPlayersLeft[i] : kStandardLeft[i];
            lblPlayerCount[i].left = left;
            lblPlayerLabel[i].left = left;
        }
        for (int i = 1; i <= kMaxPlayers; ++i) {
            const int column = few ? kColumnsFew[i] : kColumnsMany[i];
            for (int n = 0; n < 7; ++n) {
                PictureBox& box = MarkBox(i, n);
                box.left = column + (2040 - box.width) / 2;
                box.visible = i <= g.iPlayers;
            }
        }
    }
    const bool right = p >= 3 || (p == 2 && g.iPlayers == 2);
    fraTempMarks.left = right ? 12120 : 120;
    fraTempMarks.visible = true;
    for (int d = 1; d <= 3; ++d) {
        picTempMark[d].backColor = 0x00FF0000;
        picTempMark[d].drawing = std::vector<DrawOp>{};
        lblTempNumber[d].caption = "";
        lblTempNumber[d].foreColor = kPlayerColor[static_cast<std::size_t>(p)];
    }
}

void frmMainWindow::ShowTurn(int player) {
    const int p = player == 0 ? 1 : player;
    lblPlayerCount[1].visible = true;
    lblPlayerLabel[1].visible = true;

    lblScore.fontSize = 210;
    lblScore.top = 2160;
    lblScore.height = 4095;

    fraTempMarks.visible = false;
    if (g.iGameKind == game::Cricket) {
        LayoutCricketTurn(p);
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
    for (int i = 1; i <= kMaxPlayers; ++i) {
        const Color color = kPlayerColor[static_cast<std::size_t>(i)];
        lblPlayerCount[i].foreColor = color;
        lblPlayerCount[i].backColor = colors::Black;
        lblPlayerLabel[i].foreColor = color;
        lblPlayerLabel[i].backColor = colors::Black;
    }
    const Color color = kPlayerColor[static_cast<std::size_t>(p)];
    lblPlayerCount[p].foreColor = colors::Black;
    lblPlayerCount[p].backColor = color;
    lblPlayerLabel[p].foreColor = colors::Black;
    lblPlayerLabel[p].backColor = color;
    lblScore.foreColor = color;
    for (int d = 1; d <= 3; ++d) lblCount[d].foreColor = color;
    lblShootAt.foreColor = color;

    if (IsZeroOne(g.iGameKind)) lblScore.caption = std::to_string(g.iScore[p]);
}

void frmMainWindow::ShowScoreSheet(int player, int round, int dart, bool bCompletedOnly) {
    if (!settings.DSPALLSCORE || g.iGameKind == game::BullShoot) return;
    std::string sheet;
    for (int r = 1; r <= round && r <= 20; ++r) {
        const bool current = r == round;
        if (current && bCompletedOnly) break;
        std::string darts;
        const int last = current ? dart : 3;
        for (int d = 1; d <= last; ++d) {
            if (d > 1) darts += "-";
            darts += PadCode(current ? g.strDartCode[d] : g.strHistCode[player][r][d]);
        }
        if (darts.size() < 11) darts.append(11 - darts.size(), ' ');
        std::string line = "R" + TwoDigits(r) + ":" + darts;
        if (SheetShowsTotals(g.iGameKind)) {
            char total[8];
            std::snprintf(total, sizeof total, "%3d", static_cast<int>(g.iRoundScore[player][r]));
            line += std::string(":") + total;
        } else if (g.iGameKind == game::Cricket) {
            line += ":" + std::to_string(g.iRoundScore[player][r]);
        }
        sheet += line + "\r\n";
    }
    lblScoreAll.caption = sheet;
    lblScoreAll.visible = true;
}

}  // namespace kalv
