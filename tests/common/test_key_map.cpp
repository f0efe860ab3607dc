/*
 * Checks how key slots are named, loaded from KEYCODE.ini in the program folder, and searched by
 * code. The KeyMap fixture writes a [KEYCODE] section into a temporary program folder and loads it
 * through a TestHost, so each test sees only its own lines. The last test loads the shipped table
 * instead.
 */
#include <gtest/gtest.h>

#include <set>

#include "ProgramScope.h"
#include "TempFolder.h"
#include "TestHost.h"
#include "basKeyStateAPI.h"
#include "basProgramFolder.h"

namespace kalv::test {
namespace {

// Slots come three to a number from 20 down, in the order treble, double, single. T05 is 3 × (20 −
// 5) = 45 and S01 is 3 × 19 + 2 = 59; the named keys follow from 60.
TEST(KeySlots, NamesInTheirFixedOrder) {
    EXPECT_EQ(KeySlotName(0), "T20");
    EXPECT_EQ(KeySlotName(1), "D20");
    EXPECT_EQ(KeySlotName(2), "S20");
    EXPECT_EQ(KeySlotName(45), "T05");
    EXPECT_EQ(KeySlotName(slot::Single(9)), "S09");
    EXPECT_EQ(KeySlotName(59), "S01");
    EXPECT_EQ(KeySlotName(60), "DBL");
    EXPECT_EQ(KeySlotName(61), "SBL");
    EXPECT_EQ(KeySlotName(64), "OUT");
    EXPECT_EQ(KeySlotName(68), "STK");
}

class KeyMap : public ::testing::Test {
protected:
    // Members are built in declaration order, so the folder exists before scope points the program
    // folder at it.
    TempFolder folder;
    ProgramScope scope{folder.path()};
    TestHost host;
    void Load(const std::string& lines) {
        folder.write("KEYCODE.ini", "[KEYCODE]\r\n" + lines);
        LoadKeyCodeTable(true, host, LockWish::Nothing);
    }
};

TEST_F(KeyMap, ValuesAndTheirFallbacks) {
    // Text with no number reads 0, a ; starts a comment, 70000 wraps to 16 bits and &H reads hex.
    // A slot not set reads 0, but STK reads 47 both when set to 0 and when absent; the second load
    // shows that reloading picks up the new value.
    Load("T20=65\r\nT05=abc\r\nS01= 49 ; the 1 key\r\nDBL=-5\r\nSBL=70000\r\n"
         "CHG=13\r\nSTK=0\r\nGAM=&H26\r\n");
    const KeyCodeMap& keys = Keys();
    EXPECT_EQ(keys.CodeOf(0), 65);
    EXPECT_EQ(keys.CodeOf(45), 0);
    EXPECT_EQ(keys.CodeOf(slot::Single(1)), 49);
    EXPECT_EQ(keys.CodeOf(slot::DBL), -5);
    EXPECT_EQ(keys.CodeOf(slot::SBL), static_cast<std::int16_t>(70000));
    EXPECT_EQ(keys.CodeOf(slot::STK), 47);
    EXPECT_EQ(keys.CodeOf(slot::GAM), 38);
    EXPECT_EQ(keys.CodeOf(slot::PLY), 0);

    Load("STK=12\r\n");
    EXPECT_EQ(Keys().CodeOf(slot::STK), 12);
}

TEST_F(KeyMap, FirstSlotInTheSearchOrderWins) {
    Load("S20=65\r\nT01=65\r\nOUT=66\r\nSTK=66\r\n");
    const KeyCodeMap& keys = Keys();
    // Slots are tried from the range's start, so S20 (slot 2) wins over T01 for code 65, and the
    // listed extras are tried in their given order. Code 0 never matches, even though unset slots
    // hold 0.
    EXPECT_EQ(keys.SlotOf(65, 0, 61, {slot::STK, slot::OUT}), slot::Single(20));
    EXPECT_EQ(keys.SlotOf(66, 0, 61, {slot::STK, slot::OUT}), slot::STK);
    EXPECT_EQ(keys.SlotOf(0, 0, 68), -1);
    EXPECT_EQ(keys.SlotOf(99, 0, 68), -1);
}

TEST_F(KeyMap, LoadingEnablesEverySegmentAndAppliesNumLock) {
    Load("");
    Keys().SegmentEnable[3] = false;
    LoadKeyCodeTable(false, host, LockWish::On);
    EXPECT_TRUE(Keys().SegmentEnable[3]);
    EXPECT_TRUE(host.lockOn[0]);
    // Loading with the first argument true and an Off wish leaves the lock as the earlier On load
    // set it.
    LoadKeyCodeTable(true, host, LockWish::Off);
    EXPECT_TRUE(host.lockOn[0]);
}

TEST_F(KeyMap, GarbageFilesLoad) {
    // Lines with no =, an empty key, an unclosed header, a value of a thousand digits, control
    // bytes and then a binary file all load without harm.
    Load(std::string("T20\r\n=5\r\n[KEYCODE\r\nD20=") + std::string(1000, '9') + "\r\n\x01\x02=3\r\n");
    EXPECT_EQ(Keys().CodeOf(slot::STK), 47);
    folder.write("KEYCODE.ini", std::string("\xff\xfe\x00garbage", 10));
    LoadKeyCodeTable(true, host, LockWish::Nothing);
    EXPECT_EQ(Keys().CodeOf(0), 0);
}

TEST(ShippedKeyMap, EveryEntryHasItsOwnKey) {
    ProgramScope scope{KALVENDO_DATA_DIR};
    TestHost host;
    LoadKeyCodeTable(true, host, LockWish::Nothing);
    std::set<int> codes;
    for (int s = 0; s < kKeySlots; ++s) {
        const int code = Keys().CodeOf(s);
        EXPECT_GT(code, 0) << KeySlotName(s);
        EXPECT_NE(code, kKeySpace) << KeySlotName(s);
        EXPECT_NE(code, 122) << "F11 is the full-screen key";
        EXPECT_TRUE(codes.insert(code).second) << KeySlotName(s);
    }
}

}  // namespace
}  // namespace kalv::test
