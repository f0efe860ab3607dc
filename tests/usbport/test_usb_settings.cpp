// The driver's settings with their limits, the USBCODE table and the lamp patterns.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ProgramFiles.h"
#include "ProgramScope.h"
#include "TempFolder.h"
#include "basProgramFolder.h"
#include "basUsbSettings.h"

namespace kalv::test {
namespace {

// The fixture makes a fresh temporary folder and a ProgramScope on its path; each test writes
// KALVENDO.ini or KEYCODE.ini into that folder and reads them back through ReadUsbSettings and
// LoadUsbCodeTable.
class UsbSettingsTest : public ::testing::Test {
protected:
    TempFolder folder;
    ProgramScope scope{folder.path()};
};

// Each case writes one [USBIO] line and checks one field; a value outside its range or not a
// number gives the default. INTERVAL takes 1 and 200 but not 0 or 500 (default 100); CLEARWAIT
// takes 500 but not 0, 501 or text (default 50); a negative DEVICE becomes 0; DEBUG_MODE=2 counts
// as on; SCRDISABLE is read from section WINDOW.
TEST_F(UsbSettingsTest, ValuesOutOfRangeTakeTheirDefaults) {
    struct Case {
        std::string lines;
        std::function<int(const UsbSettings&)> field;
        int expected;
    };
    auto interval = [](const UsbSettings& s) { return s.INTERVAL; };
    auto clearWait = [](const UsbSettings& s) { return s.CLEARWAIT; };
    auto device = [](const UsbSettings& s) { return s.DEVICE; };
    const Case cases[] = {
        {.lines = "", .field = interval, .expected = 100},
        {.lines = "INTERVAL=500", .field = interval, .expected = 100},
        {.lines = "INTERVAL=200", .field = interval, .expected = 200},
        {.lines = "INTERVAL=0", .field = interval, .expected = 100},
        {.lines = "INTERVAL=1", .field = interval, .expected = 1},
        {.lines = "CLEARWAIT=0", .field = clearWait, .expected = 50},
        {.lines = "CLEARWAIT=500", .field = clearWait, .expected = 500},
        {.lines = "CLEARWAIT=501", .field = clearWait, .expected = 50},
        {.lines = "CLEARWAIT=fast", .field = clearWait, .expected = 50},
        {.lines = "DEVICE=-3", .field = device, .expected = 0},
        {.lines = "DEVICE=2", .field = device, .expected = 2},
        {.lines = "DEBUG_MODE=2",
         .field = [](const UsbSettings& s) { return int(s.DEBUG_MODE); },
         .expected = 1},
        {.lines = "[WINDOW]\r\nSCRDISABLE=1",
         .field = [](const UsbSettings& s) { return int(s.SCRDISABLE); },
         .expected = 1},
        {.lines = "REPORT_SIZE=65",
         .field = [](const UsbSettings& s) { return s.layout.REPORT_SIZE; },
         .expected = 8},
        {.lines = "REPORT_SIZE=64",
         .field = [](const UsbSettings& s) { return s.layout.REPORT_SIZE; },
         .expected = 64},
        {.lines = "CMD_READ_PORT0=",
         .field = [](const UsbSettings& s) { return s.layout.CMD_READ_PORT0; },
         .expected = 3},
        {.lines = "CMD_READ_PORT1=256",
         .field = [](const UsbSettings& s) { return s.layout.CMD_READ_PORT1; },
         .expected = 4},
        {.lines = "CMD_WRITE_PORT1=&H20",
         .field = [](const UsbSettings& s) { return s.layout.CMD_WRITE_PORT1; },
         .expected = 32},
    };
    // The file is written anew for each case, so no setting from an earlier case carries over.
    for (const Case& c : cases) {
        folder.write("KALVENDO.ini", "[USBIO]\r\n" + c.lines + "\r\n");
        EXPECT_EQ(c.field(ReadUsbSettings()), c.expected) << c.lines;
    }
}

// A bare value is read as hex, as are 0x, 0X, &H and &h prefixes and a quoted value; an empty
// value keeps the default quietly, while 0, values above ffff, signs, spaces, suffixes and a
// vid:pid pair keep the default with a line on stderr.
TEST_F(UsbSettingsTest, UsbIdsAreHexadecimalHoweverWritten) {
    struct Case {
        std::string key;
        std::string value;
        int id;
        bool complaint;
    };
    const Case cases[] = {
        {.key = "VENDOR_ID", .value = "1352", .id = 0x1352, .complaint = false},
        {.key = "VENDOR_ID", .value = "0x1352", .id = 0x1352, .complaint = false},
        {.key = "VENDOR_ID", .value = "&H1352", .id = 0x1352, .complaint = false},
        {.key = "VENDOR_ID", .value = "&h0bfe", .id = 0x0BFE, .complaint = false},
        {.key = "PRODUCT_ID", .value = "0X00C", .id = 0xC, .complaint = false},
        {.key = "PRODUCT_ID", .value = "\"FFFF\"", .id = 0xFFFF, .complaint = false},
        {.key = "PRODUCT_ID", .value = "1", .id = 1, .complaint = false},
        {.key = "PRODUCT_ID", .value = "", .id = 0x1003, .complaint = false},
        {.key = "PRODUCT_ID", .value = "0", .id = 0x1003, .complaint = true},
        {.key = "PRODUCT_ID", .value = "10000", .id = 0x1003, .complaint = true},
        {.key = "PRODUCT_ID", .value = "&H10000", .id = 0x1003, .complaint = true},
        {.key = "VENDOR_ID", .value = "0x", .id = 0x0BFE, .complaint = true},
        {.key = "VENDOR_ID", .value = "-1", .id = 0x0BFE, .complaint = true},
        {.key = "VENDOR_ID", .value = "13 52", .id = 0x0BFE, .complaint = true},
        {.key = "VENDOR_ID", .value = "1352h", .id = 0x0BFE, .complaint = true},
        {.key = "VENDOR_ID", .value = "0bfe:1003", .id = 0x0BFE, .complaint = true},
    };
    for (const Case& c : cases) {
        folder.write("KALVENDO.ini", "[USBIO]\r\n" + c.key + "=" + c.value + "\r\n");
        ::testing::internal::CaptureStderr();
        const BoardLayout layout = ReadUsbSettings().layout;
        const std::string err = ::testing::internal::GetCapturedStderr();
        // The key not written must keep its default, so a bad value in one id never disturbs the
        // other.
        EXPECT_EQ(c.key == "VENDOR_ID" ? layout.VENDOR_ID : layout.PRODUCT_ID, c.id) << c.value;
        EXPECT_EQ(c.key == "VENDOR_ID" ? layout.PRODUCT_ID : layout.VENDOR_ID,
                  c.key == "VENDOR_ID" ? 0x1003 : 0x0BFE);
        EXPECT_EQ(!err.empty(), c.complaint) << c.value << ": " << err;
    }

    // The complaint names the key, the value, the section and file, the accepted range and the id
    // used instead.
    folder.write("KALVENDO.ini", "[USBIO]\r\nVENDOR_ID=lsusb\r\n");
    ::testing::internal::CaptureStderr();
    ReadUsbSettings();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "KALVPORT: VENDOR_ID=lsusb in section USBIO of KALVENDO.ini is not a USB id (1 to "
              "ffff, hexadecimal as lsusb prints it); 0bfe is used\n");

