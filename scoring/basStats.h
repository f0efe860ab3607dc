// The in-game statistics of zero-one and cricket: the average per round at the 80% and the 100%
// point of a game and its head-to-head splits, taken once per game and frozen from then on.
#pragma once

#include <array>
#include <string>

#include "GameState.h"

namespace kalv {

// total / rounds when bust rounds count as rounds, otherwise total / (rounds - busts); 0 when
// there is nothing to divide.
double StatsAverage(double total, int rounds, int busts, bool bBustsCount);

// The value rounded, or cut, to the decimals.
double RoundedTo(double value, int decimals);
double CutTo(double value, int decimals);

// Zero-one, after player a closed round R and once more at the game end (bOver): the 80% set
// once a player is below a fifth of the start score, the 100% set once a player checked out.
void Get01Stats(GameState& g, int a, int R, bool bStatsBust, bool bOver);

// Cricket, after a closed round (every dart with STATSTHROW) and at the game end (bOver): the
// 80% set once a player has closed six numbers or the last player ends round statsLimit, the
// 100% set at the end.
void GetCricketStats(GameState& g, const PerPlayer<int>& closedNumbers, int a, int R,
                     int statsLimit, bool bOver);

// The six head-to-head values of a player: singles, doubles first and second, trios first,
// second and third; from the 100% set or the 80% set.
std::array<double, 6> HeadToHead(const GameState& g, int p, bool hundred);
inline constexpr std::array<const char*, 6> kHeadToHeadNames = {
    "SINGLES", "DOUBLES FIRST", "DOUBLES SECOND", "TRIOS FIRST", "TRIOS SECOND", "TRIOS THIRD"};

// The result log's TEMP_02: "VS_STATS:SINGLES=..:DOUBLES FIRST=.." from the 80% set, each value
// at the width, one decimal, cut, without blanks.
std::string HeadToHeadCell(const GameState& g, int p, int width);
// The report's block of six lines "   V.S: SINGLES        = " .. from the 80% set.
std::string HeadToHeadReport(const GameState& g, int p, int width);

// The player's inner and outer bulls, one line each ("  D-BULL", "  S-BULL") after an indent of
// two full-width blanks (wide) or five blanks; empty without bull hits.
std::string BullCountText(const GameState& g, int p, bool wide);

}  // namespace kalv
