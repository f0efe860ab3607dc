// Awards: the twelve kinds with their texts, the per-player counters, what one announced award
// counts, the round patterns the families' detection rules share, and the award summary.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kalv {

// In the order of the result log's columns.
enum Award : int {
    HATTRICK,
    THREEINTHEBLACK,
    TON80,
    THREEINABED,
    WHITEHORSE,
    HIGHTON,
    LOWTON,
    COUNT5,
    COUNT6,
    COUNT7,
    COUNT8,
    COUNT9,
};
inline constexpr int kAwards = 12;

struct AwardInfo {
    const char* strFooter;  // "TON EIGHTY!!!"
    const char* strLabel;   // the summary's "  TON 80"
};
const AwardInfo& InfoOf(Award award);

// Effect groups: 10..70 a picture sequence or movie (group / 10 indexes the tables), 80 the
// marks display or, with the bust slots, the bust sound alone.
namespace effect {
inline constexpr int BED = 10;
inline constexpr int HAT = 20;
inline constexpr int BLACK = 30;
inline constexpr int TON80 = 40;
inline constexpr int HORSE = 50;
inline constexpr int LOWTON = 60;
inline constexpr int HIGHTON = 70;
inline constexpr int MARKS = 80;
}  // namespace effect

// What a round announces: the sound slot (which also says what is counted) and the effect.
struct AwardCall {
    int iSoundSlot = -1;
    int iEffectGroup = 0;
    bool operator==(const AwardCall&) const = default;
};

// The award calls of the detection rules; a mark award's slot is 52 (three marking darts or
// nine marks) or 53 (two marking darts).
namespace awardcall {
inline constexpr AwardCall Bed{47, effect::BED};
inline constexpr AwardCall Hat{48, effect::HAT};
inline constexpr AwardCall Black{49, effect::BLACK};
inline constexpr AwardCall Ton80{50, effect::TON80};
inline constexpr AwardCall Horse{51, effect::HORSE};
inline constexpr AwardCall Marks3{52, effect::MARKS};
inline constexpr AwardCall Marks2{53, effect::MARKS};
inline constexpr AwardCall Bust{54, effect::MARKS};
inline constexpr AwardCall LowTon{55, effect::LOWTON};
inline constexpr AwardCall HighTon{56, effect::HIGHTON};
}  // namespace awardcall

// The bust and halving slots count nothing and play only the bust sound.
inline bool IsBustSlot(int soundSlot) { return soundSlot == 54 || soundSlot == -1; }

// The round's three codes, as strDartCode keeps them (index 1..3).
using RoundCodes = std::array<std::string, 4>;
bool AllAre(const RoundCodes& d, const char* code);
// Each code ends in "BL".
bool AllBulls(const RoundCodes& d);
// d1 begins with "T" (or "D") and d2 and d3 equal it.
bool TripleOrDoubleBed(const RoundCodes& d);
// Three different codes.
bool AllDifferent(const RoundCodes& d);
// One number in a single, a double and a triple, no bull and no blank among them.
bool IsShanghai(const RoundCodes& d);
// The marks award of a round's marks: the cricket mark rule, shared with Bull Shoot.
// marks: the round's marks; markingDarts: its darts that scored marks.
std::optional<AwardCall> MarksAward(int marks, int markingDarts);

// Which games' extra counts apply to an award: cricket's (cricket and Bull Shoot's CRICKET
// NUMBER), the other games' (every game but cricket and Bull Shoot), or neither.
enum class AlsoCounted { Other, Cricket, Neither };

// The round an award is counted for.
struct AwardRound {
    AlsoCounted also = AlsoCounted::Neither;
    int iPoints = 0;  // the round's total
    std::array<int, 4> iDartPoints{};
    bool bLowScore = false;
    bool bMultiple = false;  // bMultiple or bMultipleRandom
    int iRoundMarks = 0;
    std::array<int, 4> iDartMarkCount{};
    bool bCricketColour = false;  // the marks display in the player's colour
};

// The awards one announcement counts, the slot's own first.
std::vector<Award> AwardsCounted(int soundSlot, const AwardRound& round);
// The award whose text the footer takes, false for a slot that counts nothing.
bool FooterAward(int soundSlot, const AwardRound& round, Award& award);

// The counters of a game, and the awards counted in the current turn.
struct AwardCounters {
    std::array<std::array<std::uint16_t, kAwards>, 5> iCount{};  // players 1..4
    std::array<bool, kAwards> bRoundFlag{};

    void Count(int player, const std::vector<Award>& awards);
    void ClearRoundFlags() { bRoundFlag = {}; }
    std::uint16_t Of(int player, Award award) const;
};

// One line per award counted, in the summary's order: prefix, the count in two places, label.
std::string AwardSummaryText(const AwardCounters& counters, int player, const std::string& prefix);
inline const std::string kResultPrefix = "     ";
inline const std::string kPanelPrefix = "　　";

}  // namespace kalv
