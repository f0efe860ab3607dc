// Bull Shoot: offered in the menu, not playable yet.
#include "basGames.h"

namespace kalv {

// The extern declaration gives the const object external linkage. Without it, a namespace-scope
// const would be internal, and basGames.cpp could not name it in the registry.
extern const GameFamily kBullShootFamily;
// Has no routines, so IsReady is false. Round Extend is off, and boxes 0 and 5 form one rival
// group without bKeepOne.
const GameFamily kBullShootFamily{
    .name = "bullshoot",
    .variants = {{.kind = game::BullShoot,
                  .strOptionCaption = {"CRICKET NUM", kUnusedOption, kUnusedOption, kUnusedOption, kUnusedOption,
                                       "RANDOM SEG"},
                  .sheet = SheetStyle::None}},
    .bRoundExtend = false,
    .rivals = {{{0, 5}}},
    .strHeader =
        "  ROUND                                                                                          DART",
};

}  // namespace kalv
