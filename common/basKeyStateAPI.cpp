/*
 * Holds the program's single key code map and answers which slot a key code belongs to. Slot names
 * are built once and double as key names in KEYCODE.ini. LoadKeyCodeTable fills every slot from
 * those keys and enables all segments again. Lock wishes read from settings press a lock key only
 * when its state differs, and PostKeyToWindow sends one key press to another program's window
 * through a handle cached by the caller.
 */
#include "basKeyStateAPI.h"

#include <cctype>

#include "basIniFileAPI.h"

namespace kalv {

namespace {

std::array<std::string, kKeySlots> MakeSlotNames() {
    std::array<std::string, kKeySlots> names;
    // n = 20 fills slots 0, 1, 2 with "T20", "D20", "S20", and n = 1 fills slots 57, 58, 59.
    for (int n = 20; n >= 1; --n) {
        names[static_cast<std::size_t>(slot::Treble(n))] = "T" + TwoDigits(n);
        names[static_cast<std::size_t>(slot::Double(n))] = "D" + TwoDigits(n);
        names[static_cast<std::size_t>(slot::Single(n))] = "S" + TwoDigits(n);
    }
    const char* rest[] = {"DBL", "SBL", "CHG", "CH2", "OUT", "GAM", "PLY", "RST", "STK"};
    // The nine remaining names fill slots 60 through 68 in slot order.
    for (int i = 0; i < 9; ++i) names[static_cast<std::size_t>(slot::DBL + i)] = rest[i];
    return names;
}

}  // namespace

const std::string& KeySlotName(int keySlot) {
    static const std::array<std::string, kKeySlots> names = MakeSlotNames();
    // at() throws std::out_of_range for a slot outside 0..68.
    return names.at(static_cast<std::size_t>(keySlot));
}

int KeyCodeMap::SlotOf(int code, int first, int last, std::initializer_list<int> extra) const {
    // 0 is what an unset key reads as, so it is never matched.
    if (code == 0) return -1;
    for (int s = first; s <= last; ++s) {
        if (CodeOf(s) == code) return s;
    }
    for (int s : extra) {
        if (CodeOf(s) == code) return s;
    }
    return -1;
}

bool KeyCodeMap::IsStartKey(int code) const {
    // The space bar starts even when no slot holds its code.
    return code == kKeySpace || Is(code, slot::CHG) || Is(code, slot::CH2);
}

KeyCodeMap& Keys() {
    static KeyCodeMap map;
    return map;
}

LockWish ParseLockWish(std::string value) {
    value = std::string(TrimSpaces(value));
    // " on " and "On" both read as ON.
    for (char& c : value) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (value == "ON") return LockWish::On;
    if (value == "OFF") return LockWish::Off;
    return LockWish::Nothing;
}

void ApplyLockWish(Host& host, LockKey key, LockWish wish) {
    if (wish == LockWish::Nothing) return;
    // A press toggles the key, so pressing when the state already matches would undo the wish.
    if (host.lockKeyOn(key) != (wish == LockWish::On)) host.pressLockKey(key);
}

void LoadKeyCodeTable(bool keepLockState, Host& host, LockWish numLockStart) {
    if (!keepLockState) ApplyLockWish(host, LockKey::NumLock, numLockStart);
    KeyCodeMap& map = Keys();
    for (int s = 0; s < kKeySlots; ++s) {
        // Codes are 16-bit: larger values wrap as they always have.
        const int value = ProfileInt(ReadProfileValue("KEYCODE", KeySlotName(s), "KEYCODE.ini"));
        // For example, 65537 becomes 1.
        map.KeyCodeTable[static_cast<std::size_t>(s)] = static_cast<std::int16_t>(value);
    }
    // A missing or zero STK code falls back to 47.
    if (map.CodeOf(slot::STK) == 0) map.KeyCodeTable[slot::STK] = kDefaultStuckCode;
    // Reloading enables again any segment that was disabled before.
    map.SegmentEnable.fill(true);
}

void PostKeyToWindow(Host& host, const std::string& caption, int keyCode, WindowHandle& window) {
    if (!window) window = host.findWindow(caption);
    // When no window has the caption, nothing is sent and the cache stays empty.
    if (!window) return;
    // A window that went away (its program restarted) is looked up afresh next time.
    if (!host.postMessage(window, WindowMessage::KeyDown, keyCode, 0)) {
        window = {};
        return;
    }
    host.wait(5);
    host.postMessage(window, WindowMessage::KeyUp, keyCode, 0);
}

}  // namespace kalv
