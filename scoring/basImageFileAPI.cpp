/*
 * Reads the IMAGE and MOVIE sections of RESOURCE.ini into one EffectTables and, on request, turns
 * its folder-relative entries into program-folder paths. Each award group's key word prefixes its
 * keys, for example HAT_MAX, HAT_SND_WAIT and HAT_03_IMG.
 */
#include "basImageFileAPI.h"

#include <algorithm>

#include "basIniFileAPI.h"
#include "basProgramFolder.h"
#include "basSoundAPI.h"

namespace kalv {

namespace {

constexpr const char* kImageFolder = "\\IMAGE\\";
constexpr const char* kMovieFolder = "\\MOVIE\\";

int ImageInt(const std::string& key) { return ProfileInt(ReadProfileValue("IMAGE", key, "RESOURCE.ini")); }

std::string ImageText(const std::string& key) { return kImageFolder + ReadProfileValue("IMAGE", key, "RESOURCE.ini"); }

}  // namespace

const char* AwardGroupWord(int g) {
    // Index 0 is empty, so group numbers 1..7 index the words directly.
    static constexpr const char* kWords[] = {"", "BED", "HAT", "BLACK", "TON80", "HORSE", "LOWTON", "HIGHTON"};
    return g >= 1 && g <= kAwardGroups ? kWords[g] : "";
}

EffectTables LoadEffectTable() {
    EffectTables t;
    t.bUseMovie = ProfileInt(ReadProfileValue("MOVIE", "USE_MOVIE", "RESOURCE.ini")) == 1;
    // Every slot starts as the bare folder, so a slot the file never names holds no file name.
    for (std::string& slot : t.strPicture) slot = kImageFolder;
    t.strPicture[picture::BACK] = ImageText("BACK");
    t.strPicture[picture::MENU1] = ImageText("MENU1");
    t.strPicture[picture::MENU2] = ImageText("MENU2");
    for (int g = 1; g <= kAwardGroups; ++g) {
        const std::string word = AwardGroupWord(g);
        AwardGroup& group = t.group[static_cast<std::size_t>(g)];
        // Ten pictures a group: the next group's slots begin where its own end.
        group.iMax = std::clamp(ImageInt(word + "_MAX"), 0, kGroupPictures);
        group.iSndWait = ImageInt(word + "_SND_WAIT");
        group.iPreWait = ImageInt(word + "_PRE_WAIT");
        // The loop reads one wait past the last picture, but a picture only up to i = 10. For
        // group 2 (HAT) with MAX 3, slots 20..22 come from HAT_01_IMG..HAT_03_IMG, and the waits
        // come from HAT_01_WAIT..HAT_04_WAIT.
        for (int i = 1; i <= group.iMax + 1; ++i) {
            const std::string prefix = word + "_" + TwoDigits(i);
            if (i <= kGroupPictures) t.strPicture[static_cast<std::size_t>(picture::OfGroup(g, i))] = ImageText(prefix + "_IMG");
            group.iWait[static_cast<std::size_t>(i)] = ImageInt(prefix + "_WAIT");
        }
        // Without USE_MOVIE = 1 the movie entry is empty.
        t.strMovie[static_cast<std::size_t>(g)] =
            t.bUseMovie ? kMovieFolder + ReadProfileValue("MOVIE", word + "_MOVIE", "RESOURCE.ini") : "";
    }
    return t;
}

std::string ImageFilePath(const EffectTables& tables, int slot) {
    // A slot outside 0..kPictureSlots-1 gives "".
    if (slot < 0 || slot >= kPictureSlots) return "";
    return ResourceFile(tables.strPicture[static_cast<std::size_t>(slot)]);
}

std::string MovieFilePath(const EffectTables& tables, int g) {
    if (g < 1 || g > kAwardGroups || !tables.bUseMovie) return "";
    return ResourceFile(tables.strMovie[static_cast<std::size_t>(g)]);
}

}  // namespace kalv
