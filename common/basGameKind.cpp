#include "basGameKind.h"

namespace kalv {

namespace {
const std::array<GameKindInfo, kGameKinds + 1> kKinds = {{
    {"", "", 0},
    {"COUNTUP", "  COUNT-UP", 0},
    {"CRI_CU", "  CRICKET COUNT-UP", 0},
    {"ROTATION", "  ROTATION", 0},
    {"EAGLE", "  EAGLE'S EYE", 0},
    {"301", "  301", 10},
    {"501", "  501", 15},
    {"701", "  701", 20},
    {"CRICKET", "  NORMAL CRICKET", 20},
    {"ROUND", "  ROUND THE CLOCK", 0},
    {"ARRANGE", "  ARRANGE MANIA", 0},
    {"901", "  901", 20},
    {"1101", "  1101", 20},
    {"1501", "  1501", 20},
    {"HALFIT", "  HALF-IT", 0},
    {"BULLSHOOT", "  BULL SHOOT", 0},
}};
}  // namespace

const GameKindInfo& GameKindOf(GameKind kind) {
    if (kind < 1 || kind > kGameKinds) return kKinds[0];
    return kKinds[static_cast<std::size_t>(kind)];
}

bool IsZeroOne(GameKind kind) {
    return (kind >= game::G301 && kind <= game::G701) || (kind >= game::G901 && kind <= game::G1501);
}

}  // namespace kalv
