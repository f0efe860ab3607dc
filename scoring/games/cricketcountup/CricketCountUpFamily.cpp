// Cricket count-up: offered in the menu, not playable yet.
#include "basGames.h"

namespace kalv {

namespace {

// The ranking section is the same whatever options are checked.
RankingList RankSection(GameKind, const CheckedOptions&) { return {"CCU_S__", "   CRICKET COUNT UP RANKING"}; }

}  // namespace

extern const GameFamily kCricketCountUpFamily;
// Registers the name, one variant with all six boxes unused, a totals sheet and the ranking
// section.
const GameFamily kCricketCountUpFamily{
    .name = "cricketcountup",
    .variants = {{.kind = game::CricketCountUp,
                  .strOptionCaption = {kUnusedOption, kUnusedOption, kUnusedOption, kUnusedOption, kUnusedOption,
                                       kUnusedOption},
                  .sheet = SheetStyle::Totals}},
    .rankSection = RankSection,
};

}  // namespace kalv
