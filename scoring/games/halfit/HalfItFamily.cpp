// Half-It: offered in the menu, not playable yet.
#include "basGames.h"

namespace kalv {

namespace {

// Box 0 is Fat Bull, which plays no part in the ranking.
enum HalfItOption { kMaster = 1, kGrandMaster = 2 };

// When both boxes are checked, Master is tested first and wins.
RankingList RankSection(GameKind, const CheckedOptions& options) {
    if (options[kMaster]) return {"HLF_M__", "   MASTER HALF-IT RANKING"};
    if (options[kGrandMaster]) return {"HLF_G__", "   GRAND MASTER HALF-IT RANKING"};
    return {"HLF_S__", "   HALF-IT RANKING"};
}

}  // namespace

extern const GameFamily kHalfItFamily;
// This family turns off round extension, unlike families that leave the default.
const GameFamily kHalfItFamily{
    .name = "halfit",
    .variants = {{.kind = game::HalfIt,
                  .strOptionCaption = {"Fat Bull", "Master", "Grand Master", kUnusedOption, kUnusedOption,
                                       kUnusedOption},
                  .sheet = SheetStyle::Totals}},
    .bRoundExtend = false,
    .rivals = {{{0, 1, 2}}},
    .rankSection = RankSection,
};

}  // namespace kalv
