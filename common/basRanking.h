// The high-score lists of HISCORE.ini: one section per ranked game, up to 20 entries, the
// best first.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "basIniFileAPI.h"

namespace kalv {

inline constexpr int kRankingEntries = 20;
inline constexpr const char* kRankingFile = "HISCORE.ini";

struct RankingEntry {
    int iRank = 0;
    std::int16_t iScore = 0;  // 0 ends the list
    std::string strPlayer{};
    std::string strDate{};
    std::string strEtc{};
};

// The section of a game code: zero-one codes share one list per start score and bull mode
// ("501_FSD" and "501_FDD" rank in "501_F__"); every other code is its own section.
std::string RankingSection(std::string_view code);

// The place 1..20 the value would take in the code's list, behind equal values already there;
// 0 when it would not be in the list.
int GetRankPlace(std::string_view code, std::int16_t value);

// Enters the value under the name, dated `now` (local time), and rewrites the list; the
// entry pushed to 21st place is dropped.
void InsertRanking(std::string_view code, std::int16_t value, std::string_view name,
                   std::chrono::system_clock::time_point now);

// The lists one game end enters its results in: each read from HISCORE.ini once and changed in
// memory, so a later player is compared with the list holding the earlier ones, and stored
// with the game's other records.
class RankingUpdate {
public:
    // As GetRankPlace, against the lists as entered so far.
    int Place(std::string_view code, std::int16_t value);
    // As InsertRanking, in memory.
    void Insert(std::string_view code, std::int16_t value, std::string_view name,
                std::chrono::system_clock::time_point now);
    // The keys of the lists entered in, as InsertRanking writes them.
    std::vector<ProfileValue> Values() const;

private:
    struct List {
        std::vector<RankingEntry> entries;
        bool bEntered = false;
    };
    List& ListOf(std::string_view code);
    std::map<std::string, List> lists_;
};

// The 20 entries of a section; a missing key reads as 0 or empty.
std::array<RankingEntry, kRankingEntries> LoadRanking(std::string_view section);

}  // namespace kalv
