// The pictures and movies of the scoring program: the picture, group and movie tables of
// RESOURCE.ini.
#pragma once

#include <array>
#include <string>

namespace kalv {

inline constexpr int kPictureSlots = 81;
inline constexpr int kAwardGroups = 7;
inline constexpr int kGroupPictures = 10;

namespace picture {
inline constexpr int BACK = 0;
inline constexpr int MENU1 = 1;
inline constexpr int MENU2 = 2;
// Picture i (1..) of award group g (1..7).
inline constexpr int OfGroup(int g, int i) { return 10 * g + i - 1; }
}  // namespace picture

struct AwardGroup {
    int iMax = 0;       // pictures, 0..10
    int iSndWait = 0;   // ms before the sound
    int iPreWait = 0;   // ms between the sound and the first picture
    std::array<int, kGroupPictures + 2> iWait{};  // ms picture i (1..MAX + 1) stays
};

struct EffectTables {
    bool bUseMovie = false;
    std::array<std::string, kPictureSlots> strPicture;        // "\IMAGE\..." per slot
    std::array<AwardGroup, kAwardGroups + 1> group{};         // 1..7
    std::array<std::string, kAwardGroups + 1> strMovie;       // "\MOVIE\..." per group, "" without USE_MOVIE
};

// The key word of award group 1..7: BED, HAT, BLACK, TON80, HORSE, LOWTON, HIGHTON.
const char* AwardGroupWord(int g);

EffectTables LoadEffectTable();

// The picture's file in the program folder, or "" when the slot names none or no regular file.
std::string ImageFilePath(const EffectTables& tables, int slot);
// The group's movie when movies are on and it names a regular file, else "" (then its pictures
// play).
std::string MovieFilePath(const EffectTables& tables, int g);

}  // namespace kalv
