// Count-up and Eagle's Eye: offered in the menu, not playable yet.
#include "basGames.h"

namespace kalv {

namespace {

// Option box indices: Fat Bull 0, LowScore 1, Multiple2 2, Multiple 5. Boxes 3 and 4 are unused.
enum CountUpOption { kFatBull = 0, kLowScore = 1, kMultiple2 = 2, kMultiple = 5 };

// Eagle's Eye splits by Fat Bull only. For count-up, LowScore is checked first and has its own
// section, with values stored as 10000 - score. Otherwise the section splits by Fat Bull or bull
// separate, each with an M section when either multiple box is checked. For example, Fat Bull with
// Multiple gives CU__FM_.
RankingList RankSection(GameKind kind, const CheckedOptions& options) {
    if (kind == game::EaglesEye) {
        if (options[kFatBull]) return {"EE__F__", "   EAGLES EYE [FAT BULL] RANKING"};
        return {"EE__S__", "   EAGLES EYE RANKING"};
    }
    if (options[kLowScore]) return {"CU__L__", "   LOWSCORE COUNT UP RANKING", RankStyle::LowScore};
    const bool multiple = options[kMultiple2] || options[kMultiple];
    if (options[kFatBull]) {
        if (multiple) return {"CU__FM_", "   MULTIPLE COUNT UP RANKING"};
        return {"CU__F__", "   COUNT UP RANKING"};
    }
    if (multiple) return {"CU__SM_", "   MULTIPLE COUNT UP [BULL SEPARATE] RANKING"};
    return {"CU__S__", "   COUNT UP [BULL SEPARATE] RANKING"};
}

}  // namespace

extern const GameFamily kCountUpFamily;
// One rival group of boxes 5, 1 and 2 makes Multiple, LowScore and Multiple2 exclude each other.
// Fat Bull stands apart.
const GameFamily kCountUpFamily{
    .name = "countup",
    .variants = {{.kind = game::CountUp,
                  .strOptionCaption = {"Fat Bull", "LowScore", "Multiple2", kUnusedOption, kUnusedOption, "Multiple"},
                  .sheet = SheetStyle::Totals},
                 {.kind = game::EaglesEye,
                  .strOptionCaption = {"Fat Bull", kUnusedOption, kUnusedOption, kUnusedOption, kUnusedOption,
                                       kUnusedOption}}},
    .rivals = {{{5, 1, 2}}},
    .rankSection = RankSection,
};

}  // namespace kalv
