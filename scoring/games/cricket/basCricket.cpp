/*
 * Connects the cricket rules to the main window as the family's start, hit and end routines.
 * StartCricket runs at every turn start: on the first call (no current player) it builds a new
 * game, and later it stores the finished round, takes its stats and moves the turn on. HitCricket
 * scores each dart through ThrowCricketDart and redraws everything from the state that call leaves
 * behind. On the third dart it also checks the round award. A win, or the last dart of the last
 * player's last round, calls EndCricket. EndCricket derives darts, marks per dart and rank values
 * before the common record filling. kCricketFamily registers these routines together with the
 * option, ranking and record hooks.
 */
#include "basCricket.h"

#include <numeric>

#include "CricketAwards.h"
#include "CricketBoard.h"
#include "basHiScore.h"
#include "basIniFileAPI.h"
#include "basSegment.h"
#include "basSoundAPI.h"
#include "basStats.h"
#include "frmMainWindow.h"

namespace kalv {

namespace {

// Box indexes match the caption list in kCricketFamily; box 2 carries no option.
enum CricketOption { kCutThroat = 0, kNoOverkill = 1, kNotClose = 3 };

// False when the start was abandoned.
bool NewGame(frmMainWindow& w) {
    GameState& g = w.g;
    CricketBoard& board = CricketBoardOf(w);
    // The rules are fixed once here from the boxes and the player count; later code reads them
    // from board.cri.
    const CricketRules rules =
        MakeCricketRules(w.chkOption[kCutThroat].value, w.chkOption[kNoOverkill].value,
                         w.chkOption[kNotClose].value, g.iPlayers);
    NewCricketGame(board.cri, g, rules);
    w.lblShootAt.visible = false;
    w.HideMenuControls();
    board.ClearBoard();
    if (rules.bCutThroat) {
        w.lblFooter.caption = "CUT THROAT CRICKET";
    } else if (g.iPlayers == 2 && w.chkOption[kNoOverkill].value) {
        w.lblFooter.caption = "NORMAL CRICKET [Disable OverKill]";
    } else {
        w.lblFooter.caption = "NORMAL CRICKET";
    }
    // The footer soon says whose turn it is; the header keeps naming the game.
    board.lblCricketTitle.caption = w.lblFooter.caption.get();
    // When round extension is on and the choice is declined, the game state and board are already
    // reset, but StartCricket returns before CommonTurnStart.
    if (w.chkRoundExtend.value && !w.ChooseRounds()) return false;
    for (int p = 1; p <= kMaxPlayers; ++p) w.lblPlayerCount[p].caption = "0";
    w.ShowBoard(true);
    return true;
}

// The common round record is stored first, then the per-dart marks, and both happen before
// TakeStats reads them.
void StoreRound(frmMainWindow& w, int p, int r) {
    w.StoreCurrentRound(p, r);
    StoreCricketMarks(CricketBoardOf(w).cri, p, r);
}

// The stats get every player's count of closed numbers; the last argument marks the final call
// once the game is over.
void TakeStats(frmMainWindow& w, int p, int r) {
    GetCricketStats(w.g, ClosedNumbersOfAll(CricketBoardOf(w).cri, w.g), p, r,
                    w.settings.STATSLIMIT, w.g.bGameOver);
}

void TurnStartMarks(frmMainWindow& w) { StartCricketTurn(CricketBoardOf(w).cri); }

// Numbers closed by everybody die at the turn start.
void TurnStartBoard(frmMainWindow& w) {
    CricketBoard& board = CricketBoardOf(w);
    board.Show(true);
    // This runs before DrawBoard, so numbers that every player closed during the last turn already
    // show as dead.
    for (int n = 0; n < kCricketNumbers; ++n) CheckAllClosed(board.cri, w.g.iPlayers, n, true);
    board.DrawBoard();
}

}  // namespace

// Called at each turn start. A current player of 0 means no game is running yet. With bRetry the
// round is still stored and counted, but the same player throws again.
void StartCricket(frmMainWindow& w, bool bRetry) {
    GameState& g = w.g;
    w.StartRoutinePrologue();
    if (g.iCurPlayer != 0) {
        StoreRound(w, g.iCurPlayer, g.iRound);
        TakeStats(w, g.iCurPlayer, g.iRound);
        if (!bRetry) MoveCricketTurnOn(g, CricketBoardOf(w).cri);
    } else if (!NewGame(w)) {
        return;
    }
    // The marks are cleared once the darts are cleared, and the board is redrawn after the hold.
    w.CommonTurnStart(bRetry, {.afterDartsCleared = TurnStartMarks, .afterHold = TurnStartBoard});
}

void HitCricket(frmMainWindow& w, const std::string& code, int p, int r, int d) {
    GameState& g = w.g;
    CricketBoard& board = CricketBoardOf(w);
    // Everything shown below is read from the state this call leaves behind.
    const CricketDart dart = ThrowCricketDart(board.cri, g, p, r, d, code);

    if (dart.bOverkill) w.lblFooter.caption = "OVERKILL!";
    board.DrawDart(p, d, dart);
    board.DrawBoard();
    w.lblCount[d].caption = HitDisplayText(code, false);
    // Every player's total is refreshed, because in cut throat a dart's points go to the
    // opponents.
    for (int q = 1; q <= g.iPlayers; ++q) w.lblPlayerCount[q].caption = std::to_string(g.iScore[q]);
    // The sum takes all three dart slots, so it is the round so far only when unthrown slots hold
    // 0.
    w.lblRoundScore.caption =
        std::to_string(g.iDartPoints[1] + g.iDartPoints[2] + g.iDartPoints[3]);
    w.lblDart.caption = std::to_string(d);
    w.ShowScoreSheet(p, r, d, false);
    PlaySoundSlot(w, SelectHitSound(w.sounds, dart.sound, dart.number));
    if (w.settings.STATSTHROW) TakeStats(w, p, r);

    // The last turn is the last player in the last round; bGameOver is set before the award so the
    // announcement sees the game ending.
    const bool lastTurn = p == g.iPlayers && r == g.iMaxRound;
    if (d == 3) {
        if (lastTurn) g.bGameOver = true;
        w.StartBlink();
        // The award is judged only on the third dart, from the whole round.
        if (const std::optional<AwardCall> call = CricketAward(board.cri, g, p)) {
            AwardRound round{.also = AlsoCounted::Cricket,
                             .iPoints = g.iDartPoints[1] + g.iDartPoints[2] + g.iDartPoints[3],
                             .iRoundMarks = board.cri.iRoundMarks,
                             .bCricketColour = true};
            for (int i = 1; i <= 3; ++i)
                round.iDartMarkCount[static_cast<std::size_t>(i)] = board.cri.iDartMarkCount[i];
            // The pictures, the movies and the big marks of the round each take the board; the
            // number board waits behind.
            board.ShowNumberBoard(false);
            // The award is shown unless this dart won; a winning round's award is shown only with
            // LASTROUND.
            w.AnnounceAward(p, *call, !dart.bWon || w.settings.LASTROUND, round);
            board.ShowNumberBoard(true);
        }
    }
    // A win is checked first, so a win on the last dart of the limit counts as a win, not as an
    // end by limit.
    if (dart.bWon) {
        board.cri.bCricketOver = true;
        EndCricket(w, p, r, d, false);
    } else if (d == 3 && lastTurn) {
        board.cri.bCricketOver = true;
        EndCricket(w, p, r, d, true);
    }
}

// Parameter a is the last player, b the last round and dart the last dart.
void EndCricket(frmMainWindow& w, int a, int b, int dart, bool bByLimit) {
    GameState& g = w.g;
    CricketState& c = CricketBoardOf(w).cri;
    StoreRound(w, a, b);
    c.bCricketOver = true;
    // The final stats pass true regardless of bGameOver, because a win can end the game before the
    // limit.
    GetCricketStats(g, ClosedNumbersOfAll(c, g), a, b, w.settings.STATSLIMIT, true);

    GameEnd end{.iLastPlayer = a,
                .iLastRound = b,
                .iLastDart = dart,
                .bByLimit = bByLimit,
                .iWinner = CricketWinner(c, g),
                .iDarts = {}};
    for (int p = 1; p <= g.iPlayers; ++p) {
        // By the limit everybody threw every round.
        end.iDarts[p] = 3 * b;
        // Example, not by limit: player 2 of 3 wins on dart 2 of round 5. Player 1 gets 15 darts,
        // player 2 gets 3*4+2 = 14, and player 3 gets 3*4 = 12.
        if (!bByLimit && p == end.iWinner) {
            end.iDarts[p] = 3 * (b - 1) + dart;
        } else if (!bByLimit && p > end.iWinner) {
            end.iDarts[p] = 3 * (b - 1);
        }
        // Sums the seven per-number mark totals; for example 30 marks over 24 darts gives a
        // per-dart value of 1.250.
        const int totalMarks = std::accumulate(c.iMarkTotals[p].begin(), c.iMarkTotals[p].end(), 0);
        g.fPerDart[p] = RoundedTo(
            end.iDarts[p] <= 0 ? 0.0 : static_cast<double>(totalMarks) / end.iDarts[p], 3);
        // Both the shown average and the rank value come from the 80% statistic.
        g.fAverage[p] = RoundedTo(g.fStats80[p], 1);
        g.iRankValue[p] = CricketRankValue(g.fStats80[p]);
    }
    w.FillGameRecords(end);
    // The winner is passed both as the player shown and as the winner, with no extra text.
    w.CommonGameEnd(end.iWinner, end.iWinner, "");
}

namespace {

// Cut throat needs three or four players, the overkill limit two, NOT CLOSE is for one.
bool OptionEnabled(int box, int players) {
    switch (box) {
        case kCutThroat:
            return players >= 3;
        case kNoOverkill:
            return players == 2;
        case kNotClose:
            return players == 1;
        default:
            return false;
    }
}

// A checked cut throat box picks the cut throat section; every other combination ranks as normal
// cricket.
RankingList RankSection(GameKind, const CheckedOptions& options) {
    if (options[kCutThroat])
        return {"SCR_SC_", "   STANDARD (CUT THROAT) CRICKET RANKING", RankStyle::Stats};
    return {"SCR_SN_", "   STANDARD (NORMAL) CRICKET RANKING", RankStyle::Stats};
}

RankValue RankOf(const GameState& g, int p) {
    // A player enters the ranking only with a rank value of at least 150.
    return {.value = g.iRankValue[p], .bEntered = g.iRankValue[p] >= 150};
}

std::unique_ptr<GamePanel> MakeBoard(frmMainWindow& w) { return std::make_unique<CricketBoard>(w); }

// Marks per round and the head-to-head values are written one wide.
constexpr int kStatsWidth = 1;

// Copies the per-number totals of the players in the game; the other slots stay zero.
MarkTable Marks(frmMainWindow& w) {
    const CricketState& c = CricketBoardOf(w).cri;
    MarkTable marks{};
    for (int p = 1; p <= w.g.iPlayers; ++p) {
        for (int n = 0; n < kCricketNumbers; ++n) {
            marks[p][static_cast<std::size_t>(n)] = c.iMarkTotals[p][static_cast<std::size_t>(n)];
        }
    }
    return marks;
}

// For each player this fills the stats row columns and the result report text.
void FillRows(frmMainWindow& w, const GameEnd& end) {
    GameState& g = w.g;
    const CricketState& c = CricketBoardOf(w).cri;
    const int b = end.iLastRound;
    const std::string name = c.bCutThroat ? "CUT THROAT CRICKET" : "NORMAL CRICKET";
    for (int p = 1; p <= g.iPlayers; ++p) {
        const bool won = p == end.iWinner;
        // The 80% value is written with one decimal and the per-dart value with three.
        const std::string stats80 = FormatFixed(g.fStats80[p], kStatsWidth, 1, true);
        const std::string perDart = FormatFixed(g.fPerDart[p], kStatsWidth, 3, true);
        g.strGameCode[p] = c.bCutThroat ? "SCR_SC_" : "SCR_SN_";

        std::string roundStats = "ROUND_STATS:";
        // Rounds are joined by "-", each written as its TwoDigits number followed by the round's
        // marks in brackets.
        for (int r = 1; r <= b; ++r) {
            if (r > 1) roundStats += "-";
            roundStats += TwoDigits(r) + "[" + std::to_string(g.iRoundScore[p][r]) + "]";
        }
        StatsRow& row = w.strStatsData[p];
        row[col::GAME_KIND] = g.strGameCode[p];
        row[col::GAME_NAME] = name;
        row[col::PLAYER_WIN] = WinMark(won);
        row[col::SCORE] = std::to_string(g.iScore[p]);
        // The point-average and hit columns don't apply to cricket; the mark columns carry the 80%
        // and per-dart values.
        row[col::SCOREAVG_80] = kUnused;
        row[col::SCOREAVG_100] = kUnused;
        row[col::MARKAVG_80] = stats80;
        row[col::MARKAVG_100] = perDart;
        row[col::ROUND] = std::to_string(b);
        // A trailing "#" marks the dart count of any player who did not win.
        row[col::DARTS] = std::to_string(end.iDarts[p]) + (won ? "" : "#");
        row[col::DARTS_HIT] = kUnused;
        row[col::DARTS_LOST] = kUnused;
        row[col::HITPER] = kUnused;
        if (g.iPlayers == 2) row[col::TEMP_02] = HeadToHeadCell(g, p, kStatsWidth);
        row[col::TEMP_03] = roundStats;

        std::string text = name + (g.bHandicap ? " [Handycap]" : "") + "\r\n";
        text += w.PlayerResultLine(p, end.iWinner);
        text += " SCORE:" + std::to_string(g.iScore[p]) + "\r\n";
        text += " STATS:" + stats80 + " (80%STATS[Mark Per Round])\r\n";
        if (g.iPlayers == 2) text += HeadToHeadReport(g, p, kStatsWidth);
        for (int r = 1; r <= b; ++r) {
            text += ReportRoundLine(g, p, r) + "-" + std::to_string(g.iRoundScore[p][r]) +
                    "Mark\r\n";
        }
        text += "\r\n";
        // Labels follow the cricket index order of 20 down to 15 and then the bull, the same order
        // iMarkTotals uses.
        static constexpr const char* kTotalsLabel[kCricketNumbers] = {
            "    20=", "    19=", "    18=", "    17=", "    16=", "    15=", "  BULL="};
        for (int n = 0; n < kCricketNumbers; ++n) {
            text += std::string(kTotalsLabel[n]) +
                    TwoDigits(c.iMarkTotals[p][static_cast<std::size_t>(n)]) + "\r\n";
        }
        text += "\r\n";
        text += "     AVERAGE MARK PER DART = " + perDart + " (100%STATS[Mark Per Dart])\r\n";
        text += AwardSummaryText(g.awards, p, kResultPrefix);
        g.strResultText[p] = text;
    }
}

StatsPanelView Panel(const frmMainWindow& w, int view) {
    return RoundAveragesPanel(w, view, "AVERAGE MARKS PER ROUND", w.g.fStats80, kStatsWidth, false);
}

}  // namespace

// The extern declaration gives this namespace-scope const object external linkage, which a plain
// const would not have.
extern const GameFamily kCricketFamily;
// Box 0 is the title box. The ranking, panel and record hooks above are plugged in here.
const GameFamily kCricketFamily{
    .name = "cricket",
    .variants = {{.kind = game::Cricket,
                  .strOptionCaption = {"CUT THROAT", "NO OVERKILL", kUnusedOption, "NOT CLOSE",
                                       kUnusedOption, kUnusedOption},
                  .sheet = SheetStyle::Marks}},
    .routines = {StartCricket, HitCricket, EndCricket},
    .optionEnabled = OptionEnabled,
    .bRobo = true,
    .iTitleBox = kCutThroat,
    .strBoxTitle = "  CUT THROAT CRICKET",
    .makePanel = MakeBoard,
    .rankSection = RankSection,
    .rankValue = RankOf,
    .records = {.fillRows = FillRows, .marks = Marks, .statsPanel = Panel, .bDisplaySwitch = true},
};

}  // namespace kalv
