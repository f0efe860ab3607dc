// The rules of cricket over the plain scoring state: no control, no window.
#pragma once

#include <string>

#include "GameState.h"
#include "basCricketState.h"

namespace kalv {

// The options as they apply: cut throat needs three or four players, the overkill limit is for
// two, NOT CLOSE is the one-player game.
CricketRules MakeCricketRules(bool bCutThroatBox, bool bNoOverkillBox, bool bNotCloseBox, int players);

// A new game: fresh marks, every score 0, round 1 for player 1.
void NewCricketGame(CricketState& c, GameState& g, const CricketRules& rules);

// A number (15..20, 25 for the bull) as its cricket index 0..6; -1 for the others.
int CricketIndex(int number);

// Has every player closed the number? Then it is closed for all and, with bKill, dead for
// everybody. True only the first time.
bool CheckAllClosed(CricketState& c, int players, int index, bool bKill);
// Has the player won? In cut throat a player who closed everything knocks out every opponent
// above him.
bool CheckCricketWin(CricketState& c, const GameState& g, int player);
// Numbers the player has closed (or that are dead), of the seven.
int ClosedNumbers(const CricketState& c, int player);
// ClosedNumbers of every player.
PerPlayer<int> ClosedNumbersOfAll(const CricketState& c, const GameState& g);
// The player is out: closed everywhere, and numbers closed by all die.
void EliminatePlayer(CricketState& c, int players, int player);

struct CricketDart {
    int index = -1;        // the number hit, -1 for none
    int points = 0;        // to the thrower, or in cut throat to every opponent still open
    int counted = 0;       // marks the dart counts for the round
    int shown = 0;         // marks shown in the dart's box of the round panel
    bool bClosed = false;  // the dart closed the number for the thrower
    bool bMarked = false;
    bool bOverkill = false;  // points lost to the overkill limit
    bool bWon = false;
    int sound = -1;   // its sound slot before the number's own is chosen
    int number = 0;   // the number hit, for the number's own sound
};

// Scores dart d of player p in round r.
CricketDart ThrowCricketDart(CricketState& c, GameState& g, int p, int r, int d, const std::string& code);

// The turn starts: the round's marks are cleared and the marks as they stand are kept.
void StartCricketTurn(CricketState& c);
// The round's darts' marks go into the player's history.
void StoreCricketMarks(CricketState& c, int p, int r);
// The next player still in the game; after the last one the next round begins.
void MoveCricketTurnOn(GameState& g, const CricketState& c);
// The best score (highest, lowest in cut throat); on a tie the later player with the most
// numbers closed.
int CricketWinner(const CricketState& c, const GameState& g);
// The ranking value of the 80% statistic: its one-decimal text as shown, in hundredths.
std::int16_t CricketRankValue(double stats80);

}  // namespace kalv
