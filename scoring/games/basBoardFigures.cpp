/*
 * Writes the dart's text into box d. Then it copies player p's total and round r's total from the
 * window's game state into the board labels and redraws the running score sheet.
 */
#include "basBoardFigures.h"

#include "frmMainWindow.h"

namespace kalv {

void ShowDartFigures(frmMainWindow& w, int p, int r, int d, const std::string& text) {
    const GameState& g = w.g;
    w.lblCount[d].caption = text;
    w.lblScore.caption = std::to_string(g.iScore[p]);
    w.lblPlayerCount[p].caption = std::to_string(g.iScore[p]);
    w.lblRoundScore.caption = std::to_string(g.iRoundScore[p][r]);
    w.lblDart.caption = std::to_string(d);
    w.ShowScoreSheet(p, r, d, false);
}

}  // namespace kalv
