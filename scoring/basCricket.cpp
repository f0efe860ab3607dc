/*
 * Plays cricket on the main window, keeping the game state in w.g and the marks in w.cri.
 * StartCricket either sets up a new game (when no player is current) or stores the finished turn
 * and moves on, then runs the shared turn start with hooks that clear the turn's marks and redraw
 * the board. HitCricket takes each dart: it adds marks to one of seven numbers, scores surplus
 * marks as points, applies overkill and cut-throat rules, redraws and checks for a win. A player's
 * marks on a number rise to kMarksClosed, and once every player has closed it they all become
 * kMarksDead. EndCricket runs on a win or when the last dart of the round limit is thrown, and
 * builds each player's result text.
 */
#include "basCricket.h"

#include <algorithm>
#include <numeric>

#include "basIniFileAPI.h"
#include "basSegment.h"
#include "frmMainWindow.h"

namespace kalv {

namespace {

// Indexes into the main window's option checkboxes.
constexpr int kOptCutThroat = 0;
constexpr int kOptNoOverkill = 1;
constexpr int kOptNotClose = 3;
// In a two-player game with overkill active, a lead above this many points stops further points
// from scoring.
constexpr int kOverkillLead = 200;
constexpr Color kTempBack = 0x00FF0000;
constexpr Color kClosedNumber = 0x00FFFF00;
// Indexed like the mark arrays: 0 is 20 down to 5 for 15, and 6 is the bull.
constexpr const char* kNumberText[kCricketNumbers] = {"20", "19", "18", "17", "16", "15", "BULL"};
// One letter per number, drawn over an eliminated player's mark boxes.
constexpr const char* kSpoiler = "SPOILER";

// Closed and dead both count as closed for the win test and the all-closed test.
bool IsClosedOrDead(int marks) { return marks == kMarksClosed || marks == kMarksDead; }

// Draws with closedForDead set, so a dead number shows the closed symbol in the player's column.
void DrawPlayerMarks(frmMainWindow& w, int p, int index) {
    DrawMarks(w.MarkBox(p, index), w.cri.iMarks[p][static_cast<std::size_t>(index)],
              kPlayerColor[static_cast<std::size_t>(p)], colors::Black, true);
}

// Replaces the whole CricketState, then sets up the board, the options and the scores for round 1,
// player 1.
void NewGame(frmMainWindow& w) {
    GameState& g = w.g;
    CricketState& c = w.cri;
    c = CricketState{};
    w.lblShootAt.visible = false;
    w.HideMenuControls();
    w.ShowCricketBoard(true);
    for (int n = 0; n < kCricketNumbers; ++n) {
        w.lblNumber[n].foreColor = colors::White;
        w.lblCloseLine[n].visible = false;
        // Open numbers show a short line, so each player's column reads as a column.
        for (int p = 1; p <= kMaxPlayers; ++p) {
            DrawMarks(w.MarkBox(p, n), 0, kPlayerColor[static_cast<std::size_t>(p)], colors::Black, false);
        }
    }
    g.iRound = 1;
    g.iCurPlayer = 1;
    g.iDart = 0;
    // The standard limit; ChooseRounds below may change it when round extension is checked.
    g.iMaxRound = static_cast<std::int16_t>(GameKindOf(game::Cricket).standardRounds);
    // Cut throat needs more than two players; with two or fewer the option is ignored.
    c.bCutThroat = w.chkOption[kOptCutThroat].value && g.iPlayers > 2;
    // Overkill stays active only in a two-player game with the no-overkill option unchecked; every
    // other case turns it off.
    c.bOverkillOff = !(g.iPlayers == 2 && !w.chkOption[kOptNoOverkill].value);
    // Playing without closing applies only to a single player.
    c.bNotClose = w.chkOption[kOptNotClose].value && g.iPlayers == 1;
    if (c.bCutThroat) {
        w.lblFooter.caption = "CUT THROAT CRICKET";
    } else if (g.iPlayers == 2 && w.chkOption[kOptNoOverkill].value) {
        w.lblFooter.caption = "NORMAL CRICKET [Disable OverKill]";
    } else {
        w.lblFooter.caption = "NORMAL CRICKET";
    }
    if (w.chkRoundExtend.value) w.ChooseRounds();
    g.bFatBull = false;
    // Resets all four slots, not just the players in the game.
    for (int p = 1; p <= kMaxPlayers; ++p) {
        g.iScore[p] = 0;
        w.lblPlayerCount[p].caption = "0";
    }
    w.ShowBoard(true);
}

// The round's darts and each dart's marks go into the player's history.
void StoreRound(frmMainWindow& w, int p, int r) {
    w.StoreCurrentRound(p, r);
    for (int d = 1; d <= 3; ++d) {
        const auto& marks = w.cri.iDartMarks[static_cast<std::size_t>(d)];
        // Sums the dart's marks over all seven numbers into one history value per dart.
        w.cri.iDartMarkHist[p][r][d] = static_cast<std::int16_t>(std::accumulate(marks.begin(), marks.end(), 0));
    }
}

// The next player who is still in the game; after the last one the next round begins.
void MoveTurnOn(GameState& g, const CricketState& c) {
    // Tries at most kMaxPlayers steps, so if every player is eliminated the turn stops on the last
    // one tried.
    for (int tries = 0; tries < kMaxPlayers; ++tries) {
        // With 3 players, player 3 wraps to player 1 and the round goes up by one.
        if (++g.iCurPlayer > g.iPlayers) {
            g.iCurPlayer = 1;
            ++g.iRound;
        }
        if (!c.bEliminated[g.iCurPlayer]) return;
    }
}

// Clears the turn's per-dart counters and snapshots the marks, mark totals and closed flags as
// they stand at the start of the turn.
void TurnStartMarks(frmMainWindow& w) {
    CricketState& c = w.cri;
    c.iRoundMarks = 0;
    c.iMarkingDarts = 0;
    c.iDartMarkCount = {};
    c.bDartClosed = {};
    c.bDartMarked = {};
    c.iDartMarks = {};
    c.iMarksAtRoundStart = c.iMarks;
    c.iMarkTotalsAtRoundStart = c.iMarkTotals;
    c.bNumberClosedAtRoundStart = c.bNumberClosed;
}

void TurnStartBoard(frmMainWindow& w) {
    w.ShowCricketBoard(true);
    // Runs the kill pass on every number, so a number that all players have closed shows dead at
    // the turn's start.
    for (int n = 0; n < kCricketNumbers; ++n) CheckAllClosed(w, n, true);
}

// Counts one more dart's marks on a number, and takes them off again.
void AddMarks(CricketState& c, int p, int d, int index, int marks) {
    // A negative count takes marks back; the player's total and the dart's marks on the number
    // always move together.
    c.iMarkTotals[p][static_cast<std::size_t>(index)] =
        static_cast<std::int16_t>(c.iMarkTotals[p][static_cast<std::size_t>(index)] + marks);
    c.iDartMarks[static_cast<std::size_t>(d)][static_cast<std::size_t>(index)] = static_cast<std::int16_t>(
        c.iDartMarks[static_cast<std::size_t>(d)][static_cast<std::size_t>(index)] + marks);
}

int ClosedCount(const CricketState& c, int p) {
    return static_cast<int>(std::count_if(c.iMarks[p].begin(), c.iMarks[p].end(), IsClosedOrDead));
}

// The winner: best score (highest, or lowest in cut throat); on a tie the later player with the
// most numbers closed.
int Winner(const frmMainWindow& w) {
    // Example in cut throat with scores 30, 10, 10: best is 10, players 2 and 3 tie, and with
    // equal closed counts the later one, player 3, wins.
    const GameState& g = w.g;
    const CricketState& c = w.cri;
    int best = g.iScore[1];
    for (int p = 2; p <= g.iPlayers; ++p) {
        best = c.bCutThroat ? std::min<int>(best, g.iScore[p]) : std::max<int>(best, g.iScore[p]);
    }
    int mostClosed = -1;
    for (int p = 1; p <= g.iPlayers; ++p) {
        if (g.iScore[p] == best) mostClosed = std::max(mostClosed, ClosedCount(c, p));
    }
    int winner = 1;
    for (int p = 1; p <= g.iPlayers; ++p) {
        if (g.iScore[p] == best && ClosedCount(c, p) == mostClosed) winner = p;
    }
    return winner;
}

}  // namespace

// 20 gives 0 down to 15 giving 5, the bull (25) gives 6, and any other number gives -1; for
// example 17 gives 3.
int CricketIndex(int number) {
    if (number == 25) return 6;
    if (number >= 15 && number <= 20) return 20 - number;
    return -1;
}

void DrawMarks(PictureBox& box, int marks, Color color, Color back, bool closedForDead) {
    box.backColor = back;
    const int w = box.width;
    const int h = box.height;
    // The symbol takes 70% of the smaller side and is centred: a 100 by 60 box gives size 42, left
    // 29 and top 9.
    const int size = std::min(w, h) * 7 / 10;
    const int left = (w - size) / 2;
    const int top = (h - size) / 2;
    auto line = [&](int x1, int y1, int x2, int y2) {
        DrawOp op;
        op.points = {{x1, y1}, {x2, y2}};
        op.color = color;
        op.penWidth = 4;
        return op;
    };
    std::vector<DrawOp> ops;
    // A dead number draws as closed only with closedForDead; otherwise it, like any value other
    // than 0, 1, 2 or closed, draws nothing.
    const bool closed = marks == kMarksClosed || (marks == kMarksDead && closedForDead);
    // No marks draws a short base line, one mark a slash, two an X, and closed an X in a circle
    // padded by a sixth of the size.
    if (marks == 0) {
        ops.push_back(line(left + size / 4, top + size, left + size * 3 / 4, top + size));
    }
    if (marks == 1 || marks == 2 || closed) {
        ops.push_back(line(left, top + size, left + size, top));
    }
    if (marks == 2 || closed) {
        ops.push_back(line(left, top, left + size, top + size));
    }
    if (closed) {
        DrawOp circle;
        circle.kind = DrawOp::Kind::Ellipse;
        const int pad = size / 6;
        circle.points = {{left - pad, top - pad}, {left + size + pad, top + size + pad}};
        circle.color = color;
        circle.penWidth = 4;
        ops.push_back(circle);
    }
    box.drawing = ops;
}

// Returns true only the first time a number becomes closed for every player; false while anyone
// has it open, and always false in no-close mode.
bool CheckAllClosed(frmMainWindow& w, int index, bool bKill) {
    GameState& g = w.g;
    CricketState& c = w.cri;
    const auto n = static_cast<std::size_t>(index);
    // Practising alone without closing: a closed number stays open for scoring.
    if (c.bNotClose) return false;
    for (int p = 1; p <= g.iPlayers; ++p) {
        if (!IsClosedOrDead(c.iMarks[p][n])) return false;
    }
    const bool first = !c.bNumberClosed[n];
    c.bNumberClosed[n] = true;
    w.lblNumber[index].foreColor = kClosedNumber;
    w.lblCloseLine[index].visible = w.settings.CLOSELINE;
    // With bKill every player's marks on the number turn dead; eliminated players' columns are not
    // redrawn, so their letters stay.
    if (bKill) {
        for (int p = 1; p <= g.iPlayers; ++p) {
            c.iMarks[p][n] = kMarksDead;
            if (!c.bEliminated[p]) DrawPlayerMarks(w, p, index);
        }
    }
    return first;
}

// A win needs all seven numbers closed or dead for p; a solo player then wins at once.
bool CheckCricketWin(frmMainWindow& w, int p) {
    GameState& g = w.g;
    CricketState& c = w.cri;
    if (!std::all_of(c.iMarks[p].begin(), c.iMarks[p].end(), IsClosedOrDead)) return false;
    if (g.iPlayers == 1) return true;
    // In normal cricket p wins with no opponent ahead on points, so a tie is a win.
    if (!c.bCutThroat) {
        for (int q = 1; q <= g.iPlayers; ++q) {
            if (q != p && g.iScore[q] > g.iScore[p]) return false;
        }
        return true;
    }
    // In cut throat low is good, so p wins when no opponent has fewer points.
    bool won = true;
    for (int q = 1; q <= g.iPlayers; ++q) {
        if (q != p && g.iScore[q] < g.iScore[p]) won = false;
    }
    if (won) return true;
    // Nobody can give p more points: whoever is above p can no longer win.
    for (int q = 1; q <= g.iPlayers; ++q) {
        if (q != p && g.iScore[q] > g.iScore[p] && !c.bEliminated[q]) EliminatePlayer(w, q);
    }
    return false;
}

// Marks every number closed for q and draws the spoiler letters over the column.
void EliminatePlayer(frmMainWindow& w, int q) {
    CricketState& c = w.cri;
    for (int n = 0; n < kCricketNumbers; ++n) {
        c.iMarks[q][static_cast<std::size_t>(n)] = kMarksClosed;
        PictureBox& box = w.MarkBox(q, n);
        box.backColor = colors::Black;
        DrawOp letter;
        letter.kind = DrawOp::Kind::Text;
        letter.text = std::string(1, kSpoiler[n]);
        letter.points = {{box.width / 3, 0}};
        letter.color = kPlayerColor[static_cast<std::size_t>(q)];
        letter.fontSize = 26;
        box.drawing = std::vector<DrawOp>{letter};
    }
    c.bEliminated[q] = true;
    // An eliminated column counts as closed, so numbers may now be closed for everyone and are
    // killed.
    for (int n = 0; n < kCricketNumbers; ++n) CheckAllClosed(w, n, true);
}

void StartCricket(frmMainWindow& w, bool bRetry) {
    GameState& g = w.g;
    w.StartRoutinePrologue();
    // A current player of 0 means no game is running, so a new one is set up; otherwise the
    // finished turn is stored first.
    if (g.iCurPlayer != 0) {
        StoreRound(w, g.iCurPlayer, g.iRound);
        // A retry keeps the same player and round.
        if (!bRetry) MoveTurnOn(g, w.cri);
    } else {
        NewGame(w);
    }
    w.CommonTurnStart(bRetry, {.afterDartsCleared = TurnStartMarks, .afterHold = TurnStartBoard});
}

void HitCricket(frmMainWindow& w, const std::string& code, int p, int r, int d) {
    GameState& g = w.g;
    CricketState& c = w.cri;
    const SegmentHit hit = ParseSegment(code);
    int pts = 0;
    int cm = 0;
    int tm = 0;
    bool closedNow = false;
    bool marked = false;
    std::string text = HitDisplayText(code, false);
    // A miss or a number outside 15..20 and the bull gives no marks and no points.
    const int index = hit.multiplier > 0 ? CricketIndex(hit.number) : -1;

    if (index >= 0) {
        const auto n = static_cast<std::size_t>(index);
        const int m = hit.multiplier;
        const int value = hit.isBull() ? 25 : hit.number;
        const int before = c.iMarks[p][n];
        // Marks are added first and taken back at once on a dead number, so a dead dart leaves the
        // totals as they were.
        AddMarks(c, p, d, index, m);
        if (before == kMarksDead) {
            AddMarks(c, p, d, index, -m);
        } else if (before < kMarksClosed && before + m < kMarksClosed) {
            c.iMarks[p][n] = static_cast<std::int16_t>(before + m);
            cm = tm = m;
            marked = true;
        } else if (before < kMarksClosed) {
            c.iMarks[p][n] = kMarksClosed;
            cm = tm = m;
            closedNow = true;
            marked = true;
            const int surplus = before + m - kMarksClosed;
            if (surplus > 0) {
                pts = surplus * value;
                // If this close also closed the number for everyone, no one can score on it, so
                // the surplus points and marks are dropped: the T19 then counts 1 mark.
                if (CheckAllClosed(w, index, false)) {
                    pts = 0;
                    cm -= surplus;
                    AddMarks(c, p, d, index, -surplus);
                }
            }
        } else {
            // Already closed by p: every mark scores, but marked stays false, which the overkill
            // rule below relies on.
            pts = m * value;
            cm = tm = m;
        }

        // Far ahead of the only opponent: marks that close nothing count for nothing.
        if (g.iPlayers == 2 && !c.bOverkillOff) {
            const int other = p == 1 ? 2 : 1;
            if (g.iScore[p] - g.iScore[other] > kOverkillLead) {
                // Only scoring on a number p had already closed is voided; marks that open or
                // close a number still count.
                if (!closedNow && !marked && cm > 0) {
                    // Marks that count for nothing are not the player's marks either.
                    AddMarks(c, p, d, index, -cm);
                    cm = tm = 0;
                }
                if (pts > 0) {
                    pts = 0;
                    // The footer is left as it is when the dart is a bull on an already closed
                    // bull.
                    if (!(hit.isBull() && before == kMarksClosed)) w.lblFooter.caption = "OVERKILL!";
                }
            }
        }
    }

    if (index >= 0) {
        PictureBox& temp = w.picTempMark[d];
        // The dart's display shows tm, which keeps the full multiplier even when surplus marks
        // were dropped from cm.
        DrawMarks(temp, tm, kPlayerColor[static_cast<std::size_t>(p)], kTempBack, false);
        w.lblTempNumber[d].caption = kNumberText[index];
        // The player's column is redrawn only when there are marks to show.
        if (c.iMarks[p][static_cast<std::size_t>(index)] != 0) DrawPlayerMarks(w, p, index);
    } else {
        DrawMarks(w.picTempMark[d], 0, kPlayerColor[static_cast<std::size_t>(p)], kTempBack, false);
        w.lblTempNumber[d].caption = "";
    }
    w.lblCount[d].caption = text;

    // Checked before scoring: a player who already meets the win test scores nothing with this
    // dart; in cut throat the check may also eliminate opponents.
    const bool alreadyWon = CheckCricketWin(w, p);
    if (alreadyWon) {
        pts = 0;
    } else if (pts > 0 && index >= 0) {
        const auto n = static_cast<std::size_t>(index);
        // In cut throat the points go to every other player who has not closed the number;
        // otherwise they go to the thrower.
        if (c.bCutThroat) {
            for (int q = 1; q <= g.iPlayers; ++q) {
                if (q != p && !IsClosedOrDead(c.iMarks[q][n])) {
                    g.iScore[q] = static_cast<std::int16_t>(g.iScore[q] + pts);
                    w.lblPlayerCount[q].caption = std::to_string(g.iScore[q]);
                }
            }
        } else {
            g.iScore[p] = static_cast<std::int16_t>(g.iScore[p] + pts);
            w.lblPlayerCount[p].caption = std::to_string(g.iScore[p]);
        }
    }
    g.iDartPoints[d] = static_cast<std::int16_t>(pts);

    w.lblRoundScore.caption = std::to_string(g.iDartPoints[1] + g.iDartPoints[2] + g.iDartPoints[3]);
    g.strDartCode[d] = code;
    w.lblDart.caption = std::to_string(d);
    c.iRoundMarks = static_cast<std::int16_t>(c.iRoundMarks + cm);
    c.iDartMarkCount[d] = static_cast<std::int16_t>(cm);
    // In cricket the round's score sheet holds its marks, not its points.
    g.iRoundScore[p][r] = c.iRoundMarks;
    if (cm > 0) ++c.iMarkingDarts;
    c.bDartClosed[d] = closedNow;
    c.bDartMarked[d] = marked;
    w.ShowScoreSheet(p, r, d, false);

    // The last turn is the last player in the last round; its third dart ends the game.
    const bool lastTurn = p == g.iPlayers && r == g.iMaxRound;
    if (d == 3) {
        if (lastTurn) g.bGameOver = true;
        w.StartBlink();
    }
    // The kill pass turns a number closed by everyone dead before the win test.
    if (index >= 0) CheckAllClosed(w, index, true);
    // Tested again after the kill pass; failing a win, the end of the last turn ends the game by
    // the round limit.
    if (CheckCricketWin(w, p)) {
        c.bCricketOver = true;
        EndCricket(w, p, r, d, false);
    } else if (d == 3 && lastTurn) {
        c.bCricketOver = true;
        EndCricket(w, p, r, d, true);
    }
}

// Stores the final round, picks the winner and writes each player's result text, then hands over
// to the common game end.
void EndCricket(frmMainWindow& w, int a, int b, int dart, bool bByLimit) {
    GameState& g = w.g;
    CricketState& c = w.cri;
    StoreRound(w, a, b);
    c.bCricketOver = true;

    const int winner = Winner(w);
    const std::string name = c.bCutThroat ? "CUT THROAT CRICKET" : "NORMAL CRICKET";
    const std::string code = c.bCutThroat ? "SCR_SC_" : "SCR_SN_";
    for (int p = 1; p <= g.iPlayers; ++p) {
        // A game ended by the limit gives every player three darts per round.
        int darts = 3 * b;
        if (!bByLimit) {
            if (p == winner) {
                // On a win in round b the winner threw dart darts of it, later players none and
                // earlier players all three; with b = 5, dart 2, winner 2 and 3 players: 15, 14
                // and 12 darts.
                darts = 3 * (b - 1) + dart;
            } else if (p > winner) {
                darts = 3 * (b - 1);
            }
        }
        const int totalMarks = std::accumulate(c.iMarkTotals[p].begin(), c.iMarkTotals[p].end(), 0);
        // Zero darts gives 0 rather than dividing by zero.
        const double perDart = darts == 0 ? 0.0 : static_cast<double>(totalMarks) / darts;

        g.strGameCode[p] = code;
        std::string text = name + (g.bHandicap ? " [Handycap]" : "") + "\r\n";
        text += w.PlayerResultLine(p, winner);
        text += " SCORE:" + std::to_string(g.iScore[p]) + "\r\n";
        text += "     AVERAGE MARK PER DART = " + FormatFixed(perDart, 1, 3, true) +
                " (100%STATS[Mark Per Dart])\r\n";
        // Lists each round 1..b with its three codes and the marks it made.
        for (int r = 1; r <= b; ++r) {
            text += " ROUND:" + TwoDigits(r) + "[" + g.strHistCode[p][r][1] + "," +
                    g.strHistCode[p][r][2] + "," + g.strHistCode[p][r][3] + "]-" +
                    std::to_string(g.iRoundScore[p][r]) + "Mark\r\n";
        }
        // Indexed like the mark arrays, 0 for 20 through 6 for the bull.
        static constexpr const char* kTotalsLabel[kCricketNumbers] = {
            "    20=", "    19=", "    18=", "    17=", "    16=", "    15=", "  BULL="};
        for (int n = 0; n < kCricketNumbers; ++n) {
            text += std::string(kTotalsLabel[n]) + TwoDigits(c.iMarkTotals[p][static_cast<std::size_t>(n)]) + "\r\n";
        }
        g.strResultText[p] = text;
    }
    w.CommonGameEnd(winner, winner, "");
}

}  // namespace kalv
