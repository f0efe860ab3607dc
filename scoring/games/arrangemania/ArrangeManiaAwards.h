// The round award of Arrange Mania, for a cleared round (a bust plays the bust sound).
#pragma once

#include <optional>

#include "basAward.h"

namespace kalv {

// lastPoints: what the last dart thrown scored; target: the round's target, in place of the total.
std::optional<AwardCall> ArrangeManiaAward(const RoundCodes& d, int lastPoints, int target);

}  // namespace kalv
