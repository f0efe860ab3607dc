/*
 * Builds the game menu from the kind table. LoadGameMenu reads, from the GAMETYPE section, each
 * kind's menu position and colours under keys ending in its keyWord. If no position from kFirst to
 * kLast gets a kind, it falls back to KindOrder. Step and PositionOf then walk kindAt, where Step
 * treats 0 as an empty slot.
 */
#include "basGameKind.h"

#include "basIniFileAPI.h"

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
    // Any kind outside 1..kGameKinds, including 0, gets the empty entry 0 rather than an
    // out-of-range index.
    if (kind < 1 || kind > kGameKinds) return kKinds[0];
    return kKinds[static_cast<std::size_t>(kind)];
}

bool IsZeroOne(GameKind kind) {
    return (kind >= game::G301 && kind <= game::G701) || (kind >= game::G901 && kind <= game::G1501);
}

}  // namespace kalv

namespace kalv {

namespace {
std::uint32_t Colour(const std::string& value) {
    // Keeps only the low 24 bits, so -1 becomes 0xFFFFFF.
    return static_cast<std::uint32_t>(ProfileInt(value)) & 0xFFFFFFu;
}
}  // namespace

GameMenu GameMenu::KindOrder() {
    GameMenu menu;
    for (int p = kFirst; p <= kLast; ++p) menu.kindAt[static_cast<std::size_t>(p)] = p;
    return menu;
}

int GameMenu::PositionOf(GameKind kind) const {
    for (int p = kFirst; p <= kLast; ++p) {
        if (kindAt[static_cast<std::size_t>(p)] == kind) return p;
    }
    // 0 means the kind has no place from kFirst to kLast.
    return 0;
}

int GameMenu::Step(int position, int direction) const {
    int p = position;
    // Wraps past either end and skips empty slots. After kLast tries with nothing found, the start
    // position is returned.
    for (int tries = 0; tries < kLast; ++tries) {
        p += direction;
        if (p > kLast) p = kFirst;
        if (p < kFirst) p = kLast;
        if (kindAt[static_cast<std::size_t>(p)] != 0) return p;
    }
    return position;
}

GameMenu LoadGameMenu() {
    static constexpr GameKind kAssignOrder[] = {
        game::CountUp, game::CricketCountUp, game::Rotation, game::EaglesEye,
        game::G301,    game::G501,           game::G701,     game::G901,
        game::G1101,   game::G1501,          game::Cricket,  game::RoundTheClock,
        game::ArrangeMania, game::HalfIt,    game::BullShoot};
    GameMenu menu;
    bool anyVisited = false;
    for (GameKind kind : kAssignOrder) {
        const std::string word = GameKindOf(kind).keyWord;
        const int position = ProfileInt(ReadProfileValue("GAMETYPE", "IDX_GAME_" + word));
        const auto k = static_cast<std::size_t>(kind);
        menu.foreColor[k] = Colour(ReadProfileValue("GAMETYPE", "FC_GAME_" + word));
        menu.backColor[k] = Colour(ReadProfileValue("GAMETYPE", "BC_GAME_" + word));
        // Colours are still taken for a kind whose position is rejected. A later kind given the
        // same position replaces the earlier one.
        if (position < 0 || position >= GameMenu::kSlots) continue;
        menu.kindAt[static_cast<std::size_t>(position)] = kind;
    }
    for (int p = GameMenu::kFirst; p <= GameMenu::kLast; ++p) {
        if (menu.kindAt[static_cast<std::size_t>(p)] != 0) anyVisited = true;
    }
    // Only kindAt is replaced, so the colours read above stay.
    if (!anyVisited) menu.kindAt = GameMenu::KindOrder().kindAt;
    return menu;
}

}  // namespace kalv
