// The board layer: the reports it sends for each call, and how it takes the board's answers.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <sstream>

#include "basUsbBoard.h"

namespace kalv::test {
namespace {

using Report = std::vector<std::uint8_t>;

// Gives a device entry with empty manufacturer and product strings; the default ids 0x0BFE:0x1003
// are the ones the default BoardLayout looks for, as the find tests show, so a bare path is a
// matching board.
HidDevice Board(const std::string& path, int vendorId = 0x0BFE, int productId = 0x1003) {
    return {.vendorId = vendorId,
            .productId = productId,
            .manufacturer = "",
            .product = "",
            .path = path};
}

// A device that keeps every report sent to it and answers as the test says.
class ScriptedDevice : public HidTransport {
public:
    std::vector<HidDevice> Devices() override { return devices; }
    // Records the path even when it refuses, so a test sees which device was tried; Close clears
    // it again, which is how the selection test sees a board released.
    bool Open(const std::string& path) override {
        opened = path;
        return !refuse;
    }
    void Close() override { opened.clear(); }
    // A write to a gone device fails without being recorded; otherwise the report is kept in sent,
    // and the replies the answer callback gives for it are queued behind any earlier ones, so a
    // test can stage late or unrelated answers.
    bool Write(const Report& report) override {
        if (gone) return false;
        sent.push_back(report);
        if (answer) {
            for (Report& reply : answer(report)) queued.push_back(std::move(reply));
        }
        return true;
    }
    // The timeout is ignored. A gone device is a transport failure (nullopt), an empty queue is a
    // read with no data (an empty report), and otherwise the oldest reply comes out first.
    std::optional<Report> Read(int) override {
        if (gone) return std::nullopt;
        if (queued.empty()) return Report{};
        Report reply = queued.front();
        queued.pop_front();
        return reply;
    }
    // The board layer is expected to pass this text on as its own Problem, so the tests compare
    // against these two strings.
    std::string Problem() const override { return gone ? "device disconnected" : "refused"; }

    // One board with the default ids is present from the start, so Select works without further
    // setup.
    std::vector<HidDevice> devices{Board("/dev/hidraw3")};
    std::string opened;
    bool refuse = false;
    bool gone = false;
    std::vector<Report> sent;
    std::deque<Report> queued;
    // Left unset, no reply is ever queued and every read sees empty reports, which is the board
    // that does not answer.
    std::function<std::vector<Report>(const Report&)> answer;
};

class BoardTest : public ::testing::Test {
protected:
    ScriptedDevice device;
    UsbBoard board{device, BoardLayout{}};

