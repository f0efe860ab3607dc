// Count-up and Eagle's Eye: offered in the menu, not playable yet.
#include "basGames.h"

namespace kalv {

extern const GameFamily kCountUpFamily;
const GameFamily kCountUpFamily{
    .name = "countup",
    .variants = {{.kind = game::CountUp,
                  .strOptionCaption = {"Fat Bull", "LowScore", "Multiple2", kUnusedOption, kUnusedOption, "Multiple"},
                  .sheet = SheetStyle::Totals},
                 {.kind = game::EaglesEye,
                  .strOptionCaption = {"Fat Bull", kUnusedOption, kUnusedOption, kUnusedOption, kUnusedOption,
                                       kUnusedOption}}},
    .rivals = {{{5, 1, 2}}},
};

}  // namespace kalv
