// Half-It: offered in the menu, not playable yet.
#include "basGames.h"

namespace kalv {

extern const GameFamily kHalfItFamily;
const GameFamily kHalfItFamily{
    .name = "halfit",
    .variants = {{.kind = game::HalfIt,
                  .strOptionCaption = {"Fat Bull", "Master", "Grand Master", kUnusedOption, kUnusedOption,
                                       kUnusedOption},
                  .sheet = SheetStyle::Totals}},
    .bRoundExtend = false,
    .rivals = {{{0, 1, 2}}},
};

}  // namespace kalv
