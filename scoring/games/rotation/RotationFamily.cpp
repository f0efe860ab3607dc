// Rotation: offered in the menu, not playable yet.
#include "basGames.h"

namespace kalv {

extern const GameFamily kRotationFamily;
const GameFamily kRotationFamily{
    .name = "rotation",
    .variants = {{.kind = game::Rotation,
                  .strOptionCaption = {kUnusedOption, kUnusedOption, kUnusedOption, kUnusedOption, kUnusedOption,
                                       kUnusedOption}}},
    .iKeptBox = 0,
    .strHeader = kPercentageHeader,
};

}  // namespace kalv
