// Cricket: standard, cut throat, the overkill limit and the one-player game.
#pragma once

#include <string>

#include "forms/Controls.h"

namespace kalv {

class frmMainWindow;

void StartCricket(frmMainWindow& w, bool bRetry);
void HitCricket(frmMainWindow& w, const std::string& code, int player, int round, int dart);
void EndCricket(frmMainWindow& w, int player, int round, int dart, bool bByLimit);

// A number (15..20, 25 for the bull) as its cricket index 0..6; -1 for the others.
int CricketIndex(int number);

// Every player has closed the number: its label turns cyan and, with bKill, the number dies
// for everybody. True only the first time the label turns.
bool CheckAllClosed(frmMainWindow& w, int index, bool bKill);
// Has the player won? In cut throat a player who closed everything knocks out every opponent
// above him.
bool CheckCricketWin(frmMainWindow& w, int player);
void EliminatePlayer(frmMainWindow& w, int player);

// The mark symbols: nothing (-2), an underline (0), a slash (1), an X (2), a circled X (3, and
// -1 when `closedForDead`).
void DrawMarks(PictureBox& box, int marks, Color color, Color back, bool closedForDead);

}  // namespace kalv
