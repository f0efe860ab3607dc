/*
 * Keeps the ranking lists of kRankingFile, with up to kRankingEntries entries per section.
 * RankingUpdate loads a section's stored list the first time ListOf sees it and caches it by
 * section. Place tests a value against a copy of that list, while Insert changes the cached list
 * and marks it entered. Values then turns only the entered lists into key/value pairs, which
 * InsertRanking writes in a single replace of the file. Zero-one codes share one section named
 * after their first five characters plus "__", and their option characters go into the ETC text
 * instead.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

#include "basIniFileAPI.h"
#include "basRanking.h"

namespace kalv {

namespace {

// For example, code "x01abcd" uses section "x01ab__" and gets ETC "Bull[b]-In[c]-Out[d]".
constexpr std::size_t kZeroOneSectionPrefix = 5;

// Key("SCORE", 3) gives "SCORE_03".
std::string Key(const char* name, int n) { return std::string(name) + "_" + TwoDigits(n); }

std::int16_t ScoreValue(std::string_view text) {
    // Out-of-range text is held at the int16 limits, so "40000" reads 32767.
    return static_cast<std::int16_t>(std::clamp(ProfileInt(text), -32768, 32767));
}

std::string DateText(std::chrono::system_clock::time_point t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    // localtime_r is the POSIX form that fills the caller's struct instead of shared storage.
    localtime_r(&seconds, &local);
    char buf[32];
    // Each field is cut with % to the width it is printed at, so the text always fits buf.
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d-%02d:%02d:%02d", (local.tm_year + 1900) % 10000,
                  (local.tm_mon + 1) % 100, local.tm_mday % 100, local.tm_hour % 100,
                  local.tm_min % 100, local.tm_sec % 100);
    return buf;
}

// The second and third characters "01" mark a zero-one code.
bool IsZeroOneCode(std::string_view code) { return code.size() >= 3 && code.substr(1, 2) == "01"; }

// "Bull[F]-In[S]-Out[D]" from the option characters of a zero-one code.
std::string ZeroOneEtc(std::string_view code) {
    const auto at = [&](std::size_t i) {
        // A missing option character leaves its brackets empty.
        return i < code.size() ? std::string(1, code[i]) : std::string();
    };
    return "Bull[" + at(4) + "]-In[" + at(5) + "]-Out[" + at(6) + "]";
}

// A name is stored in quotes on one line: quotes and line breaks inside it cannot be kept.
std::string StorableName(std::string_view name) {
    std::string out;
    for (const char c : name) {
        if (c != '"' && c != '\r' && c != '\n') out.push_back(c);
    }
    return out;
}

// Best first, equal values in the order they came; a hand-edited list out of order is put in
// order again.
void SortEntries(std::vector<RankingEntry>& entries) {
    // stable_sort with > puts higher scores first and keeps tied scores in the order they were
    // read.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const RankingEntry& a, const RankingEntry& b) { return a.iScore > b.iScore; });
}

// Equal values share the place of the first of them.
void NumberPlaces(std::vector<RankingEntry>& entries) {
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const bool tied = k > 0 && entries[k].iScore == entries[k - 1].iScore;
        // Scores 90, 80, 80, 70 get places 1, 2, 2, 4.
        entries[k].iRank = tied ? entries[k - 1].iRank : static_cast<int>(k) + 1;
    }
}

// Puts the stored list in order and the new entry behind the values it does not beat; returns
// where it went.
std::size_t PlaceNewEntry(std::vector<RankingEntry>& entries, RankingEntry entry) {
    SortEntries(entries);
    // The search finds the first strictly lower score, so a new 80 into 90, 80 lands at index 2,
    // behind the equal value.
    const auto at = std::find_if(entries.begin(), entries.end(),
                                 [&](const RankingEntry& e) { return e.iScore < entry.iScore; });
    const std::size_t index = static_cast<std::size_t>(at - entries.begin());
    entries.insert(at, std::move(entry));
    NumberPlaces(entries);
    return index;
}

std::vector<RankingEntry> StoredEntries(std::string_view section) {
    // LoadRanking always fills all kRankingEntries slots, with unused ones at score 0, so the
    // vector starts at that full size.
    const auto loaded = LoadRanking(section);
    return {loaded.begin(), loaded.end()};
}

}  // namespace

std::string RankingSection(std::string_view code) {
    if (IsZeroOneCode(code)) return std::string(code.substr(0, kZeroOneSectionPrefix)) + "__";
    return std::string(code);
}

int GetRankPlace(std::string_view code, std::int16_t value) {
    // The temporary update reads the file afresh and never writes anything.
    return RankingUpdate().Place(code, value);
}

void InsertRanking(std::string_view code, std::int16_t value, std::string_view name,
                   std::chrono::system_clock::time_point now) {
    RankingUpdate update;
    update.Insert(code, value, name, now);
    // Only this code's section is marked entered, so only its values are written.
    WriteProfileValues(update.Values(), kRankingFile);
}

RankingUpdate::List& RankingUpdate::ListOf(std::string_view code) {
    const std::string section = RankingSection(code);
    const auto found = lists_.find(section);
    // Later Place or Insert calls for the same section see earlier Inserts without reading the
    // file again.
    if (found != lists_.end()) return found->second;
    return lists_.emplace(section, List{.entries = StoredEntries(section)}).first->second;
}

int RankingUpdate::Place(std::string_view code, std::int16_t value) {
    // The list is copied, so asking for a place leaves the cached list unchanged.
    std::vector<RankingEntry> entries = ListOf(code).entries;
    const std::size_t at = PlaceNewEntry(entries, {.iScore = value});
    // With a full stored list, a value landing at index kRankingEntries or beyond is unranked and
    // gives 0. A value of 0 never beats a stored 0, so it always gives 0.
    return at < static_cast<std::size_t>(kRankingEntries) ? entries[at].iRank : 0;
}

void RankingUpdate::Insert(std::string_view code, std::int16_t value, std::string_view name,
                           std::chrono::system_clock::time_point now) {
    List& list = ListOf(code);
    list.bEntered = true;
    std::vector<RankingEntry>& entries = list.entries;
    // This uses the same placement as Place, so the reported place matches where the entry goes.
    PlaceNewEntry(entries, {.iScore = value,
                            .strPlayer = StorableName(name),
                            .strDate = DateText(now),
                            .strEtc = IsZeroOneCode(code) ? ZeroOneEtc(code) : "---"});
    // The entry pushed to 21st place is dropped.
    if (entries.size() > static_cast<std::size_t>(kRankingEntries)) entries.resize(kRankingEntries);
}

std::vector<ProfileValue> RankingUpdate::Values() const {
    std::vector<ProfileValue> values;
    for (const auto& [section, list] : lists_) {
        // Lists that were only asked for a place are not written.
        if (!list.bEntered) continue;
        for (int n = 1; n <= static_cast<int>(list.entries.size()); ++n) {
            const RankingEntry& e = list.entries[static_cast<std::size_t>(n - 1)];
            // The written list ends at the first score of zero or less.
            if (e.iScore <= 0) break;
            values.push_back({section, Key("SCORE", n), std::to_string(e.iScore)});
            // The name goes between quotes; reading strips every quote again, which is why
            // StorableName removes quotes inside names.
            values.push_back({section, Key("PLAYER", n), "\"" + e.strPlayer + "\""});
            values.push_back({section, Key("DATE", n), e.strDate});
            values.push_back({section, Key("RANK", n), std::to_string(e.iRank)});
            values.push_back({section, Key("ETC", n), e.strEtc});
        }
    }
    return values;
}

std::array<RankingEntry, kRankingEntries> LoadRanking(std::string_view section) {
    // All keys in one look at the file: a list is read at every game end.
    static constexpr std::array<const char*, 5> kFields = {"RANK", "SCORE", "PLAYER", "DATE",
                                                           "ETC"};
    // The keys are built once, in the order RANK, SCORE, PLAYER, DATE, ETC per entry, which the
    // v[0]..v[4] reads below depend on.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> names;
        for (int n = 1; n <= kRankingEntries; ++n) {
            for (const char* field : kFields) names.push_back(Key(field, n));
        }
        return names;
    }();
    // The views point into the static `keys`, which outlive every call.
    static const std::vector<std::string_view> views(keys.begin(), keys.end());
    const std::vector<std::string> values = ReadProfileValues(section, views, kRankingFile);
    std::array<RankingEntry, kRankingEntries> entries{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Entry i's five values start at i * 5, so entry 2 reads values 10 through 14.
        const std::string* v = &values[i * kFields.size()];
        entries[i] = {.iRank = ProfileInt(v[0]),
                      .iScore = ScoreValue(v[1]),
                      .strPlayer = v[2],
                      .strDate = v[3],
                      .strEtc = v[4]};
    }
    return entries;
}

}  // namespace kalv
