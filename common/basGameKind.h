// The fifteen game kinds with their key words, menu titles and standard round counts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kalv {

using GameKind = int;  // 1..15, 0 for none

inline constexpr GameKind kGameKinds = 15;

namespace game {
inline constexpr GameKind CountUp = 1;
inline constexpr GameKind CricketCountUp = 2;
inline constexpr GameKind Rotation = 3;
inline constexpr GameKind EaglesEye = 4;
inline constexpr GameKind G301 = 5;
inline constexpr GameKind G501 = 6;
inline constexpr GameKind G701 = 7;
inline constexpr GameKind Cricket = 8;
inline constexpr GameKind RoundTheClock = 9;
inline constexpr GameKind ArrangeMania = 10;
inline constexpr GameKind G901 = 11;
inline constexpr GameKind G1101 = 12;
inline constexpr GameKind G1501 = 13;
inline constexpr GameKind HalfIt = 14;
inline constexpr GameKind BullShoot = 15;
}  // namespace game

struct GameKindInfo {
    const char* keyWord;  // for IDX_GAME_, FC_GAME_, BC_GAME_
    const char* title;    // menu title, with its two leading blanks
    int standardRounds;   // 0 where the game decides its own count
};

// Info of kinds 1..15; kind 0 or out of range gives an empty entry.
const GameKindInfo& GameKindOf(GameKind kind);

bool IsZeroOne(GameKind kind);

// The game menu: which kind stands at each menu position, and each kind's title colours.
struct GameMenu {
    static constexpr int kFirst = 1;
    static constexpr int kLast = 15;   // positions the menu visits
    static constexpr int kSlots = 21;  // positions 0..20 can be assigned

    std::array<GameKind, kSlots> kindAt{};
    std::array<std::uint32_t, kGameKinds + 1> foreColor{};
    std::array<std::uint32_t, kGameKinds + 1> backColor{};

    // The kinds in their own order 1..15, for when no menu position holds a kind.
    static GameMenu KindOrder();
    // The first visited position that holds the kind, 0 when none does.
    int PositionOf(GameKind kind) const;
    // The next (+1) or previous (-1) position that holds a kind, wrapping between 15 and 1.
    int Step(int position, int direction) const;
};

// Reads section GAMETYPE of the settings file. Positions are assigned in the order COUNTUP,
// CRI_CU, ROTATION, EAGLE, 301, 501, 701, 901, 1101, 1501, CRICKET, ROUND, ARRANGE, HALFIT,
// BULLSHOOT, a later kind taking the place of an earlier one.
GameMenu LoadGameMenu();

}  // namespace kalv
