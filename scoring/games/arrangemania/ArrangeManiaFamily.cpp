// Arrange Mania: offered in the menu, not playable yet.
#include "basGames.h"

namespace kalv {

extern const GameFamily kArrangeManiaFamily;
const GameFamily kArrangeManiaFamily{
    .name = "arrangemania",
    .variants = {{.kind = game::ArrangeMania,
                  .strOptionCaption = {"Fat Bull", kUnusedOption, "LEVEL 2", kUnusedOption, "LEVEL 3", "LEVEL 1"},
                  .sheet = SheetStyle::Totals}},
    .rivals = {{{5, 2, 4}, true}},
    .iCheckedBox = 0,
};

}  // namespace kalv
