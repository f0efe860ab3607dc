// The rules of the zero-one games over the plain scoring state: no control, no window.
#pragma once

#include <string>

#include "GameState.h"

namespace kalv {

// The menu's options, read once when a game starts.
struct ZeroOneRules {
    bool bFatBull = false;
    bool bDblIn = false;
    bool bMstIn = false;
    bool bDblOut = false;
    bool bMstOut = false;
    bool bNoBull = false;
};

// A new game of this kind: every player starts from its score under the rules.
void NewZeroOneGame(GameState& g, const ZeroOneRules& rules);

struct ZeroOneDart {
    int points = 0;
    std::string text = "0";  // the dart's box
    int sound = -1;          // its sound slot before the number's own is chosen; -1 silent
    int number = 0;          // the number hit, for the number's own sound
    bool bBust = false;
    bool bFinished = false;
};

// Scores dart d of player p in round r: opens an in rule, takes the points off and judges the
// finish and the bust. A bust is not undone here (see BustZeroOneRound).
ZeroOneDart ThrowZeroOneDart(GameState& g, int p, int r, int d, const std::string& code, bool bInBullSound);

// The round's points come back and its darts are void; the round is over.
void BustZeroOneRound(GameState& g, int p, int r);

// The in or out rule worth showing to the player ("" for none).
std::string InOutHint(const GameState& g, int p);

// Darts a player threw up to a round and dart: bust rounds and voided darts do not count.
int CountDarts(const GameState& g, int p, int lastRound, int lastDart);

// The result log's game code ("501_SSD") and the report's game name of player p.
std::string ZeroOneGameCode(const GameState& g, int p);
std::string ZeroOneGameName(const GameState& g, int p);

}  // namespace kalv
