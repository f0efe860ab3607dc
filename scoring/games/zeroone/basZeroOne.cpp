/*
 * Runs zero-one on the main window through the start, hit and end routines registered in
 * kZeroOneFamily. StartZeroOne runs at each turn start: on the first call it starts a game from
 * the option boxes, and later it stores the round, takes stats and moves to the next player or
 * round. HitZeroOne scores a dart through ThrowZeroOneDart, then either busts the round or plays
 * the sound, and on the third dart checks the award. A finish, or the last dart of the limit,
 * calls EndZeroOne. EndZeroOne picks the winner and derives the dart counts and rank values that
 * FillRows and the rankings read.
 */
#include "basZeroOne.h"

#include "ZeroOneAwards.h"
#include "ZeroOneRules.h"
#include "basBoardFigures.h"
#include "basGames.h"
#include "basHiScore.h"
#include "basIniFileAPI.h"
#include "basSoundAPI.h"
#include "basStats.h"
#include "frmMainWindow.h"

namespace kalv {

namespace {

// Box indexes match the caption order in Variant.
enum ZeroOneOption { kFatBull = 0, kDoubleIn, kMasterIn, kDoubleOut, kMasterOut, kNoBulls };

ZeroOneRules ReadRules(const frmMainWindow& w) {
    return {.bFatBull = w.chkOption[kFatBull].value,
            .bDblIn = w.chkOption[kDoubleIn].value,
            .bMstIn = w.chkOption[kMasterIn].value,
            .bDblOut = w.chkOption[kDoubleOut].value,
            .bMstOut = w.chkOption[kMasterOut].value,
            .bNoBull = w.chkOption[kNoBulls].value};
}

// The hint label is hidden whenever no in or out rule applies.
void ShowInOutHint(frmMainWindow& w) {
    const std::string hint = InOutHint(w.g, w.g.iCurPlayer);
    w.lblShootAt.caption = hint;
    w.lblShootAt.visible = !hint.empty();
}

// False when the start was abandoned.
bool NewGame(frmMainWindow& w) {
    GameState& g = w.g;
    w.lblShootAt.visible = false;
    w.HideMenuControls();
    NewZeroOneGame(g, ReadRules(w));
    w.lblShootAt.caption = "";
    w.lblRoundScore.visible = true;
    w.lblRound.visible = true;
    w.lblDart.visible = true;
    w.picBackFrame.backColor = colors::Black;
    // Every display slot starts at the game's starting score, including slots of absent players.
    for (int p = 1; p <= kMaxPlayers; ++p)
        w.lblPlayerCount[p].caption = std::to_string(g.iDefScore);
    // A declined round choice makes StartZeroOne return before the turn starts.
    if (w.chkRoundExtend.value && !w.ChooseRounds()) return false;
    w.lblScore.caption = "0";
    w.ShowBoard(true);
    return true;
}

// The shown score is the one restored by BustZeroOneRound. The bust call is always announced.
void ShowBust(frmMainWindow& w, int p, int r, const std::string& dartText) {
    BustZeroOneRound(w.g, p, r);
    w.lblPlayerCount[p].caption = std::to_string(w.g.iScore[p]);
    w.lblScore.caption = "BUST!";
    w.lblRoundScore.caption = "";
    w.lblFooter.caption = dartText;
    w.StartBlink();
    w.AnnounceAward(p, awardcall::Bust, true, {});
}

// The round's award, shown in the game's last round or finishing round only with LASTROUND.
void CheckRoundAward(frmMainWindow& w, int p, bool finished) {
    const GameState& g = w.g;
    if (const std::optional<AwardCall> call = ZeroOneAward(g.strDartCode, g.iDartPoints)) {
        const AwardRound round{
            .also = AlsoCounted::Other,
            .iPoints = g.iDartPoints[1] + g.iDartPoints[2] + g.iDartPoints[3],
            .iDartPoints = {0, g.iDartPoints[1], g.iDartPoints[2], g.iDartPoints[3]}};
        // In the game's last turn or on a finish, LASTROUND decides whether the award is shown.
        w.AnnounceAward(p, *call, g.bGameOver || finished ? w.settings.LASTROUND : true, round);
    }
    w.ShowShanghai();
}

}  // namespace

void StartZeroOne(frmMainWindow& w, bool bRetry) {
    GameState& g = w.g;
    w.StartRoutinePrologue();
    // These per-turn flags are reset before any return so a new turn never inherits them.
    g.bBustRound = false;
    g.bDblInOpened = false;
    g.bMstInOpened = false;

    if (g.iCurPlayer != 0) {
        const int p = g.iCurPlayer;
        w.StoreCurrentRound(p, g.iRound);
        Get01Stats(g, p, g.iRound, w.settings.STATSBUST, g.bGameOver);
        // The round-start score is updated only after the stats have read the round.
        g.iRoundStartScore[p] = g.iScore[p];
        // On a retry the same player throws the turn again.
        if (!bRetry && ++g.iCurPlayer > g.iPlayers) {
            g.iCurPlayer = 1;
            ++g.iRound;
        }
    } else if (!NewGame(w)) {
        return;
    }
    w.CommonTurnStart(bRetry, {.afterTurnDisplay = ShowInOutHint});
}

void HitZeroOne(frmMainWindow& w, const std::string& code, int p, int r, int d) {
    GameState& g = w.g;
    const ZeroOneDart dart = ThrowZeroOneDart(g, p, r, d, code, w.settings.INBULLSOUND);

    ShowDartFigures(w, p, r, d, dart.text);

    // A bust skips the sound, the award and any finish; ShowBust has already ended the round.
    if (dart.bBust) {
        ShowBust(w, p, r, dart.text);
        return;
    }
    if (dart.sound != sound::None)
        PlaySoundSlot(w, SelectHitSound(w.sounds, dart.sound, dart.number));

    const bool lastTurn = p == g.iPlayers && r == g.iMaxRound;
    if (d == 3) {
        if (lastTurn) g.bGameOver = true;
        w.StartBlink();
        CheckRoundAward(w, p, dart.bFinished);
        // A finish on the third dart beats the limit, so the game is not recorded as ended by
        // limit.
        if (dart.bFinished) {
            EndZeroOne(w, p, r, d, false);
        } else if (lastTurn) {
            EndZeroOne(w, p, r, d, true);
        }
        return;
    }
    // The hint is refreshed only after darts 1 and 2, because the next turn start shows it again.
    ShowInOutHint(w);
    if (dart.bFinished) {
        EndZeroOne(w, p, r, d, false);
        return;
    }
    w.lblFooter.caption = w.strPlayerName[p] + ": THROW DARTS";
}

void EndZeroOne(frmMainWindow& w, int a, int b, int dart, bool bByLimit) {
    GameState& g = w.g;
    w.StoreCurrentRound(a, b);
    Get01Stats(g, a, b, w.settings.STATSBUST, true);

    GameEnd end{.iLastPlayer = a,
                .iLastRound = b,
                .iLastDart = dart,
                .bByLimit = bByLimit,
                .iWinner = 1,
                .iDarts = {}};
    // The lowest remaining score wins, and a strict comparison leaves ties with the earlier
    // player.
    for (int p = 2; p <= g.iPlayers; ++p) {
        if (g.iScore[p] < g.iScore[end.iWinner]) end.iWinner = p;
    }
    // Players before a threw every round, a threw up to its last dart, and later players threw one
    // round fewer. Per dart, a 501 game ended on 0 in 18 darts gives 501/18 = 27.83.
    for (int p = 1; p <= g.iPlayers; ++p) {
        if (bByLimit || p < a) {
            end.iDarts[p] = CountDarts(g, p, b, 3);
        } else if (p == a) {
            end.iDarts[p] = CountDarts(g, p, b, dart);
        } else {
            end.iDarts[p] = CountDarts(g, p, b - 1, 3);
        }
        // A player with no counted darts (every round a bust) has no average to divide out.
        g.fPerDart[p] = RoundedTo(
            end.iDarts[p] == 0 ? 0.0
                               : static_cast<double>(g.iDefScore - g.iScore[p]) / end.iDarts[p],
            2);
        g.fAverage[p] = CutTo(g.fStats80[p], 1);
        // A player who finished ranks by 1000 minus darts, so 18 darts give 982; anyone left above
        // zero gets 0.
        g.iRankValue[p] = static_cast<std::int16_t>(g.iScore[p] == 0 ? 1000 - end.iDarts[p] : 0);
    }
    w.FillGameRecords(end);
    // A finish shows the finisher; an end by limit shows the winner.
    const int shown = bByLimit ? end.iWinner : a;
    w.CommonGameEnd(shown, end.iWinner, std::to_string(end.iDarts[shown]) + " DARTS");
}

namespace {

constexpr int kStatsWidth = 3;

void FillRows(frmMainWindow& w, const GameEnd& end) {
    GameState& g = w.g;
    const int b = end.iLastRound;
    for (int p = 1; p <= g.iPlayers; ++p) {
        const bool won = p == end.iWinner;
        const std::string stats80 = FormatFixed(g.fStats80[p], kStatsWidth, 1, false);
        const std::string perDart = FormatFixed(g.fPerDart[p], kStatsWidth, 2, true);
        g.strGameCode[p] = ZeroOneGameCode(g, p);

        StatsRow& row = w.strStatsData[p];
        row[col::GAME_KIND] = g.strGameCode[p];
        row[col::GAME_NAME] = ZeroOneGameName(g, p);
        row[col::PLAYER_WIN] = WinMark(won);
        row[col::SCORE] = std::to_string(g.iScore[p]);
        row[col::SCOREAVG_80] = stats80;
        row[col::SCOREAVG_100] = perDart;
        row[col::MARKAVG_80] = kUnused;
        row[col::MARKAVG_100] = kUnused;
        row[col::ROUND] = std::to_string(b);
        row[col::DARTS] = std::to_string(end.iDarts[p]) + (won ? "" : "#");
        row[col::DARTS_HIT] = kUnused;
        // The bust count is the only figure written in the lost-darts column.
        row[col::DARTS_LOST] = std::to_string(g.iBusts[p]) + "[BUST]";
        row[col::HITPER] = kUnused;
        if (g.iPlayers == 2) row[col::TEMP_02] = HeadToHeadCell(g, p, kStatsWidth);

        std::string text = ZeroOneGameName(g, p) + "\r\n";
        text += w.PlayerResultLine(p, end.iWinner);
        text += " SCORE:" + std::to_string(g.iScore[p]) + "\r\n";
        text += " STATS:" + stats80 + " (80%STATS[Point Per Round])\r\n";
        if (g.iPlayers == 2) text += HeadToHeadReport(g, p, kStatsWidth);
        text += "   AVE:" + perDart + " (100%STATS[Point Per Dart])\r\n";
        // Only the winner's report carries a darts line.
        if (won) text += " DARTS:" + std::to_string(end.iDarts[p]) + "\r\n";
        text += "  BUST:" + std::to_string(g.iBusts[p]) + "\r\n";
        for (int r = 1; r <= b; ++r) {
            text += ReportRoundLine(g, p, r) + "\r\n";
        }
        text += AwardSummaryText(g.awards, p, kResultPrefix);
        g.strResultText[p] = text;
    }
}

// The panel uses the truncated averages, and the bull counts are added only outside the
// head-to-head view.
StatsPanelView Panel(const frmMainWindow& w, int view) {
    const GameState& g = w.g;
    StatsPanelView panel =
        RoundAveragesPanel(w, view, "AVERAGE POINTS PER ROUND", g.fAverage, kStatsWidth, true);
    if (w.settings.DISPBULLS && !panel.bHeadToHead) {
        for (int p = 1; p <= g.iPlayers; ++p)
            panel.strDetail[p] += "\r\n" + BullCountText(g, p, true);
    }
    return panel;
}

// A scratch state with only the kind and bull options set lets ZeroOneGameCode build the section
// name from player 1.
RankingList RankSection(GameKind kind, const CheckedOptions& options) {
    GameState g;
    g.iGameKind = kind;
    g.bFatBull = options[kFatBull];
    g.bNoBull[1] = options[kNoBulls];
    const char* bull = g.bFatBull     ? " [FAT BULL]"
                       : g.bNoBull[1] ? " [NO BULLS]"
                                      : " [BULL SEPARATE]";
    return {.section = RankingSection(ZeroOneGameCode(g, 1)),
            .title = "   ZERO ONE " + std::string(TrimSpaces(GameKindOf(kind).title)) + " RANKING" +
                     bull,
            .style = RankStyle::Darts};
}

// Only a player who finished on zero ranks, by the darts it took.
RankValue RankOf(const GameState& g, int p) {
    // Fewer darts give a higher value.
    return {.value = g.iRankValue[p], .bEntered = g.iScore[p] == 0 && g.iRankValue[p] >= 1};
}

GameVariant Variant(GameKind kind) {
    return {.kind = kind,
            .strOptionCaption = {"Fat Bull", "Double In", "Master In", "Double Out", "Master Out",
                                 "No Bulls"},
            .sheet = SheetStyle::Totals};
}

}  // namespace

extern const GameFamily kZeroOneFamily;
const GameFamily kZeroOneFamily{
    .name = "zeroone",
    .variants = {Variant(game::G301), Variant(game::G501), Variant(game::G701), Variant(game::G901),
                 Variant(game::G1101), Variant(game::G1501)},
    .routines = {StartZeroOne, HitZeroOne, EndZeroOne},
    .bScoreInTurn = true,
    .bRobo = true,
    .iRoboCheckedBox = kFatBull,
    .rankSection = RankSection,
    .rankValue = RankOf,
    .records = {.fillRows = FillRows, .statsPanel = Panel, .bDisplaySwitch = true},
};

}  // namespace kalv
