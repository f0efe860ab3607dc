/*
 * Tests reading and writing the startup settings. Each test writes a settings file into a
 * temporary folder, which ProgramScope sets as the program folder for the test's life, and reads
 * it back through ReadStartupSettings, ReadDefaultName(s) or LoadGameMenu. The cases pin the
 * default taken for a missing, zero or unreadable value, the clamp to upper limits, the trimming
 * of blanks and quotes, and how menu positions map to game kinds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ProgramScope.h"
#include "TempFolder.h"
#include "basGameKind.h"
#include "basIniFileAPI.h"
#include "basProgramFolder.h"
#include "basSettings.h"

namespace kalv::test {
namespace {

class SettingsTest : public ::testing::Test {
  protected:
    // Members are built in declaration order, so the folder exists before scope takes its path.
    TempFolder folder;
    ProgramScope scope{folder.path()};

    // Writes a file holding just this one section and line, then reads every setting from it.
    Settings ReadWith(const std::string& section, const std::string& line) {
        folder.write("KALVENDO.ini", "[" + section + "]\r\n" + line + "\r\n");
        return ReadStartupSettings();
    }
};

TEST_F(SettingsTest, ValuesDefaultsAndLimits) {
    struct Case {
        const char* section;
        std::string line;
        // Each field is read out as a double, so int, double and enum settings share one table;
        // enums are compared through int.
        std::function<double(const Settings&)> field;
        double expected;
    };
    auto busy = [](const Settings& s) { return s.BUSYTIME; };
    const Case cases[] = {
        {"BUTTON", "BUSYTIME=0", busy, 4000},
        {"BUTTON", "BUSYTIME=abc", busy, 4000},
        {"BUTTON", "BUSYTIME= 300", busy, 300},
        {"BUTTON", "busytime=2500ms", busy, 2500},
        {"BUTTON", "BUSYTIME=\"2500\"", busy, 2500},
        {"BUTTON", "BUSYTIME=not found", busy, 4000},
        {"BUTTON", "BUSYTIME=&H3E8", busy, 1000},
        {"BUTTON", "BUSYTIME=-5", busy, 4000},
        {"BUTTON", "BUSYTIME=1500.5", busy, 1500},
        {"BUTTON", "SCANTIME=", [](const Settings& s) { return s.SCANTIME; }, 1500},
        {"BUTTON", "REMOVETIME=0", [](const Settings& s) { return s.REMOVETIME; }, 7500},
        // The program blocks for these times: the file gets the settings window's upper limits.
        {"BUTTON", "BUSYTIME=2147483647", busy, 20000},
        {"BUTTON", "BUSYTIME=20000", busy, 20000},
        {"BUTTON", "SCANTIME=100000000000000000000", [](const Settings& s) { return s.SCANTIME; },
         10000},
        {"BUTTON", "REMOVETIME=10001", [](const Settings& s) { return s.REMOVETIME; }, 10000},
        {"BUTTON", "HOLDADDCHG=2", [](const Settings& s) { return s.HOLDADDCHG; }, 1},
        {"BUTTON", "SCRLK_LED=2", [](const Settings& s) { return s.SCRLK_LED; }, 0},
        {"BUTTON", "SCRLK_LED=1", [](const Settings& s) { return s.SCRLK_LED; }, 1},
        {"BUTTON", "DIRECT_SIZE=4", [](const Settings& s) { return s.DIRECT_SIZE; }, 0},
        {"BUTTON", "DSPKEYCODE=1", [](const Settings& s) { return s.DSPKEYCODE; }, 1},
        {"BUTTON", "DSPKEYCODE=2", [](const Settings& s) { return s.DSPKEYCODE; }, 0},
        {"BUTTON", "NUMLOCK_ST= on ", [](const Settings& s) { return int(s.NUMLOCK_ST); },
         int(LockWish::On)},
        {"BUTTON", "NUMLOCK_ED=Off", [](const Settings& s) { return int(s.NUMLOCK_ED); },
         int(LockWish::Off)},
        {"BUTTON", "NUMLOCK_ST=maybe", [](const Settings& s) { return int(s.NUMLOCK_ST); },
         int(LockWish::Nothing)},
        {"AWARDS", "ROBOINTVL=6000", [](const Settings& s) { return s.ROBOINTVL; }, 2000},
        {"AWARDS", "ROBOINTVL=500", [](const Settings& s) { return s.ROBOINTVL; }, 500},
        {"AWARDS", "SPEED=2", [](const Settings& s) { return s.SPEED; }, 1},
        {"AWARDS", "SPEED=0.5", [](const Settings& s) { return s.SPEED; }, 0.5},
        {"CRICKET", "STATSLIMIT=9", [](const Settings& s) { return s.STATSLIMIT; }, 20},
        {"CRICKET", "STATSLIMIT=10", [](const Settings& s) { return s.STATSLIMIT; }, 10},
        {"CRICKET", "ROBOSELECT=6", [](const Settings& s) { return s.ROBOSELECT; }, 1},
        {"CRICKET", "ROBOSELECT=0", [](const Settings& s) { return s.ROBOSELECT; }, 0},
        {"BULL_SHOOT", "MAXBULL=0", [](const Settings& s) { return s.MAXBULL; }, 100},
        {"GAMETYPE", "LASTGAME=16", [](const Settings& s) { return s.LASTGAME; }, 1},
        {"GAMETYPE", "LASTGAME=06", [](const Settings& s) { return s.LASTGAME; }, 6},
        {"GAMETYPE", "PLAYERS=0", [](const Settings& s) { return s.PLAYERS; }, 1},
        {"SCORE", "DSPALLSCORE=1", [](const Settings& s) { return s.DSPALLSCORE; }, 1},
        {"USBIO", "USEUSBIO=2", [](const Settings& s) { return s.USEUSBIO; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case reads a freshly written file, so no value carries over between rows.
        EXPECT_EQ(c.field(ReadWith(c.section, c.line)), c.expected);
    }
}

TEST_F(SettingsTest, LongValuesAreCutAndWrittenValuesReadBack) {
    const Settings s = ReadWith("SCORE", "VIEWER=" + std::string(300, 'v'));
    // A 300-character value comes back cut to 254 characters.
    EXPECT_EQ(s.VIEWER, std::string(254, 'v'));

    WriteProfileValue("BUTTON", "BUSYTIME", "900");
    // The writer puts a blank after the '='; the reader trims it, so 900 reads back.
    EXPECT_NE(folder.read("KALVENDO.ini").find("BUSYTIME= 900"), std::string::npos);
    EXPECT_EQ(ReadStartupSettings().BUSYTIME, 900);
}

TEST_F(SettingsTest, MissingFileGivesEveryDefault) {
    const Settings s = ReadStartupSettings();
    EXPECT_EQ(s.BUSYTIME, 4000);
    EXPECT_EQ(s.SCANTIME, 1500);
    EXPECT_EQ(s.REMOVETIME, 7500);
    EXPECT_EQ(s.ROBOINTVL, 2000);
    EXPECT_EQ(s.STATSLIMIT, 20);
    EXPECT_EQ(s.LASTGAME, 1);
    // A missing name falls back to PLAYER followed by the player number.
    EXPECT_EQ(ReadDefaultName(3), "PLAYER3");
}

TEST_F(SettingsTest, DefaultNamesLoseQuotesAndBlanks) {
    folder.write("KALVENDO.ini", "[WINDOW]\r\nDEFNAME1= \"Anna\" \r\nDEFNAME2=  \r\n");
    EXPECT_EQ(ReadDefaultName(1), "Anna");
    // A value of only blanks counts as missing.
    EXPECT_EQ(ReadDefaultName(2), "PLAYER2");
    const auto names = ReadDefaultNames();
    // The names are indexed from 1, so element 0 is left out of the comparison.
    EXPECT_EQ(std::vector<std::string>(names.begin() + 1, names.end()),
              (std::vector<std::string>{"Anna", "PLAYER2", "PLAYER3", "PLAYER4"}));
}

TEST_F(SettingsTest, GameMenuFromPositions) {
    folder.write("KALVENDO.ini",
                 "[GAMETYPE]\r\n"
                 "IDX_GAME_501=1\r\nIDX_GAME_CRICKET=2\r\n"
                 "IDX_GAME_COUNTUP=3\r\nIDX_GAME_HALFIT=3\r\n"  // HALFIT is assigned later
                 "IDX_GAME_ROUND=16\r\nIDX_GAME_EAGLE=99\r\n"
                 "FC_GAME_501=&H00FFFFFF&\r\nBC_GAME_501=128\r\n");
    const GameMenu menu = LoadGameMenu();
    EXPECT_EQ(menu.kindAt[1], game::G501);
    EXPECT_EQ(menu.kindAt[2], game::Cricket);
    // COUNTUP and HALFIT both claim position 3; HALFIT ends up there and COUNTUP gets no place.
    EXPECT_EQ(menu.kindAt[3], game::HalfIt);
    EXPECT_EQ(menu.PositionOf(game::CountUp), 0);
    // Positions 16 and 99 lie outside the menu, so those kinds report position 0.
    EXPECT_EQ(menu.PositionOf(game::RoundTheClock), 0);  // 16 is never visited
    // The colours accept both the &H…& form and plain decimal.
    EXPECT_EQ(menu.foreColor[game::G501], 0xFFFFFFu);
    EXPECT_EQ(menu.backColor[game::G501], 128u);

    // Step wraps over the three filled positions: 3 + 1 goes to 1 and 1 - 1 goes to 3.
    EXPECT_EQ(menu.Step(1, 1), 2);
    EXPECT_EQ(menu.Step(3, 1), 1);
    EXPECT_EQ(menu.Step(1, -1), 3);
}

TEST_F(SettingsTest, GameMenuWithoutPositionsFallsBackToKindOrder) {
    folder.write("KALVENDO.ini", "[GAMETYPE]\r\nIDX_GAME_501=0\r\nIDX_GAME_301=17\r\n");
    const GameMenu menu = LoadGameMenu();
    // Neither 0 nor 17 is a usable position, so the menu lists the kinds 1 to 15 in order.
    for (int p = 1; p <= 15; ++p) EXPECT_EQ(menu.kindAt[static_cast<std::size_t>(p)], p);
    EXPECT_EQ(menu.Step(15, 1), 1);

    GameMenu empty;
    // With no filled position, Step returns its start.
    EXPECT_EQ(empty.Step(4, 1), 4);  // nothing to step to, and no endless loop
}

}  // namespace
}  // namespace kalv::test
