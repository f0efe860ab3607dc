// Cricket count-up: offered in the menu, not playable yet.
#include "basGames.h"

namespace kalv {

extern const GameFamily kCricketCountUpFamily;
const GameFamily kCricketCountUpFamily{
    .name = "cricketcountup",
    .variants = {{.kind = game::CricketCountUp,
                  .strOptionCaption = {kUnusedOption, kUnusedOption, kUnusedOption, kUnusedOption, kUnusedOption,
                                       kUnusedOption},
                  .sheet = SheetStyle::Totals}},
};

}  // namespace kalv
