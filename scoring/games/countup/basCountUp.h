// Count-up (with Fat Bull, LowScore, Multiple and Multiple2) and Eagle's Eye on the main window.
#pragma once

#include <string>

namespace kalv {

class frmMainWindow;

void StartCountUpTurn(frmMainWindow& w, bool bRetry);
void CountUpHit(frmMainWindow& w, const std::string& code, int player, int round, int dart);
void EndCountUpGame(frmMainWindow& w, int player, int round, int dart, bool bByLimit);

}  // namespace kalv
