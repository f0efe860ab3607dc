/*
 * Picks cricket count-up's round award, first match wins: doubles, bulls or three T20 need set
 * rounds, a bed needs a scoring first dart, and then come the 151 and 101 totals.
 */
#include "CricketCountUpAwards.h"

namespace kalv {

std::optional<AwardCall> CricketCountUpAward(const RoundCodes& d,
                                             const PerDart<std::int16_t>& points, int round) {
    if (AllAre(d, "DBL") && round >= 7) return awardcall::Black;
    if (AllBulls(d) && round >= 7) return awardcall::Hat;
    if (AllAre(d, "T20") && (round == 1 || round >= 8)) return awardcall::Ton80;
    if (TripleOrDoubleBed(d) && points[1] > 0) return awardcall::Bed;
    const int total = points[1] + points[2] + points[3];
    if (total >= 151) return awardcall::HighTon;
    if (total >= 101) return awardcall::LowTon;
    return std::nullopt;
}

}  // namespace kalv
