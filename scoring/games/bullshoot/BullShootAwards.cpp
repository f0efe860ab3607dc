/*
 * Decides the Bull Shoot round award from the three dart codes. It checks all inner bulls, then
 * all bulls. Under CRICKET NUMBER only, it then checks three T20, a bed, or three different
 * trebles numbered 15 or more. Otherwise the marks award decides.
 */
#include "BullShootAwards.h"

#include "basSegment.h"

namespace kalv {

namespace {

bool CricketTrebles(const RoundCodes& d) {
    for (int i = 1; i <= 3; ++i) {
        const SegmentHit s = ParseSegment(d[static_cast<std::size_t>(i)]);
        if (s.multiplier != 3 || s.number < 15) return false;
    }
    return AllDifferent(d);
}

}  // namespace

std::optional<AwardCall> BullShootAward(const RoundCodes& d, const BullShootAwardRound& r) {
    if (AllAre(d, "DBL")) return awardcall::Black;
    if (AllBulls(d)) return awardcall::Hat;
    if (r.bCricketNumber && AllAre(d, "T20")) return awardcall::Ton80;
    if (r.bCricketNumber && TripleOrDoubleBed(d)) return awardcall::Bed;
    if (r.bCricketNumber && CricketTrebles(d)) return awardcall::Horse;
    return MarksAward(r.iRoundMarks, r.iMarkingDarts);
}

}  // namespace kalv
