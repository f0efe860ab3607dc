// What a cricket game keeps besides the common scoring state.
#pragma once

#include <array>
#include <cstdint>

#include "GameState.h"

namespace kalv {

// Numbers 0..6: 20, 19, 18, 17, 16, 15 and the bull.
inline constexpr int kCricketNumbers = 7;
inline constexpr int kMarksClosed = 3;
inline constexpr int kMarksDead = -1;

template <class T>
using PerNumber = std::array<T, kCricketNumbers>;

// The menu's options as they apply to the number of players, fixed when a game starts.
struct CricketRules {
    bool bCutThroat = false;
    bool bOverkillOff = true;
    bool bNotClose = false;
};

struct CricketState : CricketRules {
    PerPlayer<PerNumber<std::int16_t>> iMarks{};
    PerPlayer<PerNumber<std::int16_t>> iMarksAtRoundStart{};
    PerPlayer<PerNumber<std::int16_t>> iMarkTotals{};
    PerPlayer<PerNumber<std::int16_t>> iMarkTotalsAtRoundStart{};
    PerPlayer<PerNumber<std::int16_t>> iHandicapMarks{};
    PerDart<PerNumber<std::int16_t>> iDartMarks{};
    PerPlayer<PerRound<PerDart<std::int16_t>>> iDartMarkHist{};
    std::int16_t iRoundMarks = 0;
    std::int16_t iMarkingDarts = 0;
    PerDart<std::int16_t> iDartMarkCount{};
    PerDart<bool> bDartClosed{};
    PerDart<bool> bDartMarked{};
    PerPlayer<bool> bEliminated{};
    bool bCricketOver = false;
    // Numbers closed by everybody, and as they were at the turn start.
    PerNumber<bool> bNumberClosed{};
    PerNumber<bool> bNumberClosedAtRoundStart{};
};

}  // namespace kalv
