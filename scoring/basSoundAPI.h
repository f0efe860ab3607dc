// The sounds of the scoring program: the sound table of RESOURCE.ini and playing a slot.
#pragma once

#include <array>
#include <string>

namespace kalv {

class frmMainWindow;

inline constexpr int kSoundSlots = 66;

namespace sound {
inline constexpr int START = 0;
inline constexpr int CHG = 1;
inline constexpr int DARTSOUT = 2;
inline constexpr int BULL = 3;
inline constexpr int INBULL = 4;
inline constexpr int CUP_TRIPLE = 5;
inline constexpr int CUP_DOUBLE = 6;
inline constexpr int CUP_SINGLE = 7;
inline constexpr int CRI_TRIPLE = 8;
inline constexpr int CRI_DOUBLE = 9;
inline constexpr int CRI_SINGLE = 10;
inline constexpr int BED = 47;
inline constexpr int BURST = 54;
inline constexpr int HIGHTON = 56;
inline constexpr int ENTERCOIN = 57;
inline constexpr int SELECT = 58;
inline constexpr int CRI_MISS = 59;
inline constexpr int CCU_MISS = 60;
inline constexpr int EAG_MISS = 61;
inline constexpr int HLF_MISS = 62;
inline constexpr int RTC_MISS = 63;
inline constexpr int ROT_MISS = 64;
inline constexpr int BUL_MISS = 65;
inline constexpr int None = -1;
}  // namespace sound

// Each slot's path below the program folder ("\SOUND\" and the file named in RESOURCE.ini).
using SoundTable = std::array<std::string, kSoundSlots>;

// The key of a slot in section SOUND ("START", "CUP_TRI20", ...).
const std::string& SoundKey(int slot);

SoundTable LoadSoundTable();

// A slot names a file only when RESOURCE.ini gave it one.
bool IsConfigured(const std::string& slotText);

// The file a sound, picture or movie slot names, or "" when it names none or no regular file:
// a FIFO or a device given as a resource would hang whoever opens it.
std::string ResourceFile(const std::string& slotText);

// The number's own sound for 15..20 when it has one, else the generic sound of its ring.
int SelectHitSound(const SoundTable& table, int genericSlot, int number);

// The lamp command a sound sends before it plays (0: none).
int LampBeforeSound(int slot);

// Plays a slot when sounds are on and its file exists, with the lamp commands around it. Award
// and menu sounds play on; every other sound holds the program until it has played.
void PlaySoundSlot(frmMainWindow& w, int slot);

}  // namespace kalv
