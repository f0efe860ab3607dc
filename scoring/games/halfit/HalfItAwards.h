// The round award of Half-It, for a round that was not halved (that one plays the bust sound).
#pragma once

#include <optional>

#include "GameState.h"
#include "basAward.h"

namespace kalv {

// The rounds whose targets the awards ask for: 15, 16, DOUBLE, 17, 18, TRIPLE, 19, 20, BULL.
inline constexpr int kHalfItDoubleRound = 3;
inline constexpr int kHalfItTripleRound = 6;
inline constexpr int kHalfIt20Round = 8;
inline constexpr int kHalfItBullRound = 9;

struct HalfItAwardOptions {
    bool bMaster = false;
    bool bGrandMaster = false;
};

std::optional<AwardCall> HalfItAward(const RoundCodes& d, const PerDart<std::int16_t>& points,
                                     int round, const HalfItAwardOptions& o);

}  // namespace kalv