    void Select() {
        ASSERT_TRUE(board.Find());
        ASSERT_TRUE(board.SelectDevice(0));
    }
};

// With the default layout, writing port 1 sends command 2 with the value, reading port 0 sends 3
// and port 1 sends 4, each padded to 8 bytes; the answer echoes the request's first byte and
// carries the value at byte 1, which is what ReadPort returns.
TEST_F(BoardTest, RequestsFollowThePublishedLayout) {
    Select();
    EXPECT_EQ(device.opened, "/dev/hidraw3");
    device.answer = [](const Report& r) {
        return std::vector<Report>{{r[0], 0x21, 0, 0, 0, 0, 0, 0}};
    };

    EXPECT_TRUE(board.WritePort(1, 0x0E));
    std::uint8_t value = 0;
    EXPECT_TRUE(board.ReadPort(0, value));
    EXPECT_EQ(value, 0x21);
    EXPECT_TRUE(board.ReadPort(1, value));
    EXPECT_EQ(device.sent, (std::vector<Report>{{2, 0x0E, 0, 0, 0, 0, 0, 0},
                                                {3, 0, 0, 0, 0, 0, 0, 0},
                                                {4, 0, 0, 0, 0, 0, 0, 0}}));
}

// The replies come out as {2,0x0F}, {3,0x44}, {9,0x55}, {3,0x21}; the test demands 0x21, so even
// {3,0x44}, which carries the read's own command byte, must not be taken, and report 9 must be
// passed over.
TEST_F(BoardTest, AnswersToEarlierRequestsAndOtherReportsAreSkipped) {
    Select();
    // The answer to a write, and a read's answer that came too late, are still queued.
    device.queued = {{2, 0x0F}, {3, 0x44}};
    device.answer = [](const Report& r) { return std::vector<Report>{{9, 0x55}, {r[0], 0x21}}; };
    std::uint8_t value = 0;
    EXPECT_TRUE(board.ReadPort(0, value));
    EXPECT_EQ(value, 0x21);
}

// Each failed read sets the value to 0; the 0x77 put in first shows the zeroing happens on every
// failure path.
TEST_F(BoardTest, FailuresReadZeroAndSayWhy) {
    std::uint8_t value = 0x77;
    EXPECT_FALSE(board.ReadPort(0, value)) << "nothing selected yet";
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(board.WritePort(1, 15));

    Select();
    value = 0x77;
    EXPECT_FALSE(board.ReadPort(0, value)) << "a board that does not answer";
    EXPECT_EQ(value, 0);
    EXPECT_NE(board.Problem().find("does not answer"), std::string::npos) << board.Problem();

    // Only ports 0 and 1 can be read, and only port 1 written.
    EXPECT_FALSE(board.ReadPort(2, value));
    EXPECT_FALSE(board.WritePort(0, 15)) << "the contacts cannot be written";

    // Once the transport itself fails, Problem takes the transport's own text and the fault is
    // NoAnswer, not NotOpened.
    device.gone = true;
    EXPECT_FALSE(board.WritePort(1, 15));
    EXPECT_EQ(board.Problem(), "device disconnected");
    EXPECT_EQ(board.Fault(), BoardFault::NoAnswer);
    EXPECT_FALSE(board.ReadPort(0, value));
}

// A device matches only when both its vendor and product id equal the layout's; each decoy differs
// in at least one of them.
TEST_F(BoardTest, FindingAndSelectingBoards) {
    // Devices with other ids, or only one of the two, are not the board.
    device.devices = {Board("/dev/hidraw0", 0x046D, 0xC52B), Board("/dev/hidraw1", 0x0BFE, 0x1004),
                      Board("/dev/hidraw4", 0x0BFF, 0x1003)};
    EXPECT_FALSE(board.Find());
    // The ids are printed as four lowercase hex digits.
    EXPECT_EQ(board.Problem(), "no USB-IO board connected (VENDOR_ID 0bfe, PRODUCT_ID 1003)");
    EXPECT_EQ(board.Fault(), BoardFault::NotFound);
    EXPECT_EQ(board.DeviceCount(), 0);
    EXPECT_FALSE(board.SelectDevice(0));
    EXPECT_EQ(board.Problem(), "no USB-IO board connected (VENDOR_ID 0bfe, PRODUCT_ID 1003)")
        << "none found stays the reason";

    // Find scans the list again; the two matches are counted in list order, so index 1 is hidraw5.
    device.devices.push_back(Board("/dev/hidraw2"));
    device.devices.push_back(Board("/dev/hidraw5"));
    EXPECT_TRUE(board.Find());
    EXPECT_EQ(board.DeviceCount(), 2);
    EXPECT_TRUE(board.SelectDevice(1));
    EXPECT_EQ(device.opened, "/dev/hidraw5");
    EXPECT_EQ(board.Fault(), BoardFault::None);
    // A selection beyond the count fails, closes the board opened before, and names the index with
    // how many were found.
    EXPECT_FALSE(board.SelectDevice(2));
    EXPECT_EQ(board.Problem(), "USB-IO board DEVICE 2 is not connected (2 found)");
    EXPECT_EQ(board.Fault(), BoardFault::NotFound);
    EXPECT_TRUE(device.opened.empty()) << "the board selected before is released";

    // A refused open gives the transport's reason and the fault NotOpened; the later failed read
    // keeps that fault rather than replacing it.
    device.refuse = true;
    EXPECT_FALSE(board.SelectDevice(0));
    EXPECT_EQ(board.Problem(), "refused");
    EXPECT_EQ(board.Fault(), BoardFault::NotOpened);
    std::uint8_t value = 0;
    EXPECT_FALSE(board.ReadPort(0, value));
    EXPECT_EQ(board.Fault(), BoardFault::NotOpened) << "why no board is open stays the reason";
}

// The layout brings its own ids, report size and commands: only hidraw7 matches, so index 0 is
// hidraw7 although hidraw3 comes first in the list.
TEST_F(BoardTest, ACloneBoardWithItsOwnLayout) {
    UsbBoard clone(device, BoardLayout{.VENDOR_ID = 0x1352,
                                       .PRODUCT_ID = 0x0120,
                                       .REPORT_SIZE = 64,
                                       .CMD_READ_PORT0 = 0x20,
                                       .CMD_READ_PORT1 = 0x21,
                                       .CMD_WRITE_PORT1 = 0x11});
    device.devices = {Board("/dev/hidraw3"), Board("/dev/hidraw7", 0x1352, 0x0120)};
    ASSERT_TRUE(clone.Find());
    ASSERT_TRUE(clone.SelectDevice(0));
    EXPECT_EQ(device.opened, "/dev/hidraw7");
    device.answer = [](const Report& r) { return std::vector<Report>{{r[0], 0x3C}}; };
    EXPECT_TRUE(clone.WritePort(1, 7));
    std::uint8_t value = 0;
    EXPECT_TRUE(clone.ReadPort(0, value));
    EXPECT_EQ(value, 0x3C);
    ASSERT_EQ(device.sent.size(), 2u);
    // Every report is padded to the layout's REPORT_SIZE, command byte first and value second.
    EXPECT_EQ(device.sent[0].size(), 64u);
    EXPECT_EQ(device.sent[0][0], 0x11);
    EXPECT_EQ(device.sent[0][1], 7);
    EXPECT_EQ(device.sent[1][0], 0x20);
}

// Each device is listed on a line as vid:pid, manufacturer, product and path, an empty string
// shown as "-" and a matching device marked with "*"; a closing line names the ids looked for and
// says whether one is marked or none is present.
TEST(HidDeviceList, EveryDeviceOnALineWithTheBoardMarked) {
    ScriptedDevice device;
    device.devices = {
        Board("/dev/hidraw0", 0x1A2B, 0x000C),
        {.vendorId = 0x0BFE,
         .productId = 0x1003,
         .manufacturer = "Maker",
         .product = "USB-IO 2",
         .path = "/dev/hidraw3"},
    };
    const std::string looksFor =
        " (VENDOR_ID and PRODUCT_ID in section USBIO of KALVENDO.ini): ";
    struct Case {
        BoardLayout layout;
        std::vector<HidDevice> devices;
        std::string listed;
    };
    // The default layout marks the second device; a layout with the first device's ids marks that
    // one; changing only PRODUCT_ID keeps VENDOR_ID at 0bfe and marks none; an empty list prints
    // its own line before the closing one.
    const Case cases[] = {
        {.layout = {},
         .devices = device.devices,
         .listed = "  1a2b:000c  -  -  /dev/hidraw0\n"
                   "* 0bfe:1003  Maker  USB-IO 2  /dev/hidraw3\n"
                   "KALVPORT looks for 0bfe:1003" + looksFor + "marked *\n"},
        {.layout = {.VENDOR_ID = 0x1A2B, .PRODUCT_ID = 0xC},
         .devices = device.devices,
         .listed = "* 1a2b:000c  -  -  /dev/hidraw0\n"
                   "  0bfe:1003  Maker  USB-IO 2  /dev/hidraw3\n"
                   "KALVPORT looks for 1a2b:000c" + looksFor + "marked *\n"},
        {.layout = {.PRODUCT_ID = 0x1004},
         .devices = device.devices,
         .listed = "  1a2b:000c  -  -  /dev/hidraw0\n"
                   "  0bfe:1003  Maker  USB-IO 2  /dev/hidraw3\n"
                   "KALVPORT looks for 0bfe:1004" + looksFor + "not present\n"},
        {.layout = {},
         .devices = {},
         .listed = "no HID devices found\nKALVPORT looks for 0bfe:1003" + looksFor +
                   "not present\n"},
    };
    for (const Case& c : cases) {
        // One device is reused and its list replaced for each case, so nothing from an earlier
        // case remains.
        device.devices = c.devices;
        std::ostringstream out;
        ListHidDevices(device, c.layout, out);
        EXPECT_EQ(out.str(), c.listed);
    }
}

}  // namespace
}  // namespace kalv::test
