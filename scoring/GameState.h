// The scoring state of the main window: one game of 1..4 players, up to 40 rounds of 3 darts.
// Arrays are indexed from 1 like the players, rounds and darts they hold; slot 0 is unused.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "basAward.h"
#include "basGameKind.h"
#include "forms/Controls.h"

namespace kalv {

inline constexpr int kMaxPlayers = 4;
inline constexpr int kMaxRounds = 40;
inline constexpr int kDarts = 3;
inline constexpr int kNoRoboSlot = 4;

// Fixed colour of each player slot.
inline constexpr std::array<Color, kMaxPlayers + 1> kPlayerColor = {
    colors::Black, 0x0000D7D7, 0x00C000D7, 0x0000D700, 0x000060FF};

template <class T>
using PerPlayer = std::array<T, kMaxPlayers + 1>;
template <class T>
using PerDart = std::array<T, kDarts + 1>;
template <class T>
using PerRound = std::array<T, kMaxRounds + 1>;

struct GameState {
    GameKind iGameKind = game::G501;
    int iMenuPos = 0;
    std::int16_t iPlayers = 2;
    std::int16_t iCurPlayer = 0;  // 0: no game running
    std::int16_t iRound = 0;
    std::int16_t iMaxRound = 0;
    std::int16_t iDart = 0;  // 3: the round is over, only PLAYER CHANGE is taken
    std::int16_t iDefScore = 0;
    bool bFatBull = false;

    PerPlayer<bool> bDblIn{}, bMstIn{}, bDblInSet{}, bMstInSet{};
    PerPlayer<bool> bDblOut{}, bMstOut{}, bNoBull{};

    PerPlayer<std::int16_t> iScore{};
    PerPlayer<std::int16_t> iRoundStartScore{};
    PerDart<std::int16_t> iDartPoints{};
    PerDart<std::string> strDartCode{};
    PerPlayer<PerRound<PerDart<std::int16_t>>> iHistPoints{};
    PerPlayer<PerRound<PerDart<std::string>>> strHistCode{};
    PerPlayer<PerRound<std::int16_t>> iRoundScore{};
    PerPlayer<std::int16_t> iBusts{};

    bool bBustRound = false;
    bool bDblInOpened = false;
    bool bMstInOpened = false;
    bool bHandicap = false;
    bool bRoundChanged = false;
    bool bGameOver = false;
    bool bBusy = false;
    bool bRoboTurn = false;
    bool bRobo2Turn = false;
    std::int16_t iRoboSlot = kNoRoboSlot;
    std::int16_t iRobo2Slot = kNoRoboSlot;

    PerPlayer<std::string> strGameCode{};
    PerPlayer<std::string> strResultText{};
    std::chrono::system_clock::time_point dtGameStart{};
    std::int16_t iBlinkPhase = 0;
    AwardCounters awards;
    PerPlayer<double> fStats80{};
    // What each player's result ranks with in the high-score list, set by the end routine.
    PerPlayer<std::int16_t> iRankValue{};
    // The head-to-head splits: doubles 1..2 (odd, even rounds), trios 1..3 (rounds 1, 4, 7, ...;
    // 2, 5, 8, ...; 3, 6, 9, ...), at the 80% and the 100% point.
    PerPlayer<std::array<double, 3>> fDoubles80{};
    PerPlayer<std::array<double, 4>> fTrios80{};
    PerPlayer<double> fStats100{};
    PerPlayer<std::array<double, 3>> fDoubles100{};
    PerPlayer<std::array<double, 4>> fTrios100{};
    // Each set is taken once, at the first call whose trigger holds, and then frozen.
    bool bStats80Done = false;
    bool bStats100Done = false;
    // The game's headline average as shown and ranked, and its figure per dart.
    PerPlayer<double> fAverage{};
    PerPlayer<double> fPerDart{};

    // Zeroes every per-player counter and the whole dart history for a new game.
    void ClearForNewGame();
};

}  // namespace kalv
