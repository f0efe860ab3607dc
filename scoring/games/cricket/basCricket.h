// Cricket on the main window: standard, cut throat, the overkill limit and the one-player game.
#pragma once

#include <string>

namespace kalv {

class frmMainWindow;

void StartCricket(frmMainWindow& w, bool bRetry);
void HitCricket(frmMainWindow& w, const std::string& code, int player, int round, int dart);
void EndCricket(frmMainWindow& w, int player, int round, int dart, bool bByLimit);

}  // namespace kalv
