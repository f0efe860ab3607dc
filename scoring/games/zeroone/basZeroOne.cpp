#include "basZeroOne.h"

#include "ZeroOneAwards.h"
#include "ZeroOneRules.h"
#include "basBoardFigures.h"
#include "basGames.h"
#include "basHiScore.h"
#include "basIniFileAPI.h"
#include "basSoundAPI.h"
#include "frmMainWindow.h"

namespace kalv {

namespace {

enum ZeroOneOption { kFatBull = 0, kDoubleIn, kMasterIn, kDoubleOut, kMasterOut, kNoBulls };

ZeroOneRules ReadRules(const frmMainWindow& w) {
    return {.bFatBull = w.chkOption[kFatBull].value,
            .bDblIn = w.chkOption[kDoubleIn].value,
            .bMstIn = w.chkOption[kMasterIn].value,
            .bDblOut = w.chkOption[kDoubleOut].value,
            .bMstOut = w.chkOption[kMasterOut].value,
            .bNoBull = w.chkOption[kNoBulls].value};
}

void ShowInOutHint(frmMainWindow& w) {
    const std::string hint = InOutHint(w.g, w.g.iCurPlayer);
    w.lblShootAt.caption = hint;
    w.lblShootAt.visible = !hint.empty();
}

void NewGame(frmMainWindow& w) {
    GameState& g = w.g;
    w.lblShootAt.visible = false;
    w.HideMenuControls();
    NewZeroOneGame(g, ReadRules(w));
    w.lblShootAt.caption = "";
    w.lblRoundScore.visible = true;
    w.lblRound.visible = true;
    w.lblDart.visible = true;
    w.picBackFrame.backColor = colors::Black;
    for (int p = 1; p <= kMaxPlayers; ++p) w.lblPlayerCount[p].caption = std::to_string(g.iDefScore);
    if (w.chkRoundExtend.value) w.ChooseRounds();
    w.lblScore.caption = "0";
    w.ShowBoard(true);
}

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
        const AwardRound round{.also = AlsoCounted::Other,
                               .iPoints = g.iDartPoints[1] + g.iDartPoints[2] + g.iDartPoints[3],
                               .iDartPoints = {0, g.iDartPoints[1], g.iDartPoints[2], g.iDartPoints[3]}};
        w.AnnounceAward(p, *call, g.bGameOver || finished ? w.settings.LASTROUND : true, round);
    }
    w.ShowShanghai();
}

}  // namespace

void StartZeroOne(frmMainWindow& w, bool bRetry) {
    GameState& g = w.g;
    w.StartRoutinePrologue();
    g.bBustRound = false;
    g.bDblInOpened = false;
    g.bMstInOpened = false;

    if (g.iCurPlayer != 0) {
        const int p = g.iCurPlayer;
        w.StoreCurrentRound(p, g.iRound);
        g.iRoundStartScore[p] = g.iScore[p];
        if (!bRetry && ++g.iCurPlayer > g.iPlayers) {
            g.iCurPlayer = 1;
            ++g.iRound;
        }
    } else {
        NewGame(w);
    }
    w.CommonTurnStart(bRetry, {.afterTurnDisplay = ShowInOutHint});
}

void HitZeroOne(frmMainWindow& w, const std::string& code, int p, int r, int d) {
    GameState& g = w.g;
    const ZeroOneDart dart = ThrowZeroOneDart(g, p, r, d, code, w.settings.INBULLSOUND);

    ShowDartFigures(w, p, r, d, dart.text);

    if (dart.bBust) {
        ShowBust(w, p, r, dart.text);
        return;
    }
    if (dart.sound != sound::None) PlaySoundSlot(w, SelectHitSound(w.sounds, dart.sound, dart.number));

    const bool lastTurn = p == g.iPlayers && r == g.iMaxRound;
    if (d == 3) {
        if (lastTurn) g.bGameOver = true;
        w.StartBlink();
        CheckRoundAward(w, p, dart.bFinished);
        if (dart.bFinished) {
            EndZeroOne(w, p, r, d, false);
        } else if (lastTurn) {
            EndZeroOne(w, p, r, d, true);
        }
        return;
    }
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

    int winner = 1;
    for (int p = 2; p <= g.iPlayers; ++p) {
        if (g.iScore[p] < g.iScore[winner]) winner = p;
    }
    const int shown = bByLimit ? winner : a;

    PerPlayer<int> darts{};
    for (int p = 1; p <= g.iPlayers; ++p) {
        if (bByLimit || p < a) {
            darts[p] = CountDarts(g, p, b, 3);
        } else if (p == a) {
            darts[p] = CountDarts(g, p, b, dart);
        } else {
            darts[p] = CountDarts(g, p, b - 1, 3);
        }

        g.iRankValue[p] = static_cast<std::int16_t>(g.iScore[p] == 0 ? 1000 - darts[p] : 0);
        g.strGameCode[p] = ZeroOneGameCode(g, p);
        std::string text = ZeroOneGameName(g, p) + "\r\n";
        text += w.PlayerResultLine(p, winner);
        text += " SCORE:" + std::to_string(g.iScore[p]) + "\r\n";
        // A player with no counted darts (every round a bust) has no average to divide out.
        const double average =
            darts[p] == 0 ? 0.0 : static_cast<double>(g.iDefScore - g.iScore[p]) / darts[p];
        text += "   AVE:" + FormatFixed(average, 3, 2, true) + " (100%STATS[Point Per Dart])\r\n";
        if (p == winner) text += " DARTS:" + std::to_string(darts[p]) + "\r\n";
        text += "  BUST:" + std::to_string(g.iBusts[p]) + "\r\n";
        for (int r = 1; r <= b; ++r) {
            text += " ROUND:" + TwoDigits(r) + "[" + g.strHistCode[p][r][1] + "," +
                    g.strHistCode[p][r][2] + "," + g.strHistCode[p][r][3] + "]\r\n";
        }
        text += AwardSummaryText(g.awards, p, kResultPrefix);
        g.strResultText[p] = text;
    }

    RefreshRanking(w, true, false);
    w.CommonGameEnd(shown, winner, std::to_string(darts[shown]) + " DARTS");
}

namespace {

RankingList RankSection(GameKind kind, const CheckedOptions& options) {
    GameState g;
    g.iGameKind = kind;
    g.bFatBull = options[kFatBull];
    g.bNoBull[1] = options[kNoBulls];
    const char* bull = g.bFatBull ? " [FAT BULL]" : g.bNoBull[1] ? " [NO BULLS]" : " [BULL SEPARATE]";
    return {.section = RankingSection(ZeroOneGameCode(g, 1)),
            .title = "   ZERO ONE " + std::string(TrimSpaces(GameKindOf(kind).title)) + " RANKING" + bull,
            .style = RankStyle::Darts};
}

// Only a player who finished on zero ranks, by the darts it took.
RankValue RankOf(const GameState& g, int p) {
    return {.value = g.iRankValue[p], .bEntered = g.iScore[p] == 0 && g.iRankValue[p] >= 1};
}

GameVariant Variant(GameKind kind) {
    return {.kind = kind,
            .strOptionCaption = {"Fat Bull", "Double In", "Master In", "Double Out", "Master Out", "No Bulls"},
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
};

}  // namespace kalv
