/*
 * Picks the award of a count-up or Eagle's Eye round, checking the dart patterns before the point
 * thresholds. The thresholds depend on the mode: over 100 or 150 for plain rounds, 201 or 301 and
 * more under Multiple, and 10 or 5 and less under LowScore.
 */
#include "CountUpAwards.h"

namespace kalv {

std::optional<AwardCall> CountUpAward(const RoundCodes& d, int total,
                                      const CountUpAwardOptions& o) {
    if (!o.bLowScore && AllAre(d, "DBL")) return awardcall::Black;
    if (!o.bLowScore && AllBulls(d)) return awardcall::Hat;
    if (o.bLowScore && AllAre(d, "S01")) return awardcall::Hat;
    if (o.bCountUp && !o.bLowScore && AllAre(d, "T20")) return awardcall::Ton80;
    if (o.bCountUp && TripleOrDoubleBed(d)) return awardcall::Bed;
    if (o.bLowScore && AllAre(d, "SBL")) return awardcall::Bed;
    if (!o.bLowScore && !o.bMultiple) {
        // For example, a plain round of 120 gives LowTon and one of 151 gives HighTon. A Multiple
        // round of 250 skips this block and gets LowTon below.
        if (total > 150) return awardcall::HighTon;
        if (total > 100) return awardcall::LowTon;
    }
    if (o.bMultiple) {
        if (total >= 301) return awardcall::HighTon;
        if (total >= 201) return awardcall::LowTon;
    }
    // For example, a LowScore round of 4 gives HighTon and one of 8 gives LowTon.
    if (o.bLowScore && total < 201) {
        if (total <= 5) return awardcall::HighTon;
        if (total <= 10) return awardcall::LowTon;
    }
    return std::nullopt;
}

}  // namespace kalv
