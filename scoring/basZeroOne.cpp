/*
 * Plays a zero-one game on the main window's GameState. StartZeroOne opens each turn: it sets up a
 * new game when iCurPlayer is 0, or else stores the turn just ended and moves to the next player
 * and round. HitZeroOne then scores each dart (d 1..3) under the in, out and bull options and
 * detects a bust or a checkout. EndZeroOne builds every player's result text and hands the shown
 * player to CommonGameEnd. The in rules are held twice: bDblIn and bMstIn clear once the player
 * opens, while bDblInSet and bMstInSet keep the configured rule for the game name and code.
 */
#include "basZeroOne.h"

#include <cstdio>

#include "basGameKind.h"
#include "basIniFileAPI.h"
#include "basSegment.h"
#include "frmMainWindow.h"

namespace kalv {

namespace {

// Indexes into w.chkOption for the options NewGame reads.
constexpr int kOptFatBull = 0;
constexpr int kOptDoubleIn = 1;
constexpr int kOptMasterIn = 2;
constexpr int kOptDoubleOut = 3;
constexpr int kOptMasterOut = 4;
constexpr int kOptNoBulls = 5;

// Below this score the out rule is worth showing.
constexpr int kOutHintScore = 180;

// One row per zero-one game: its start score and the game-code prefix that GameCode writes.
struct ZeroOneKind {
    GameKind kind;
    int defScore;
    const char* codePrefix;
};

constexpr ZeroOneKind kZeroOneKinds[] = {
    {game::G301, 301, "301_"},   {game::G501, 501, "501_"},    {game::G701, 701, "701_"},
    {game::G901, 901, "901_"},   {game::G1101, 1101, "B01_"}, {game::G1501, 1501, "F01_"},
};

// An unlisted kind falls back to the 501 row, so it gets 501's start score and code prefix.
const ZeroOneKind& KindRow(GameKind kind) {
    for (const ZeroOneKind& row : kZeroOneKinds) {
        if (row.kind == kind) return row;
    }
    return kZeroOneKinds[1];
}

// The in and out hints of the current player, each later one replacing an earlier one.
void ShowInOutHint(frmMainWindow& w) {
    const GameState& g = w.g;
    const int p = g.iCurPlayer;
    std::string hint;
    if (g.bDblIn[p]) hint = "DOUBLE IN";
    if (g.bMstIn[p]) hint = "MASTER IN";
    // An out rule shows only from 180 down and then replaces any in hint; e.g. a double-out player
    // sees no hint at 200 and DOUBLE OUT at 170.
    if (g.bDblOut[p] && g.iScore[p] <= kOutHintScore) hint = "DOUBLE OUT";
    if (g.bMstOut[p] && g.iScore[p] <= kOutHintScore) hint = "MASTER OUT";
    w.lblShootAt.caption = hint;
    w.lblShootAt.visible = !hint.empty();
}

void NewGame(frmMainWindow& w) {
    GameState& g = w.g;
    w.lblShootAt.visible = false;
    w.HideMenuControls();
    w.ShowCricketBoard(false);

    // Resets all kMaxPlayers slots, not only the iPlayers in play.
    for (int p = 1; p <= kMaxPlayers; ++p) {
        // The Set copies keep the configured in rule, because bDblIn and bMstIn are cleared when
        // the player opens; GameName and GameCode read the Set copies.
        g.bDblIn[p] = g.bDblInSet[p] = w.chkOption[kOptDoubleIn].value;
        g.bMstIn[p] = g.bMstInSet[p] = w.chkOption[kOptMasterIn].value;
        g.bDblOut[p] = w.chkOption[kOptDoubleOut].value;
        g.bMstOut[p] = w.chkOption[kOptMasterOut].value;
        g.bNoBull[p] = w.chkOption[kOptNoBulls].value;
    }

    w.lblShootAt.caption = "";
    w.lblRoundScore.visible = true;
    w.lblRound.visible = true;
    w.lblDart.visible = true;
    g.iRound = 1;
    g.iCurPlayer = 1;
    g.iDart = 0;
    w.picBackFrame.backColor = colors::Black;
    g.bFatBull = w.chkOption[kOptFatBull].value;

    const ZeroOneKind& row = KindRow(g.iGameKind);
    // The round limit is the game kind's standard rounds unless ChooseRounds is offered below.
    g.iMaxRound = static_cast<std::int16_t>(GameKindOf(g.iGameKind).standardRounds);
    g.iDefScore = static_cast<std::int16_t>(row.defScore);
    for (int p = 1; p <= kMaxPlayers; ++p) {
        g.iScore[p] = g.iDefScore;
        // The round-start score begins at the start score and is renewed at every turn start in
        // StartZeroOne.
        g.iRoundStartScore[p] = g.iDefScore;
        w.lblPlayerCount[p].caption = std::to_string(g.iDefScore);
    }
    if (w.chkRoundExtend.value) w.ChooseRounds();
    w.lblScore.caption = "0";
    w.ShowBoard(true);
}

void Bust(frmMainWindow& w, int p, int r, const std::string& dartText) {
    GameState& g = w.g;
    // HitZeroOne has already subtracted every dart of the round, the busting one included, so
    // adding them back restores the round's start score; e.g. 40 left with darts 20, 15 and 10
    // reaches -5, and adding 45 gives 40 again.
    g.iScore[p] = static_cast<std::int16_t>(g.iScore[p] + g.iDartPoints[1] + g.iDartPoints[2] +
                                            g.iDartPoints[3]);
    w.lblPlayerCount[p].caption = std::to_string(g.iScore[p]);
    w.lblScore.caption = "BUST!";
    w.lblRoundScore.caption = "";
    // The round scores nothing and all three darts are marked voided, with BST on the first, so
    // CountDarts skips the whole bust round.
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
    // The dart counter jumps to 3, as if all of the turn's darts were thrown.
    g.iDart = 3;
    w.lblFooter.caption = dartText;
    w.StartBlink();
}

// Darts a player threw, for the per-dart average: bust rounds and voided darts do not count.
int CountDarts(const GameState& g, int p, int lastRound, int lastDart) {
    int n = 0;
    // Only lastDart darts count in lastRound; e.g. lastRound 4 with lastDart 2 looks at 3+3+3+2 =
    // 11 darts, and each --- or BST code lowers that count.
    for (int r = 1; r <= lastRound; ++r) {
        const int darts = r == lastRound ? lastDart : 3;
        for (int d = 1; d <= darts; ++d) {
            const std::string& code = g.strHistCode[p][r][d];
            if (code != "---" && code != "BST") ++n;
        }
    }
    return n;
}

std::string GameName(const frmMainWindow& w, int p) {
    const GameState& g = w.g;
    std::string name = g.bHandicap ? "ZERO ONE [Handycap] " : "ZERO ONE ";
    name += TrimSpaces(GameKindOf(g.iGameKind).title);
    // The bull part is decided by FatBull first and then by the player's own NoBulls flag; in each
    // of the in and out parts, double wins over master when both are set.
    name += g.bFatBull ? " [ FatBull " : g.bNoBull[p] ? " [ NoBulls " : " [ BullSeparate ";
    if (g.bDblInSet[p]) name += "DoubleIn ";
    else if (g.bMstInSet[p]) name += "MasterIn ";
    if (g.bDblOut[p]) name += "DoubleOut ";
    else if (g.bMstOut[p]) name += "MasterOut ";
    return name + "]";
}

std::string GameCode(const GameState& g, int p) {
    std::string code = KindRow(g.iGameKind).codePrefix;
    // The code is the prefix plus three letters: bull (F, N for no bulls, S for separate), then in
    // and out (D, M, S for neither); e.g. 501 with fat bull and only double out gives 501_FSD.
    code += g.bFatBull ? 'F' : g.bNoBull[p] ? 'N' : 'S';
    code += g.bDblInSet[p] ? 'D' : g.bMstInSet[p] ? 'M' : 'S';
    code += g.bDblOut[p] ? 'D' : g.bMstOut[p] ? 'M' : 'S';
    return code;
}

}  // namespace

void StartZeroOne(frmMainWindow& w, bool bRetry) {
    GameState& g = w.g;
    w.StartRoutinePrologue();
    // These per-turn flags are cleared before any dart of the new turn.
    g.bBustRound = false;
    g.bDblInOpened = false;
    g.bMstInOpened = false;

    // iCurPlayer 0 means no game is under way, so a new one is set up; otherwise the turn just
    // ended is stored before the player moves on.
    if (g.iCurPlayer != 0) {
        const int p = g.iCurPlayer;
        w.StoreCurrentRound(p, g.iRound);
        g.iRoundStartScore[p] = g.iScore[p];
        // A retry keeps the same player and round; otherwise the player advances and wraps to
        // player 1, which starts the next round.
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
    const SegmentHit hit = ParseSegment(code);
    int points = 0;
    std::string text = "0";

    // A double, or a bull that counts as one, opens both the double in and the master in.
    auto openDouble = [&] {
        if (g.bDblIn[p]) g.bDblInOpened = true;
        if (g.bMstIn[p]) g.bMstInOpened = true;
        g.bDblIn[p] = false;
        g.bMstIn[p] = false;
    };
    if (hit.isBull()) {
        const bool plainBull = g.bFatBull && !w.settings.INBULLSOUND;
        points = SegmentPoints(code, g.bFatBull);
        if (SatisfiesDouble(code, g.bFatBull)) openDouble();
        text = g.bFatBull ? HitDisplayText(code, plainBull) : HitDisplayText(code, false);
        // No-bulls scores a bull as 0, but the bull has already opened the in rule above.
        if (g.bNoBull[p]) points = 0;
    } else if (hit.multiplier > 0) {
        points = hit.multiplier * hit.number;
        text = HitDisplayText(code, false);
        // A triple opens only the master in, so a double-in player stays closed.
        if (hit.multiplier == 3) {
            if (g.bMstIn[p]) g.bMstInOpened = true;
            g.bMstIn[p] = false;
        } else if (hit.multiplier == 2) {
            openDouble();
        }
    }
    // The opening dart itself scores, because its flags were cleared above; darts thrown before
    // the opening score 0.
    if (g.bDblIn[p] || g.bMstIn[p]) {
        points = 0;
        text = "0";
    }

    w.lblCount[d].caption = text;
    g.iScore[p] = static_cast<std::int16_t>(g.iScore[p] - points);
    w.lblScore.caption = std::to_string(g.iScore[p]);
    w.lblPlayerCount[p].caption = std::to_string(g.iScore[p]);
    g.iDartPoints[d] = static_cast<std::int16_t>(points);
    const int roundTotal = g.iDartPoints[1] + g.iDartPoints[2] + g.iDartPoints[3];
    w.lblRoundScore.caption = std::to_string(roundTotal);
    g.iRoundScore[p][r] = static_cast<std::int16_t>(roundTotal);
    g.strDartCode[d] = code;
    w.lblDart.caption = std::to_string(d);
    w.ShowScoreSheet(p, r, d, false);

    // Under a double or master out, a checkout needs exactly 0 with a qualifying dart; 0 with
    // another dart, 1, or anything below 0 is a bust. E.g. double out at 32: S16 leaves 16, then
    // S15 leaves 1 and busts. Without an out rule, only a score below 0 busts.
    const int s = g.iScore[p];
    bool finished = false;
    bool bust = false;
    if (g.bDblOut[p]) {
        finished = s == 0 && SatisfiesDouble(code, g.bFatBull);
        bust = !finished && s < 2;
    } else if (g.bMstOut[p]) {
        finished = s == 0 && SatisfiesMaster(code, g.bFatBull);
        bust = !finished && s < 2;
    } else {
        finished = s == 0;
        bust = s < 0;
    }

    if (bust) {
        Bust(w, p, r, text);
        return;
    }

    // The last turn of the game is the last player's turn in the final round.
    const bool lastTurn = p == g.iPlayers && r == g.iMaxRound;
    if (d == 3) {
        if (lastTurn) g.bGameOver = true;
        w.StartBlink();
        // A checkout on the third dart is handled first, so even on the last turn it ends with
        // bByLimit false.
        if (finished) {
            EndZeroOne(w, p, r, d, false);
        } else if (lastTurn) {
            EndZeroOne(w, p, r, d, true);
        }
        return;
    }
    // Before the third dart the hint is refreshed, because the score may have dropped to 180 or
    // below.
    ShowInOutHint(w);
    if (finished) {
        EndZeroOne(w, p, r, d, false);
        return;
    }
    w.lblFooter.caption = w.strPlayerName[p] + ": THROW DARTS";
}

void EndZeroOne(frmMainWindow& w, int a, int b, int dart, bool bByLimit) {
    GameState& g = w.g;
    w.StoreCurrentRound(a, b);

    // The lowest remaining score wins; on a tie the lower player number stays the winner.
    int winner = 1;
    for (int p = 2; p <= g.iPlayers; ++p) {
        if (g.iScore[p] < g.iScore[winner]) winner = p;
    }
    const int shown = bByLimit ? winner : a;

    PerPlayer<int> darts{};
    for (int p = 1; p <= g.iPlayers; ++p) {
        // Players before a have thrown round b in full, a only up to the finishing dart, and those
        // after a only through round b-1; e.g. player 2 of 3 checking out on dart 2 of round 4
        // gives 12, 11 and 9 darts, before any voided codes are skipped.
        if (bByLimit || p < a) {
            darts[p] = CountDarts(g, p, b, 3);
        } else if (p == a) {
            darts[p] = CountDarts(g, p, b, dart);
        } else {
            darts[p] = CountDarts(g, p, b - 1, 3);
        }

        g.strGameCode[p] = GameCode(g, p);
        std::string text = GameName(w, p) + "\r\n";
        text += w.PlayerResultLine(p, winner);
        text += " SCORE:" + std::to_string(g.iScore[p]) + "\r\n";
        // A player with no counted darts (every round a bust) has no average to divide out.
        const double average =
            darts[p] == 0 ? 0.0 : static_cast<double>(g.iDefScore - g.iScore[p]) / darts[p];
        // Points per dart; e.g. 501 brought to 0 in 15 darts gives 501 / 15 = 33.4.
        text += "   AVE:" + FormatFixed(average, 3, 2, true) + " (100%STATS[Point Per Dart])\r\n";
        // Only the winner's text lists the dart count.
        if (p == winner) text += " DARTS:" + std::to_string(darts[p]) + "\r\n";
        text += "  BUST:" + std::to_string(g.iBusts[p]) + "\r\n";
        for (int r = 1; r <= b; ++r) {
            text += " ROUND:" + TwoDigits(r) + "[" + g.strHistCode[p][r][1] + "," +
                    g.strHistCode[p][r][2] + "," + g.strHistCode[p][r][3] + "]\r\n";
        }
        g.strResultText[p] = text;
    }

    // The end text carries the shown player's dart count.
    w.CommonGameEnd(shown, winner, std::to_string(darts[shown]) + " DARTS");
}

}  // namespace kalv
