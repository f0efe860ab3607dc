// The board's figures after a scored dart, shared by the games that show a running total.
#pragma once

#include <string>

namespace kalv {

class frmMainWindow;

// Dart d of player p in round r shows as text in its box; the large score, the player's figure,
// the round's total, the dart number and the running score sheet follow the state.
void ShowDartFigures(frmMainWindow& w, int p, int r, int d, const std::string& text);

}  // namespace kalv
