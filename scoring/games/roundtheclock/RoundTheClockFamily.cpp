// Round the Clock: offered in the menu, not playable yet.
#include "basGames.h"

namespace kalv {

extern const GameFamily kRoundTheClockFamily;
const GameFamily kRoundTheClockFamily{
    .name = "roundtheclock",
    .variants = {{.kind = game::RoundTheClock,
                  .strOptionCaption = {"On Any", "On Doubles", "Need 2 Hit", "On Triples", "Need 3 Hit",
                                       "Need 1 Hit"}}},
    .rivals = {{{0, 1, 3}, true}, {{5, 2, 4}, true}},
    .listItems = {"1. Clockwise", "2. CClockwise", "3. Small Order", "4. Large Order", "5. Diagonal Line",
                  "6. Random"},
    .strHeader = kPercentageHeader,
};

}  // namespace kalv
