/*
 * Applies the cricket rules to CricketState and GameState: options, the scoring of each dart, the
 * closing and killing of numbers, cut-throat elimination, turn order and the winner.
 * ThrowCricketDart is the core. It moves the player's marks on a number toward kMarksClosed, turns
 * marks beyond that into points, applies the overkill limit of a two-player game, then settles
 * closing and winning. StartCricketTurn clears the round's counters and keeps the marks as they
 * stood at round start, and StoreCricketMarks saves each dart's marks. A number becomes kMarksDead
 * for everyone once all players have closed it.
 */
#include "CricketRules.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "basIniFileAPI.h"
#include "basSegment.h"
#include "basSoundAPI.h"

namespace kalv {

namespace {

// With the limit on in a two-player game, a lead of more than this many points stops further
// scoring.
constexpr int kOverkillLead = 200;

bool IsClosedOrDead(int marks) { return marks == kMarksClosed || marks == kMarksDead; }

// Counts one more dart's marks on a number, and takes them off again.
void AddMarks(CricketState& c, int p, int d, int index, int marks) {
    c.iMarkTotals[p][static_cast<std::size_t>(index)] =
        static_cast<std::int16_t>(c.iMarkTotals[p][static_cast<std::size_t>(index)] + marks);
    c.iDartMarks[static_cast<std::size_t>(d)][static_cast<std::size_t>(index)] = static_cast<std::int16_t>(
        c.iDartMarks[static_cast<std::size_t>(d)][static_cast<std::size_t>(index)] + marks);
}

}  // namespace

CricketRules MakeCricketRules(bool bCutThroatBox, bool bNoOverkillBox, bool bNotCloseBox, int players) {
    // Cut-throat needs more than two players. The overkill limit is on only with exactly two
    // players and its box unchecked, and not closing applies only to a single player.
    return {.bCutThroat = bCutThroatBox && players > 2,
            .bOverkillOff = !(players == 2 && !bNoOverkillBox),
            .bNotClose = bNotCloseBox && players == 1};
}

void NewCricketGame(CricketState& c, GameState& g, const CricketRules& rules) {
    // The state is cleared before the rules are copied in, since clearing afterward would wipe
    // them.
    c = CricketState{};
    static_cast<CricketRules&>(c) = rules;
    g.iRound = 1;
    g.iCurPlayer = 1;
    g.iDart = 0;
    g.iMaxRound = static_cast<std::int16_t>(GameKindOf(game::Cricket).standardRounds);
    g.bFatBull = false;
    for (int p = 1; p <= kMaxPlayers; ++p) g.iScore[p] = 0;
}

int CricketIndex(int number) {
    // 17 gives 3 and 25 gives 6; every other number gives -1.
    if (number == 25) return 6;
    if (number >= 15 && number <= 20) return 20 - number;
    return -1;
}

// Returns true only on the call that first finds the number closed by every player. With bKill the
// number also becomes dead in every column, even when it was closed before.
bool CheckAllClosed(CricketState& c, int players, int index, bool bKill) {
    const auto n = static_cast<std::size_t>(index);
    // Practising alone without closing: a closed number stays open for scoring.
    if (c.bNotClose) return false;
    for (int p = 1; p <= players; ++p) {
        if (!IsClosedOrDead(c.iMarks[p][n])) return false;
    }
    const bool first = !c.bNumberClosed[n];
    c.bNumberClosed[n] = true;
    if (bKill) {
        for (int p = 1; p <= players; ++p) c.iMarks[p][n] = kMarksDead;
    }
    return first;
}

bool CheckCricketWin(CricketState& c, const GameState& g, int p) {
    // Every number must be closed or dead. One player wins on that alone; otherwise, without
    // cut-throat, a player also needs nobody with more points, so a tie still wins.
    if (!std::all_of(c.iMarks[p].begin(), c.iMarks[p].end(), IsClosedOrDead)) return false;
    if (g.iPlayers == 1) return true;
    if (!c.bCutThroat) {
        for (int q = 1; q <= g.iPlayers; ++q) {
            if (q != p && g.iScore[q] > g.iScore[p]) return false;
        }
        return true;
    }
    // In cut-throat, p needs no opponent with fewer points.
    bool won = true;
    for (int q = 1; q <= g.iPlayers; ++q) {
        if (q != p && g.iScore[q] < g.iScore[p]) won = false;
    }
    if (won) return true;
    // Nobody can give p more points: whoever is above p can no longer win.
    for (int q = 1; q <= g.iPlayers; ++q) {
        // Elimination also makes closed every number the eliminated player still had open.
        if (q != p && g.iScore[q] > g.iScore[p] && !c.bEliminated[q]) EliminatePlayer(c, g.iPlayers, q);
    }
    return false;
}

int ClosedNumbers(const CricketState& c, int p) {
    return static_cast<int>(std::count_if(c.iMarks[p].begin(), c.iMarks[p].end(), IsClosedOrDead));
}

PerPlayer<int> ClosedNumbersOfAll(const CricketState& c, const GameState& g) {
    PerPlayer<int> closed{};
    for (int p = 1; p <= g.iPlayers; ++p) closed[p] = ClosedNumbers(c, p);
    return closed;
}

void EliminatePlayer(CricketState& c, int players, int q) {
    // Filling the marks with closed lets the closing checks count the eliminated player, and any
    // number now closed by everyone is killed.
    c.iMarks[q].fill(kMarksClosed);
    c.bEliminated[q] = true;
    for (int n = 0; n < kCricketNumbers; ++n) CheckAllClosed(c, players, n, true);
}

CricketDart ThrowCricketDart(CricketState& c, GameState& g, int p, int r, int d, const std::string& code) {
    const SegmentHit hit = ParseSegment(code);
    CricketDart dart;
    int pts = 0;
    int cm = 0;
    // A miss, with multiplier 0, gets index -1 and so changes no marks.
    dart.index = hit.multiplier > 0 ? CricketIndex(hit.number) : -1;
    const int index = dart.index;
    dart.sound = sound::CRI_MISS;
    if (hit.isBull()) {
        dart.sound = hit.multiplier == 2 ? sound::INBULL : sound::BULL;
    } else if (hit.multiplier > 0) {
        dart.sound = hit.multiplier == 3 ? sound::CRI_TRIPLE : hit.multiplier == 2 ? sound::CRI_DOUBLE : sound::CRI_SINGLE;
        dart.number = hit.number;
    }

    if (index >= 0) {
        const auto n = static_cast<std::size_t>(index);
        const int m = hit.multiplier;
        const int value = hit.isBull() ? 25 : hit.number;
        const int before = c.iMarks[p][n];
        AddMarks(c, p, d, index, m);
        // Marks on a dead number are added and taken back, a net zero, and the dart sounds as a
        // miss.
        if (before == kMarksDead) {
            AddMarks(c, p, d, index, -m);
            dart.sound = sound::CRI_MISS;
        } else if (before < kMarksClosed && before + m < kMarksClosed) {
            c.iMarks[p][n] = static_cast<std::int16_t>(before + m);
            cm = dart.shown = m;
            dart.bMarked = true;
        } else if (before < kMarksClosed) {
            c.iMarks[p][n] = kMarksClosed;
            cm = dart.shown = m;
            dart.bClosed = true;
            dart.bMarked = true;
            // Marks beyond closing score the number: 1 mark before and T18 close it with 1 left
            // over, worth 18 points.
            const int surplus = before + m - kMarksClosed;
            if (surplus > 0) {
                pts = surplus * value;
                // Closing the number for the last player kills it: the surplus counts for nothing.
                if (CheckAllClosed(c, g.iPlayers, index, false)) {
                    pts = 0;
                    // Only the closing marks count for the round once the surplus is voided.
                    cm -= surplus;
                    AddMarks(c, p, d, index, -surplus);
                }
            }
        } else {
            // The number was already closed, so every mark scores.
            pts = m * value;
            cm = dart.shown = m;
        }

        // Far ahead of the only opponent: marks that close nothing count for nothing.
        if (g.iPlayers == 2 && !c.bOverkillOff) {
            const int other = p == 1 ? 2 : 1;
            if (g.iScore[p] - g.iScore[other] > kOverkillLead) {
                // Only a dart on a number p had already closed counts as neither closing nor
                // marking, so only such darts lose their marks here.
                if (!dart.bClosed && !dart.bMarked && cm > 0) {
                    // Marks that count for nothing are not the player's marks either.
                    AddMarks(c, p, d, index, -cm);
                    cm = dart.shown = 0;
                    if (!hit.isBull()) dart.sound = sound::CRI_MISS;
                }
                if (pts > 0) {
                    pts = 0;
                    // A bull on a closed bull loses its points silently, with the bull's sound.
                    dart.bOverkill = !(hit.isBull() && before == kMarksClosed);
                    if (dart.bOverkill) dart.sound = sound::CRI_MISS;
                }
            }
        }
    }

    // The winning dart scores nothing. The check runs before the number is killed.
    if (CheckCricketWin(c, g, p)) {
        pts = 0;
    } else if (pts > 0 && index >= 0) {
        const auto n = static_cast<std::size_t>(index);
        if (c.bCutThroat) {
            // Cut-throat gives the points to each opponent still open on the number.
            for (int q = 1; q <= g.iPlayers; ++q) {
                if (q != p && !IsClosedOrDead(c.iMarks[q][n])) g.iScore[q] = static_cast<std::int16_t>(g.iScore[q] + pts);
            }
        } else {
            g.iScore[p] = static_cast<std::int16_t>(g.iScore[p] + pts);
        }
    }
    dart.points = pts;
    dart.counted = cm;
    g.iDartPoints[d] = static_cast<std::int16_t>(pts);
    g.strDartCode[d] = code;
    c.iRoundMarks = static_cast<std::int16_t>(c.iRoundMarks + cm);
    c.iDartMarkCount[d] = static_cast<std::int16_t>(cm);
    // The round score of cricket is its mark count, not its points.
    g.iRoundScore[p][r] = c.iRoundMarks;
    if (cm > 0) ++c.iMarkingDarts;
    c.bDartClosed[d] = dart.bClosed;
    c.bDartMarked[d] = dart.bMarked;

    // Kills the number once everyone has closed it, including a number first found closed by the
    // check above.
    if (index >= 0) CheckAllClosed(c, g.iPlayers, index, true);
    dart.bWon = CheckCricketWin(c, g, p);
    return dart;
}

void StartCricketTurn(CricketState& c) {
    c.iRoundMarks = 0;
    c.iMarkingDarts = 0;
    c.iDartMarkCount = {};
    c.bDartClosed = {};
    c.bDartMarked = {};
    c.iDartMarks = {};
    // The round-start copies keep the marks, totals and closed numbers as they stood before this
    // turn.
    c.iMarksAtRoundStart = c.iMarks;
    c.iMarkTotalsAtRoundStart = c.iMarkTotals;
    c.bNumberClosedAtRoundStart = c.bNumberClosed;
}

void StoreCricketMarks(CricketState& c, int p, int r) {
    for (int d = 1; d <= 3; ++d) {
        const auto& marks = c.iDartMarks[static_cast<std::size_t>(d)];
        // Each dart's marks are summed over all seven numbers.
        c.iDartMarkHist[p][r][d] = static_cast<std::int16_t>(std::accumulate(marks.begin(), marks.end(), 0));
    }
}

void MoveCricketTurnOn(GameState& g, const CricketState& c) {
    // Skips eliminated players, wrapping to player 1 with the next round. At most kMaxPlayers
    // steps are taken, so the call ends even when every player is eliminated.
    for (int tries = 0; tries < kMaxPlayers; ++tries) {
        if (++g.iCurPlayer > g.iPlayers) {
            g.iCurPlayer = 1;
            ++g.iRound;
        }
        if (!c.bEliminated[g.iCurPlayer]) return;
    }
}

int CricketWinner(const CricketState& c, const GameState& g) {
    int best = g.iScore[1];
    for (int p = 2; p <= g.iPlayers; ++p) {
        // Cut-throat takes the lowest score as best, other games the highest.
        best = c.bCutThroat ? std::min<int>(best, g.iScore[p]) : std::max<int>(best, g.iScore[p]);
    }
    int mostClosed = -1;
    for (int p = 1; p <= g.iPlayers; ++p) {
        if (g.iScore[p] == best) mostClosed = std::max(mostClosed, ClosedNumbers(c, p));
    }
    // Among players on the best score, most closed numbers wins; if that still ties, the later
    // player in order wins, since the loop overwrites.
    int winner = 1;
    for (int p = 1; p <= g.iPlayers; ++p) {
        if (g.iScore[p] == best && ClosedNumbers(c, p) == mostClosed) winner = p;
    }
    return winner;
}

std::int16_t CricketRankValue(double stats80) {
    // Rounded, not cut: 2.3 * 100 is 229.99... in floating point and must rank as 230.
    return static_cast<std::int16_t>(std::lround(ProfileNumber(FormatFixed(stats80, 1, 1, true)) * 100));
}

}  // namespace kalv
