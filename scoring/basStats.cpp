/*
 * Computes each player's round averages for the head-to-head figures and formats them. SumRounds
 * adds a player's round scores and busts over all rounds, over odd and even rounds, and over
 * rounds by position in threes. ComputeSet divides each sum by the number of rounds that split has
 * had. Get01Stats and GetCricketStats decide when the 80% and 100% sets are taken, and store each
 * set in GameState once, guarded by bStats80Done and bStats100Done. HeadToHead reads a stored set
 * back for the text functions, and BullCountText counts bull hits from the history codes.
 */
#include "basStats.h"

#include <algorithm>
#include <cmath>

#include "basIniFileAPI.h"

namespace kalv {

double StatsAverage(double total, int rounds, int busts, bool bBustsCount) {
    // Returns 0 when there is no score, no round, or when busts take up every round, so it never
    // divides by zero. Example: 300 over 5 rounds with 1 bust gives 60 when busts count and 75
    // when they do not.
    if (total == 0 || rounds <= 0 || rounds - busts <= 0) return 0;
    return bBustsCount ? total / rounds : total / (rounds - busts);
}

double RoundedTo(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Rounds half up: 1.25 at one decimal gives floor(12.5 + 0.5) / 10 = 1.3.
    return std::floor(value * scale + 0.5) / scale;
}

double CutTo(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Drops digits toward zero: 1.29 gives 1.2 and -1.29 gives -1.2 at one decimal.
    return std::trunc(value * scale) / scale;
}

namespace {

// One set of a player: the sums of rounds 1..R and their bust rounds, split as the
// head-to-head values split them.
struct Split {
    double total = 0;
    int busts = 0;
};

struct Sums {
    Split all;
    std::array<Split, 3> doubles{};
    std::array<Split, 4> trios{};
};

Sums SumRounds(const GameState& g, int p, int R, bool bCountBusts) {
    Sums s;
    // R is clamped to 0 to kMaxRounds, so the loop stays within the history; an R of 0 or less
    // leaves every sum at zero.
    const int last = std::clamp(R, 0, static_cast<int>(kMaxRounds));
    for (int r = 1; r <= last; ++r) {
        const double score = g.iRoundScore[p][r];
        // A round is a bust only when busts are counted and its code at index 1 is "BST"; cricket
        // passes false, so it never has busts.
        const int bust = bCountBusts && g.strHistCode[p][r][1] == "BST" ? 1 : 0;
        // doubles[1] takes odd rounds and doubles[2] even ones; trios sends rounds 1, 4, 7 to
        // index 1, rounds 2, 5, 8 to 2, and rounds 3, 6, 9 to 3. Index 0 of each array is unused.
        for (Split* split : {&s.all, &s.doubles[static_cast<std::size_t>(r % 2 == 1 ? 1 : 2)],
                             &s.trios[static_cast<std::size_t>((r - 1) % 3 + 1)]}) {
            split->total += score;
            split->busts += bust;
        }
    }
    return s;
}

// Computes the set for every player: those up to the current player a have played R rounds,
// the later ones R - 1.
void ComputeSet(GameState& g, int a, int R, bool bZeroOne, bool bStatsBust,
                PerPlayer<double>& stats, PerPlayer<std::array<double, 3>>& doubles,
                PerPlayer<std::array<double, 4>>& trios) {
    for (int p = 1; p <= g.iPlayers; ++p) {
        const Sums s = SumRounds(g, p, R, bZeroOne);
        // Example with a = 2 and R = 5: players 1 and 2 divide by 5 rounds, player 3 by 4; max
        // keeps n at 0 when R is 0.
        const int n = std::max(0, p <= a ? R : R - 1);
        const auto average = [&](const Split& split, int rounds) {
            return StatsAverage(split.total, rounds, split.busts, bStatsBust);
        };
        stats[p] = average(s.all, n);
        // With n = 5, the doubles divide by 3 and 2 and the trios by 2, 2 and 1, which is how many
        // rounds each split holds.
        doubles[p][1] = average(s.doubles[1], (n + 1) / 2);
        doubles[p][2] = average(s.doubles[2], n / 2);
        trios[p][1] = average(s.trios[1], (n + 2) / 3);
        trios[p][2] = average(s.trios[2], (n + 1) / 3);
        trios[p][3] = average(s.trios[3], n / 3);
    }
}

}  // namespace

void Get01Stats(GameState& g, int a, int R, bool bStatsBust, bool bOver) {
    bool below80 = false;
    bool out = false;
    for (int p = 1; p <= g.iPlayers; ++p) {
        // Under a fifth of the start score: 100 or less of 501.
        below80 = below80 || g.iScore[p] * 5 < g.iDefScore;
        out = out || g.iScore[p] == 0;
    }
    // Each set is taken only once, since its Done flag stops later calls; bOver takes any set
    // still missing at the game's end.
    if (!g.bStats80Done && (bOver || below80)) {
        g.bStats80Done = true;
        ComputeSet(g, a, R, true, bStatsBust, g.fStats80, g.fDoubles80, g.fTrios80);
    }
    if (!g.bStats100Done && (bOver || out)) {
        g.bStats100Done = true;
        ComputeSet(g, a, R, true, bStatsBust, g.fStats100, g.fDoubles100, g.fTrios100);
    }
}

void GetCricketStats(GameState& g, const PerPlayer<int>& closedNumbers, int a, int R,
                     int statsLimit, bool bOver) {
    bool sixClosed = false;
    for (int p = 1; p <= g.iPlayers; ++p) sixClosed = sixClosed || closedNumbers[p] > 5;
    // The 80% set is taken when a player has more than five numbers closed, when the last player
    // finishes round statsLimit, or when the game ends.
    if (!g.bStats80Done && (bOver || sixClosed || (R == statsLimit && a == g.iPlayers))) {
        g.bStats80Done = true;
        ComputeSet(g, a, R, false, false, g.fStats80, g.fDoubles80, g.fTrios80);
    }
    // A win ends the game, so the end's call takes the 100% set.
    if (!g.bStats100Done && bOver) {
        g.bStats100Done = true;
        ComputeSet(g, a, R, false, false, g.fStats100, g.fDoubles100, g.fTrios100);
    }
}

std::array<double, 6> HeadToHead(const GameState& g, int p, bool hundred) {
    // The order is singles, doubles first and second, then trios first to third, matching
    // kHeadToHeadNames and the report labels.
    if (hundred) {
        return {g.fStats100[p],    g.fDoubles100[p][1], g.fDoubles100[p][2],
                g.fTrios100[p][1], g.fTrios100[p][2],   g.fTrios100[p][3]};
    }
    return {g.fStats80[p],    g.fDoubles80[p][1], g.fDoubles80[p][2],
            g.fTrios80[p][1], g.fTrios80[p][2],   g.fTrios80[p][3]};
}

std::string HeadToHeadCell(const GameState& g, int p, int width) {
    const std::array<double, 6> values = HeadToHead(g, p, false);
    std::string cell = "VS_STATS";
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Each of the six values is added as ":name=value", with the spaces trimmed from its
        // fixed-width text.
        cell += ":" + std::string(kHeadToHeadNames[i]) + "=" +
                std::string(TrimSpaces(FormatFixed(values[i], width, 1, false)));
    }
    return cell;
}

