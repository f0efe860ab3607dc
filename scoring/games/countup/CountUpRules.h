// The rules of count-up and Eagle's Eye over the plain scoring state: no control, no window.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "GameState.h"

namespace kalv {

// The menu's options, read once when a game starts. The three count-up options exclude each
// other; Eagle's Eye has none of them.
struct CountUpRules {
    bool bEaglesEye = false;  // only the bulls score
    bool bFatBull = false;
    bool bLowScore = false;        // the lowest total wins; a miss costs 60
    bool bMultiple = false;        // darts 1, 2, 3 count x1, x2, x3
    bool bMultipleRandom = false;  // an order of the multipliers drawn for every turn
    bool AnyMultiple() const { return bMultiple || bMultipleRandom; }
};

struct CountUpState : CountUpRules {
    // The multiplier of darts 1..3 of each player's current turn; slots 0 and 4 repeat dart 1's.
    PerPlayer<std::array<std::int16_t, 5>> iDartMultiplier{};
    // The order of each player's turn of each round ("x3x1x2": darts 1, 2, 3 count x3, x1, x2).
    PerPlayer<PerRound<std::string>> strMultiplierOrder{};
    PerPlayer<std::int16_t> iSBullCount{};
    PerPlayer<std::int16_t> iDBullCount{};
};

inline constexpr int kCountUpRounds = 8;
// What a LowScore miss, or a dart not thrown, costs.
inline constexpr int kLowScoreMiss = 60;

// A new game: the options, every total 0, round 1 for player 1.
void NewCountUpGame(CountUpState& s, GameState& g, const CountUpRules& rules);

// Fixed (random false): every player's darts count x1, x2, x3, the order of round 1 says so
// and the result is empty. Drawn: r in [0, 1) picks one of the six orders with equal chance for
// the player, whose order text is returned.
std::string PickMultiplierOrder(CountUpState& s, bool random, int player, double r);

struct CountUpDart {
    int points = 0;
    std::string text = "0";  // the dart's box
    int sound = -1;          // its sound slot before the number's own is chosen
    int number = 0;          // the number hit, for the number's own sound
};

// Scores dart d of player p in round r: the total, the dart's points and code, the round's total.
CountUpDart ThrowCountUpDart(const CountUpState& s, GameState& g, int p, int r, int d,
                             const std::string& code, bool bInBullSound);

// The turn stored in the history is closed: under LowScore every dart not thrown costs 60 and
// every dart without a code is kept as "T20".
void ChargeLowScoreTurn(const CountUpState& s, GameState& g, int p, int r);

// The next player; after the last one the next round begins.
void MoveCountUpTurnOn(GameState& g);

// The target line for the player's next dart (1..3; past 3 nothing).
std::string CountUpGuide(const CountUpState& s, int p, int nextDart);

// The game's total foreseen from the darts thrown so far, and that per round.
struct CountUpForecast {
    int game = 0;
    int round = 0;
};
CountUpForecast ForecastCountUp(int score, int darts, int maxRound);

// The highest total wins, the lowest under LowScore; on a tie the earlier player.
int CountUpWinner(const CountUpState& s, const GameState& g);

// The result log's game code ("CU__FM_") and the report's game name.
std::string CountUpGameCode(const CountUpState& s);
std::string CountUpGameName(const CountUpState& s);

// The title of the high-score list of a game code.
std::string CountUpRankTitle(const std::string& code);
// What a total ranks with under its game code (LowScore: 10000 - total, so lower is better),
// and whether it is good enough to enter the list at all.
struct CountUpRank {
    int value = 0;
    bool bEntered = false;
};
CountUpRank RankCountUp(const std::string& code, int total);

// The result log's note of the player's multiplier orders: "ORDER:" and the order of round 1
// with the fixed order, each round's order joined by "-" with drawn orders; empty without.
std::string CountUpOrderText(const CountUpState& s, int p, int rounds);

// Every player's outer and inner bulls of rounds 1..rounds.
void CountBulls(CountUpState& s, const GameState& g, int rounds);

// The player's points per round, and as the result log writes it (" 73.25").
double CountUpAverage(const GameState& g, int p);
std::string CountUpAverageText(const GameState& g, int p);

// The family's lines of the player's report: the average per round, the bulls, the rounds.
std::string CountUpReportLines(const CountUpState& s, const GameState& g, int p, int rounds);

}  // namespace kalv
