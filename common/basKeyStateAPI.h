// The key code map (which key stands for which segment or button), the lock keys, and keys
// between the programs.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "host/Host.h"

namespace kalv {

inline constexpr int kKeySlots = 69;

// Slots of the key code map: 0..61 the segments (T20, D20, S20, T19, ... S01, DBL, SBL), then
// the buttons and the stuck-contact signal.
namespace slot {
inline constexpr int DBL = 60;
inline constexpr int SBL = 61;
inline constexpr int CHG = 62;
inline constexpr int CH2 = 63;
inline constexpr int OUT = 64;
inline constexpr int GAM = 65;
inline constexpr int PLY = 66;
inline constexpr int RST = 67;
inline constexpr int STK = 68;
inline constexpr int kSegments = 62;
// Treble, double, single n: 3 * (20 - n), +1, +2.
inline constexpr int Treble(int n) { return 3 * (20 - n); }
inline constexpr int Double(int n) { return 3 * (20 - n) + 1; }
inline constexpr int Single(int n) { return 3 * (20 - n) + 2; }
}  // namespace slot

// The key name of a slot in KEYCODE.ini ("T20", "DBL", "CHG", ...); slots 0..61 are the
// segment codes.
const std::string& KeySlotName(int slot);

inline constexpr int kKeySpace = 32;
inline constexpr int kDefaultStuckCode = 47;

struct KeyCodeMap {
    std::array<std::int16_t, kKeySlots> KeyCodeTable{};
    std::array<bool, kKeySlots> SegmentEnable{};

    std::int16_t CodeOf(int keySlot) const { return KeyCodeTable[static_cast<std::size_t>(keySlot)]; }
    // The first slot holding the code among slots first..last, then the extra slots in the
    // order given; -1 when none holds it. A code of 0 is never found.
    int SlotOf(int code, int first, int last, std::initializer_list<int> extra = {}) const;
    // The code is one of a slot's keys (the space bar counts as CHG and CH2).
    bool IsStartKey(int code) const;
    // The code stands for a segment or a button (or is the space bar).
    bool IsBoardKey(int code) const {
        return IsStartKey(code) || SlotOf(code, 0, kKeySlots - 1) >= 0;
    }
    bool Is(int code, int keySlot) const { return code != 0 && CodeOf(keySlot) == code; }
};

// The program's one key code map.
KeyCodeMap& Keys();

// NumLock and ScrollLock wishes of the settings: "ON", "OFF", anything else leaves it alone.
enum class LockWish { Nothing, On, Off };
LockWish ParseLockWish(std::string value);
// Presses the lock key when its state differs from the wish.
void ApplyLockWish(Host& host, LockKey key, LockWish wish);

// Reads section KEYCODE of KEYCODE.ini into the map (a missing key reads 0, STK 47) and
// enables every segment. Unless keepLockState, the NumLock start wish is applied first.
void LoadKeyCodeTable(bool keepLockState, Host& host, LockWish numLockStart);

// Posts one key (key down, a 5 ms pause, key up) to the window with this caption. `window` is
// the caller's cache: looked up when empty, kept while posting to it works. Nothing happens when
// no such window exists.
void PostKeyToWindow(Host& host, const std::string& caption, int keyCode, WindowHandle& window);

}  // namespace kalv
