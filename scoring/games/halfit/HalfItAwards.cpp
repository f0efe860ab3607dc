/*
 * Picks Half-It's round award, first match wins. All doubles counts in the DOUBLE or BULL round.
 * All bulls counts in BULL, or DOUBLE without Master or Grand Master. Three T20 counts in TRIPLE
 * or 20. A bed needs a scoring third dart. Then come the 151 and 101 totals.
 */
#include "HalfItAwards.h"

namespace kalv {

std::optional<AwardCall> HalfItAward(const RoundCodes& d, const PerDart<std::int16_t>& points,
                                     int round, const HalfItAwardOptions& o) {
    const bool doubleRound = round == kHalfItDoubleRound;
    const bool bullRound = round == kHalfItBullRound;
    if (AllAre(d, "DBL") && (doubleRound || bullRound)) return awardcall::Black;
    if (AllBulls(d) && (bullRound || (doubleRound && !o.bMaster && !o.bGrandMaster)))
        return awardcall::Hat;
    if (AllAre(d, "T20") && (round == kHalfItTripleRound || round == kHalfIt20Round))
        return awardcall::Ton80;
    if (TripleOrDoubleBed(d) && points[3] > 0) return awardcall::Bed;
    const int total = points[1] + points[2] + points[3];
    if (total >= 151) return awardcall::HighTon;
    if (total >= 101) return awardcall::LowTon;
    return std::nullopt;
}

}  // namespace kalv
