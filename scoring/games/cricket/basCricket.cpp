#include "basCricket.h"

#include <numeric>

#include "CricketAwards.h"
#include "CricketBoard.h"
#include "basHiScore.h"
#include "basIniFileAPI.h"
#include "basSegment.h"
#include "basSoundAPI.h"
#include "frmMainWindow.h"

namespace kalv {

namespace {

enum CricketOption { kCutThroat = 0, kNoOverkill = 1, kNotClose = 3 };

void NewGame(frmMainWindow& w) {
    GameState& g = w.g;
    CricketBoard& board = CricketBoardOf(w);
    const CricketRules rules = MakeCricketRules(w.chkOption[kCutThroat].value, w.chkOption[kNoOverkill].value,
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
    if (w.chkRoundExtend.value) w.ChooseRounds();
    for (int p = 1; p <= kMaxPlayers; ++p) w.lblPlayerCount[p].caption = "0";
    w.ShowBoard(true);
}

void StoreRound(frmMainWindow& w, int p, int r) {
    w.StoreCurrentRound(p, r);
    StoreCricketMarks(CricketBoardOf(w).cri, p, r);
}

void TurnStartMarks(frmMainWindow& w) { StartCricketTurn(CricketBoardOf(w).cri); }

// Numbers closed by everybody die at the turn start.
void TurnStartBoard(frmMainWindow& w) {
    CricketBoard& board = CricketBoardOf(w);
    board.Show(true);
    for (int n = 0; n < kCricketNumbers; ++n) CheckAllClosed(board.cri, w.g.iPlayers, n, true);
    board.DrawBoard();
}

}  // namespace

void StartCricket(frmMainWindow& w, bool bRetry) {
    GameState& g = w.g;
    w.StartRoutinePrologue();
    if (g.iCurPlayer != 0) {
        StoreRound(w, g.iCurPlayer, g.iRound);
        if (!bRetry) MoveCricketTurnOn(g, CricketBoardOf(w).cri);
    } else {
        NewGame(w);
    }
    w.CommonTurnStart(bRetry, {.afterDartsCleared = TurnStartMarks, .afterHold = TurnStartBoard});
}

void HitCricket(frmMainWindow& w, const std::string& code, int p, int r, int d) {
    GameState& g = w.g;
    CricketBoard& board = CricketBoardOf(w);
    const CricketDart dart = ThrowCricketDart(board.cri, g, p, r, d, code);

    if (dart.bOverkill) w.lblFooter.caption = "OVERKILL!";
    board.DrawDart(p, d, dart);
    board.DrawBoard();
    w.lblCount[d].caption = HitDisplayText(code, false);
    for (int q = 1; q <= g.iPlayers; ++q) w.lblPlayerCount[q].caption = std::to_string(g.iScore[q]);
    w.lblRoundScore.caption = std::to_string(g.iDartPoints[1] + g.iDartPoints[2] + g.iDartPoints[3]);
    w.lblDart.caption = std::to_string(d);
    w.ShowScoreSheet(p, r, d, false);
    PlaySoundSlot(w, SelectHitSound(w.sounds, dart.sound, dart.number));

    const bool lastTurn = p == g.iPlayers && r == g.iMaxRound;
    if (d == 3) {
        if (lastTurn) g.bGameOver = true;
        w.StartBlink();
        if (const std::optional<AwardCall> call = CricketAward(board.cri, g, p)) {
            AwardRound round{.also = AlsoCounted::Cricket,
                             .iPoints = g.iDartPoints[1] + g.iDartPoints[2] + g.iDartPoints[3],
                             .iRoundMarks = board.cri.iRoundMarks,
                             .bCricketColour = true};
            for (int i = 1; i <= 3; ++i) round.iDartMarkCount[static_cast<std::size_t>(i)] = board.cri.iDartMarkCount[i];
            // The pictures and movies take the whole window; the number board waits behind.
            const bool pictures = call->iEffectGroup != effect::MARKS;
            if (pictures) board.Show(false);
            w.AnnounceAward(p, *call, !dart.bWon || w.settings.LASTROUND, round);
            if (pictures) board.Show(true);
        }
    }
    if (dart.bWon) {
        board.cri.bCricketOver = true;
        EndCricket(w, p, r, d, false);
    } else if (d == 3 && lastTurn) {
        board.cri.bCricketOver = true;
        EndCricket(w, p, r, d, true);
    }
}

void EndCricket(frmMainWindow& w, int a, int b, int dart, bool bByLimit) {
    GameState& g = w.g;
    CricketState& c = CricketBoardOf(w).cri;
    StoreRound(w, a, b);
    c.bCricketOver = true;

    const int winner = CricketWinner(c, g);
    const std::string name = c.bCutThroat ? "CUT THROAT CRICKET" : "NORMAL CRICKET";
    const std::string code = c.bCutThroat ? "SCR_SC_" : "SCR_SN_";
    for (int p = 1; p <= g.iPlayers; ++p) {
        int darts = 3 * b;
        if (!bByLimit) {
            if (p == winner) {
                darts = 3 * (b - 1) + dart;
            } else if (p > winner) {
                darts = 3 * (b - 1);
            }
        }
        const int totalMarks = std::accumulate(c.iMarkTotals[p].begin(), c.iMarkTotals[p].end(), 0);
        const double perDart = darts == 0 ? 0.0 : static_cast<double>(totalMarks) / darts;

        g.iRankValue[p] = CricketRankValue(g.fStats80[p]);
        g.strGameCode[p] = code;
        std::string text = name + (g.bHandicap ? " [Handycap]" : "") + "\r\n";
        text += w.PlayerResultLine(p, winner);
        text += " SCORE:" + std::to_string(g.iScore[p]) + "\r\n";
        text += "     AVERAGE MARK PER DART = " + FormatFixed(perDart, 1, 3, true) +
                " (100%STATS[Mark Per Dart])\r\n";
        for (int r = 1; r <= b; ++r) {
            text += " ROUND:" + TwoDigits(r) + "[" + g.strHistCode[p][r][1] + "," +
                    g.strHistCode[p][r][2] + "," + g.strHistCode[p][r][3] + "]-" +
                    std::to_string(g.iRoundScore[p][r]) + "Mark\r\n";
        }
        static constexpr const char* kTotalsLabel[kCricketNumbers] = {
            "    20=", "    19=", "    18=", "    17=", "    16=", "    15=", "  BULL="};
        for (int n = 0; n < kCricketNumbers; ++n) {
            text += std::string(kTotalsLabel[n]) + TwoDigits(c.iMarkTotals[p][static_cast<std::size_t>(n)]) + "\r\n";
        }
        text += AwardSummaryText(g.awards, p, kResultPrefix);
        g.strResultText[p] = text;
    }
    RefreshRanking(w, true, false);
    w.CommonGameEnd(winner, winner, "");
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

RankingList RankSection(GameKind, const CheckedOptions& options) {
    if (options[kCutThroat]) return {"SCR_SC_", "   STANDARD (CUT THROAT) CRICKET RANKING", RankStyle::Stats};
    return {"SCR_SN_", "   STANDARD (NORMAL) CRICKET RANKING", RankStyle::Stats};
}

RankValue RankOf(const GameState& g, int p) { return {.value = g.iRankValue[p], .bEntered = g.iRankValue[p] >= 150}; }

std::unique_ptr<GamePanel> MakeBoard(frmMainWindow& w) { return std::make_unique<CricketBoard>(w); }

}  // namespace

extern const GameFamily kCricketFamily;
const GameFamily kCricketFamily{
    .name = "cricket",
    .variants = {{.kind = game::Cricket,
                  .strOptionCaption = {"CUT THROAT", "NO OVERKILL", kUnusedOption, "NOT CLOSE", kUnusedOption,
                                       kUnusedOption},
                  .sheet = SheetStyle::Marks}},
    .routines = {StartCricket, HitCricket, EndCricket},
    .optionEnabled = OptionEnabled,
    .bRobo = true,
    .iTitleBox = kCutThroat,
    .strBoxTitle = "  CUT THROAT CRICKET",
    .makePanel = MakeBoard,
    .rankSection = RankSection,
    .rankValue = RankOf,
};

}  // namespace kalv
