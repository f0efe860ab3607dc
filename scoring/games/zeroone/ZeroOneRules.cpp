/*
 * Applies the zero-one rules to the plain GameState. NewZeroOneGame sets each slot's in and out
 * flags and starting score. ThrowZeroOneDart then scores each dart, and BustZeroOneRound undoes a
 * round it judged a bust. The remaining helpers read the history and flags for hints, dart counts
 * and the result log's names.
 */
#include "ZeroOneRules.h"

#include "basIniFileAPI.h"
#include "basSegment.h"
#include "basSoundAPI.h"

namespace kalv {

namespace {

// Below this score the out rule is worth showing.
constexpr int kOutHintScore = 180;

struct ZeroOneKind {
    GameKind kind;
    int defScore;
    const char* codePrefix;
};

// One row for each zero-one kind, giving its starting score and result-code prefix.
constexpr ZeroOneKind kZeroOneKinds[] = {
    {game::G301, 301, "301_"},   {game::G501, 501, "501_"},    {game::G701, 701, "701_"},
    {game::G901, 901, "901_"},   {game::G1101, 1101, "B01_"}, {game::G1501, 1501, "F01_"},
};

// An unlisted kind falls back to row 1, so it plays as 501 with the "501_" prefix.
const ZeroOneKind& KindRow(GameKind kind) {
    for (const ZeroOneKind& row : kZeroOneKinds) {
        if (row.kind == kind) return row;
    }
    return kZeroOneKinds[1];
}

}  // namespace

void NewZeroOneGame(GameState& g, const ZeroOneRules& rules) {
    // Every one of the kMaxPlayers slots is set, not only the players in the game. The *Set flags
    // keep the chosen in rule after the live flag clears.
    for (int p = 1; p <= kMaxPlayers; ++p) {
        g.bDblIn[p] = g.bDblInSet[p] = rules.bDblIn;
        g.bMstIn[p] = g.bMstInSet[p] = rules.bMstIn;
        g.bDblOut[p] = rules.bDblOut;
        g.bMstOut[p] = rules.bMstOut;
        g.bNoBull[p] = rules.bNoBull;
    }
    g.iRound = 1;
    g.iCurPlayer = 1;
    g.iDart = 0;
    g.bFatBull = rules.bFatBull;
    g.iMaxRound = static_cast<std::int16_t>(GameKindOf(g.iGameKind).standardRounds);
    g.iDefScore = static_cast<std::int16_t>(KindRow(g.iGameKind).defScore);
    for (int p = 1; p <= kMaxPlayers; ++p) {
        g.iScore[p] = g.iDefScore;
        g.iRoundStartScore[p] = g.iDefScore;
    }
}

ZeroOneDart ThrowZeroOneDart(GameState& g, int p, int r, int d, const std::string& code, bool bInBullSound) {
    const SegmentHit hit = ParseSegment(code);
    ZeroOneDart dart;

    // Records which in rule this dart opened, in flags StartZeroOne resets each turn, and clears
    // both in rules for the player.
    auto openDouble = [&] {
        if (g.bDblIn[p]) g.bDblInOpened = true;
        if (g.bMstIn[p]) g.bMstInOpened = true;
        g.bDblIn[p] = false;
        g.bMstIn[p] = false;
    };
    if (hit.isBull()) {
        // This matters only with fat bull, where it amounts to INBULLSOUND being off.
        const bool plainBull = g.bFatBull && !bInBullSound;
        dart.points = SegmentPoints(code, g.bFatBull);
        if (SatisfiesDouble(code, g.bFatBull)) openDouble();
        dart.text = g.bFatBull ? HitDisplayText(code, plainBull) : HitDisplayText(code, false);
        dart.sound = dart.text == "D-BULL" ? sound::INBULL : sound::BULL;
        // No Bulls zeroes the points and sound after a double bull may already have opened the in
        // rule.
        if (g.bNoBull[p]) {
            dart.points = 0;
            dart.sound = sound::None;
        }
    } else if (hit.multiplier > 0) {
        dart.points = hit.multiplier * hit.number;
        dart.text = HitDisplayText(code, false);
        dart.sound = hit.multiplier == 3 ? sound::CUP_TRIPLE : hit.multiplier == 2 ? sound::CUP_DOUBLE : sound::CUP_SINGLE;
        dart.number = hit.number;
        // A triple opens only master in; a double opens both in rules.
        if (hit.multiplier == 3) {
            if (g.bMstIn[p]) g.bMstInOpened = true;
            g.bMstIn[p] = false;
        } else if (hit.multiplier == 2) {
            openDouble();
        }
    }
    // The opening dart itself scores, because opening comes first; for example, under double in,
    // D16 opens and scores 32.
    if (g.bDblIn[p] || g.bMstIn[p]) {
        dart.points = 0;
        dart.text = "0";
        dart.sound = sound::None;
    }

    g.iScore[p] = static_cast<std::int16_t>(g.iScore[p] - dart.points);
    g.iDartPoints[d] = static_cast<std::int16_t>(dart.points);
    // The sum covers all three slots, so it is the round so far only when unthrown slots hold 0.
    g.iRoundScore[p][r] = static_cast<std::int16_t>(g.iDartPoints[1] + g.iDartPoints[2] + g.iDartPoints[3]);
    g.strDartCode[d] = code;

    const int s = g.iScore[p];
    // Under an out rule a score of 1, or 0 without the required hit, is a bust; for example, 40
    // left and D20 finishes, but S20 then S20 busts.
    if (g.bDblOut[p]) {
        dart.bFinished = s == 0 && SatisfiesDouble(code, g.bFatBull);
        dart.bBust = !dart.bFinished && s < 2;
    } else if (g.bMstOut[p]) {
        dart.bFinished = s == 0 && SatisfiesMaster(code, g.bFatBull);
        dart.bBust = !dart.bFinished && s < 2;
    } else {
        dart.bFinished = s == 0;
        dart.bBust = s < 0;
    }
    return dart;
}

void BustZeroOneRound(GameState& g, int p, int r) {
    // This adds back every stored dart of the round, the busting one included; for example, 40
    // left with 20 then 25 gives -5, which is restored to 40.
    g.iScore[p] = static_cast<std::int16_t>(g.iScore[p] + g.iDartPoints[1] + g.iDartPoints[2] + g.iDartPoints[3]);
    g.iRoundScore[p][r] = 0;
    ++g.iBusts[p];
    g.bBustRound = true;
    for (int d = 1; d <= 3; ++d) {
        g.iHistPoints[p][r][d] = 0;
        g.strHistCode[p][r][d] = "---";
        g.strDartCode[d] = "---";
        g.iDartPoints[d] = 0;
    }
    g.strHistCode[p][r][1] = "BST";
    g.strDartCode[1] = "BST";
    // Setting the dart counter to 3 ends the round.
    g.iDart = 3;
}

// Each later hint replaces an earlier one.
std::string InOutHint(const GameState& g, int p) {
    std::string hint;
    if (g.bDblIn[p]) hint = "DOUBLE IN";
    if (g.bMstIn[p]) hint = "MASTER IN";
    if (g.bDblOut[p] && g.iScore[p] <= kOutHintScore) hint = "DOUBLE OUT";
    if (g.bMstOut[p] && g.iScore[p] <= kOutHintScore) hint = "MASTER OUT";
    return hint;
}

// A lastRound of 0 counts nothing. The "BST" and "---" codes left by a bust are skipped.
int CountDarts(const GameState& g, int p, int lastRound, int lastDart) {
    int n = 0;
    for (int r = 1; r <= lastRound; ++r) {
        const int darts = r == lastRound ? lastDart : 3;
        for (int d = 1; d <= darts; ++d) {
            const std::string& code = g.strHistCode[p][r][d];
            if (code != "---" && code != "BST") ++n;
        }
    }
    return n;
}

std::string ZeroOneGameName(const GameState& g, int p) {
    std::string name = g.bHandicap ? "ZERO ONE [Handycap] " : "ZERO ONE ";
    name += TrimSpaces(GameKindOf(g.iGameKind).title);
    name += g.bFatBull ? " [ FatBull " : g.bNoBull[p] ? " [ NoBulls " : " [ BullSeparate ";
    if (g.bDblInSet[p]) name += "DoubleIn ";
    else if (g.bMstInSet[p]) name += "MasterIn ";
    if (g.bDblOut[p]) name += "DoubleOut ";
    else if (g.bMstOut[p]) name += "MasterOut ";
    return name + "]";
}

// One letter each for bull (F wins over N), in rule from the *Set flags, and out rule; S means
// none.
std::string ZeroOneGameCode(const GameState& g, int p) {
    std::string code = KindRow(g.iGameKind).codePrefix;
    code += g.bFatBull ? 'F' : g.bNoBull[p] ? 'N' : 'S';
    code += g.bDblInSet[p] ? 'D' : g.bMstInSet[p] ? 'M' : 'S';
    code += g.bDblOut[p] ? 'D' : g.bMstOut[p] ? 'M' : 'S';
    return code;
}

}  // namespace kalv
