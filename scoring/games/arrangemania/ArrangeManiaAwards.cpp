/*
 * Picks the award of a cleared Arrange Mania round. Dart patterns count only when the last dart
 * scored. Otherwise the round's target decides: HighTon from 151, LowTon from 101, or none.
 */
#include "ArrangeManiaAwards.h"

namespace kalv {

std::optional<AwardCall> ArrangeManiaAward(const RoundCodes& d, int lastPoints, int target) {
    const bool scored = lastPoints > 0;
    if (scored && AllAre(d, "DBL")) return awardcall::Black;
    if (scored && AllBulls(d)) return awardcall::Hat;
    if (scored && AllAre(d, "T20")) return awardcall::Ton80;
    if (scored && TripleOrDoubleBed(d)) return awardcall::Bed;
    // Checked even when the last dart scored nothing. For example, a target of 120 with a last
    // dart of 0 still gets LowTon.
    if (target >= 151) return awardcall::HighTon;
    if (target >= 101) return awardcall::LowTon;
    return std::nullopt;
}

}  // namespace kalv
