/*
 * Turns an announced award into the award counts and footer text for it, and provides the
 * round-code pattern tests that detection rules share. The sound slot of an AwardCall selects the
 * awards: AwardsCounted returns the slot's own award plus the extras of the game family named in
 * AwardRound, and FooterAward picks the one whose text the footer shows. AwardCounters::Count adds
 * those awards to a player's tallies and raises per-turn flags, which stay raised until
 * ClearRoundFlags. AwardSummaryText then reads the tallies back as one line per nonzero award.
 */
#include "basAward.h"

#include <cstdio>
#include <cstdlib>

namespace kalv {

namespace {

// Indexed directly by the Award value in InfoOf, so its entries must follow the enum's order,
// HATTRICK first and COUNT9 last.
constexpr std::array<AwardInfo, kAwards> kInfo = {{
    {"HAT TRICK!!!", "  HAT TRICK"},
    {"THREE IN THE BLACK!!!", "  3 BLACK"},
    {"TON EIGHTY!!!", "  TON 80"},
    {"THREE IN A BED!!!", "  3 IN A BED"},
    {"WHITE HORSE!!!", "  WHITE HORSE"},
    {"HIGH TON!!!", "  HIGH TON"},
    {"LOW TON!!!", "  LOW TON"},
    {"5 MARKS!!!", "  5 COUNT"},
    {"6 MARKS!!!", "  6 COUNT"},
    {"7 MARKS!!!", "  7 COUNT"},
    {"8 MARKS!!!", "  8 COUNT"},
    {"9 MARKS!!!", "  9 COUNT"},
}};

// Each award appears once, in a different order from the enum (TON80 first), so a summary lists
// each award at most once, in this order.
constexpr std::array<Award, kAwards> kSummaryOrder = {
    TON80,  THREEINABED, THREEINTHEBLACK, HATTRICK, WHITEHORSE, HIGHTON,
    LOWTON, COUNT5,      COUNT6,          COUNT7,   COUNT8,     COUNT9};

bool MarkAward(int marks, Award& award) {
    if (marks < 5 || marks > 9) return false;
    // Offsets from COUNT5, so 7 marks gives COUNT5 + 2 = COUNT7; outside 5..9 the award is left as
    // it was.
    award = static_cast<Award>(COUNT5 + marks - 5);
    return true;
}

// The round totals that also make a bed a ton, by the game's options.
void BedTons(const AwardRound& r, std::vector<Award>& counted) {
    // Without multiple scoring, 101..150 is a low ton and 151 or more a high ton; with it the
    // ranges double to 201..300 and 301 or more.
    const int p = r.iPoints;
    if (!r.bMultiple) {
        if (p >= 101 && p <= 150) counted.push_back(LOWTON);
        if (p >= 151) counted.push_back(HIGHTON);
    } else {
        if (p >= 201 && p <= 300) counted.push_back(LOWTON);
        if (p >= 301) counted.push_back(HIGHTON);
    }
    // Low-score games add their own pair: a total of 6..10 is a low ton, 5 or less a high ton.
    if (r.bLowScore && p >= 6 && p <= 10) counted.push_back(LOWTON);
    if (r.bLowScore && p <= 5) counted.push_back(HIGHTON);
}

}  // namespace

const AwardInfo& InfoOf(Award award) { return kInfo[static_cast<std::size_t>(award)]; }

// Only darts 1..3 are compared; slot 0 is ignored.
bool AllAre(const RoundCodes& d, const char* code) {
    return d[1] == code && d[2] == code && d[3] == code;
}

bool AllBulls(const RoundCodes& d) {
    for (int i = 1; i <= 3; ++i) {
        const std::string& code = d[static_cast<std::size_t>(i)];
        // Tests only the last two characters, so any multiplier letter before "BL" passes; a code
        // shorter than two characters fails.
        if (code.size() < 2 || code.compare(code.size() - 2, 2, "BL") != 0) return false;
    }
    return true;
}

bool TripleOrDoubleBed(const RoundCodes& d) {
    // Only d1's first letter is checked; the equality tests carry it to d2 and d3, so a bed of
    // singles does not qualify.
    return (d[1].starts_with('T') || d[1].starts_with('D')) && d[2] == d[1] && d[3] == d[1];
}

bool IsShanghai(const RoundCodes& d) {
    bool single = false, twice = false, treble = false;
    for (int i = 1; i <= 3; ++i) {
        const std::string& code = d[static_cast<std::size_t>(i)];
        // Each code must be a multiplier letter plus a two-character number; bulls and the blank
        // code fail here.
        if (code.size() != 3 || code.ends_with("BL") || code == "   ") return false;
        // The number after the multiplier letter must match d1's.
        if (code.substr(1) != d[1].substr(1)) return false;
        single = single || code[0] == 'S';
        twice = twice || code[0] == 'D';
        treble = treble || code[0] == 'T';
    }
    // The number must parse above zero, and all three multipliers must appear in any order: S20,
    // T20, D20 passes, while S20, S20, T20 fails for lack of a double.
    return std::atoi(d[1].c_str() + 1) > 0 && single && twice && treble;
}

bool AllDifferent(const RoundCodes& d) { return d[1] != d[2] && d[1] != d[3] && d[2] != d[3]; }

std::optional<AwardCall> MarksAward(int marks, int markingDarts) {
    // Nine marks gives the three-dart call whatever the marking darts; 5..8 marks give it only
    // when all three darts marked.
    if (marks == 9 || (marks > 4 && markingDarts == 3)) return awardcall::Marks3;
    // For example T20 and T19 with a miss: 6 marks from two marking darts gives Marks2. Four marks
    // or fewer, or a single marking dart, gives nothing.
    if (marks > 4 && markingDarts == 2) return awardcall::Marks2;
    return std::nullopt;
}

std::vector<Award> AwardsCounted(int soundSlot, const AwardRound& r) {
    // These two flags choose the family's extra counts; with Neither only the slot's own awards
    // are added.
    const bool other = r.also == AlsoCounted::Other;
    const bool cricket = r.also == AlsoCounted::Cricket;
    std::vector<Award> counted;
    // Pushed only after MarkAward has overwritten it with the round's mark award.
    Award marks = COUNT5;
    switch (soundSlot) {
        // A bed counts itself, plus in the other games any ton its total reaches, and in cricket a
        // 6 or 9 COUNT when the round made exactly those marks.
        case 47:
            counted.push_back(THREEINABED);
            if (other) BedTons(r, counted);
            if (cricket && r.iRoundMarks == 6) counted.push_back(COUNT6);
            if (cricket && r.iRoundMarks == 9) counted.push_back(COUNT9);
            break;
        // A hat trick adds a low ton in the other games at a total of 150 or more; in low-score
        // games three 1-point darts add a high ton.
        case 48:
            counted.push_back(HATTRICK);
            if (other && !r.bLowScore && r.iPoints >= 150) counted.push_back(LOWTON);
            if (other && r.bLowScore && r.iDartPoints[1] == 1 && r.iDartPoints[2] == 1 &&
                r.iDartPoints[3] == 1) {
                counted.push_back(HIGHTON);
            }
            break;
        // Three in the black counts four awards in the other games and three elsewhere.
        case 49:
            counted.push_back(THREEINTHEBLACK);
            counted.push_back(HATTRICK);
            if (other) counted.push_back(LOWTON);
            counted.push_back(THREEINABED);
            break;
        // Ton eighty always counts a bed too, and a high ton in the other games.
        case 50:
            counted.push_back(TON80);
            if (other) counted.push_back(HIGHTON);
            counted.push_back(THREEINABED);
            // Three trebles of 20 make nine marks only while the 20 is open; a round that made
            // fewer is no 9 COUNT.
            if (cricket && r.iRoundMarks == 9) counted.push_back(COUNT9);
            break;
        // The other games count only the 9 COUNT; cricket and Neither also count the white horse.
        case 51:
            if (!other) counted.push_back(WHITEHORSE);
            counted.push_back(COUNT9);
            break;
        // Both mark slots count the COUNT award of the round's marks; a round outside 5..9 marks
        // counts nothing.
        case 52:
        case 53:
            if (MarkAward(r.iRoundMarks, marks)) counted.push_back(marks);
            break;
        case 55:
            counted.push_back(LOWTON);
            break;
        case 56:
            counted.push_back(HIGHTON);
            break;
        // The bust slots 54 and -1 and any unknown slot count nothing.
        default:
            break;
    }
    return counted;
}

// Gives one award per slot for the footer; for the mark slots it depends on the round's marks, so
// a round outside 5..9 marks returns false.
bool FooterAward(int soundSlot, const AwardRound& round, Award& award) {
    switch (soundSlot) {
        case 47:
            award = THREEINABED;
            return true;
        case 48:
            award = HATTRICK;
            return true;
        case 49:
            award = THREEINTHEBLACK;
            return true;
        case 50:
            award = TON80;
            return true;
        case 51:
            award = WHITEHORSE;
            return true;
        case 52:
        case 53:
            return MarkAward(round.iRoundMarks, award);
        case 55:
            award = LOWTON;
            return true;
        case 56:
            award = HIGHTON;
            return true;
        default:
            return false;
    }
}

// Each entry adds one, so an award listed twice counts twice; the player index is not
// range-checked and must be 0..4.
void AwardCounters::Count(int player, const std::vector<Award>& awards) {
    for (Award a : awards) {
        ++iCount[static_cast<std::size_t>(player)][static_cast<std::size_t>(a)];
        bRoundFlag[static_cast<std::size_t>(a)] = true;
    }
}

// No bounds check: player must be 0..4, the size of iCount.
std::uint16_t AwardCounters::Of(int player, Award award) const {
    return iCount[static_cast<std::size_t>(player)][static_cast<std::size_t>(award)];
}

// Returns an empty string when the player has no awards; each line ends in "\r\n".
std::string AwardSummaryText(const AwardCounters& counters, int player, const std::string& prefix) {
    std::string text;
    for (Award a : kSummaryOrder) {
        const int n = counters.Of(player, a);
        if (n == 0) continue;
        char count[8];
        // "%2d" pads to two places, so a count of 3 becomes " 3" and the line reads prefix + " 3"
        // + "  TON 80".
        std::snprintf(count, sizeof count, "%2d", n);
        text += prefix + count + InfoOf(a).strLabel + "\r\n";
    }
    return text;
}

}  // namespace kalv
