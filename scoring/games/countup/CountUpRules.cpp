/*
 * Implements count-up and Eagle's Eye on GameState and the family's CountUpState. NewCountUpGame
 * resets the family state and copies the menu's rules into it. PickMultiplierOrder then sets a
 * turn's multipliers, ThrowCountUpDart scores each dart into the totals, ChargeLowScoreTurn closes
 * a stored turn, and MoveCountUpTurnOn advances play. The remaining functions read the state for
 * the winner, the forecast, the game code and name, the ranking and the report lines.
 */
#include "CountUpRules.h"

#include "basIniFileAPI.h"
#include "basRecords.h"
#include "basSegment.h"
#include "basSoundAPI.h"

namespace kalv {

namespace {

// The six orders of the multipliers, by the draw's k = 1..6.
struct MultiplierOrder {
    // The multipliers of darts 1, 2 and 3, in throwing order.
    std::array<std::int16_t, 3> multiplier;
    const char* text;
};
constexpr MultiplierOrder kOrders[] = {
    {{1, 2, 3}, "x1x2x3"}, {{1, 3, 2}, "x1x3x2"}, {{2, 1, 3}, "x2x1x3"},
    {{3, 1, 2}, "x3x1x2"}, {{2, 3, 1}, "x2x3x1"}, {{3, 2, 1}, "x3x2x1"},
};

// Dart d takes the order's entry d - 1. For example, x3x1x2 sets darts 1..3 to 3, 1, 2, and slots
// 0 and 4 get 3.
void SetOrder(CountUpState& s, int p, const MultiplierOrder& order) {
    auto& m = s.iDartMultiplier[p];
    for (int d = 1; d <= 3; ++d)
        m[static_cast<std::size_t>(d)] = order.multiplier[static_cast<std::size_t>(d - 1)];
    m[0] = m[1];
    m[4] = m[1];
}

// True for an empty code as well as for one of only spaces, since find_first_not_of finds nothing
// in either.
bool IsBlank(const std::string& code) { return code.find_first_not_of(' ') == std::string::npos; }

}  // namespace

void NewCountUpGame(CountUpState& s, GameState& g, const CountUpRules& rules) {
    // Clears every count and order before the rules are copied into the base part, so nothing of a
    // previous game survives.
    s = CountUpState{};
    static_cast<CountUpRules&>(s) = rules;
    g.bFatBull = rules.bFatBull;
    g.iRound = 1;
    g.iMaxRound = kCountUpRounds;
    g.iCurPlayer = 1;
    g.iDart = 0;
    g.iScore = {};
    g.iRoundStartScore = {};
}

std::string PickMultiplierOrder(CountUpState& s, bool random, int player, double r) {
    // The fixed order is written as round 1's order of every player, which CountUpOrderText reads
    // under bMultiple.
    if (!random) {
        for (int p = 1; p <= kMaxPlayers; ++p) {
            SetOrder(s, p, kOrders[0]);
            s.strMultiplierOrder[p][1] = kOrders[0].text;
        }
        return "";
    }
    // Maps r in [0, 1) to k = 1..6. For example, r = 0.5 gives 6 * 0.5 = 3, so k = 4 and the order
    // is x3x1x2.
    const int k = static_cast<int>(6 * r) + 1;
    const MultiplierOrder& order = kOrders[k - 1];
    SetOrder(s, player, order);
    return order.text;
}

CountUpDart ThrowCountUpDart(const CountUpState& s, GameState& g, int p, int r, int d,
                             const std::string& code, bool bInBullSound) {
    const SegmentHit hit = ParseSegment(code);
    CountUpDart dart;
    if (hit.isBull()) {
        dart.points = SegmentPoints(code, s.bFatBull);
        dart.text = HitDisplayText(code, s.bFatBull && !bInBullSound);
        // The sound follows the shown text, so only a bull displayed as D-BULL plays INBULL.
        dart.sound = dart.text == "D-BULL" ? sound::INBULL : sound::BULL;
    } else if (hit.multiplier > 0) {
        dart.text = HitDisplayText(code, false);
        // In Eagle's Eye a number scores nothing and sounds as a miss, so only bulls add points.
        if (s.bEaglesEye) {
            dart.sound = sound::EAG_MISS;
        } else {
            dart.points = hit.multiplier * hit.number;
            dart.sound = hit.multiplier == 3   ? sound::CUP_TRIPLE
                         : hit.multiplier == 2 ? sound::CUP_DOUBLE
                                               : sound::CUP_SINGLE;
            dart.number = hit.number;
        }
    } else {
        dart.sound = sound::EAG_MISS;
        if (s.bLowScore) {
            dart.points = kLowScoreMiss;
            dart.text = "OUT";
        }
    }
    // Only hits with a multiplier above 0 are scaled, so a miss is never multiplied. For example,
    // T20 as dart 3 under x1x2x3 scores 60 * 3 = 180.
    if (s.AnyMultiple() && hit.multiplier > 0)
        dart.points *= s.iDartMultiplier[p][static_cast<std::size_t>(d)];

    g.iScore[p] = static_cast<std::int16_t>(g.iScore[p] + dart.points);
    g.iDartPoints[d] = static_cast<std::int16_t>(dart.points);
    g.strDartCode[d] = code;
    // Summed over all three dart slots, so a dart not yet thrown this turn counts whatever its
    // slot holds.
    g.iRoundScore[p][r] =
        static_cast<std::int16_t>(g.iDartPoints[1] + g.iDartPoints[2] + g.iDartPoints[3]);
    return dart;
}

// Works on the stored history, not the live dart slots. A dart with 0 points is charged 60 in the
// history, in the total and in the round's total.
void ChargeLowScoreTurn(const CountUpState& s, GameState& g, int p, int r) {
    if (!s.bLowScore) return;
    for (int d = 1; d <= 3; ++d) {
        std::int16_t& points = g.iHistPoints[p][r][d];
        if (points == 0) {
            points = kLowScoreMiss;
            g.iScore[p] = static_cast<std::int16_t>(g.iScore[p] + kLowScoreMiss);
            g.iRoundScore[p][r] = static_cast<std::int16_t>(g.iRoundScore[p][r] + kLowScoreMiss);
        }
        if (IsBlank(g.strHistCode[p][r][d])) g.strHistCode[p][r][d] = "T20";
    }
}

void MoveCountUpTurnOn(GameState& g) {
    // For example, with two players the turn passes from player 2 to player 1 of the next round.
    if (++g.iCurPlayer > g.iPlayers) {
        g.iCurPlayer = 1;
        ++g.iRound;
    }
}

std::string CountUpGuide(const CountUpState& s, int p, int nextDart) {
    if (nextDart > 3) return "";
    if (s.AnyMultiple()) {
        return "MULTIPLE COUNT X" +
               std::to_string(s.iDartMultiplier[p][static_cast<std::size_t>(nextDart)]);
    }
    if (s.bLowScore && nextDart == 1) return "SHOOT AT LOW SCORE";
    return "";
}

CountUpForecast ForecastCountUp(int score, int darts, int maxRound) {
    // Zero darts or zero rounds gives a forecast of 0 and 0.
    if (darts == 0 || maxRound == 0) return {};
    // In whole numbers, so a forecast that comes out even is never a hair short of it.
    const int game = score * maxRound * 3 / darts;
    return {.game = game, .round = game / maxRound};
}

int CountUpWinner(const CountUpState& s, const GameState& g) {
    int winner = 1;
    // The start values are 30000 under LowScore and 0 otherwise. If no total beats the start
    // value, for example all totals 0 in plain play, player 1 is returned.
    int best = s.bLowScore ? 30000 : 0;
    for (int p = 1; p <= g.iPlayers; ++p) {
        if (s.bLowScore ? g.iScore[p] < best : g.iScore[p] > best) {
            best = g.iScore[p];
            winner = p;
        }
    }
    return winner;
}

std::string CountUpGameCode(const CountUpState& s) {
    std::string code = s.bEaglesEye  ? (s.bFatBull ? "EE__F__" : "EE__S__")
                       : s.bLowScore ? "CU__L__"
                       : s.bFatBull  ? "CU__F__"
                                     : "CU__S__";
    // Index 5 of the seven-character code marks multiples, so CU__F__ becomes CU__FM_.
    if (s.AnyMultiple()) code[5] = 'M';
    return code;
}

std::string CountUpGameName(const CountUpState& s) {
    const std::string name = s.bEaglesEye  ? (s.bFatBull ? "EAGLE'S EYE[Fat Bull]" : "EAGLE'S EYE")
                             : s.bLowScore ? "LOWSCORE COUNTUP"
                             : s.bFatBull  ? "COUNTUP"
                                           : "COUNTUP[Bull Separate]";
    return s.AnyMultiple() ? "MULTIPLE " + name : name;
}

std::string CountUpRankTitle(const std::string& code) {
    // A code not exactly 7 characters long never counts as multiple. For EE codes only index 4 is
    // read, and F gives the Fat Bull title.
    const bool multiple = code.size() == 7 && code[5] == 'M';
    if (code.starts_with("EE"))
        return code[4] == 'F' ? "   EAGLES EYE [FAT BULL] RANKING" : "   EAGLES EYE RANKING";
    if (code.starts_with("CU__L")) return "   LOWSCORE COUNT UP RANKING";
    const std::string bull = code.starts_with("CU__S") ? " [BULL SEPARATE]" : "";
    return std::string("   ") + (multiple ? "MULTIPLE " : "") + "COUNT UP" + bull + " RANKING";
}

CountUpRank RankCountUp(const std::string& code, int total) {
    const bool multiple = code.size() == 7 && code[5] == 'M';
    // The entry limits are 100 or more for Eagle's Eye and 599 or less for LowScore, where 480
    // ranks as 9520. They are 600 for multiple count-up and 300 for plain count-up. A LowScore
    // code with M falls to the last rule.
    if (code.starts_with("EE")) return {.value = total, .bEntered = total >= 100};
    if (code.starts_with("CU__L") && !multiple)
        return {.value = 10000 - total, .bEntered = total <= 599};
    return {.value = total, .bEntered = total >= (multiple ? 600 : 300)};
}

std::string CountUpOrderText(const CountUpState& s, int p, int rounds) {
    // Drawn orders are joined round by round. For example, two rounds read ORDER:x1x2x3-x3x2x1.
    if (s.bMultiple) return "ORDER:" + s.strMultiplierOrder[p][1];
    if (!s.bMultipleRandom) return "";
    std::string text = "ORDER:";
    for (int r = 1; r <= rounds; ++r) text += (r > 1 ? "-" : "") + s.strMultiplierOrder[p][r];
    return text;
}

// Zeroes and recounts every slot up to kMaxPlayers from the history, counting SBL as outer and DBL
// as inner bulls.
void CountBulls(CountUpState& s, const GameState& g, int rounds) {
    for (int p = 1; p <= kMaxPlayers; ++p) {
        s.iSBullCount[p] = 0;
        s.iDBullCount[p] = 0;
        for (int r = 1; r <= rounds; ++r) {
            for (int d = 1; d <= 3; ++d) {
                const std::string& code = g.strHistCode[p][r][d];
                if (code == "SBL") ++s.iSBullCount[p];
                if (code == "DBL") ++s.iDBullCount[p];
            }
        }
    }
}

double CountUpAverage(const GameState& g, int p) {
    // A game without its round count set is taken as the standard eight rounds.
    const int rounds = g.iMaxRound == 0 ? kCountUpRounds : g.iMaxRound;
    // For example, 586 points over 8 rounds gives 73.25.
    return static_cast<double>(g.iScore[p]) / rounds;
}

std::string CountUpAverageText(const GameState& g, int p) {
    return FormatFixed(CountUpAverage(g, p), 3, 2, true);
}

std::string CountUpReportLines(const CountUpState& s, const GameState& g, int p, int rounds) {
    // The lines are joined with CRLF. The bull lines read the counts as they stand, so CountBulls
    // must run first for them to cover these rounds.
    std::string text = "   AVE:" + CountUpAverageText(g, p) + "\r\n";
    text += "S-BULL:" + std::to_string(s.iSBullCount[p]) + "\r\n";
    text += "D-BULL:" + std::to_string(s.iDBullCount[p]) + "\r\n";
    for (int r = 1; r <= rounds; ++r) text += ReportRoundLine(g, p, r) + "\r\n";
    return text;
}

}  // namespace kalv
