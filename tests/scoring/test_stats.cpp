/*
 * Checks game statistics. Get01Stats, GetCricketStats, StatsAverage and BullCountText are called
 * on hand-built GameState values, and whole games played through the main window check the same
 * figures at their end. Two sets are kept: the 80% set, taken once at a trigger point and then
 * frozen, and the 100% set, taken at the end. Each holds a per-round average plus splits: doubles
 * are the odd ([1]) and even ([2]) rounds, and trios are the rounds by position 1, 2, 3 within
 * each group of three. Players and rounds count from 1, and index 0 is unused.
 */
#include <array>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "basStats.h"

namespace kalv::test {
namespace {

// A zero-one state of `players` with the rounds of each player (the score of each round; -1 a
// bust round) and the scores left.
GameState ZeroOneRounds(const std::vector<std::vector<int>>& rounds, const std::vector<int>& left) {
    // A default GameState with iDefScore 501, so the 80% trigger compares against 501.
    GameState g;
    g.iPlayers = static_cast<std::int16_t>(rounds.size());
    g.iDefScore = 501;
    for (int p = 1; p <= g.iPlayers; ++p) {
        const auto& mine = rounds[static_cast<std::size_t>(p - 1)];
        for (int r = 1; r <= static_cast<int>(mine.size()); ++r) {
            const int score = mine[static_cast<std::size_t>(r - 1)];
            // A bust round is stored as score 0 and marked by BST as its first dart's code, so its
            // history differs from a scoring round of zero.
            g.iRoundScore[p][r] = static_cast<std::int16_t>(score < 0 ? 0 : score);
            if (score < 0) g.strHistCode[p][r] = {"", "BST", "---", "---"};
        }
        g.iScore[p] = static_cast<std::int16_t>(left[static_cast<std::size_t>(p - 1)]);
    }
    return g;
}

TEST(Get01Stats, AveragesSplitsAndTriggers) {
    // a and R are the current player and round passed to Get01Stats, bust is the STATSBUST choice,
    // over is the game-end flag, and player is the player whose figures are checked.
    struct Case {
        const char* name;
        GameState g;
        int a, R;
        bool bust;
        bool over = false;
        int player = 1;
        double stats80;
        std::array<double, 3> doubles80{};
        std::array<double, 4> trios80{};
        bool taken100 = false;
    };
    // Worked cases. Rounds of 60, a bust and 81 average (60+81)/2 = 70.5, or 141/3 = 47 when busts
    // count. The odd rounds give 70.5, and the lone even round, a bust, gives 0 either way. The
    // trigger is 100 left of 501, and 101 left does not trigger. With a=1 in round 3, player 2 has
    // played only two rounds: (100+50)/2 = 75. Five rounds of 10, 20, 60, 40 and 90 give 44, odd
    // 160/3, even 30, and trios 25, 55 and 60.
    const Case cases[] = {
        {.name = "a bust round does not count as a round",
         .g = ZeroOneRounds({{60, -1, 81}}, {80}),
         .a = 1,
         .R = 3,
         .bust = false,
         .stats80 = 70.5,
         .doubles80 = {0, 70.5, 0},
         .trios80 = {0, 60, 0, 81}},
        {.name = "with STATSBUST it does",
         .g = ZeroOneRounds({{60, -1, 81}}, {80}),
         .a = 1,
         .R = 3,
         .bust = true,
         .stats80 = 47,
         .doubles80 = {0, 70.5, 0},
         .trios80 = {0, 60, 0, 81}},
        {.name = "101 left of 501 is not yet the 80% point",
         .g = ZeroOneRounds({{200, 200}}, {101}),
         .a = 1,
         .R = 2,
         .bust = false,
         .stats80 = 0},
        {.name = "100 left is",
         .g = ZeroOneRounds({{200, 201}}, {100}),
         .a = 1,
         .R = 2,
         .bust = false,
         .stats80 = 200.5,
         .doubles80 = {0, 200, 201},
         .trios80 = {0, 200, 201, 0}},
        {.name = "a later player has one round fewer",
         .g = ZeroOneRounds({{180, 180, 60}, {100, 50, 0}}, {81, 351}),
         .a = 1,
         .R = 3,
         .bust = false,
         .player = 2,
         .stats80 = 75,
         .doubles80 = {0, 100, 50},
         .trios80 = {0, 100, 50, 0}},
        {.name = "five rounds split into doubles and trios",
         .g = ZeroOneRounds({{10, 20, 60, 40, 90}, {0, 0, 0, 0, 0}}, {281, 501}),
         .a = 2,
         .R = 5,
         .bust = false,
         .over = true,
         .stats80 = 44,
         .doubles80 = {0, 160.0 / 3, 30},
         .trios80 = {0, 25, 55, 60},
         .taken100 = true},
        {.name = "no rounds yet",
         .g = ZeroOneRounds({{0}, {0}}, {501, 501}),
         .a = 1,
         .R = 1,
         .bust = false,
         .over = true,
         .player = 2,
         .stats80 = 0,
         .taken100 = true},
        {.name = "checked out",
         .g = ZeroOneRounds({{180, 180, 141}}, {0}),
         .a = 1,
         .R = 3,
         .bust = false,
         .stats80 = 167,
         .doubles80 = {0, 160.5, 180},
         .trios80 = {0, 180, 180, 141},
         .taken100 = true},
    };
    // A checkout (0 left) takes the 100% set even with over false: 180, 180 and 141 give 167.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState g = c.g;
        Get01Stats(g, c.a, c.R, c.bust, c.over);
        EXPECT_DOUBLE_EQ(g.fStats80[c.player], c.stats80);
        // Each case expects the 80% set to be taken exactly when its average is nonzero or the
        // game is over.
        EXPECT_EQ(g.bStats80Done, c.stats80 != 0 || c.over);
        for (int i = 1; i <= 2; ++i)
            EXPECT_DOUBLE_EQ(g.fDoubles80[c.player][i], c.doubles80[i]) << "doubles " << i;
        for (int i = 1; i <= 3; ++i)
            EXPECT_DOUBLE_EQ(g.fTrios80[c.player][i], c.trios80[i]) << "trios " << i;
        EXPECT_EQ(g.bStats100Done, c.taken100);
        if (c.taken100) {
            // When the 100% set is taken in the same call as the 80% set, both hold the same
            // average.
            EXPECT_DOUBLE_EQ(g.fStats100[c.player], c.stats80);
        }
    }
}

TEST(Get01Stats, ASetOnceTakenStaysAsItWas) {
    GameState g = ZeroOneRounds({{200, 201}}, {100});
    // Takes the 80% set at 200.5 with 100 left.
    Get01Stats(g, 1, 2, false, false);
    g.iRoundScore[1][3] = 100;
    g.iScore[1] = 0;
    // A 100 round checks out, so the 100% set is 501/3 = 167 while the 80% set stays 200.5.
    Get01Stats(g, 1, 3, false, true);
    EXPECT_DOUBLE_EQ(g.fStats80[1], 200.5);
    EXPECT_DOUBLE_EQ(g.fStats100[1], 167);
}

TEST(GetCricketStats, SixClosedTheLimitRoundOrTheEnd) {
    struct Case {
        const char* name;
        // Count of numbers player 1 has closed; limit is the STATSLIMIT round.
        int closed1;
        int a, R, limit;
        bool over;
        bool taken80;
    };
    // The 80% set is taken when six numbers are closed, at the last player's turn in the limit
    // round (a equal to iPlayers, here 2, and R equal to limit), or at the end. Five closed, or
    // the first player of the limit round, is not enough.
    const Case cases[] = {
        {.name = "five closed",
         .closed1 = 5,
         .a = 2,
         .R = 4,
         .limit = 20,
         .over = false,
         .taken80 = false},
        {.name = "six closed",
         .closed1 = 6,
         .a = 1,
         .R = 4,
         .limit = 20,
         .over = false,
         .taken80 = true},
        {.name = "the limit round's last player",
         .closed1 = 0,
         .a = 2,
         .R = 10,
         .limit = 10,
         .over = false,
         .taken80 = true},
        {.name = "the limit round's first player",
         .closed1 = 0,
         .a = 1,
         .R = 10,
         .limit = 10,
         .over = false,
         .taken80 = false},
        {.name = "the end",
         .closed1 = 0,
         .a = 1,
         .R = 3,
         .limit = 20,
         .over = true,
         .taken80 = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState g;
        g.iPlayers = 2;
        // Every round of player 1 scores 2, so a taken set averages exactly 2.0.
        for (int r = 1; r <= c.R; ++r) g.iRoundScore[1][r] = 2;
        // One closed count per player, indexed from 1, with index 0 unused.
        GetCricketStats(g, {0, c.closed1, 0, 0, 0}, c.a, c.R, c.limit, c.over);
        EXPECT_EQ(g.bStats80Done, c.taken80);
        EXPECT_DOUBLE_EQ(g.fStats80[1], c.taken80 ? 2.0 : 0.0);
        EXPECT_EQ(g.bStats100Done, c.over);
    }
}

TEST(StatsAverage, NothingToDivideIsZero) {
    // From these cases: with the last argument false the first is divided by the second minus the
    // third (100/(4−2) = 50), and with true by the second alone (100/4 = 25). A zero first or
    // second argument, or a second equal to the third, gives 0 either way, so (100,2,2,true) is 0,
    // not 50.
    EXPECT_EQ(StatsAverage(0, 3, 0, false), 0);
    EXPECT_EQ(StatsAverage(100, 0, 0, true), 0);
    EXPECT_EQ(StatsAverage(100, 2, 2, false), 0);
    EXPECT_EQ(StatsAverage(100, 2, 2, true), 0);
    EXPECT_EQ(StatsAverage(100, 4, 2, true), 25);
    EXPECT_EQ(StatsAverage(100, 4, 2, false), 50);
}

TEST(BullCountText, OneLinePerBullKind) {
    GameState g;
    g.strHistCode[1][1] = {"", "DBL", "SBL", "DBL"};
    g.strHistCode[1][2] = {"", "SBL", "S20", "   "};
    // Player 1 has two DBL and two SBL; each kind is a line holding a count right-aligned in seven
    // places, two spaces, its name and CRLF.
    EXPECT_EQ(BullCountText(g, 1, false), "      2  D-BULL\r\n      2  S-BULL\r\n");
    g.strHistCode[1][2][1] = "S01";
    // After S01 replaces an SBL the single-bull count is 1; the true flag pads with full-width
    // spaces, and a player with no bulls gets an empty string.
    EXPECT_EQ(BullCountText(g, 1, true), "　　 2  D-BULL\r\n　　 1  S-BULL\r\n");
    EXPECT_EQ(BullCountText(g, 2, true), "");
}

using StatsGame = MainWindowTest;

// Two players of 501: player 1 busts in round 3, reaches 100 at the end of round 4 (the 80%
// point) and checks out with the second dart of round 5.
struct ZeroOneGame {
    bool statsBust;
    double stats80[3];
    std::array<double, 3> doubles80[3];
    std::array<double, 4> trios80[3];
    double stats100[3];
    std::array<double, 3> doubles100[3];
    std::array<double, 4> trios100[3];
};

TEST_F(StatsGame, TwoPlayer501WithAndWithoutBustRounds) {
    // Rounds alternate between the players. Player 1 scores 180, 180, a bust (180 thrown with 141
    // left), 41 to reach 100, then 100 by T20 D20. Player 2 scores 60, 100, 180 and 15. At the 80%
    // point player 1 has 401 in three rounds (401/3, or 401/4 with busts) and player 2 has 340 in
    // three. At the end player 1 averages 501/4 = 125.25, or 501/5 = 100.2, and player 2 355/4 =
    // 88.75.
    const ZeroOneGame games[] = {
        {.statsBust = false,
         .stats80 = {0, 401.0 / 3, 340.0 / 3},
         .doubles80 = {{}, {0, 180, 110.5}, {0, 120, 100}},
         .trios80 = {{}, {0, 110.5, 180, 0}, {0, 60, 100, 180}},
         .stats100 = {0, 125.25, 88.75},
         .doubles100 = {{}, {0, 140, 110.5}, {0, 120, 57.5}},
         .trios100 = {{}, {0, 110.5, 140, 0}, {0, 37.5, 100, 180}}},
        {.statsBust = true,
         .stats80 = {0, 100.25, 340.0 / 3},
         .doubles80 = {{}, {0, 90, 110.5}, {0, 120, 100}},
         .trios80 = {{}, {0, 110.5, 180, 0}, {0, 60, 100, 180}},
         .stats100 = {0, 100.2, 88.75},
         .doubles100 = {{}, {0, 280.0 / 3, 110.5}, {0, 120, 57.5}},
         .trios100 = {{}, {0, 110.5, 140, 0}, {0, 37.5, 100, 180}}},
    };
    for (const ZeroOneGame& game : games) {
        SCOPED_TRACE(game.statsBust ? "STATSBUST" : "no STATSBUST");
        window.reset();
        Settings settings;
        settings.STATSBUST = game.statsBust;
        Make(settings);
        frmMainWindow& w = Start(game::G501, 2);
        const std::vector<std::vector<const char*>> rounds = {
            {"T20", "T20", "T20"}, {"S20", "S20", "S20"}, {"T20", "T20", "T20"},
            {"S20", "S20", "T20"}, {"T20", "T20", "T20"}, {"T20", "T20", "T20"},
            {"S20", "S20", "S01"}, {"S05", "S05", "S05"},
        };
        for (std::size_t i = 0; i < rounds.size(); ++i) {
            Throw({rounds[i][0], rounds[i][1], rounds[i][2]});
            Change();
            // The 80% point is the end of player 1's round 4, and stays as it was then.
            EXPECT_EQ(w.g.bStats80Done, i >= 6) << i;
        }
        Throw({"T20", "D20"});
        ASSERT_TRUE(w.g.bGameOver);
        for (int p = 1; p <= 2; ++p) {
            SCOPED_TRACE(p);
            EXPECT_DOUBLE_EQ(w.g.fStats80[p], game.stats80[p]);
            EXPECT_DOUBLE_EQ(w.g.fStats100[p], game.stats100[p]);
            for (int i = 1; i <= 2; ++i) {
                EXPECT_DOUBLE_EQ(w.g.fDoubles80[p][i], game.doubles80[p][i]) << i;
                EXPECT_DOUBLE_EQ(w.g.fDoubles100[p][i], game.doubles100[p][i]) << i;
            }
            for (int i = 1; i <= 3; ++i) {
                EXPECT_DOUBLE_EQ(w.g.fTrios80[p][i], game.trios80[p][i]) << i;
                EXPECT_DOUBLE_EQ(w.g.fTrios100[p][i], game.trios100[p][i]) << i;
            }
        }
        // Player 1: 501 in 11 darts (the bust round counts none); player 2: 355 in 12.
        EXPECT_DOUBLE_EQ(w.g.fPerDart[1], 45.55);
        // Zero-one per-dart figures keep two places: 501/11 = 45.545… and 355/12 = 29.583….
        EXPECT_DOUBLE_EQ(w.g.fPerDart[2], 29.58);
        // With busts counted, player 1's average is 501 over five rounds, 100.2.
        EXPECT_DOUBLE_EQ(w.g.fAverage[1], game.statsBust ? 100.2 : 133.6);
    }
}

// Four players: the checkout of player 1 in round 4 takes both sets at once; players 2..4
// have played three rounds.
TEST_F(StatsGame, FourPlayer501TakesBothSetsAtTheCheckout) {
    for (bool statsBust : {false, true}) {
        SCOPED_TRACE(statsBust);
        window.reset();
        Settings settings;
        settings.STATSBUST = statsBust;
        Make(settings);
        frmMainWindow& w = Start(game::G501, 4);
        // Each round: player 1 scores 180, player 2 60, player 3 misses and player 4 171. In round
        // 3 player 1 has 21 left and player 4 has 45, so each third dart busts.
        for (int r = 1; r <= 3; ++r) {
            Throw({"T20", "T20", "T20"});  // the third round's third dart busts
            Change();
            Throw({"S20", "S20", "S20"});
            Change();
            Throw({"   ", "   ", "   "});
            Change();
            Throw({"T19", "T19", "T19"});  // busts in round 3 too
            Change();
        }
        // Player 1 checks out 141 without ever having 100 or less, so both sets are taken here and
        // match: 167 or 501/4, while player 4 has 342/2 = 171 or 342/3 = 114.
        Throw({"T20", "T19", "D12"});
        ASSERT_TRUE(w.g.bGameOver);
        const std::array<double, 5> expected = statsBust
                                                   ? std::array<double, 5>{0, 501.0 / 4, 60, 0, 114}
                                                   : std::array<double, 5>{0, 167, 60, 0, 171};
        for (int p = 1; p <= 4; ++p) {
            EXPECT_DOUBLE_EQ(w.g.fStats80[p], expected[static_cast<std::size_t>(p)]) << p;
            EXPECT_DOUBLE_EQ(w.g.fStats100[p], expected[static_cast<std::size_t>(p)]) << p;
        }
        // Player 4: rounds 1 and 3 (odd) hold 171 and a bust.
        EXPECT_DOUBLE_EQ(w.g.fDoubles80[4][1], statsBust ? 85.5 : 171);
        // Player 1's trio position 1 holds rounds 1 and 4: (180+141)/2 = 160.5.
        EXPECT_DOUBLE_EQ(w.g.fTrios80[1][1], 160.5);
    }
}

// Cricket, two players: player 1 marks 5, then 3 a round on the 20; player 2 one a round on
// the 19 until it dies in round 11. Player 1 closes the sixth number with the second dart of
// round 12 and wins with the first dart of round 13.
TEST_F(StatsGame, CricketStatsAtTheLimitTheSixthCloseOrEveryDart) {
    struct Case {
        const char* name;
        int limit;
        bool throwStats;
        double stats80[3];
    };
    // Player 1 has 32 marks after round 10 (3.2, against player 2's 10 in 10 rounds) and 49 after
    // round 12. The sixth close counts player 1's whole round 12, 49/12. STATSTHROW takes the set
    // at the closing dart, before the DBL, giving 47/12. Player 2 has then played 11 rounds for 10
    // marks.
    const Case cases[] = {
        {.name = "STATSLIMIT 10", .limit = 10, .throwStats = false, .stats80 = {0, 3.2, 1.0}},
        {.name = "the sixth number closed",
         .limit = 20,
         .throwStats = false,
         .stats80 = {0, 49.0 / 12, 10.0 / 11}},
        {.name = "STATSTHROW",
         .limit = 20,
         .throwStats = true,
         .stats80 = {0, 47.0 / 12, 10.0 / 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        Settings settings;
        settings.STATSLIMIT = c.limit;
        settings.STATSTHROW = c.throwStats;
        Make(settings);
        // Without the overkill limit: player 1 soon leads by more than 200.
        frmMainWindow& w = Start(game::Cricket, 2, {static_cast<Option>(1)});
        for (int r = 1; r <= 12; ++r) {
            if (r == 1) Throw({"T20", "S20", "S20"});
            if (r >= 2 && r <= 10) Throw({"S20", "S20", "S20"});
            if (r == 11) Throw({"T19", "T18", "T17"});
            if (r == 12) Throw({"T16", "T15", "DBL"});
            Change();
            Throw({"S19", "   ", "   "});
            Change();
        }
        // SBL, the first dart of round 13, wins for player 1.
        Throw({"SBL"});
        ASSERT_TRUE(w.g.bGameOver);
        EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER1 WINS!!");
        for (int p = 1; p <= 2; ++p) EXPECT_DOUBLE_EQ(w.g.fStats80[p], c.stats80[p]) << p;
        // The 100% set divides by the rounds played at the end: 13 for player 1 and 12 for player
        // 2.
        EXPECT_DOUBLE_EQ(w.g.fStats100[1], 50.0 / 13);
        EXPECT_DOUBLE_EQ(w.g.fStats100[2], 10.0 / 12);
        // Cricket per-dart figures keep three places: 50/37 = 1.3513… and 10/36 = 0.2777….
        EXPECT_DOUBLE_EQ(w.g.fPerDart[1], 1.351);  // 50 marks in 37 darts
        EXPECT_DOUBLE_EQ(w.g.fPerDart[2], 0.278);  // 10 in 36
        if (c.limit == 10) {
            // Player 1's odd rounds 1, 3, 5, 7 and 9 hold 17 marks (3.4) and the even ones 15
            // (3.0); trio position 1, rounds 1, 4, 7 and 10, holds 14 (3.5).
            EXPECT_DOUBLE_EQ(w.g.fDoubles80[1][1], 3.4);
            EXPECT_DOUBLE_EQ(w.g.fDoubles80[1][2], 3.0);
            EXPECT_DOUBLE_EQ(w.g.fTrios80[1][1], 3.5);
            EXPECT_DOUBLE_EQ(w.g.fAverage[1], 3.2);
        }
    }
}

}  // namespace
}  // namespace kalv::test
