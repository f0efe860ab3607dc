/*
 * Checks the high-score lists from formatting through to file and screen. PlaceText and
 * RankingText format places and list lines per RankStyle, CricketRankValue turns a cricket
 * statistic into the stored value, and each game family's rankSection maps a game and its checked
 * boxes to a HISCORE.ini section and title. The Ranking fixture plays games to their end through
 * the main window. It checks who is entered, when a name is asked, what the other record files
 * hold, how a failed write is reported, and how the menu shows, hides and places the list.
 * LoadRanking reads a section back, and unused places score 0.
 */
#include <functional>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "ProgramFiles.h"
#include "basHiScore.h"
#include "basIniFileAPI.h"
#include "basKeyStateAPI.h"
#include "cricket/CricketRules.h"

namespace kalv::test {
namespace {

TEST(RankingText, PlacesSayTheirSuffix) {
    // The suffix follows the last digit alone, so 11, 12 and 13 read 11st, 12nd and 13rd.
    const std::vector<std::string> expected = {"1st",  "2nd",  "3rd",  "4th",  "10th",
                                               "11st", "12nd", "13rd", "14th", "20th"};
    const std::vector<int> places = {1, 2, 3, 4, 10, 11, 12, 13, 14, 20};
    for (std::size_t i = 0; i < places.size(); ++i) EXPECT_EQ(PlaceText(places[i]), expected[i]);
}

TEST(RankingText, LinesPerStyle) {
    struct Case {
        RankStyle style;
        std::int16_t score;
        const char* etc;
        const char* line;
    };
    // As the expected lines show, Score prints the value as it is (812). LowScore prints 10000
    // minus it (9650 shows 350), Darts prints 1000 minus it (982 shows 18 darts), and Stats prints
    // hundredths (235 shows 2.35). Only the Darts line carries the etc text.
    const Case cases[] = {
        {.style = RankStyle::Score,
         .score = 812,
         .etc = "---",
         .line = "      2位  812 [ 山田           : 2024/05/01-20:15:00 ]"},
        {.style = RankStyle::LowScore,
         .score = 9650,
         .etc = "---",
         .line = "      2位  350 [ 山田           : 2024/05/01-20:15:00 ]"},
        {.style = RankStyle::Darts,
         .score = 982,
         .etc = "Bull[F]-In[S]-Out[D]",
         .line = "   2位 18 darts [ 山田           : 2024/05/01-20:15:00 ] Bull[F]-In[S]-Out[D]"},
        {.style = RankStyle::Stats,
         .score = 235,
         .etc = "---",
         .line = "   2位 stats 2.35 [ 山田           : 2024/05/01-20:15:00 ]"},
    };
    for (const Case& c : cases) {
        // Value-initialised entries count as empty, so entry 2 ends the list and the line for
        // entry 3 must not appear.
        std::array<RankingEntry, kRankingEntries> entries{};
        entries[0] = {
            .iRank = 1, .iScore = 9999, .strPlayer = "A", .strDate = "d", .strEtc = "---"};
        entries[1] = {.iRank = 2,
                      .iScore = c.score,
                      .strPlayer = "山田",
                      .strDate = "2024/05/01-20:15:00",
                      .strEtc = c.etc};
        entries[3] = {
            .iRank = 4, .iScore = 5, .strPlayer = "after the end", .strDate = "", .strEtc = ""};
        const std::string text =
            RankingText({.section = "X", .title = "   TITLE", .style = c.style}, entries);
        const std::string head = "\r\n   TITLE\r\n\r\n";
        ASSERT_TRUE(text.starts_with(head)) << text;
        // Skips entry 0's line and its two-byte CRLF, leaving only what follows it.
        const std::size_t second = text.find("\r\n", head.size()) + 2;
        // The list ends at the first empty entry.
        EXPECT_EQ(text.substr(second), std::string(c.line) + "\r\n");
    }
}

TEST(RankingText, CricketValueIsTheShownStatisticInHundredths) {
    struct Case {
        double stats80;
        int value;
    };
    // The statistic is rounded to one decimal, then given in hundredths: 2.36 becomes 2.4 and 240,
    // while 2.349 becomes 2.3 and 230.
    const Case cases[] = {{2.3, 230}, {2.349, 230}, {2.36, 240}, {1.44, 140}, {0.0, 0}, {9.0, 900}};
    for (const Case& c : cases) EXPECT_EQ(CricketRankValue(c.stats80), c.value) << c.stats80;
}

TEST(RankingRegistry, SectionAndTitleOfTheMenuChoice) {
    struct Case {
        GameKind kind;
        std::vector<int> checked;
        const char* section;
        const char* title;
    };
    // checked lists the box indexes to tick. An empty list ticks none, which for zero-one and
    // count-up games gives the bull-separate list. With two boxes ticked, the section shows which
    // one decides; Count Up with boxes 0 and 1 goes to the low-score list.
    const Case cases[] = {
        {game::G501, {0}, "501_F__", "   ZERO ONE 501 RANKING [FAT BULL]"},
        {game::G1101, {5, 3}, "B01_N__", "   ZERO ONE 1101 RANKING [NO BULLS]"},
        {game::G1501, {}, "F01_S__", "   ZERO ONE 1501 RANKING [BULL SEPARATE]"},
        {game::Cricket, {0}, "SCR_SC_", "   STANDARD (CUT THROAT) CRICKET RANKING"},
        {game::Cricket, {}, "SCR_SN_", "   STANDARD (NORMAL) CRICKET RANKING"},
        {game::CountUp, {0, 1}, "CU__L__", "   LOWSCORE COUNT UP RANKING"},
        {game::CountUp, {0, 5}, "CU__FM_", "   MULTIPLE COUNT UP RANKING"},
        {game::CountUp, {2}, "CU__SM_", "   MULTIPLE COUNT UP [BULL SEPARATE] RANKING"},
        {game::CountUp, {}, "CU__S__", "   COUNT UP [BULL SEPARATE] RANKING"},
        {game::EaglesEye, {0}, "EE__F__", "   EAGLES EYE [FAT BULL] RANKING"},
        {game::CricketCountUp, {}, "CCU_S__", "   CRICKET COUNT UP RANKING"},
        {game::HalfIt, {2}, "HLF_G__", "   GRAND MASTER HALF-IT RANKING"},
    };
    for (const Case& c : cases) {
        CheckedOptions options{};
        // CheckedOptions is value-initialised, so only the listed boxes are true.
        for (int box : c.checked) options[static_cast<std::size_t>(box)] = true;
        const GameFamily& family = FamilyOf(c.kind);
        ASSERT_NE(family.rankSection, nullptr) << c.section;
        const RankingList list = family.rankSection(c.kind, options);
        EXPECT_EQ(list.section, c.section);
        EXPECT_EQ(list.title, c.title);
    }
    // These games keep no list, because their family has no rankSection.
    for (GameKind kind :
         {game::Rotation, game::RoundTheClock, game::ArrangeMania, game::BullShoot}) {
        EXPECT_EQ(FamilyOf(kind).rankSection, nullptr) << kind;
    }
}

class Ranking : public MainWindowTest {
  protected:
    // Player 1 finishes a 501 with its first dart, the others wait.
    frmMainWindow& FinishOneDart(int players, std::initializer_list<Option> options = {}) {
        frmMainWindow& w = Start(game::G501, players, options);
        // With 40 left, D20 scores 40 and ends the game on player 1's first dart.
        w.g.iScore[1] = 40;
        Throw({"D20"});
        EXPECT_TRUE(w.g.bGameOver);
        return w;
    }
    std::string HiScore() const { return folder.read("HISCORE.ini"); }
};

TEST_F(Ranking, DefaultNamedWinnerIsAskedAndEntered) {
    Activate();
    // PNAME01 offers Hana as a name to pick. Player 1 still carries the default name, so the game
    // end asks for one.
    WriteProfileValue("WINDOW", "PNAME01", "\"Hana\"");
    std::vector<std::string> messages;
    host.modalUser = [&](Form& form) {
        auto& names = dynamic_cast<frmInputName&>(form);
        messages.push_back(names.lblMessage.caption.get());
        EXPECT_TRUE(names.cboPlayerName[1].enabled);
        EXPECT_FALSE(names.cboPlayerName[2].enabled);
        EXPECT_FALSE(names.btnSwap.visible);
        names.Form_KeyUp(Keys().CodeOf(slot::Single(1)), 0);  // PLAYER1 -> Hana
        names.Form_KeyUp(Keys().CodeOf(slot::CHG), 0);
    };
    // While the question is open the result screen is not yet open: no menu timer that could
    // take it away under the player typing.
    const auto userAsked = host.modalUser;
    // Both flags start true, so the checks fail unless the wrapper below actually ran.
    bool resultDuringQuestion = true;
    bool menuTimerDuringQuestion = true;
    host.modalUser = [&](Form& form) {
        resultDuringQuestion = window->g.bGameOver;
        menuTimerDuringQuestion = window->tmrMainMenuRefresh.enabled;
        userAsked(form);
    };
    // DoubleOut is what puts Out[D] into the entry's etc text.
    frmMainWindow& w = FinishOneDart(2, {DoubleOut});
    EXPECT_EQ(messages, (std::vector<std::string>{"HiScore!! [1st]  Input YourName"}));
    EXPECT_FALSE(resultDuringQuestion);
    EXPECT_FALSE(menuTimerDuringQuestion);
    EXPECT_TRUE(w.g.bGameOver);
    EXPECT_TRUE(w.tmrMainMenuRefresh.enabled);
    EXPECT_EQ(w.strPlayerName[1], "Hana");
    EXPECT_EQ(w.lblPlayerLabel[1].caption.get(), "Hana");
    // The name given goes into every record of the game, the head-to-head panel too.
    EXPECT_NE(folder.read("tmp.txt").find("Player:1 (Hana) [WIN]\r\n"), std::string::npos);
    EXPECT_EQ(folder.read("tmp.txt").find("PLAYER1"), std::string::npos);
    EXPECT_NE(folder.read("STATS.csv").find(", Hana "), std::string::npos);
    EXPECT_EQ(w.statsPanel->lblStatsAverage[1].caption.get().rfind("Hana", 0), 0u);
    const auto entries = LoadRanking("501_S__");
    // One dart is stored as 999, the Darts style's 1000 minus the dart count, which the list later
    // shows as 1 darts.
    EXPECT_EQ(entries[0].iScore, 999);
    EXPECT_EQ(entries[0].strPlayer, "Hana");
    EXPECT_EQ(entries[0].strEtc, "Bull[S]-In[S]-Out[D]");
    EXPECT_EQ(entries[1].iScore, 0);  // the player left on 501 is not entered
    EXPECT_FALSE(w.lblRanking.visible);

    // START leaves the result for the list, the next START hides it with the new game.
    host.advance(w.settings.BUSYTIME);
    w.PressStart();
    EXPECT_TRUE(w.lblRanking.visible);
    EXPECT_NE(w.lblRanking.caption.get().find("   ZERO ONE 501 RANKING [BULL SEPARATE]"),
              std::string::npos);
    EXPECT_NE(w.lblRanking.caption.get().find("  1位  1 darts [ Hana           : "),
              std::string::npos);
    w.PressStart();
    EXPECT_FALSE(w.lblRanking.visible);
}

// The lists and the settings are replaced whole or not at all. One that cannot be written stays
// as it was, the other records of the game are still written, and the failure is said on stderr
// and in the status field, where the players look.
TEST_F(Ranking, AFailedWriteOfTheListsOrTheSettingsIsSaidInTheStatusField) {
    const struct {
        const char* name;
        const char* locked;  // the file the user may not write; none when empty
        std::function<void()> write;
    } cases[] = {
        {.name = "a game end with a high score",
         .locked = "HISCORE.ini",
         .write = [this] { FinishOneDart(1); }},
        {.name = "a game change",
         .locked = "KALVENDO.ini",
         .write = [this] { window->SelectGame(select::NextGame); }},
        {.name = "both, nothing locked",
         .locked = "",
         .write =
             [this] {
                 window->SelectGame(select::NextGame);
                 FinishOneDart(1);
             }},
    };
    // Each case starts a fresh window with known list and settings files. When locked names a
    // file, that file is made read-only for its owner before the write is tried.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        std::filesystem::remove(folder.path() / "tmp.txt");
        // A single low entry in the 501 list means a one-dart finish changes the file whenever it
        // can be written.
        const std::string hiScore = "[501_S__]\r\nSCORE_01= 5\r\n";
        // DEFNAME1 names player 1, so the game end asks no name and the records carry Ken.
        const std::string settings = "[WINDOW]\r\nDEFNAME1= \"Ken\"\r\n";
        folder.write("HISCORE.ini", hiScore);
        folder.write("KALVENDO.ini", settings);
        const std::string locked = c.locked;
        if (!locked.empty()) {
            // Owner-read only makes the write fail with Permission denied, which the stderr check
            // expects.
            std::filesystem::permissions(folder.path() / locked,
                                         std::filesystem::perms::owner_read);
        }
        std::filesystem::remove(folder.path() / "KEYCODE.ini");
        frmMainWindow& w = Activate();
        ::testing::internal::CaptureStderr();
        c.write();
        const std::string said = ::testing::internal::GetCapturedStderr();
        // The key scanner's idle ticks and the end of the hit hold leave it said.
        host.advance(1000);
        EXPECT_TRUE(host.modalShown.empty()) << "Ken is not asked for a name";
        if (locked.empty()) {
            EXPECT_EQ(said.find("not written"), std::string::npos) << said;
            EXPECT_NE(w.lblMessage.caption.get(), "NOT SAVED");
            EXPECT_NE(folder.read("HISCORE.ini"), hiScore);
            EXPECT_NE(folder.read("KALVENDO.ini"), settings);
            // With nothing locked, both files must have changed and no failure is reported. The
            // rest of the loop body applies only to locked files.
            continue;
        }
        EXPECT_NE(said.find(locked + ": not written: Permission denied"), std::string::npos)
            << said;
        EXPECT_EQ(w.lblMessage.caption.get(), "NOT SAVED");
        EXPECT_EQ(w.lblMessage.toolTip.get(), locked + ": not written");
        EXPECT_EQ(folder.read("HISCORE.ini"), hiScore);
        EXPECT_EQ(folder.read("KALVENDO.ini"), settings);
        if (locked == "HISCORE.ini") {
            // The list write failed, yet the game's report still reached tmp.txt.
            EXPECT_NE(folder.read("tmp.txt").find("Ken"), std::string::npos);
        }
        // Write permission is given back so the next case and the folder's clean-up can replace
        // the file.
        std::filesystem::permissions(folder.path() / locked, std::filesystem::perms::owner_all);
    }
}

// A comment with a byte that is not UTF-8 in the settings spoils no name in the records and
// stops no save; the comment is kept as it was.
TEST_F(Ranking, AStrayByteInTheSettingsSpoilsNoNameAndStopsNoSave) {
    // The comment line holds a lone byte that is not UTF-8, while the default name's bytes are
    // valid UTF-8.
    const std::string comment = "; caf\xE9\r\n";
    folder.write("KALVENDO.ini", "[WINDOW]\r\n" + comment + "DEFNAME1= \"Jos\xC3\xA9\"\r\n");
    // A game change makes the window save its settings.
    Make().SelectGame(select::NextGame);
    const std::string saved = folder.read("KALVENDO.ini");
    EXPECT_NE(saved.find("[GAMETYPE]"), std::string::npos) << saved;
    // The comment is written back byte for byte, still directly before the name.
    EXPECT_NE(saved.find(comment + "DEFNAME1= \"Jos\xC3\xA9\"\r\n"), std::string::npos) << saved;
    FinishOneDart(1);
    EXPECT_NE(folder.read("tmp.txt").find("Player:1 (Jos\xC3\xA9) [WIN]"), std::string::npos);
    EXPECT_NE(folder.read("STATS.csv").find(", Jos\xC3\xA9 "), std::string::npos);
    EXPECT_EQ(LoadRanking("501_S__")[0].strPlayer, "Jos\xC3\xA9");
}

TEST_F(Ranking, NamedPlayersAreNotAskedAndSkippedGamesEnterNothing) {
    struct Case {
        const char* name;
        void (*prepare)(GameState&);
        bool entered;
    };
    // Only a plain game with named players is entered. A changed round count, a handicap or a
    // computer player each keep the list empty. No case opens a dialog, since player 1 is named.
    const Case cases[] = {
        {.name = "named", .prepare = [](GameState&) {}, .entered = true},
        {.name = "round count changed",
         .prepare = [](GameState& g) { g.bRoundChanged = true; },
         .entered = false},
        {.name = "handicap", .prepare = [](GameState& g) { g.bHandicap = true; }, .entered = false},
        {.name = "computer player",
         .prepare = [](GameState& g) { g.iRoboSlot = 1; },
         .entered = false},
    };
    Activate();
    WriteProfileValue("WINDOW", "DEFNAME1", "\"Ken\"");
    for (const Case& c : cases) {
        // Each case starts with no lists, so an empty first name means nothing was entered.
        std::filesystem::remove(folder.path() / "HISCORE.ini");
        frmMainWindow& w = Start(game::G501, 2);
        c.prepare(w.g);
        w.g.iScore[1] = 40;
        Throw({"D20"});
        EXPECT_TRUE(host.modalShown.empty()) << c.name;
        EXPECT_EQ(LoadRanking("501_S__")[0].strPlayer, c.entered ? "Ken" : "") << c.name;
        // The wait and START leave the result screen, so the next case can start a game.
        host.advance(w.settings.BUSYTIME);
        w.PressStart();
    }
}

TEST_F(Ranking, MenuShowsTheListOfItsChoiceAndToggles) {
    frmMainWindow& w = Activate();
    w.g.iGameKind = game::G501;
    w.SelectGame(select::Redraw);
    w.chkOption[FatBull].value = false;
    w.onDblClick();
    EXPECT_FALSE(w.lblRanking.visible);  // an empty list is never shown

    // Once the section the menu points to has an entry, a double click shows it.
    InsertRanking("501_SSD", 985, "Mio", host.wallNow());
    w.onDblClick();
    ASSERT_TRUE(w.lblRanking.visible);
    EXPECT_NE(w.lblRanking.caption.get().find("Mio"), std::string::npos);
    w.onDblClick();  // a double click always shows the current list
    EXPECT_TRUE(w.lblRanking.visible);
    w.btnDirectInput.onClick();  // the hand-entry button of the menu puts it away and back
    EXPECT_FALSE(w.lblRanking.visible);
    w.btnDirectInput.onClick();
    EXPECT_TRUE(w.lblRanking.visible);

    // Turning to the menu's choices puts the list away.
    struct Turn {
        const char* name;
        std::function<void()> act;
    };
    const Turn turns[] = {
        {.name = "players", .act = [&] { w.optPlayers_Click(); }},
        {.name = "an option", .act = [&] { w.chkOption_Click(DoubleOut); }},
        {.name = "a board key for the players",
         .act = [&] { w.MainMenuKey(Keys().CodeOf(slot::Double(2))); }},
        {.name = "the effect panel", .act = [&] { w.lblMessage_DblClick(); }},
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.name);
        // The effect panel is hidden before each turn and again after the loop; the last turn acts
        // on that panel.
        w.fraEffect.visible = false;
        w.onDblClick();
        ASSERT_TRUE(w.lblRanking.visible);
        t.act();
        EXPECT_FALSE(w.lblRanking.visible);
    }
    w.fraEffect.visible = false;