    // The shipped settings write the board's ids as lsusb shows them.
    folder.write("KALVENDO.ini",
                 ReadFile(std::filesystem::path(KALVENDO_DATA_DIR) / "KALVENDO.ini"));
    ::testing::internal::CaptureStderr();
    // The shipped KALVENDO.ini must read without any complaint and give 0bfe:1003.
    const BoardLayout shipped = ReadUsbSettings().layout;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(shipped.VENDOR_ID, 0x0BFE);
    EXPECT_EQ(shipped.PRODUCT_ID, 0x1003);
}

// LED_DBL is LED[1]. A value is cut or padded with '0' to three characters and quotes are dropped;
// the pattern is active low, so '1' gives bit 0 and anything else, 'x' included, gives bit 1:
// "x10" becomes {1, 0, 1}.
TEST_F(UsbSettingsTest, LampSettingsBecomeActiveLowPatterns) {
    struct Case {
        std::string value;
        std::string setting;
        std::array<int, 3> bits;
    };
    const Case cases[] = {
        {.value = "1", .setting = "100", .bits = {0, 1, 1}},
        {.value = "", .setting = "000", .bits = {1, 1, 1}},
        {.value = "111", .setting = "111", .bits = {0, 0, 0}},
        {.value = "0101", .setting = "010", .bits = {1, 0, 1}},
        {.value = "x1", .setting = "x10", .bits = {1, 0, 1}},
        {.value = "\"011\"", .setting = "011", .bits = {1, 0, 0}},
    };
    for (const Case& c : cases) {
        folder.write("KALVENDO.ini", "[USBIO]\r\nLED_DBL=" + c.value + "\r\n");
        const UsbSettings s = ReadUsbSettings();
        EXPECT_EQ(s.LED[1], c.setting) << c.value;
        EXPECT_EQ(s.LED[0], "000") << "a missing setting";
        EXPECT_EQ(MakeLampPatterns(s.LED)[1], c.bits) << c.value;
    }
}

// The section name is matched in any case and keys are hex in any case; the [KEYCODE] entry
// T20=220 must not land in the table. Values allow spaces and a ';' comment, &H gives hex, and
// 70000 is cut to 16 bits: 70000 - 65536 = 4464.
TEST_F(UsbSettingsTest, UsbCodesAreReadForValuesWithoutAZeroDigit) {
    folder.write("KEYCODE.ini",
                 "[KEYCODE]\r\nT20=220\r\n"
                 "[usbcode]\r\n21=101\r\nff=8\r\n10=65\r\n01=66\r\n2A=abc\r\n2B= 70 ; T19\r\n"
                 "2C=70000\r\n11=&H41\r\n");
    // The table is indexed by the byte read from the board; an index with no entry holds 0.
    const UsbCodeMap table = LoadUsbCodeTable();
    EXPECT_EQ(table[0x21], 101);
    EXPECT_EQ(table[0xFF], 8) << "keys in any case";
    EXPECT_EQ(table[0x10], 0) << "a zero digit has no key";
    EXPECT_EQ(table[0x01], 0);
    EXPECT_EQ(table[0x2A], 0) << "not a number";
    EXPECT_EQ(table[0x2B], 70);
    EXPECT_EQ(table[0x2C], 4464) << "16-bit, as the KEYCODE codes";
    EXPECT_EQ(table[0x11], 0x41);
    EXPECT_EQ(table[0x12], 0) << "missing";
    EXPECT_EQ(table[0x00], 0);
}

// Without a file, and with a damaged one, the table is all zeros.
TEST_F(UsbSettingsTest, MissingOrBrokenKeyMapGivesNoKeys) {
    const UsbCodeMap none{};
    EXPECT_EQ(LoadUsbCodeTable(), none) << "no KEYCODE.ini";
    const char broken[] = "\x00\x01[USBCODE\r\n21=\r\n=5\r\n[\r\n";
    // The length is passed explicitly so the NUL bytes at the start stay in the file; built from
    // the char array alone the string would end at the first NUL.
    folder.write("KEYCODE.ini", std::string(broken, sizeof broken - 1));
    EXPECT_EQ(LoadUsbCodeTable(), none);
}

}  // namespace
}  // namespace kalv::test
