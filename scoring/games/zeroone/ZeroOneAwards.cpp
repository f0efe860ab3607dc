/*
 * Picks a zero-one round's award, first match wins: the pattern awards need a scoring third dart,
 * and the totals need 151 or 101 points.
 */
#include "ZeroOneAwards.h"

namespace kalv {

std::optional<AwardCall> ZeroOneAward(const RoundCodes& d, const PerDart<std::int16_t>& points) {
    const bool scored = points[3] > 0;
    if (scored && AllAre(d, "DBL")) return awardcall::Black;
    if (scored && AllBulls(d)) return awardcall::Hat;
    if (scored && AllAre(d, "T20")) return awardcall::Ton80;
    if (scored && TripleOrDoubleBed(d)) return awardcall::Bed;
    const int total = points[1] + points[2] + points[3];
    if (total >= 151) return awardcall::HighTon;
    if (total >= 101) return awardcall::LowTon;
    return std::nullopt;
}

}  // namespace kalv
