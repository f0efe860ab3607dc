// The round award of count-up and Eagle's Eye.
#pragma once

#include <optional>

#include "basAward.h"

namespace kalv {

struct CountUpAwardOptions {
    bool bCountUp = false;  // COUNT-UP itself, not Eagle's Eye
    bool bLowScore = false;
    bool bMultiple = false;  // bMultiple or bMultipleRandom
};

// total: the round's points.
std::optional<AwardCall> CountUpAward(const RoundCodes& d, int total, const CountUpAwardOptions& o);

}  // namespace kalv
