// The round award of cricket count-up.
#pragma once

#include <optional>

#include "GameState.h"
#include "basAward.h"

namespace kalv {

std::optional<AwardCall> CricketCountUpAward(const RoundCodes& d,
                                             const PerDart<std::int16_t>& points, int round);

}  // namespace kalv
