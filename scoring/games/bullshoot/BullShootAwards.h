// The round award of Bull Shoot, at the third dart.
#pragma once

#include <optional>

#include "basAward.h"

namespace kalv {

struct BullShootAwardRound {
    bool bCricketNumber = false;  // the CRICKET NUMBER variant
    int iRoundMarks = 0;
    int iMarkingDarts = 0;
};

std::optional<AwardCall> BullShootAward(const RoundCodes& d, const BullShootAwardRound& r);

}  // namespace kalv
