// The zero-one games 301, 501, 701, 901, 1101 and 1501 on the main window.
#pragma once

#include <string>

namespace kalv {

class frmMainWindow;

void StartZeroOne(frmMainWindow& w, bool bRetry);
void HitZeroOne(frmMainWindow& w, const std::string& code, int player, int round, int dart);
void EndZeroOne(frmMainWindow& w, int player, int round, int dart, bool bByLimit);

}  // namespace kalv
