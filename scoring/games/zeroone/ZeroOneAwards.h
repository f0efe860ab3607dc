// The round award of zero-one.
#pragma once

#include <optional>

#include "GameState.h"
#include "basAward.h"

namespace kalv {

// A three-dart round that did not bust; the pattern awards need a third dart that scored.
std::optional<AwardCall> ZeroOneAward(const RoundCodes& d, const PerDart<std::int16_t>& points);

}  // namespace kalv