std::string HeadToHeadReport(const GameState& g, int p, int width) {
    static constexpr const char* kLabels[6] = {
        "   V.S: SINGLES        = ", "      : DOUBLES FIRST  = ", "      : DOUBLES SECOND = ",
        "      : TRIOS   FIRST  = ", "      : TRIOS   SECOND = ", "      : TRIOS   THIRD  = "};
    const std::array<double, 6> values = HeadToHead(g, p, false);
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += std::string(kLabels[i]) + std::string(TrimSpaces(FormatFixed(values[i], width, 1, false))) + "\r\n";
    }
    return text;
}

std::string BullCountText(const GameState& g, int p, bool wide) {
    int inner = 0;
    int outer = 0;
    for (int r = 1; r <= kMaxRounds; ++r) {
        for (int d = 1; d <= kDarts; ++d) {
            const std::string& code = g.strHistCode[p][r][d];
            // Every round and dart of the history is scanned; "DBL" counts as inner and "SBL" as
            // outer.
            if (code == "DBL") ++inner;
            if (code == "SBL") ++outer;
        }
    }
    // wide uses two full-width spaces in place of five ASCII ones.
    const std::string indent = wide ? "　　" : "     ";
    std::string text;
    // A count of zero leaves its line out, so a player with no bulls gets "".
    if (inner > 0) text += indent + FormatFixed(inner, 2, 0, false) + "  D-BULL\r\n";
    if (outer > 0) text += indent + FormatFixed(outer, 2, 0, false) + "  S-BULL\r\n";
    return text;
}

}  // namespace kalv