    // A double click on the list itself hides it and clears its text.
    w.lblRanking.onDblClick();
    EXPECT_FALSE(w.lblRanking.visible);
    EXPECT_EQ(w.lblRanking.caption.get(), "");

    // ToggleRanking flips the list on and off on its own.
    w.ToggleRanking();
    EXPECT_TRUE(w.lblRanking.visible);
    w.ToggleRanking();
    EXPECT_FALSE(w.lblRanking.visible);

    // Over a game without lists the label stays away.
    w.g.iGameKind = game::Rotation;
    // Rotation's family has no rankSection, so there is no list to show.
    w.SelectGame(select::Redraw);
    w.onDblClick();
    EXPECT_FALSE(w.lblRanking.visible);

    // The label covers the middle of the menu in a fixed-pitch font, framed.
    EXPECT_EQ(w.lblRanking.left.get(), 2363);
    EXPECT_EQ(w.lblRanking.top.get(), 1152);
    EXPECT_EQ(w.lblRanking.width.get(), 9984);
    EXPECT_EQ(w.lblRanking.height.get(), 6912);
    EXPECT_EQ(w.lblRanking.fontName.get(), "MS Gothic");
    EXPECT_TRUE(w.lblRanking.border);
}

TEST_F(Ranking, LaterPlayersAreComparedWithTheListHoldingEarlierOnes) {
    Activate();
    WriteProfileValue("WINDOW", "DEFNAME1", "\"A\"");
    WriteProfileValue("WINDOW", "DEFNAME2", "\"B\"");
    frmMainWindow& w = Start(game::Cricket, 2);
    // Both players' cricket values qualify; the end routine enters them in slot order.
    w.g.iRankValue = {0, 250, 250};
    // Index 0 is unused. A value of 250 in both slots is a cricket statistic of 2.50, and both
    // slots point at the normal standard cricket section.
    w.g.strGameCode = {"", "SCR_SN_", "SCR_SN_"};
    w.g.iPlayers = 2;
    RefreshRanking(w, true, false);
    // The lists are stored with the game's records, in one step with them.
    EXPECT_EQ(LoadRanking("SCR_SN_")[0].iScore, 0);
    w.WriteGameRecords(true);
    const auto entries = LoadRanking("SCR_SN_");
    EXPECT_EQ(entries[0].strPlayer, "A");
    EXPECT_EQ(entries[1].strPlayer, "B");
    // Equal values share a place, so B is listed second but ranked 1.
    EXPECT_EQ(entries[1].iRank, 1);

    // Player 1's 149 stands for 1.49 and player 2 gives nothing, so neither adds a third entry.
    w.g.iRankValue = {0, 149, 0};
    RefreshRanking(w, true, false);
    w.WriteGameRecords(true);
    EXPECT_EQ(LoadRanking("SCR_SN_")[2].iScore, 0);  // below 1.50 a cricket result is not ranked
}

}  // namespace
}  // namespace kalv::test
