/*
 * Runs count-up and Eagle's Eye games on the main window. It reads the checked option boxes into
 * rules, starts each turn, scores each dart and closes the game with stats rows, a stats panel and
 * a ranking entry. StartCountUpTurn starts a new game while no player is current; otherwise it
 * stores and charges the finished turn and moves play on. CountUpHit scores each dart, checks the
 * round award at the third dart and, after the last player's last round, calls EndCountUpGame.
 * Every routine shares the game state through the cup of the CountUpBoard panel, reached by
 * CountUpBoardOf.
 */
#include "basCountUp.h"

#include "CountUpAwards.h"
#include "CountUpBoard.h"
#include "CountUpRules.h"
#include "StatsPanel.h"
#include "basBoardFigures.h"
#include "basGames.h"
#include "basHiScore.h"
#include "basSoundAPI.h"
#include "basStats.h"
#include "frmMainWindow.h"
#include "host/Host.h"

namespace kalv {

namespace {

// Indexes of the option check boxes, matching the caption slots in kCountUpFamily: box 2 is
// captioned Multiple2 and box 5 Multiple, and boxes 3 and 4 are unused.
enum CountUpOption { kFatBull = 0, kLowScore = 1, kMultipleRandom = 2, kMultiple = 5 };

// The hints stand back from the board in a dark grey.
constexpr Color kGuideColour = 0x00404040;

// Every kind other than CountUp plays Eagle's Eye, where only Fat Bull applies, so boxes left
// checked for the other options have no effect there.
CountUpRules RulesOf(GameKind kind, const CheckedOptions& options) {
    const bool countUp = kind == game::CountUp;
    return {.bEaglesEye = !countUp,
            .bFatBull = options[kFatBull],
            .bLowScore = countUp && options[kLowScore],
            .bMultiple = countUp && options[kMultiple],
            .bMultipleRandom = countUp && options[kMultipleRandom]};
}

// The boxes are read in order, so index i of the options is box i, and the game kind comes from
// the window's game state.
CountUpRules ReadRules(const frmMainWindow& w) {
    CheckedOptions options{};
    for (int i = 0; i < kOptionBoxes; ++i)
        options[static_cast<std::size_t>(i)] = w.chkOption[i].value;
    return RulesOf(w.g.iGameKind, options);
}

// Used only for Multiple2. The fixed Multiple order is picked in NewGame with false, player 0 and
// no random value.
std::string DrawOrder(frmMainWindow& w, int player) {
    return PickMultiplierOrder(CountUpBoardOf(w).cup, true, player, w.host().randomReal());
}

// nextDart can be 4, since CountUpHit passes the dart after the third.
void ShowGuide(frmMainWindow& w, int player, int nextDart) {
    w.lblShootAt.caption = CountUpGuide(CountUpBoardOf(w).cup, player, nextDart);
    w.lblShootAt.foreColor = kGuideColour;
}

// False when the start was abandoned.
bool NewGame(frmMainWindow& w) {
    GameState& g = w.g;
    CountUpBoard& board = CountUpBoardOf(w);
    // The rules are read from the boxes before NewCountUpGame resets the state that copies them.
    const CountUpRules rules = ReadRules(w);
    NewCountUpGame(board.cup, g, rules);
    if (rules.bMultiple) PickMultiplierOrder(board.cup, false, 0, 0.0);
    // The first player's first round gets its random order here, because StartCountUpTurn draws
    // one only after moving the turn on.
    if (rules.bMultipleRandom) board.cup.strMultiplierOrder[1][1] = DrawOrder(w, 1);
    w.lblShootAt.caption = "";
    // The hint label is needed only when LowScore or a multiplier order gives something to aim at.
    w.lblShootAt.visible = rules.bLowScore || rules.AnyMultiple();
    w.HideMenuControls();
    w.lblRoundScore.visible = true;
    w.lblRound.visible = true;
    w.lblDart.visible = true;
    board.ShowForecast(!rules.bEaglesEye);
    w.picBackFrame.backColor = colors::Black;
    // The rounds dialog comes after the board is prepared. Cancelling it returns false, and
    // StartCountUpTurn then returns without starting a turn.
    if (w.chkRoundExtend.value && !w.ChooseRounds()) return false;
    for (int p = 1; p <= kMaxPlayers; ++p) w.lblPlayerCount[p].caption = "0";
    w.lblScore.caption = "0";
    w.ShowBoard(true);
    return true;
}

void TurnStartGuide(frmMainWindow& w) {
    const GameState& g = w.g;
    const int p = g.iCurPlayer;
    // CommonTurnStart calls this after its turn display. The forecast counts the darts thrown
    // before this round: in round 3 that is (3 - 1) * 3 = 6.
    ShowGuide(w, p, 1);
    CountUpBoardOf(w).SetForecast(false,
                                  ForecastCountUp(g.iScore[p], (g.iRound - 1) * 3, g.iMaxRound));
}

void CheckRoundAward(frmMainWindow& w, int p, int r) {
    const GameState& g = w.g;
    const CountUpState& s = CountUpBoardOf(w).cup;
    const int total = g.iRoundScore[p][r];
    const CountUpAwardOptions options{
        .bCountUp = !s.bEaglesEye, .bLowScore = s.bLowScore, .bMultiple = s.AnyMultiple()};
    if (const std::optional<AwardCall> call = CountUpAward(g.strDartCode, total, options)) {
        const AwardRound round{
            .also = AlsoCounted::Other,
            .iPoints = total,
            .iDartPoints = {0, g.iDartPoints[1], g.iDartPoints[2], g.iDartPoints[3]},
            .bLowScore = s.bLowScore,
            .bMultiple = s.AnyMultiple()};
        w.AnnounceAward(p, *call, true, round);
    }
    // Runs whether or not an award was announced.
    w.ShowShanghai();
}

}  // namespace

// A current player of 0 means no game is running yet, so the call starts one.
void StartCountUpTurn(frmMainWindow& w, bool bRetry) {
    GameState& g = w.g;
    w.StartRoutinePrologue();
    if (g.iCurPlayer != 0) {
        CountUpState& s = CountUpBoardOf(w).cup;
        const int p = g.iCurPlayer;
        w.StoreCurrentRound(p, g.iRound);
        // The start score is kept before ChargeLowScoreTurn changes the score, and the count label
        // then shows the charged score.
        g.iRoundStartScore[p] = g.iScore[p];
        ChargeLowScoreTurn(s, g, p, g.iRound);
        w.lblPlayerCount[p].caption = std::to_string(g.iScore[p]);
        // A retry repeats the same player and round, so the turn is not moved on and the order
        // already drawn for it stays.
        if (!bRetry) {
            MoveCountUpTurnOn(g);
            if (s.bMultipleRandom)
                s.strMultiplierOrder[g.iCurPlayer][g.iRound] = DrawOrder(w, g.iCurPlayer);
        }
    } else if (!NewGame(w)) {
        return;
    }
    w.CommonTurnStart(bRetry, {.afterTurnDisplay = TurnStartGuide});
}

void CountUpHit(frmMainWindow& w, const std::string& code, int p, int r, int d) {
    GameState& g = w.g;
    CountUpBoard& board = CountUpBoardOf(w);
    const CountUpDart dart = ThrowCountUpDart(board.cup, g, p, r, d, code, w.settings.INBULLSOUND);

    ShowDartFigures(w, p, r, d, dart.text);
    ShowGuide(w, p, d + 1);
    // The forecast counts the darts thrown so far: round 2, dart 3 gives (2 - 1) * 3 + 3 = 6.
    board.SetForecast(d == 3, ForecastCountUp(g.iScore[p], (r - 1) * 3 + d, g.iMaxRound));
    PlaySoundSlot(w, SelectHitSound(w.sounds, dart.sound, dart.number));
    // Only the third dart closes a round.
    if (d < 3) return;

    const bool lastTurn = p == g.iPlayers && r == g.iMaxRound;
    // The game is marked over before the blink and the award check run.
    if (lastTurn) g.bGameOver = true;
    w.StartBlink();
    CheckRoundAward(w, p, r);
    // bByLimit is false, so EndCountUpGame stores and charges this final turn itself.
    if (lastTurn) EndCountUpGame(w, p, r, d, false);
}

void EndCountUpGame(frmMainWindow& w, int player, int round, int dart, bool bByLimit) {
    GameState& g = w.g;
    CountUpState& s = CountUpBoardOf(w).cup;
    // By the limit PLAYER CHANGE has stored and charged the last turn already.
    if (!bByLimit) {
        w.StoreCurrentRound(player, round);
        ChargeLowScoreTurn(s, g, player, round);
        w.lblPlayerCount[player].caption = std::to_string(g.iScore[player]);
    }
    CountBulls(s, g, g.iMaxRound);
    const GameEnd end{.iLastPlayer = player,
                      .iLastRound = round,
                      .iLastDart = dart,
                      .bByLimit = bByLimit,
                      .iWinner = CountUpWinner(s, g),
                      .iDarts = {}};
    // Each player gets the same game code, built from the shared rules state. The average is
    // rounded to two places.
    for (int p = 1; p <= g.iPlayers; ++p) {
        g.strGameCode[p] = CountUpGameCode(s);
        g.fAverage[p] = RoundedTo(CountUpAverage(g, p), 2);
    }
    // The records are filled before CommonGameEnd runs.
    w.FillGameRecords(end);
    w.CommonGameEnd(end.iWinner, end.iWinner, "");
    ShowGuide(w, end.iWinner, 1);
}

namespace {

void FillRows(frmMainWindow& w, const GameEnd& end) {
    GameState& g = w.g;
    const CountUpState& s = CountUpBoardOf(w).cup;
    for (int p = 1; p <= g.iPlayers; ++p) {
        StatsRow& row = w.strStatsData[p];
        row[col::GAME_KIND] = g.strGameCode[p];
        row[col::GAME_NAME] = CountUpGameName(s);
        row[col::PLAYER_WIN] = WinMark(p == end.iWinner);
        row[col::SCORE] = std::to_string(g.iScore[p]);
        // Columns that count-up does not track get kUnused. TEMP_01 carries the multiplier order
        // over the game's rounds.
        row[col::SCOREAVG_80] = kUnused;
        row[col::SCOREAVG_100] = CountUpAverageText(g, p);
        row[col::MARKAVG_80] = kUnused;
        row[col::MARKAVG_100] = kUnused;
        row[col::ROUND] = std::to_string(end.iLastRound);
        row[col::DARTS] = kUnused;
        row[col::DARTS_HIT] = kUnused;
        row[col::DARTS_LOST] = kUnused;
        row[col::HITPER] = kUnused;
        row[col::TEMP_01] = CountUpOrderText(s, p, g.iMaxRound);

        std::string text = CountUpGameName(s) + "\r\n";
        text += w.PlayerResultLine(p, end.iWinner);
        text += " SCORE:" + std::to_string(g.iScore[p]) + "\r\n";
        text += CountUpReportLines(s, g, p, end.iLastRound);
        text += AwardSummaryText(g.awards, p, kResultPrefix);
        g.strResultText[p] = text;
    }
}

// The int argument is ignored.
StatsPanelView Panel(const frmMainWindow& w, int) {
    const GameState& g = w.g;
    PerPlayer<double> averages{};
    for (int p = 1; p <= g.iPlayers; ++p) averages[p] = CountUpAverage(g, p);
    // Count-up has no head-to-head frame: always the view of each player's average.
    StatsPanelView panel =
        HeadToHeadOrAverages(w, 1, "AVERAGE POINTS PER ROUND", averages, 3, true);
    // With the DISPBULLS setting, each player's bull count is added on a new line under the
    // average.
    if (w.settings.DISPBULLS) {
        for (int p = 1; p <= g.iPlayers; ++p)
            panel.strDetail[p] += "\r\n" + BullCountText(g, p, true);
    }
    return panel;
}

std::unique_ptr<GamePanel> MakeBoard(frmMainWindow& w) { return std::make_unique<CountUpBoard>(w); }

// A throwaway state carries the rules only so that CountUpGameCode gives the same section code
// that EndCountUpGame stores for a game with these options. LowScore games use the low-score
// ranking style.
RankingList RankSection(GameKind kind, const CheckedOptions& options) {
    const CountUpRules rules = RulesOf(kind, options);
    CountUpState s;
    static_cast<CountUpRules&>(s) = rules;
    const std::string code = CountUpGameCode(s);
    return {.section = code,
            .title = CountUpRankTitle(code),
            .style = rules.bLowScore ? RankStyle::LowScore : RankStyle::Score};
}

RankValue RankOf(const GameState& g, int p) {
    const CountUpRank rank = RankCountUp(g.strGameCode[p], g.iScore[p]);
    // The rank value is narrowed to 16 bits.
    return {.value = static_cast<std::int16_t>(rank.value), .bEntered = rank.bEntered};
}

}  // namespace

// A namespace-scope const object has internal linkage; the extern declaration gives it external
// linkage so other files can refer to it.
extern const GameFamily kCountUpFamily;
const GameFamily kCountUpFamily{
    .name = "countup",
    .variants = {{.kind = game::CountUp,
                  .strOptionCaption = {"Fat Bull", "LowScore", "Multiple2", kUnusedOption,
                                       kUnusedOption, "Multiple"},
                  .sheet = SheetStyle::Totals},
                 {.kind = game::EaglesEye,
                  .strOptionCaption = {"Fat Bull", kUnusedOption, kUnusedOption, kUnusedOption,
                                       kUnusedOption, kUnusedOption},
                  .sheet = SheetStyle::Totals}},
    .routines = {StartCountUpTurn, CountUpHit, EndCountUpGame},
    .iMostRounds = 20,
    .rivals = {{{kMultiple, kLowScore, kMultipleRandom}}},
    .bScoreInTurn = true,
    .makePanel = MakeBoard,
    .rankSection = RankSection,
    .rankValue = RankOf,
    .records = {.fillRows = FillRows, .statsPanel = Panel},
};

}  // namespace kalv
