/*
 * Builds the sound table from section SOUND of RESOURCE.ini and plays a slot with lamp commands
 * around it. MakeKeys fixes each slot's key once: slots 0 to 10 get fixed names, 11 to 46 get six
 * blocks of per-number ring keys for 15 to 20, and 47 to 65 get the rest. SelectHitSound uses a
 * per-number slot only when its entry names a file. PlaySoundSlot resolves the entry through
 * ResourceFile, sends the lamp command from LampBeforeSound, then plays.
 */
#include "basSoundAPI.h"

#include <filesystem>

#include "basIniFileAPI.h"
#include "basProgramFolder.h"
#include "basLampCommand.h"
#include "basVersionInfo.h"
#include "frmMainWindow.h"
#include "host/Host.h"

namespace kalv {

namespace {

constexpr const char* kSoundFolder = "\\SOUND\\";
// Each ring block starts six after the last (11, 17, ... 41) and holds numbers 15 to 20 in order,
// the same ring order MakeKeys uses.
constexpr int kCupSingle15 = 11;
constexpr int kCupDouble15 = 17;
constexpr int kCupTriple15 = 23;
constexpr int kCriSingle15 = 29;
constexpr int kCriDouble15 = 35;
constexpr int kCriTriple15 = 41;

std::array<std::string, kSoundSlots> MakeKeys() {
    std::array<std::string, kSoundSlots> keys;
    const char* fixed[] = {"START",      "CHG",        "DARTSOUT",   "BULL",       "INBULL",    "CUP_TRIPLE",
                           "CUP_DOUBLE", "CUP_SINGLE", "CRI_TRIPLE", "CRI_DOUBLE", "CRI_SINGLE"};
    for (int i = 0; i <= 10; ++i) keys[static_cast<std::size_t>(i)] = fixed[i];
    const char* rings[] = {"CUP_SNG", "CUP_DBL", "CUP_TRI", "CRI_SNG", "CRI_DBL", "CRI_TRI"};
    for (int r = 0; r < 6; ++r) {
        // The slot is 11 + ring * 6 + (number - 15); for example, CUP_TRI20 is ring 2, so 11 + 12
        // + 5 = 28.
        for (int n = 15; n <= 20; ++n) keys[static_cast<std::size_t>(11 + r * 6 + n - 15)] = rings[r] + std::to_string(n);
    }
    const char* rest[] = {"BED",       "HAT",    "BLACK",    "TON80",    "HOURSE",   "9COUNT",  "5COUNT",
                          "BURST",     "LOWTON", "HIGHTON",  "ENTERCOIN", "SELECT",  "CRI_MISS", "CCU_MISS",
                          "EAG_MISS",  "HLF_MISS", "RTC_MISS", "ROT_MISS", "BUL_MISS"};
    // These start at 47, right after the last ring slot 46, and end at 65, filling all 66 slots.
    for (int i = 0; i < 19; ++i) keys[static_cast<std::size_t>(47 + i)] = rest[i];
    return keys;
}

bool InRange(int slot, int first, int count) { return slot >= first && slot < first + count; }

}  // namespace

const std::string& SoundKey(int slot) {
    // The keys are built on the first call; at() throws for a slot outside 0 to 65.
    static const std::array<std::string, kSoundSlots> keys = MakeKeys();
    return keys.at(static_cast<std::size_t>(slot));
}

SoundTable LoadSoundTable() {
    SoundTable table;
    for (int slot = 0; slot < kSoundSlots; ++slot) {
        // An empty value leaves just "\SOUND\", which IsConfigured rejects because nothing follows
        // the last backslash.
        table[static_cast<std::size_t>(slot)] = kSoundFolder + ReadProfileValue("SOUND", SoundKey(slot), "RESOURCE.ini");
    }
    return table;
}

bool IsConfigured(const std::string& slotText) {
    const auto last = slotText.find_last_of('\\');
    // A slot needs at least one character after its last backslash: "\SOUND\a.wav" qualifies,
    // "\SOUND\" does not.
    return !slotText.empty() && last != std::string::npos && last + 1 < slotText.size();
}

std::string ResourceFile(const std::string& slotText) {
    if (!IsConfigured(slotText)) return "";
    const std::filesystem::path file = ProgramPath(slotText);
    std::error_code error;
    // The error_code form turns a missing or unreadable path into "" instead of an exception.
    return std::filesystem::is_regular_file(file, error) ? file.string() : "";
}

int SelectHitSound(const SoundTable& table, int genericSlot, int number) {
    if (number < 15 || number > 20) return genericSlot;
    int first = 0;
    switch (genericSlot) {
        case sound::CUP_SINGLE: first = kCupSingle15; break;
        case sound::CUP_DOUBLE: first = kCupDouble15; break;
        case sound::CUP_TRIPLE: first = kCupTriple15; break;
        case sound::CRI_SINGLE: first = kCriSingle15; break;
        case sound::CRI_DOUBLE: first = kCriDouble15; break;
        case sound::CRI_TRIPLE: first = kCriTriple15; break;
        default: return genericSlot;
    }
    // Example: CRI_DOUBLE with 18 gives 35 + 3 = 38; if slot 38 names no file, CRI_DOUBLE plays
    // instead.
    const int own = first + number - 15;
    return IsConfigured(table[static_cast<std::size_t>(own)]) ? own : genericSlot;
}

int LampBeforeSound(int slot) {
    if (slot == sound::BULL) return lamp::SingleBull;
    if (slot == sound::INBULL) return lamp::DoubleBull;
    // A ring's generic slot and its six per-number slots send the same lamp, so a number's own
    // sound lights its ring's lamp.
    if (slot == sound::CUP_TRIPLE || slot == sound::CRI_TRIPLE || InRange(slot, kCupTriple15, 6) ||
        InRange(slot, kCriTriple15, 6)) {
        return lamp::Triple;
    }
    if (slot == sound::CUP_DOUBLE || slot == sound::CRI_DOUBLE || InRange(slot, kCupDouble15, 6) ||
        InRange(slot, kCriDouble15, 6)) {
        return lamp::Double;
    }
    if (slot == sound::CUP_SINGLE || slot == sound::CRI_SINGLE || InRange(slot, kCupSingle15, 6) ||
        InRange(slot, kCriSingle15, 6)) {
        return lamp::Single;
    }
    return 0;
}

void PlaySoundSlot(frmMainWindow& w, int slot) {
    // A slot out of range, including sound::None (-1), or a cleared sound box returns before any
    // lamp command.
    if (slot < 0 || slot >= kSoundSlots || !w.chkSound.value) return;
    const std::string file = ResourceFile(w.sounds[static_cast<std::size_t>(slot)]);
    if (file.empty()) return;
    if (const int lampKey = LampBeforeSound(slot)) w.PostLamp(lampKey);
    // Slots BED to SELECT (47 to 58) pass false; every other slot passes true.
    const bool playsOn = slot >= sound::BED && slot <= sound::SELECT;
    w.host().playSound(file, !playsOn);
    // Every slot from BULL (3) up sends Off after playing, even one that sent no lamp before;
    // START, CHG and DARTSOUT send none.
    if (slot >= sound::BULL) w.PostLamp(lamp::Off);
}

}  // namespace kalv
