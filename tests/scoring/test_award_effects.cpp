/*
 * Drives award effects through the main window on the test host: each test writes a resource file
 * that names sounds, pictures and a movie with their waits, plus placeholder media files, then
 * delivers darts. DeliverHit returns only after the effect has run on the virtual clock, so
 * callbacks scheduled with host.at sample the window's controls at chosen moments inside the
 * effect. The fixture builds each window with sound and award display on, and RoundOf501 leaves
 * the first player one T20 short of a 180. The tests cover picture timing scaled by SPEED, START
 * interrupting, refused darts, busts, the display turned off, the last round, movies, cricket
 * marks, Shanghai and the menu panel that plays the awards.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "basAward.h"
#include "cricket/CricketBoard.h"

namespace kalv::test {
namespace {

// Two TON80 pictures: 100 ms before the sound, 200 ms after it, then 1000 and 500 ms.
constexpr const char* kResource =
    "[SOUND]\r\nTON80=ton80.wav\r\nBURST=burst.wav\r\nHOURSE=horse.wav\r\n9COUNT=9count.wav\r\n"
    "[IMAGE]\r\nTON80_MAX=2\r\nTON80_SND_WAIT=100\r\nTON80_PRE_WAIT=200\r\n"
    "TON80_01_IMG=t1.png\r\nTON80_01_WAIT=1000\r\nTON80_02_IMG=t2.png\r\nTON80_02_WAIT=500\r\n"
    "[MOVIE]\r\nUSE_MOVIE=0\r\nTON80_MOVIE=t.mpg\r\n";

// Every window gets its media from the temp folder, so the SOUND, IMAGE and MOVIE folders are
// created before the window is made.
class AwardEffects : public MainWindowTest {
  protected:
    frmMainWindow& Window(Settings settings = {}, const std::string& resource = kResource) {
        folder.write("RESOURCE.ini", resource);
        std::filesystem::create_directories(folder.path() / "SOUND");
        std::filesystem::create_directories(folder.path() / "IMAGE");
        std::filesystem::create_directories(folder.path() / "MOVIE");
        for (const char* name : {"ton80.wav", "burst.wav", "horse.wav", "9count.wav"}) {
            folder.write(std::string("SOUND/") + name, "RIFF");
        }
        for (const char* name : {"t1.png", "t2.png"})
            folder.write(std::string("IMAGE/") + name, "PNG");
        folder.write("MOVIE/t.mpg", "MPEG");
        // The check boxes are set after Make, so every test starts with both sound and award
        // display on unless it clears them.
        frmMainWindow& w = Make(std::move(settings));
        w.chkSound.value = true;
        w.chkAwards.value = true;
        return w;
    }

    // The first player's round of 501 up to its last dart, past the busy time of the start.
    frmMainWindow& RoundOf501(Settings settings = {}, const std::string& resource = kResource) {
        Window(std::move(settings), resource);
        Start(game::G501, 2);
        // After two T20s the score is 501 - 120 = 381, and the T20 each test then delivers makes
        // the 180 that starts TON80.
        host.advance(window->settings.BUSYTIME);
        Throw({"T20", "T20"});
        return *window;
    }

    std::vector<std::string> Played() const {
        std::vector<std::string> names;
        // Only file names are kept, so the temp folder's path does not enter the comparison.
        for (const PlayedSound& s : host.sounds)
            names.push_back(std::filesystem::path(s.path).filename().string());
        return names;
    }

    // Nothing of an effect is left on the board.
    static void ExpectBoardIntact(const frmMainWindow& w) {
        EXPECT_TRUE(w.picBackFrame.visible);
        EXPECT_TRUE(w.lblFooter.visible);
        EXPECT_FALSE(w.lblFooter.transparent);
        EXPECT_FALSE(w.lblEffect.visible);
        EXPECT_FALSE(w.picEffectMovie.visible);
        for (int i = 0; i < kGroupPictures; ++i) EXPECT_FALSE(w.imgEffect[i].visible) << i;
        for (int d = 1; d <= 3; ++d) EXPECT_FALSE(w.picEffect[d].visible) << d;
        EXPECT_FALSE(w.bEffectRunning);
    }
};

// One sample of the screen: the effect text, whether the back frame shows, and the first two
// pictures.
struct Snapshot {
    std::string effect;
    bool board = false;
    bool picture0 = false;
    bool picture1 = false;
};

TEST_F(AwardEffects, Ton80ShowsItsPicturesForTheirWaitsScaledBySpeed) {
    for (const double speed : {1.0, 0.5}) {
        SCOPED_TRACE(speed);
        host.sounds.clear();
        // A fresh window on each pass keeps the first speed's state out of the second, and
        // clearing sounds keeps Played to this pass.
        window.reset();
        Settings settings;
        settings.SPEED = speed;
        frmMainWindow& w = RoundOf501(settings);
        const std::int64_t t0 = host.nowMs();
        std::vector<Snapshot> seen;
        const auto look = [&] {
            seen.push_back({w.lblEffect.caption, w.picBackFrame.visible, w.imgEffect[0].visible,
                            w.imgEffect[1].visible});
        };
        // Just before and after each step: 100 + 200 before the first picture, 1000 for it.
        for (const int at : {250, 350, 1250, 1350, 1750})
            host.at(t0 + static_cast<int>(at * speed), look);
        // At speed 0.5 every step halves: the first picture comes at 150 ms, the second at 650,
        // and the pictures end at 900, so the samples at 125, 175, 625, 675 and 875 fall on the
        // same sides of each step.
        w.DeliverHit("T20");

        ASSERT_EQ(seen.size(), 5u);
        EXPECT_EQ(seen[0].effect, "TON EIGHTY!!!");
        EXPECT_TRUE(seen[0].board);
        EXPECT_FALSE(seen[0].picture0);
        EXPECT_TRUE(seen[1].picture0);
        EXPECT_FALSE(seen[1].board);
        EXPECT_TRUE(seen[2].picture0);
        EXPECT_FALSE(seen[3].picture0);
        EXPECT_TRUE(seen[3].picture1);
        EXPECT_TRUE(seen[4].picture1);
        // The pictures' 1800 ms scale with SPEED; the closing 500 ms do not. The blink's lamp
        // commands let a few ms pass as well.
        EXPECT_NEAR(static_cast<double>(host.nowMs() - t0), 1800 * speed + 500, 40);
        EXPECT_EQ(Played(), std::vector<std::string>{"ton80.wav"});
        // A single 180 counts three awards, one each.
        EXPECT_EQ(w.g.awards.Of(1, TON80), 1);
        EXPECT_EQ(w.g.awards.Of(1, HIGHTON), 1);
        EXPECT_EQ(w.g.awards.Of(1, THREEINABED), 1);
        ExpectBoardIntact(w);
    }
}

// PLAYER CHANGE at any step ends the effect within one step, takes everything down and moves the
// turn on once; the dart is neither lost nor counted twice.
TEST_F(AwardEffects, PlayerChangeDuringTheEffectEndsItAtTheNextStep) {
    struct Case {
        const char* name;
        int pressAt;  // ms after the third dart
    } const cases[] = {
        {"before the sound", 60},      {"before the first picture", 160},
        {"on the first picture", 700}, {"on the second picture", 1500},
        {"in the closing wait", 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        frmMainWindow& w = RoundOf501();
        const std::int64_t t0 = host.nowMs();
        // The press is scheduled on the virtual clock, so it lands inside the effect that the next
        // line starts.
        host.at(t0 + c.pressAt, [&] { w.btnStart_Click(); });
        w.DeliverHit("T20");

        // The effect stops within 50 ms of the press instead of running its full 2300 ms.
        EXPECT_LE(host.nowMs() - t0, c.pressAt + 50);
        ExpectBoardIntact(w);
        EXPECT_EQ(w.g.iCurPlayer, 2);
        // 501 - 180 = 321 shows the third T20 was counted exactly once despite the interruption.
        EXPECT_EQ(w.g.iScore[1], 321);
        EXPECT_EQ(w.g.strHistCode[1][1], (PerDart<std::string>{"", "T20", "T20", "T20"}));
        EXPECT_EQ(w.g.awards.Of(1, TON80), 1);
        EXPECT_EQ(w.lblFooter.caption.get(), "PLAYER2: THROW DARTS");
    }
}

TEST_F(AwardEffects, DartsDuringTheEffectAreRefused) {
    frmMainWindow& w = RoundOf501();
    const std::int64_t t0 = host.nowMs();
    // A dart 500 ms in lands while the pictures run.
    host.at(t0 + 500, [&] { w.DeliverHit("S01"); });
    w.DeliverHit("T20");
    // The refused dart only beeps: score and dart count stay where the 180 left them.
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(w.g.iScore[1], 321);
    EXPECT_EQ(w.g.iDart, 3);
}

TEST_F(AwardEffects, ABustPlaysOnlyTheBustSound) {
    frmMainWindow& w = Window();
    Start(game::G501, 2);
    // With 10 left, S20 overshoots, which makes the bust.
    w.g.iScore[1] = 10;
    w.DeliverHit("S20");
    EXPECT_EQ(Played(), std::vector<std::string>{"burst.wav"});
    EXPECT_EQ(w.lblFooter.caption.get(), "SINGLE 20");
    EXPECT_EQ(AwardSummaryText(w.g.awards, 1, kResultPrefix), "");
    ExpectBoardIntact(w);
}

TEST_F(AwardEffects, WithoutTheDisplayTheAwardIsCountedAndOnlyItsTextShows) {
    frmMainWindow& w = RoundOf501();
    // Cleared after RoundOf501 turned it on, so only the award display is off for the final dart.
    w.chkAwards.value = false;
    const std::int64_t t0 = host.nowMs();
    std::string shown;
    host.at(t0 + 300, [&] { shown = w.lblEffect.caption; });
    w.DeliverHit("T20");
    EXPECT_EQ(shown, "TON EIGHTY!!!");
    // Without sound and pictures the effect is only its text, about 600 ms instead of 2300.
    EXPECT_NEAR(static_cast<double>(host.nowMs() - t0), 600, 20);
    EXPECT_TRUE(host.sounds.empty());
    EXPECT_EQ(w.g.awards.Of(1, TON80), 1);
    ExpectBoardIntact(w);
}

TEST_F(AwardEffects, InTheLastRoundOnlyLastRoundShowsTheMedia) {
    for (const bool lastRound : {false, true}) {
        SCOPED_TRACE(lastRound);
        host.sounds.clear();
        window.reset();
        Settings settings;
        settings.LASTROUND = lastRound;
        Window(settings);
        frmMainWindow& w = Start(game::G501, 1);
        // Capping the game at one round makes this first round the last.
        w.g.iMaxRound = 1;
        host.advance(w.settings.BUSYTIME);
        Throw({"T20", "T20"});
        w.DeliverHit("T20");
        EXPECT_EQ(w.g.awards.Of(1, TON80), 1);
        EXPECT_EQ(!host.sounds.empty(), lastRound);  // the game-end sound is not configured
        EXPECT_NE(w.g.strResultText[1].find("      1  TON 80\r\n"), std::string::npos);
    }
}

TEST_F(AwardEffects, MoviePlaysInTheMovieBoxUntilItsEnd) {
    std::string resource = kResource;
    // 11 is the length of "USE_MOVIE=0".
    resource.replace(resource.find("USE_MOVIE=0"), 11, "USE_MOVIE=1");
    // The host reports this length for the movie, and the effect waits for it.
    host.movieLengthMs["t.mpg"] = 3000;
    frmMainWindow& w = RoundOf501({}, resource);
    const std::int64_t t0 = host.nowMs();
    std::vector<bool> shown;
    for (const int at : {100, 3000})
        host.at(t0 + at,
                [&] { shown.push_back(w.picEffectMovie.visible && !w.imgEffect[0].visible); });
    w.DeliverHit("T20");
    EXPECT_EQ(shown, (std::vector<bool>{true, true}));
    // The movie, then the closing 500 ms.
    EXPECT_NEAR(static_cast<double>(host.nowMs() - t0), 3000 + 500, 40);
    // At least four calls: the open, the placement in picEffect, and the close at the end.
    ASSERT_GE(host.movieCalls.size(), 4u);
    EXPECT_EQ(host.movieCalls.front(), "open t.mpg");
    EXPECT_EQ(host.movieCalls[1], "show in picEffect");
    EXPECT_EQ(host.movieCalls.back(), "close t.mpg");
    EXPECT_TRUE(Played().empty());
    ExpectBoardIntact(w);
}

// T20, T19 and T18 close three different numbers with nine marks, which counts both WHITE HORSE
// and 9 COUNT.
TEST_F(AwardEffects, CricketWhiteHorseAndTheMarksDisplay) {
    frmMainWindow& w = Window();
    Start(game::Cricket, 2);
    host.advance(w.settings.BUSYTIME);
    Throw({"T20", "T19"});
    CricketBoard& board = w.Panel<CricketBoard>();
    // The number board, both mark columns and the round's marks, each as it shows.
    const auto boardShown = [&] {
        std::vector<bool> shown{board.lblNumber[0].visible, board.fraTempMarks.visible};
        for (int p = 1; p <= 2; ++p) shown.push_back(board.MarkBox(p, 0).visible);
        return shown;
    };
    std::vector<bool> duringPictures;
    // 300 ms into the effect the pictures cover the board, so the number board and mark boxes are
    // sampled hidden.
    host.at(host.nowMs() + 300, [&] { duringPictures = boardShown(); });
    w.DeliverHit("T18");
    EXPECT_EQ(w.g.awards.Of(1, WHITEHORSE), 1);
    EXPECT_EQ(w.g.awards.Of(1, COUNT9), 1);
    EXPECT_EQ(Played(), std::vector<std::string>{"horse.wav"});
    EXPECT_TRUE(board.lblCricketHeader.visible);
    EXPECT_EQ(duringPictures, (std::vector<bool>{false, false, false, false}));
    // Back as it was, before PLAYER CHANGE: player 1's three closed numbers stay on the board.
    EXPECT_EQ(boardShown(), (std::vector<bool>{true, true, true, true}));
    // Only the two players' mark boxes return.
    EXPECT_FALSE(board.MarkBox(3, 0).visible);
    EXPECT_EQ(board.MarkBox(1, 0).drawing.get().size(), 3u);

    Change();
    host.advance(w.settings.BUSYTIME);
    // T17, T17 and T16 also make nine marks but close only two numbers, so player 2 gets 9 COUNT
    // without WHITE HORSE.
    Throw({"T17", "T17"});
    std::vector<bool> marksShown;
    std::vector<bool> boardDuringMarks;
    // Sampled 700 ms into the marks display.
    host.at(host.nowMs() + 700, [&] {
        for (int d = 1; d <= 3; ++d) marksShown.push_back(w.picEffect[d].visible);
        boardDuringMarks = boardShown();
    });
    w.DeliverHit("T16");
    EXPECT_EQ(marksShown, (std::vector<bool>{true, true, false}));
    // The big marks cover the number column: it steps aside and comes back.
    EXPECT_EQ(boardDuringMarks, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(boardShown(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(w.g.awards.Of(2, COUNT9), 1);
    EXPECT_EQ(w.g.awards.Of(2, WHITEHORSE), 0);
    EXPECT_EQ(w.picEffect[1].drawing.get().size(), 3u);
    // The big marks are drawn in the thrower's colour, here player 2's.
    EXPECT_EQ(w.picEffect[1].drawing.get()[0].color, kPlayerColor[2]);
    ExpectBoardIntact(w);

    // Ends the game through the cricket family's end routine so the result texts are written and
    // can be searched for the award lines.
    FamilyOf(game::Cricket).routines.end(w, 2, 2, 3, true);
    EXPECT_NE(w.g.strResultText[1].find(
                  "(100%STATS[Mark Per Dart])\r\n      1  WHITE HORSE\r\n      1  9 COUNT\r\n"),
              std::string::npos);
    EXPECT_NE(w.g.strResultText[2].find("(100%STATS[Mark Per Dart])\r\n      1  9 COUNT\r\n"),
              std::string::npos);
}

// Shanghai needs a single, a double and a triple of one number in any order; S20 S20 T20 has no
// double and shows nothing.
TEST_F(AwardEffects, ShanghaiShowsFor700Ms) {
    struct Case {
        std::vector<const char*> darts;
        bool shanghai;
    } const cases[] = {{{"S20", "D20", "T20"}, true},
                       {{"S20", "S20", "T20"}, false},
                       {{"S05", "T05", "D05"}, true}};
    for (const Case& c : cases) {
        window.reset();
        frmMainWindow& w = Window();
        Start(game::G501, 2);
        Throw({c.darts[0], c.darts[1]});
        std::string during;
        // 600 ms falls inside the 700 ms the caption is held.
        host.at(host.nowMs() + 600, [&] { during = w.lblScore.caption; });
        w.DeliverHit(c.darts[2]);
        host.wait(700);  // runs the look when nothing waited
        EXPECT_EQ(during == "上海!", c.shanghai) << c.darts[0] << c.darts[1] << c.darts[2];
        // Whether shown or not, the caption is no longer the Shanghai text once the 700 ms have
        // passed.
        EXPECT_NE(w.lblScore.caption.get(), "上海!");
    }
}

TEST_F(AwardEffects, TheMenuPanelPlaysEveryAward) {
    Window();
    // Window writes the resources first, so Activate reuses that window and only adds the key map
    // and the key scanner.
    frmMainWindow& w = Activate();
    w.chkSound.value = true;
    w.chkAwards.value = true;
    // The double click on the message opens the effect panel.
    w.lblMessage_DblClick();
    ASSERT_TRUE(w.fraEffect.visible);
    EXPECT_EQ(w.btnEffect[1].caption.get(), "黒");

    w.btnEffect_Click(7);  // 全
    const std::vector<std::pair<Award, int>> counted = {
        {HATTRICK, 2}, {THREEINTHEBLACK, 1}, {THREEINABED, 3}, {TON80, 1},
        {LOWTON, 1},   {HIGHTON, 1},         {WHITEHORSE, 1},  {COUNT9, 1}};
    for (const auto& [award, n] : counted) EXPECT_EQ(w.g.awards.Of(1, award), n) << award;
    // Only TON80 and WHITE HORSE have sounds configured, so only those two play.
    EXPECT_EQ(Played(), (std::vector<std::string>{"ton80.wav", "horse.wav"}));
    EXPECT_TRUE(w.fraEffect.enabled);
    EXPECT_TRUE(w.btnEffect[7].enabled);
    EXPECT_EQ(w.focus(), &w.btnEffect[7]);
    EXPECT_TRUE(w.tmrMainMenuRefresh.enabled);
    EXPECT_EQ(w.lblFooter.caption.get(), "");
    EXPECT_FALSE(w.picBackFrame.visible);

    // START during the panel ends it and starts nothing; the next new game forgets its counts.
    host.at(host.nowMs() + 100, [&] { w.btnStart_Click(); });
    w.btnEffect_Click(7);
    EXPECT_EQ(w.g.awards.Of(1, HATTRICK), 3);
    EXPECT_EQ(w.g.awards.Of(1, TON80), 1);
    // No game begins from the press: there is still no current player and START stays usable.
    EXPECT_EQ(w.g.iCurPlayer, 0);
    EXPECT_TRUE(w.btnStart.enabled);
    // Starting a real game hides the panel and clears the panel's award counts.
    Start(game::G501, 1);
    EXPECT_FALSE(w.fraEffect.visible);
    EXPECT_EQ(AwardSummaryText(w.g.awards, 1, kResultPrefix), "");
}

}  // namespace
}  // namespace kalv::test
