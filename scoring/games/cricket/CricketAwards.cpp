/*
 * Decides player p's cricket round award at the third dart. It gives nothing unless the round
 * qualifies, then tries the named awards in a fixed order, where the first match wins, and falls
 * back to MarksAward on the round's marks and marking darts.
 */
#include "CricketAwards.h"

#include <string>

namespace kalv {

namespace {

// The bull's place in a player's marks, after 20 down to 15 at places 0 to 5.
constexpr int kBull = 6;

}  // namespace

std::optional<AwardCall> CricketAward(const CricketState& c, const GameState& g, int p) {
    const RoundCodes& d = g.strDartCode;
    bool closedOrMarked = false;
    for (int i = 1; i <= 3; ++i)
        closedOrMarked = closedOrMarked || c.bDartClosed[i] || c.bDartMarked[i];
    if (!(g.iDartPoints[3] > 0 || c.iRoundMarks > 4 || closedOrMarked)) return std::nullopt;

    const auto marked = [&](int index) {
        return c.iMarks[p][static_cast<std::size_t>(index)] >= 1;
    };
    if (AllAre(d, "DBL") && marked(kBull)) return awardcall::Black;
    if (AllBulls(d) && (marked(kBull) || c.bDartClosed[3])) return awardcall::Hat;
    if (AllAre(d, "T20") && marked(0)) return awardcall::Ton80;
    // Place 20 - n holds number n, so 17 is at 3. Treble 20 is left out because three T20s already
    // matched Ton80.
    for (int n = 20; n >= 15; --n) {
        const std::string number = std::to_string(n);
        const bool bed =
            AllAre(d, ("D" + number).c_str()) || (n < 20 && AllAre(d, ("T" + number).c_str()));
        if (bed && marked(20 - n)) return awardcall::Bed;
    }
    if (c.iRoundMarks == 9 && AllDifferent(d)) return awardcall::Horse;
    return MarksAward(c.iRoundMarks, c.iMarkingDarts);
}

}  // namespace kalv
