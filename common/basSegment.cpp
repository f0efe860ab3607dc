/*
 * Turns three-character segment codes into a multiplier and a number, and derives the points, the
 * double and master checks and the dart box text from that. Most callers parse through
 * ParseSegment; the double and master checks read only the first character.
 */
#include "basSegment.h"

#include <charconv>

namespace kalv {

// The first character gives the multiplier, and anything but T, D or S gives 0. The last two
// characters give the number: "BL" gives 25, and otherwise leading blanks are skipped and 0..20 is
// accepted. For example, "T20" gives 3 and 20, "S 5" gives 1 and 5, and "   " gives 0 and 0. A
// two-character code such as "D5" keeps number 0, because its letter is read as part of the
// number.
SegmentHit ParseSegment(std::string_view code) {
    SegmentHit hit;
    if (code.empty()) return hit;
    switch (code.front()) {
        case 'T': hit.multiplier = 3; break;
        case 'D': hit.multiplier = 2; break;
        case 'S': hit.multiplier = 1; break;
        default: hit.multiplier = 0; break;
    }
    std::string_view tail = code.size() >= 2 ? code.substr(code.size() - 2) : code;
    if (tail == "BL") {
        hit.number = 25;
        return hit;
    }
    std::size_t start = tail.find_first_not_of(' ');
    if (start != std::string_view::npos) {
        int n = 0;
        auto [ptr, ec] = std::from_chars(tail.data() + start, tail.data() + tail.size(), n);
        if (ec == std::errc{} && n >= 0 && n <= 20) hit.number = n;
        (void)ptr;
    }
    return hit;
}

int SegmentPoints(std::string_view code, bool fatBull) {
    SegmentHit hit = ParseSegment(code);
    // "SBL" has multiplier 1 and "DBL" has multiplier 2; any other bull multiplier, such as "TBL",
    // scores 0.
    if (hit.isBull()) {
        if (hit.multiplier == 2) return 50;
        if (hit.multiplier == 1) return fatBull ? 50 : 25;
        return 0;
    }
    // "T20" scores 3 × 20 = 60; a miss scores 0 because its multiplier is 0.
    return hit.multiplier * hit.number;
}

bool SatisfiesDouble(std::string_view code, bool fatBull) {
    if (code.empty()) return false;
    // Only the first character is checked, so "DBL" counts as a double and "SBL" counts only under
    // Fat Bull.
    return code.front() == 'D' || (fatBull && code == "SBL");
}

bool SatisfiesMaster(std::string_view code, bool fatBull) {
    return SatisfiesDouble(code, fatBull) || (!code.empty() && code.front() == 'T');
}

std::string HitDisplayText(std::string_view code, bool plainBull) {
    SegmentHit hit = ParseSegment(code);
    // A multiplier of 0 shows as "0" even when a number was parsed.
    if (hit.multiplier == 0) return "0";
    if (hit.isBull()) {
        if (plainBull) return "BULL";
        return hit.multiplier == 2 ? "D-BULL" : "S-BULL";
    }
    const char* ring = hit.multiplier == 3 ? "TRIPLE " : hit.multiplier == 2 ? "DOUBLE " : "SINGLE ";
    return ring + std::to_string(hit.number);
}

std::string PadCode(std::string_view code) {
    std::string padded(code);
    // Codes of three or more characters come back unchanged.
    if (padded.size() < 3) padded.append(3 - padded.size(), ' ');
    return padded;
}

}  // namespace kalv
