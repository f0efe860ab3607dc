/*
 * Tests the cricket rules two ways. TEST cases call NewCricketGame, ThrowCricketDart,
 * CheckCricketWin and CricketWinner directly on a GameState and CricketState. TEST_F cases on the
 * MainWindowTest fixture start a game in the window, throw darts and change players, then read the
 * board controls, footer and result texts. The shared table kHitCases runs through both paths, so
 * rules and display are checked on the same darts. Each player's marks run from 20 down to the
 * bull, with -1 for a number dead because everybody has closed it.
 */
#include <array>
#include <string>
#include <vector>

#include "cricket/CricketBoard.h"
#include "MainWindowFixture.h"
#include "basIniFileAPI.h"

namespace kalv::test {
namespace {

using Cricket = MainWindowTest;

// What the option slots mean in cricket.
constexpr Option CutThroat = static_cast<Option>(0);
constexpr Option NoOverkill = static_cast<Option>(1);
constexpr Option NotClose = static_cast<Option>(3);

// Indexes into each player's seven mark slots, in the order 20 down to the bull that kNumberText
// labels.
constexpr int k20 = 0, k19 = 1, k18 = 2, k17 = 3, k16 = 4, k15 = 5, kBull = 6;
// The label colour of a number closed by everybody, and the back colour of the per-dart mark
// boxes.
constexpr Color kClosedLabel = 0x00FFFF00;
constexpr Color kTempBack = 0x00FF0000;
const char* const kNumberText[] = {"20", "19", "18", "17", "16", "15", "BULL"};

// The symbol a mark box shows: -2 nothing, 0 an underline, 1 a slash, 2 an X, 3 a circled X;
// 99 for anything else (such as a letter).
int Symbol(const PictureBox& box) {
    int lines = 0;
    int ellipses = 0;
    bool flat = false;
    // Any drawing other than a line or an ellipse, such as a letter, makes the box unreadable as a
    // mark.
    for (const DrawOp& op : box.drawing.get()) {
        if (op.kind == DrawOp::Kind::Line) {
            ++lines;
            // flat records whether the latest line is horizontal. It only decides the result when
            // there is a single line, where it tells the open-number underline from a one-mark
            // slash.
            flat = op.points.size() == 2 && op.points[0].second == op.points[1].second;
        } else if (op.kind == DrawOp::Kind::Ellipse) {
            ++ellipses;
        } else {
            return 99;
        }
    }
    if (lines == 0 && ellipses == 0) return -2;
    if (lines == 1 && ellipses == 0) return flat ? 0 : 1;
    if (lines == 2 && ellipses <= 1) return 2 + ellipses;
    return 99;
}

// The letters written in a player's seven mark boxes, 20 down to the bull.
std::string Letters(frmMainWindow& w, int player) {
    std::string letters;
    for (int n = 0; n < 7; ++n) {
        // Only text operations count, so an eliminated player's letters come out in box order, one
        // per number.
        for (const DrawOp& op : CricketBoardOf(w).MarkBox(player, n).drawing.get()) {
            if (op.kind == DrawOp::Kind::Text) letters += op.text;
        }
    }
    return letters;
}

std::vector<int> Marks(frmMainWindow& w, int player) {
    // Copies the player's seven mark slots into a vector so that whole rows compare with
    // EXPECT_EQ.
    return {CricketBoardOf(w).cri.iMarks[player].begin(), CricketBoardOf(w).cri.iMarks[player].end()};
}

std::vector<int> Scores(const frmMainWindow& w) {
    std::vector<int> scores;
    // Scores run from player 1 to iPlayers; slot 0 is skipped.
    for (int p = 1; p <= w.g.iPlayers; ++p) scores.push_back(w.g.iScore[p]);
    return scores;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// One dart of player 1 in round 1 against a prepared board, with what the rules and the board
// should show afterwards.
struct HitCase {
    const char* name;
    int players = 2;
    // The option boxes checked in the menu.
    bool cutThroat = false;
    bool noOverkill = false;
    bool notClose = false;
    std::vector<std::array<int, 3>> marks{};  // player, number, marks before the dart
    std::vector<int> scores;                  // before the dart, players 1..n
    const char* dart;                         // thrown by player 1
    std::vector<int> expectScores;
    int index = -1;           // the number hit, -1 for none
    int marksAfter = 0;       // player 1's marks on it
    int otherAfter = 0;       // player 2's marks on it
    int counted = 0;          // marks the dart counts for the round
    int totals = -9;          // player 1's mark total on it; -9 when not checked
    int shown = 0;            // marks in the dart's box of the round panel
    bool overkill = false;    // the footer says "OVERKILL!"
    bool closedByAll = false;  // the number is closed for everybody (its label turns cyan)
};

// In scoring close, one mark plus T19 needs two marks to close and leaves one surplus, worth 19.
// In killing close the opponent has already closed 20, so the close kills it: only the one closing
// mark counts, and both players go to -1. In the cut-throat surplus case, T16 needs one mark and
// gives 2 × 16 = 32 to player 3 alone, the only one still open. Overkill needs two players and a
// lead above 200 before the dart: 330 − 120 = 210 blocks, while 320 − 120 = 200 still scores.
const HitCase kHitCases[] = {
    {.name = "killing close scores nothing", .marks = {{1, k20, 2}, {2, k20, 3}}, .scores = {0, 0},
     .dart = "T20", .expectScores = {0, 0}, .index = k20, .marksAfter = -1, .otherAfter = -1, .counted = 1,
     .totals = 1, .shown = 3, .closedByAll = true},
    {.name = "scoring close", .marks = {{1, k19, 1}}, .scores = {0, 0}, .dart = "T19",
     .expectScores = {19, 0}, .index = k19, .marksAfter = 3, .counted = 3, .totals = 3, .shown = 3},
    {.name = "exact close", .marks = {{1, k18, 1}}, .scores = {0, 0}, .dart = "D18", .expectScores = {0, 0},
     .index = k18, .marksAfter = 3, .counted = 2, .totals = 2, .shown = 2},
    {.name = "points on an own closed number", .marks = {{1, k17, 3}}, .scores = {5, 0}, .dart = "D17",
     .expectScores = {39, 0}, .index = k17, .marksAfter = 3, .counted = 2, .totals = 2, .shown = 2},
    {.name = "cut throat feeds every open opponent", .players = 3, .cutThroat = true, .marks = {{1, k20, 3}},
     .scores = {0, 0, 0}, .dart = "T20", .expectScores = {0, 60, 60}, .index = k20, .marksAfter = 3,
     .counted = 3, .totals = 3, .shown = 3},
    {.name = "cut throat spares opponents who closed", .players = 4, .cutThroat = true,
     .marks = {{1, k20, 3}, {3, k20, 3}}, .scores = {0, 0, 0, 0}, .dart = "T20",
     .expectScores = {0, 60, 0, 60}, .index = k20, .marksAfter = 3, .counted = 3, .totals = 3, .shown = 3},
    {.name = "cut throat surplus of a close", .players = 3, .cutThroat = true,
     .marks = {{1, k16, 2}, {2, k16, 3}}, .scores = {0, 0, 0}, .dart = "T16", .expectScores = {0, 0, 32},
     .index = k16, .marksAfter = 3, .otherAfter = 3, .counted = 3, .totals = 3, .shown = 3},
    {.name = "cut throat needs three players", .cutThroat = true, .marks = {{1, k20, 3}}, .scores = {0, 0},
     .dart = "T20", .expectScores = {60, 0}, .index = k20, .marksAfter = 3, .counted = 3, .totals = 3,
     .shown = 3},
    {.name = "overkill: no points and no marks", .marks = {{1, k20, 3}}, .scores = {330, 120}, .dart = "T20",
     .expectScores = {330, 120}, .index = k20, .marksAfter = 3, .totals = 0, .overkill = true},
    {.name = "overkill stops a close's surplus, not its marks", .marks = {{1, k19, 2}}, .scores = {330, 120},
     .dart = "T19", .expectScores = {330, 120}, .index = k19, .marksAfter = 3, .counted = 3, .totals = 3,
     .shown = 3, .overkill = true},
    {.name = "overkill on a closed bull is silent", .marks = {{1, kBull, 3}}, .scores = {330, 120},
     .dart = "DBL", .expectScores = {330, 120}, .index = kBull, .marksAfter = 3, .totals = 0},
    {.name = "a lead of exactly 200 still scores", .marks = {{1, k20, 3}}, .scores = {320, 120},
     .dart = "T20", .expectScores = {380, 120}, .index = k20, .marksAfter = 3, .counted = 3, .totals = 3,
     .shown = 3},
    {.name = "NO OVERKILL lifts the limit", .noOverkill = true, .marks = {{1, k20, 3}}, .scores = {330, 120},
     .dart = "T20", .expectScores = {390, 120}, .index = k20, .marksAfter = 3, .counted = 3, .totals = 3,
     .shown = 3},
    {.name = "no limit with three players", .players = 3, .marks = {{1, k20, 3}}, .scores = {330, 120, 0},
     .dart = "T20", .expectScores = {390, 120, 0}, .index = k20, .marksAfter = 3, .counted = 3, .totals = 3,
     .shown = 3},
    {.name = "dead number", .marks = {{1, k20, -1}, {2, k20, -1}}, .scores = {0, 0}, .dart = "T20",
     .expectScores = {0, 0}, .index = k20, .marksAfter = -1, .otherAfter = -1, .totals = 0,
     .closedByAll = true},
    {.name = "single bull is one mark", .scores = {0, 0}, .dart = "SBL", .expectScores = {0, 0},
     .index = kBull, .marksAfter = 1, .counted = 1, .totals = 1, .shown = 1},
    {.name = "double bull is two marks", .scores = {0, 0}, .dart = "DBL", .expectScores = {0, 0},
     .index = kBull, .marksAfter = 2, .counted = 2, .totals = 2, .shown = 2},
    {.name = "double bull closing scores 25 a surplus mark", .marks = {{1, kBull, 2}}, .scores = {0, 0},
     .dart = "DBL", .expectScores = {25, 0}, .index = kBull, .marksAfter = 3, .counted = 2, .totals = 2,
     .shown = 2},
    {.name = "single bull on a closed bull", .marks = {{1, kBull, 3}}, .scores = {0, 0}, .dart = "SBL",
     .expectScores = {25, 0}, .index = kBull, .marksAfter = 3, .counted = 1, .totals = 1, .shown = 1},
    {.name = "double bull on a closed bull", .marks = {{1, kBull, 3}}, .scores = {0, 0}, .dart = "DBL",
     .expectScores = {50, 0}, .index = kBull, .marksAfter = 3, .counted = 2, .totals = 2, .shown = 2},
    {.name = "below 15", .scores = {0, 0}, .dart = "T14", .expectScores = {0, 0}, .totals = 0},
    {.name = "a miss", .scores = {0, 0}, .dart = " ", .expectScores = {0, 0}, .totals = 0},
    {.name = "alone, a close kills the number", .players = 1, .marks = {{1, k20, 2}}, .scores = {0},
     .dart = "T20", .expectScores = {0}, .index = k20, .marksAfter = -1, .counted = 1, .totals = 1,
     .shown = 3, .closedByAll = true},
    {.name = "alone with NOT CLOSE the surplus scores", .players = 1, .notClose = true,
     .marks = {{1, k20, 2}}, .scores = {0}, .dart = "T20", .expectScores = {40}, .index = k20,
     .marksAfter = 3, .counted = 3, .totals = 3, .shown = 3},
    {.name = "NOT CLOSE is for one player only", .notClose = true, .marks = {{1, k20, 2}, {2, k20, 3}},
     .scores = {0, 0}, .dart = "T20", .expectScores = {0, 0}, .index = k20, .marksAfter = -1,
     .otherAfter = -1, .counted = 1, .totals = 1, .shown = 3, .closedByAll = true},
};
// A double bull is two marks, so with two marks already one mark closes and the other scores 25.
// On a closed bull a single scores 25 and a double 50. With a lead over 200, a closed bull gives
// no points, no marks and no OVERKILL flag.
TEST(CricketRules, HitRules) {
    for (const HitCase& c : kHitCases) {
        SCOPED_TRACE(c.name);
        GameState g;
        g.iGameKind = game::Cricket;
        g.iPlayers = static_cast<std::int16_t>(c.players);
        CricketState cri;
        // The player count goes into the rules as well: cut throat and NOT CLOSE have no effect
        // with two players, and the overkill limit has none with three.
        NewCricketGame(cri, g, MakeCricketRules(c.cutThroat, c.noOverkill, c.notClose, c.players));
        // Marks and scores are placed after NewCricketGame, so the dart meets exactly the prepared
        // board.
        for (const auto& [p, n, m] : c.marks) cri.iMarks[p][n] = static_cast<std::int16_t>(m);
        for (int p = 1; p <= c.players; ++p) g.iScore[p] = static_cast<std::int16_t>(c.scores[p - 1]);
        // Dart 1 of player 1 in round 1, matching the slots read below.
        const CricketDart dart = ThrowCricketDart(cri, g, 1, 1, 1, c.dart);

        std::vector<int> scores;
        for (int p = 1; p <= c.players; ++p) scores.push_back(g.iScore[p]);
        EXPECT_EQ(scores, c.expectScores);
        EXPECT_EQ(dart.index, c.index);
        // The counted marks appear in the dart's own count, the running round marks and round 1's
        // score slot alike. In cricket the round score holds marks, not points.
        EXPECT_EQ(dart.counted, c.counted);
        EXPECT_EQ(cri.iDartMarkCount[1], c.counted);
        EXPECT_EQ(cri.iRoundMarks, c.counted);
        EXPECT_EQ(g.iRoundScore[1][1], c.counted);
        EXPECT_EQ(dart.shown, c.shown);
        EXPECT_EQ(dart.bOverkill, c.overkill);
        // With no number hit, player 1's marks and mark totals must stay at zero for every number.
        if (c.index < 0) {
            EXPECT_EQ(std::vector<int>(cri.iMarks[1].begin(), cri.iMarks[1].end()), std::vector<int>(7, 0));
            for (int n = 0; n < 7; ++n) EXPECT_EQ(cri.iMarkTotals[1][n], 0);
            continue;
        }
        EXPECT_EQ(cri.iMarks[1][c.index], c.marksAfter);
        // Player 2's slot is checked only when there is a player 2. otherAfter defaults to 0, an
        // untouched number.
        if (c.players >= 2) {
            EXPECT_EQ(cri.iMarks[2][c.index], c.otherAfter);
        }
        if (c.totals != -9) {
            // The total can differ from the mark slot: a killed close leaves the marks at -1 but
            // the total at 1, the one mark the dart counted.
            EXPECT_EQ(cri.iMarkTotals[1][c.index], c.totals);
        }
        EXPECT_EQ(cri.bNumberClosed[c.index], c.closedByAll);
    }
}

// The same darts on the board: the figures, the mark boxes, the round panel and the numbers.
TEST_F(Cricket, HitRulesOnTheBoard) {
    for (const HitCase& c : kHitCases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh window. The options are ticked on the made window before Start so
        // that the game is set up with them.
        window.reset();
        Make();
        if (c.cutThroat) window->chkOption[CutThroat].value = true;
        if (c.noOverkill) window->chkOption[NoOverkill].value = true;
        if (c.notClose) window->chkOption[NotClose].value = true;
        // Marks and scores are written straight into the board's state after the game starts, as
        // in the rule test above.
        frmMainWindow& w = Start(game::Cricket, c.players);
        for (const auto& [p, n, m] : c.marks) CricketBoardOf(w).cri.iMarks[p][n] = static_cast<std::int16_t>(m);
        for (int p = 1; p <= c.players; ++p)
            w.g.iScore[p] = static_cast<std::int16_t>(c.scores[p - 1]);
        Throw({c.dart});

        EXPECT_EQ(Scores(w), c.expectScores);
        for (int p = 1; p <= c.players; ++p) {
            if (c.expectScores[p - 1] != c.scores[p - 1]) {
                EXPECT_EQ(w.lblPlayerCount[p].caption.get(), std::to_string(c.expectScores[p - 1]))
                    << p;
            }
        }
        EXPECT_EQ(CricketBoardOf(w).cri.iRoundMarks, c.counted);
        // The round panel's first box shows every mark the dart made, not only the counted ones: a
        // killing T20 counts 1 but shows 3.
        EXPECT_EQ(Symbol(CricketBoardOf(w).picTempMark[1]), c.shown);
        // The footer replaces the turn prompt with OVERKILL! only in the cases where the rules
        // flag the dart.
        EXPECT_EQ(w.lblFooter.caption.get(), c.overkill ? "OVERKILL!" : "PLAYER1: THROW DARTS");
        if (c.index < 0) {
            EXPECT_EQ(CricketBoardOf(w).lblTempNumber[1].caption.get(), "");
            continue;
        }
        // A dead number shows the closed symbol.
        EXPECT_EQ(Symbol(CricketBoardOf(w).MarkBox(1, c.index)), c.marksAfter == -1 ? 3 : c.marksAfter);
        // The panel label names the number hit. The number's own label takes the closed colour
        // only once everybody has closed it.
        EXPECT_EQ(CricketBoardOf(w).lblTempNumber[1].caption.get(), kNumberText[c.index]);
        EXPECT_EQ(CricketBoardOf(w).lblNumber[c.index].foreColor.get(),
                  c.closedByAll ? kClosedLabel : colors::White);
    }
}

// Standard scoring: closing everything wins only while no opponent is ahead.
// A cricket game of as many players as scores given, standing at those scores.
std::pair<GameState, CricketState> NewGame(bool cutThroat, const std::vector<int>& scores) {
    // The player count comes from the number of scores. Scores are set after NewCricketGame, and
    // the pair is returned by value so each case owns its state.
    const int players = static_cast<int>(scores.size());
    GameState g;
    g.iPlayers = static_cast<std::int16_t>(players);
    CricketState cri;
    NewCricketGame(cri, g, MakeCricketRules(cutThroat, false, false, players));
    for (int p = 1; p <= players; ++p) g.iScore[p] = static_cast<std::int16_t>(scores[p - 1]);
    return {g, cri};
}

// Player 1 has closed everything: whether that wins, and whom it knocks out in cut throat.
TEST(CricketRules, ClosingEverythingWins) {
    struct Case {
        const char* name;
        bool cutThroat = false;
        std::vector<int> scores;
        bool wins;
        std::vector<bool> eliminated{};  // players 1..n, when checked
    };
    // In standard play, closing everything wins when level or ahead. In cut throat it wins when
    // nobody is lower; otherwise every player with a higher score is knocked out. So 25 against
    // 20, 30 and 40 eliminates players 3 and 4 but not player 2.
    const Case cases[] = {
        {.name = "behind", .scores = {30, 50}, .wins = false},
        {.name = "level", .scores = {50, 50}, .wins = true},
        {.name = "ahead", .scores = {60, 50}, .wins = true},
        {.name = "alone", .scores = {0}, .wins = true},
        {.name = "cut throat, lowest", .cutThroat = true, .scores = {10, 20, 30}, .wins = true,
         .eliminated = {false, false, false}},
        {.name = "cut throat, level with the lowest", .cutThroat = true, .scores = {20, 20, 30}, .wins = true,
         .eliminated = {false, false, false}},
        {.name = "cut throat, above someone: those above are out", .cutThroat = true, .scores = {25, 20, 30, 40},
         .wins = false, .eliminated = {false, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [g, cri] = NewGame(c.cutThroat, c.scores);
        // Marks player 1 closed on all seven numbers before CheckCricketWin is asked.
        cri.iMarks[1].fill(3);
        EXPECT_EQ(CheckCricketWin(cri, g, 1), c.wins);
        for (std::size_t i = 0; i < c.eliminated.size(); ++i) {
            EXPECT_EQ(cri.bEliminated[i + 1], c.eliminated[i]) << i + 1;
            if (c.eliminated[i]) {
                // A knocked-out player is left closed, which this line checks on the 20.
                EXPECT_EQ(cri.iMarks[i + 1][0], 3);
            }
        }
    }
}

TEST_F(Cricket, ClosingEverythingWinsOnlyWithoutTrailing) {
    struct Case {
        int own;
        int other;
        bool wins;
    };
    for (const Case c : {Case{.own = 30, .other = 50, .wins = false}, Case{.own = 50, .other = 50, .wins = true},
                         Case{.own = 60, .other = 50, .wins = true}}) {
        SCOPED_TRACE(c.own);
        window.reset();
        frmMainWindow& w = Start(game::Cricket, 2);
        // Everything but one bull mark is closed, so the single bull finishes the board.
        CricketBoardOf(w).cri.iMarks[1] = {3, 3, 3, 3, 3, 3, 2};
        w.g.iScore[1] = static_cast<std::int16_t>(c.own);
        w.g.iScore[2] = static_cast<std::int16_t>(c.other);
        Throw({"SBL"});
        // The window ends the game on that dart only when player 1 is not behind.
        EXPECT_EQ(w.g.bGameOver, c.wins);
        EXPECT_EQ(w.lblFooter.caption.get(), c.wins ? "PLAYER1 WINS!!" : "PLAYER1: THROW DARTS");
    }

    // Behind with everything closed: a dart in a later turn that draws level wins.
    window.reset();
    frmMainWindow& w = Start(game::Cricket, 2);
    CricketBoardOf(w).cri.iMarks[1] = {3, 3, 3, 3, 3, 3, 2};
    w.g.iScore[1] = 30;
    w.g.iScore[2] = 50;
    // S05 is not a cricket number and counts nothing, so player 1 stays at 30 against 50.
    Throw({"SBL", "S05", "   "});
    EXPECT_FALSE(w.g.bGameOver);
    Change();
    // Player 2's singles 1 are off the cricket numbers too, so his 50 stands.
    Throw({"S01", "S01", "S01"});
    Change();
    ASSERT_EQ(w.g.iCurPlayer, 1);
    // S20 on player 1's closed 20, still open for player 2, adds 20 and draws level at 50, which
    // wins.
    Throw({"S20"});
    EXPECT_TRUE(w.g.bGameOver);
    EXPECT_EQ(Scores(w), (std::vector<int>{50, 50}));
    EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER1 WINS!!");
    EXPECT_TRUE(Has(w.g.strResultText[1], "Player:1 (PLAYER1) [WIN]\r\n"));
    EXPECT_TRUE(Has(w.g.strResultText[2], "Player:2 (PLAYER2)\r\n"));
}

TEST_F(Cricket, CutThroatWinsAtOnceOrKnocksOutThoseAbove) {
    struct Case {
        std::vector<int> scores;
        bool wins;
        std::vector<bool> eliminated;  // players 1..3
    };
    // Against 20 and 30, a score of 10 or 20 is not above anybody and wins. A score of 25 is above
    // player 2, so only player 3, at 30, is knocked out.
    const Case cases[] = {
        {.scores = {10, 20, 30}, .wins = true, .eliminated = {false, false, false}},
        {.scores = {20, 20, 30}, .wins = true, .eliminated = {false, false, false}},
        {.scores = {25, 20, 30}, .wins = false, .eliminated = {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scores[0]);
        window.reset();
        Make();
        window->chkOption[CutThroat].value = true;
        frmMainWindow& w = Start(game::Cricket, 3);
        CricketBoardOf(w).cri.iMarks[1] = {3, 3, 3, 3, 3, 3, 2};
        for (int p = 1; p <= 3; ++p) w.g.iScore[p] = static_cast<std::int16_t>(c.scores[p - 1]);
        Throw({"SBL"});
        EXPECT_EQ(w.g.bGameOver, c.wins);
        for (int p = 1; p <= 3; ++p) EXPECT_EQ(CricketBoardOf(w).cri.bEliminated[p], c.eliminated[p - 1]) << p;
        if (c.wins) {
            EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER1 WINS!!");
            // The cut-throat game code is written for player 2 too, and the result header names
            // the variant.
            EXPECT_EQ(w.g.strGameCode[2], "SCR_SC_");
            EXPECT_EQ(w.g.strResultText[1].substr(0, 20), "CUT THROAT CRICKET\r\n");
        }
    }
}

TEST_F(Cricket, CutThroatEliminatedPlayersSpellSpoilerAndLoseTheirTurns) {
    Make().chkOption[CutThroat].value = true;
    frmMainWindow& w = Start(game::Cricket, 4);
    CricketBoardOf(w).cri.iMarks[1] = {3, 3, 3, 3, 3, 3, 2};
    CricketBoardOf(w).cri.iMarks[2][k20] = 3;
    // Slot 0 is unused. Players 1 to 4 stand at 40, 20, 60 and 80, and player 2 has already closed
    // 20.
    w.g.iScore = {0, 40, 20, 60, 80};
    // Player 1 closes everything while above player 2, so players 3 and 4, both above him, are
    // knocked out and the game goes on.
    Throw({"SBL"});
    EXPECT_FALSE(w.g.bGameOver);
    EXPECT_EQ(CricketBoardOf(w).cri.bEliminated, (PerPlayer<bool>{false, false, false, true, true}));
    for (int q : {3, 4}) {
        EXPECT_EQ(Letters(w, q), "SPOILER") << q;
        for (int n = 0; n < 7; ++n) {
            const auto& ops = CricketBoardOf(w).MarkBox(q, n).drawing.get();
            // Each box of an eliminated player holds a single letter drawn in that player's
            // colour.
            ASSERT_EQ(ops.size(), 1u);
            EXPECT_EQ(ops[0].color, kPlayerColor[static_cast<std::size_t>(q)]);
        }
        // Closed on every number; 20, closed by everybody now, is dead.
        EXPECT_EQ(Marks(w, q), (std::vector<int>{-1, 3, 3, 3, 3, 3, 3}));
    }
    EXPECT_EQ(Letters(w, 1), "");
    EXPECT_EQ(Letters(w, 2), "");
    // Player 2 had closed 20, so with everybody closed his box shows the circled X and the 20
    // label takes the closed colour.
    EXPECT_EQ(Symbol(CricketBoardOf(w).MarkBox(2, k20)), 3);
    EXPECT_EQ(CricketBoardOf(w).lblNumber[k20].foreColor.get(), kClosedLabel);

    Throw({"   ", "   "});
    Change();
    EXPECT_EQ(w.g.iCurPlayer, 2);
    Throw({"   ", "   ", "   "});
    Change();
    // After player 2, the turn returns straight to player 1 in round 2, skipping the knocked-out
    // players 3 and 4.
    EXPECT_EQ(w.g.iCurPlayer, 1);
    EXPECT_EQ(w.g.iRound, 2);
    EXPECT_EQ(Letters(w, 3), "SPOILER");
    EXPECT_EQ(Letters(w, 4), "SPOILER");

    // Only player 2 still has 19 open; above player 1 now, he hands him the game.
    Throw({"T19"});
    // 3 × 19 = 57 goes to player 2 alone, making 20 + 57 = 77, which leaves player 1's 40 the
    // lowest.
    EXPECT_EQ(Scores(w), (std::vector<int>{40, 77, 60, 80}));
    EXPECT_TRUE(w.g.bGameOver);
    EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER1 WINS!!");
    // Player 1's counted marks over his darts: the SBL's one and the T19's three in four darts
    // give 1.000.
    EXPECT_TRUE(
        Has(w.g.strResultText[1], "     AVERAGE MARK PER DART = 1.000 (100%STATS[Mark Per Dart])"));

    // The last player knocked out: the game ends after the remaining players' last round.
    window.reset();
    Make().chkOption[CutThroat].value = true;
    Start(game::Cricket, 4);
    frmMainWindow& v = *window;
    // A one-round game. Player 1's turn knocks out players 3 and 4, so player 2's turn is the
    // last. The change after it ends the game with player 2, at 20, the lowest.
    v.g.iMaxRound = 1;
    CricketBoardOf(v).cri.iMarks[1] = {3, 3, 3, 3, 3, 3, 2};
    v.g.iScore = {0, 40, 20, 60, 80};
    Throw({"SBL", "   ", "   "});
    Change();
    Throw({"S01", "S01", "S01"});
    EXPECT_FALSE(v.g.bGameOver);
    Change();
    EXPECT_TRUE(v.g.bGameOver);
    EXPECT_EQ(v.lblFooter.caption.get(), "PLAYER2 WINS!!");
}

TEST_F(Cricket, OnePlayerNotCloseKeepsClosedNumbersScoring) {
    Make().chkOption[NotClose].value = true;
    frmMainWindow& w = Start(game::Cricket, 1);
    ASSERT_TRUE(CricketBoardOf(w).cri.bNotClose);
    // The first T20 closes the 20 with no surplus, and the other two score 2 × 60 = 120. All nine
    // marks count for the round.
    Throw({"T20", "T20", "T20"});
    EXPECT_EQ(w.g.iScore[1], 120);
    EXPECT_EQ(CricketBoardOf(w).cri.iMarks[1][k20], 3);
    EXPECT_EQ(CricketBoardOf(w).cri.iMarkTotals[1][k20], 9);
    EXPECT_EQ(w.g.iRoundScore[1][1], 9);
    // The 20 stays live and keeps the plain label colour, unlike the kill a lone player gets
    // without NOT CLOSE.
    EXPECT_EQ(CricketBoardOf(w).lblNumber[k20].foreColor.get(), colors::White);
    Change();
    // The turn start does not kill it either.
    EXPECT_EQ(CricketBoardOf(w).cri.iMarks[1][k20], 3);
    Throw({"S20"});
    EXPECT_EQ(w.g.iScore[1], 140);
    EXPECT_FALSE(w.g.bGameOver);

    // Closing everything still ends the practice, with the points kept.
    CricketBoardOf(w).cri.iMarks[1] = {3, 3, 3, 3, 3, 3, 2};
    Throw({"SBL"});
    EXPECT_TRUE(w.g.bGameOver);
    EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER1 WINS!!");
    EXPECT_TRUE(Has(w.g.strResultText[1], " SCORE:140\r\n"));
}

TEST_F(Cricket, OnePlayerClosingKillsAndClosingAllEndsTheGame) {
    frmMainWindow& w = Start(game::Cricket, 1);
    ASSERT_FALSE(CricketBoardOf(w).cri.bNotClose);
    // Alone without NOT CLOSE, closing the 20 kills it at once.
    Throw({"T20"});
    EXPECT_EQ(CricketBoardOf(w).cri.iMarks[1][k20], -1);
    EXPECT_EQ(CricketBoardOf(w).lblNumber[k20].foreColor.get(), kClosedLabel);
    // A second T20 on the dead number scores nothing and counts no marks for dart 2, so the total
    // stays at 3.
    Throw({"T20"});
    EXPECT_EQ(w.g.iScore[1], 0);
    EXPECT_EQ(CricketBoardOf(w).cri.iDartMarkCount[2], 0);
    EXPECT_EQ(CricketBoardOf(w).cri.iMarkTotals[1][k20], 3);
    EXPECT_FALSE(w.g.bGameOver);

    // A dead 20 counts as closed, so with one bull mark a double bull finishes the board.
    CricketBoardOf(w).cri.iMarks[1] = {-1, 3, 3, 3, 3, 3, 1};
    Throw({"DBL"});
    EXPECT_TRUE(w.g.bGameOver);
    EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER1 WINS!!");
    EXPECT_EQ(w.g.strGameCode[1], "SCR_SN_");
}

TEST_F(Cricket, RoundLimitEndsTheGameAtPlayerChange) {
    frmMainWindow& w = Start(game::Cricket, 2);
    // The game starts with a 20-round limit.
    EXPECT_EQ(w.g.iMaxRound, 20);
    // Player 1 scores only in round 1: T20 closes, and two more T20 add 120 while player 2 keeps
    // 20 open. Player 2 only ever throws singles 1, which count nothing.
    for (int r = 1; r <= 20; ++r) {
        if (r == 1) {
            Throw({"T20", "T20", "T20"});
        } else {
            Throw({"   ", "   ", "   "});
        }
        Change();
        ASSERT_EQ(w.g.iCurPlayer, 2);
        // Player 2's full turn is played here only before round 20; round 20 ends below.
        if (r < 20) {
            Throw({"S01", "S01", "S01"});
            Change();
            ASSERT_EQ(w.g.iRound, r + 1);
        }
    }
    // The last player changes after one dart of the last round.
    Throw({"S01"});
    EXPECT_FALSE(w.g.bGameOver);
    Change();
    ASSERT_TRUE(w.g.bGameOver);
    // Once the game is over, no player is current.
    EXPECT_EQ(w.g.iCurPlayer, 0);
    EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER1 WINS!!");
    // The board shows the winner, though player 2 threw last.
    EXPECT_EQ(w.lblPlayerLabel[1].backColor.get(), kPlayerColor[1]);
    EXPECT_EQ(w.lblPlayerLabel[2].backColor.get(), colors::Black);

    const std::string& one = w.g.strResultText[1];
    const std::string& two = w.g.strResultText[2];
    EXPECT_EQ(one.substr(0, 16), "NORMAL CRICKET\r\n");
    EXPECT_TRUE(Has(one, "Player:1 (PLAYER1) [WIN]\r\n"));
    EXPECT_TRUE(Has(one, " SCORE:120\r\n"));
    EXPECT_TRUE(Has(one, " ROUND:01[T20,T20,T20]-9Mark\r\n"));
    EXPECT_TRUE(Has(one, " ROUND:20[   ,   ,   ]-0Mark\r\n"));
    EXPECT_TRUE(Has(one, "    20=09\r\n"));
    // By the limit every player threw all 60 darts.
    EXPECT_TRUE(Has(one, "     AVERAGE MARK PER DART = 0.150 (100%STATS[Mark Per Dart])\r\n"));
    EXPECT_TRUE(Has(two, " ROUND:20[S01,   ,   ]-0Mark\r\n"));
    // The log stops at round 20; the limit leaves no round 21.
    EXPECT_FALSE(Has(two, " ROUND:21"));
    EXPECT_TRUE(Has(two, "     AVERAGE MARK PER DART = 0.000 "));
    EXPECT_TRUE(Has(two, "    20=00\r\n"));
    EXPECT_EQ(w.g.strGameCode[1], "SCR_SN_");
    EXPECT_EQ(w.g.strGameCode[2], "SCR_SN_");
}

// With the game ended by the limit: the best score wins; on equal scores the later of the players
// with the most numbers closed.
TEST(CricketRules, WinnerAndItsTieRule) {
    struct Case {
        const char* name;
        bool cutThroat = false;
        std::vector<int> scores;
        std::vector<int> closed;  // numbers each player has closed
        int winner;
    };
    // Standard play ranks by the highest score, then by the most numbers closed, then the later
    // player. Cut throat uses the lowest score instead. So 50, 10, 10, 10 with 0, 3, 3, 1 numbers
    // closed goes to player 3, the later of the two lowest with three closed.
    const Case cases[] = {
        {.name = "tie goes to the most closed, the later of them", .scores = {60, 60, 60}, .closed = {2, 2, 1},
         .winner = 2},
        {.name = "tie goes to the most closed", .scores = {60, 60, 60}, .closed = {3, 2, 1}, .winner = 1},
        {.name = "highest score beats closed numbers", .scores = {60, 70, 60}, .closed = {3, 2, 4}, .winner = 2},
        {.name = "all level: the last player", .scores = {0, 0}, .closed = {0, 0}, .winner = 2},
        {.name = "cut throat: lowest, tie to the most closed", .cutThroat = true, .scores = {10, 10, 30},
         .closed = {1, 2, 3}, .winner = 2},
        {.name = "cut throat: lowest, tie to the later", .cutThroat = true, .scores = {50, 10, 10, 10},
         .closed = {0, 3, 3, 1}, .winner = 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [g, cri] = NewGame(c.cutThroat, c.scores);
        for (int p = 1; p <= g.iPlayers; ++p) {
            // Closing a player's first n numbers writes 3 into slots 0 to n − 1.
            for (int n = 0; n < c.closed[p - 1]; ++n) cri.iMarks[p][n] = 3;
        }
        EXPECT_EQ(CricketWinner(cri, g), c.winner);
    }
}

// Ended by the limit, the board and the result texts name the winner.
TEST_F(Cricket, WinnerAtTheLimitIsShown) {
    window.reset();
    Make();
    frmMainWindow& w = Start(game::Cricket, 3);
    // A one-round game where everybody stands at 60. Players 1 and 2 have two numbers closed and
    // player 3 one, so the tie rule picks player 2.
    w.g.iMaxRound = 1;
    for (int p = 1; p <= 3; ++p) {
        w.g.iScore[p] = 60;
        for (int n = 0; n < (p == 3 ? 1 : 2); ++n) CricketBoardOf(w).cri.iMarks[p][n] = 3;
    }
    for (int p = 1; p <= 3; ++p) {
        ASSERT_EQ(w.g.iCurPlayer, p);
        Throw({"   ", "   ", "   "});
        // After player 3's third miss the round limit has already ended the game, so no change
        // follows.
        if (p < 3) Change();
    }
    ASSERT_TRUE(w.g.bGameOver);
    EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER2 WINS!!");
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(Has(w.g.strResultText[p], "[WIN]"), p == 2) << p;
}

TEST_F(Cricket, WinnerResultTextAndDartsOfEveryPlayer) {
    // Won on the third dart of round 1.
    frmMainWindow& w = Start(game::Cricket, 2);
    // Only the 20 is open for player 1, and player 2 stands at 100.
    CricketBoardOf(w).cri.iMarks[1] = {0, 3, 3, 3, 3, 3, 3};
    w.g.iScore[2] = 100;
    // The first T20 closes the 20 and the second adds 60, still behind 100.
    Throw({"T20", "T20"});
    EXPECT_FALSE(w.g.bGameOver);
    // The third T20 brings 120, ahead of 100 with everything closed, so it wins on the third dart.
    Throw({"T20"});
    ASSERT_TRUE(w.g.bGameOver);
    const std::string& one = w.g.strResultText[1];
    EXPECT_EQ(one.substr(0, one.find(" SCORE:")), "NORMAL CRICKET\r\nPlayer:1 (PLAYER1) [WIN]\r\n");
    EXPECT_TRUE(Has(one, " SCORE:120\r\n"));
    // Nine marks over three darts give 3.000.
    EXPECT_TRUE(Has(one, "     AVERAGE MARK PER DART = 3.000 (100%STATS[Mark Per Dart])\r\n"));
    EXPECT_TRUE(Has(one,
                    " ROUND:01[T20,T20,T20]-9Mark\r\n"
                    "\r\n"
                    "    20=09\r\n"
                    "    19=00\r\n"
                    "    18=00\r\n"
                    "    17=00\r\n"
                    "    16=00\r\n"
                    "    15=00\r\n"
                    "  BULL=00\r\n"));
    // Player 2 never threw.
    EXPECT_TRUE(Has(w.g.strResultText[2], " SCORE:100\r\n"));
    EXPECT_TRUE(Has(w.g.strResultText[2], "     AVERAGE MARK PER DART = 0.000 "));

    // Won on dart 2 of round 2 by player 2 of three: player 1 threw 6 darts, player 2 five,
    // player 3 three.
    window.reset();
    frmMainWindow& v = Start(game::Cricket, 3);
    // Player 2 has everything closed but one bull mark.
    CricketBoardOf(v).cri.iMarks[2] = {3, 3, 3, 3, 3, 3, 2};
    Throw({"S20", "   ", "   "});
    Change();
    Throw({"   ", "   ", "   "});
    Change();
    Throw({"D20", "   ", "   "});
    Change();
    Throw({"   ", "   ", "   "});
    Change();
    // Handicap is switched on just before the winning turn and shows in the result header.
    v.g.bHandicap = true;
    Throw({"S05", "SBL"});
    ASSERT_TRUE(v.g.bGameOver);
    EXPECT_EQ(v.g.strResultText[3].substr(0, 27), "NORMAL CRICKET [Handycap]\r\n");
    EXPECT_EQ(v.lblFooter.caption.get(), "PLAYER2 WINS!!");
    // Player 1 has one mark over six darts, 0.167. Player 2 has the SBL's one mark over five
    // darts, 0.200. Player 3 has the D20's two marks over three darts, 0.667.
    EXPECT_TRUE(Has(v.g.strResultText[1], "AVERAGE MARK PER DART = 0.167 "));
    EXPECT_TRUE(Has(v.g.strResultText[2], "AVERAGE MARK PER DART = 0.200 "));
    EXPECT_TRUE(Has(v.g.strResultText[3], "AVERAGE MARK PER DART = 0.667 "));
    EXPECT_TRUE(Has(v.g.strResultText[2], " ROUND:02[S05,SBL,   ]-1Mark\r\n"));
}

TEST_F(Cricket, FooterAndHeaderNameTheGame) {
    struct Case {
        int players;
        std::vector<Option> options;
        const char* footer;
    };
    // Cut throat names the game only with three or more players, and the overkill note appears
    // only with two.
    const Case cases[] = {
        {2, {}, "NORMAL CRICKET"},
        {1, {}, "NORMAL CRICKET"},
        {3, {CutThroat}, "CUT THROAT CRICKET"},
        {4, {CutThroat}, "CUT THROAT CRICKET"},
        {2, {CutThroat}, "NORMAL CRICKET"},
        {2, {NoOverkill}, "NORMAL CRICKET [Disable OverKill]"},
        {3, {NoOverkill}, "NORMAL CRICKET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.footer + std::string(" ") + std::to_string(c.players));
        window.reset();
        Make();
        for (Option o : c.options) window->chkOption[o].value = true;
        window->chkRoundExtend.value = true;
        // The round count kept in the profile under OPTION08X starts at 20 and is read back below
        // as 19.
        WriteProfileValue("GAMETYPE", "OPTION08X", "20");
        // The Round Extend dialog opens while the footer names the game.
        std::string footer;
        // The hook runs while the Round Extend dialog is open during Start. It records the footer
        // as it stands then and picks one round less.
        host.modalUser = [&](Form&) {
            footer = window->lblFooter.caption.get();
            EXPECT_EQ(window->frmDialog.lblMessage.caption.get(), "4 ～ 30 ROUND");
            window->frmDialog.btnSelect_Click(2);  // one round less
            window->frmDialog.btnSelect_Click(0);
        };
        frmMainWindow& w = Start(game::Cricket, c.players);
        EXPECT_EQ(footer, c.footer);
        EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER1: THROW DARTS");
        EXPECT_EQ(CricketBoardOf(w).lblCricketTitle.caption.get(), c.footer);
        EXPECT_TRUE(CricketBoardOf(w).lblCricketTitle.isShown());
        // The chosen count becomes the game's round limit, is flagged as changed and is written
        // back to the profile.
        EXPECT_EQ(w.g.iMaxRound, 19);
        EXPECT_TRUE(w.g.bRoundChanged);
        EXPECT_EQ(ReadProfileValue("GAMETYPE", "OPTION08X"), "19");
    }
}

TEST_F(Cricket, MarkSymbolsAndClosedLabels) {
    Settings settings;
    // CLOSELINE turns on the line drawn across a number closed by everybody.
    settings.CLOSELINE = true;
    frmMainWindow& w = Start(game::Cricket, 2, {}, settings);
    // The board has no large score, round score or dart texts in cricket.
    EXPECT_FALSE(w.lblScore.isShown());
    EXPECT_FALSE(w.lblRoundScore.isShown());
    EXPECT_FALSE(w.lblCount[1].isShown());
    EXPECT_EQ(Symbol(CricketBoardOf(w).MarkBox(1, k19)), 0);  // an open number shows a short line
    Throw({"S19"});
    EXPECT_EQ(Symbol(CricketBoardOf(w).MarkBox(1, k19)), 1);
    Throw({"S19"});
    EXPECT_EQ(Symbol(CricketBoardOf(w).MarkBox(1, k19)), 2);
    Throw({"S19"});
    EXPECT_EQ(Symbol(CricketBoardOf(w).MarkBox(1, k19)), 3);
    // A player's marks are drawn in that player's colour, on a black box.
    for (const DrawOp& op : CricketBoardOf(w).MarkBox(1, k19).drawing.get()) EXPECT_EQ(op.color, kPlayerColor[1]);
    EXPECT_EQ(CricketBoardOf(w).MarkBox(1, k19).backColor.get(), colors::Black);
    // Each dart's own marks beside the board, on blue.
    for (int d = 1; d <= 3; ++d) {
        EXPECT_EQ(Symbol(CricketBoardOf(w).picTempMark[d]), 1) << d;
        EXPECT_EQ(CricketBoardOf(w).picTempMark[d].backColor.get(), kTempBack);
        EXPECT_EQ(CricketBoardOf(w).lblTempNumber[d].caption.get(), "19");
    }
    // Closed by one player only.
    EXPECT_EQ(CricketBoardOf(w).lblNumber[k19].foreColor.get(), colors::White);
    EXPECT_EQ(CricketBoardOf(w).lblNumber[k20].foreColor.get(), colors::White);

    Change();
    // A new turn clears the temporary boxes.
    EXPECT_EQ(Symbol(CricketBoardOf(w).picTempMark[1]), -2);
    EXPECT_EQ(CricketBoardOf(w).lblTempNumber[1].caption.get(), "");
    Throw({"D19"});
    EXPECT_EQ(CricketBoardOf(w).lblNumber[k19].foreColor.get(), colors::White);
    EXPECT_EQ(Symbol(CricketBoardOf(w).MarkBox(2, k19)), 2);
    EXPECT_EQ(Symbol(CricketBoardOf(w).picTempMark[1]), 2);
    // Player 2's two marks leave 19 open for him, so no close line is shown yet.
    EXPECT_FALSE(CricketBoardOf(w).lblCloseLine[k19].visible);
    Throw({"S19"});
    // His single closes 19 for both players: the label takes the closed colour and the close line
    // shows, while 20 is left as it was.
    EXPECT_EQ(CricketBoardOf(w).lblNumber[k19].foreColor.get(), kClosedLabel);
    EXPECT_TRUE(CricketBoardOf(w).lblCloseLine[k19].isShown());
    EXPECT_FALSE(CricketBoardOf(w).lblCloseLine[k20].visible);
    EXPECT_EQ(Symbol(CricketBoardOf(w).MarkBox(1, k19)), 3);
    EXPECT_EQ(Symbol(CricketBoardOf(w).MarkBox(2, k19)), 3);
    for (const DrawOp& op : CricketBoardOf(w).MarkBox(2, k19).drawing.get()) EXPECT_EQ(op.color, kPlayerColor[2]);
    EXPECT_EQ(CricketBoardOf(w).lblNumber[k20].foreColor.get(), colors::White);
}

TEST_F(Cricket, TemporaryMarksPanelSideAndMarkColumns) {
    struct Case {
        int players;
        std::vector<int> panelLeft;  // for the turns of players 1..n
    };
    // Each turn places the panel at one of two positions. With two players each has his own; with
    // three, players 1 and 2 share the first; with four, players 1 and 2 pair up, as do 3 and 4.
    const Case cases[] = {
        {1, {120}},
        {2, {120, 12120}},
        {3, {120, 120, 12120}},
        {4, {120, 120, 12120, 12120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.players);
        window.reset();
        frmMainWindow& w = Start(game::Cricket, c.players);
        for (int p = 1; p <= c.players; ++p) {
            if (p > 1) Change();
            ASSERT_EQ(w.g.iCurPlayer, p);
            EXPECT_TRUE(CricketBoardOf(w).fraTempMarks.isShown());
            EXPECT_EQ(CricketBoardOf(w).fraTempMarks.left.get(), c.panelLeft[p - 1]) << p;
            // The panel's number labels take the current player's colour.
            for (int d = 1; d <= 3; ++d)
                EXPECT_EQ(CricketBoardOf(w).lblTempNumber[d].foreColor.get(), kPlayerColor[p]);
        }
        // Only the mark boxes of players in the game are shown, while all seven number labels show
        // in every case.
        for (int p = 1; p <= 4; ++p) {
            for (int n = 0; n < 7; ++n)
                EXPECT_EQ(CricketBoardOf(w).MarkBox(p, n).isShown(), p <= c.players) << p << " " << n;
        }
        for (int n = 0; n < 7; ++n) EXPECT_TRUE(CricketBoardOf(w).lblNumber[n].isShown());
    }
}

// A whole cut-throat game of four: points handed to the open opponents, numbers dying as the
// last player closes them, two players knocked out, and the lowest score closing everything.
TEST_F(Cricket, FourPlayerCutThroatGame) {
    Make().chkOption[CutThroat].value = true;
    frmMainWindow& w = Start(game::Cricket, 4);
    ASSERT_TRUE(CricketBoardOf(w).cri.bCutThroat);
    struct Turn {
        int player;
        std::vector<const char*> darts;
    };
    // play asserts whose turn it is, throws each dart on its own and changes player after each
    // turn.
    auto play = [&](const std::vector<Turn>& turns) {
        for (const Turn& t : turns) {
            ASSERT_EQ(w.g.iCurPlayer, t.player);
            for (const char* dart : t.darts) Throw({dart});
            Change();
        }
    };

    play({{1, {"T19", "T18", "S05"}},
          {2, {"T20", "T20", "S05"}},
          {3, {"T17", "T16", "T15"}},
          {4, {"DBL", "SBL", "T20"}}});
    // Player 2's second T20 gives 60 to each of players 1, 3 and 4, all open on 20. His six
    // counted marks are the three that close and the three that score.
    EXPECT_EQ(Scores(w), (std::vector<int>{60, 0, 60, 60}));
    EXPECT_EQ(w.g.iRoundScore[2][1], 6);

    play({{1, {"T20", "T17", "T16"}},
          {2, {"T19", "T19", "T18"}},
          {3, {"T20", "T19", "T18"}},
          {4, {"T17", "T16", "S15"}}});
    // In round 2, player 2's surplus T19, worth 57, goes to players 3 and 4, still open on 19.
    // Player 3 is the last to close 20, so it dies for all.
    EXPECT_EQ(Scores(w), (std::vector<int>{60, 0, 117, 117}));
    EXPECT_EQ(Marks(w, 1), (std::vector<int>{-1, 3, 3, 3, 3, 0, 0}));
    EXPECT_EQ(Marks(w, 2), (std::vector<int>{-1, 3, 3, 0, 0, 0, 0}));
    EXPECT_EQ(Marks(w, 3), (std::vector<int>{-1, 3, 3, 3, 3, 3, 0}));
    EXPECT_EQ(Marks(w, 4), (std::vector<int>{-1, 0, 0, 3, 3, 1, 3}));
    EXPECT_EQ(CricketBoardOf(w).lblNumber[k20].foreColor.get(), kClosedLabel);

    // Player 1 closes everything above player 2: players 3 and 4 are out.
    ASSERT_EQ(w.g.iCurPlayer, 1);
    // T15 closes 15 and DBL plus SBL close the bull. Player 1 at 60 is above player 2 at 0, so the
    // win fails and the higher players 3 and 4 are out.
    Throw({"T15", "DBL", "SBL"});
    EXPECT_EQ(CricketBoardOf(w).cri.bEliminated, (PerPlayer<bool>{false, false, false, true, true}));
    EXPECT_EQ(Letters(w, 3), "SPOILER");
    EXPECT_EQ(Letters(w, 4), "SPOILER");
    // With players 3 and 4 forced closed, 19 and 18, already closed by players 1 and 2, die as
    // well.
    EXPECT_EQ(Marks(w, 1), (std::vector<int>{-1, -1, -1, 3, 3, 3, 3}));
    EXPECT_FALSE(w.g.bGameOver);
    Change();
    play({{2, {"T17", "T16", "T15"}}});
    // Player 2's closes of 17, 16 and 15 kill them, leaving only the bull open.
    EXPECT_EQ(Marks(w, 2), (std::vector<int>{-1, -1, -1, -1, -1, -1, 0}));
    // Player 1's T20 hits a dead number and counts nothing.
    play({{1, {"T20", "S01", "   "}}});
    ASSERT_EQ(w.g.iCurPlayer, 2);
    ASSERT_EQ(w.g.iRound, 4);
    // Player 2 closes the bull while lowest at 0 and wins on the second dart of round 4.
    Throw({"DBL", "SBL"});

    ASSERT_TRUE(w.g.bGameOver);
    EXPECT_EQ(Scores(w), (std::vector<int>{60, 0, 117, 117}));
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(Marks(w, p), std::vector<int>(7, -1)) << p;
    EXPECT_EQ(Letters(w, 3), "SPOILER");
    EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER2 WINS!!");
    EXPECT_EQ(w.g.strGameCode[1], "SCR_SC_");
    EXPECT_TRUE(Has(w.g.strResultText[2], "Player:2 (PLAYER2) [WIN]\r\n"));
    // Darts: player 1 twelve, the winner eleven, players 3 and 4 nine each.
    const char* const averages[] = {"1.750", "2.455", "2.000", "1.444"};
    for (int p = 1; p <= 4; ++p) {
        EXPECT_TRUE(
            Has(w.g.strResultText[p], std::string("AVERAGE MARK PER DART = ") + averages[p - 1]))
            << w.g.strResultText[p];
    }
    EXPECT_TRUE(Has(w.g.strResultText[2], " ROUND:04[DBL,SBL,   ]-3Mark\r\n"));
    // Player 2's total on 20 is his two T20: three closing marks and three scoring marks.
    EXPECT_TRUE(Has(w.g.strResultText[2], "    20=06\r\n"));

    // The next game starts from a clean board.
    Change();
    // The two changes after the end bring a new game in round 1 with player 1 to throw.
    Change();
    ASSERT_EQ(w.g.iCurPlayer, 1);
    EXPECT_EQ(w.g.iRound, 1);
    EXPECT_EQ(CricketBoardOf(w).cri.bEliminated, PerPlayer<bool>{});
    for (int p = 1; p <= 4; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(Marks(w, p), std::vector<int>(7, 0));
        EXPECT_EQ(w.g.iScore[p], 0);
        EXPECT_EQ(w.lblPlayerCount[p].caption.get(), "0");
        for (int n = 0; n < 7; ++n) {
            EXPECT_EQ(Symbol(CricketBoardOf(w).MarkBox(p, n)), 0);
            EXPECT_EQ(CricketBoardOf(w).cri.iMarkTotals[p][n], 0);
        }
    }
    for (int n = 0; n < 7; ++n) EXPECT_EQ(CricketBoardOf(w).lblNumber[n].foreColor.get(), colors::White);
    // A T20 in the new game lands on an open 20 again, so it closes normally instead of dying.
    Throw({"T20"});
    EXPECT_EQ(CricketBoardOf(w).cri.iMarks[1][k20], 3);
}

// A whole standard game of two, won by the leader closing the bull.
TEST_F(Cricket, TwoPlayerStandardGame) {
    frmMainWindow& w = Start(game::Cricket, 2);
    ASSERT_FALSE(CricketBoardOf(w).cri.bCutThroat);
    ASSERT_FALSE(CricketBoardOf(w).cri.bOverkillOff);
    // In turn 2 player 2's close of 20 kills it, so its surplus mark counts for nothing; the
    // last T17 of turn 6 hits a dead number.
    const std::vector<std::vector<const char*>> turns = {
        {"T20", "T20", "T19"}, {"S20", "T20", "T18"}, {"T18", "T17", "D17"},
        {"T19", "T16", "T16"}, {"T16", "T15", "SBL"}, {"T15", "T17", "T17"},
    };
    // Player 1's 94 is 60 from the second T20 of turn 1 plus 2 × 17 = 34 in turn 3. Player 2's 48
    // is the second T16 of turn 4.
    const std::vector<std::vector<int>> scoresAfter = {{60, 0},  {60, 0},  {94, 0},
                                                       {94, 48}, {94, 48}, {94, 48}};
    // Marks counted per turn: a kill counts only its closing marks, so turn 2 is 1 + 2 + 3 = 6.
    // The dead T17 of turn 6 adds nothing to 3 + 3.
    const std::vector<int> roundMarks = {9, 6, 8, 9, 7, 6};
    for (std::size_t t = 0; t < turns.size(); ++t) {
        SCOPED_TRACE(t);
        // Turns alternate, with player 1 on the even indexes.
        ASSERT_EQ(w.g.iCurPlayer, static_cast<int>(t % 2) + 1);
        for (const char* dart : turns[t]) Throw({dart});
        EXPECT_EQ(Scores(w), scoresAfter[t]);
        EXPECT_EQ(CricketBoardOf(w).cri.iRoundMarks, roundMarks[t]);
        Change();
    }
    EXPECT_EQ(Marks(w, 1), (std::vector<int>{-1, -1, -1, -1, -1, -1, 1}));
    EXPECT_EQ(Marks(w, 2), (std::vector<int>{-1, -1, -1, -1, -1, -1, 0}));

    // The double bull's two marks close the bull exactly, and 94 against 48 wins.
    Throw({"DBL"});
    ASSERT_TRUE(w.g.bGameOver);
    EXPECT_EQ(Marks(w, 1), (std::vector<int>{-1, -1, -1, -1, -1, -1, 3}));
    EXPECT_EQ(Marks(w, 2), (std::vector<int>{-1, -1, -1, -1, -1, -1, 0}));
    EXPECT_EQ(Scores(w), (std::vector<int>{94, 48}));
    EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER1 WINS!!");

    const std::string& one = w.g.strResultText[1];
    const std::string& two = w.g.strResultText[2];
    EXPECT_TRUE(Has(one, "Player:1 (PLAYER1) [WIN]\r\n"));
    // Ten darts for the winner, nine for player 2.
    EXPECT_TRUE(Has(one, "AVERAGE MARK PER DART = 2.600 "));
    EXPECT_TRUE(Has(two, "AVERAGE MARK PER DART = 2.333 "));
    EXPECT_TRUE(Has(one, " ROUND:04[DBL,   ,   ]-2Mark\r\n"));
    EXPECT_TRUE(Has(two, " ROUND:01[S20,T20,T18]-6Mark\r\n"));
    EXPECT_TRUE(Has(two, " ROUND:03[T15,T17,T17]-6Mark\r\n"));
    EXPECT_TRUE(Has(one,
                    "    20=06\r\n    19=03\r\n    18=03\r\n    17=05\r\n"
                    "    16=03\r\n    15=03\r\n  BULL=03\r\n"));
    // The per-number totals are the counted marks. Player 2's 20 holds 1 + 2, since the T20's
    // surplus was lost to the kill, and his dead T17 adds nothing to 17.
    EXPECT_TRUE(Has(two,
                    "    20=03\r\n    19=03\r\n    18=03\r\n    17=03\r\n"
                    "    16=06\r\n    15=03\r\n  BULL=00\r\n"));
}

}  // namespace
}  // namespace kalv::test
