// hidapi without a board: nothing is found, and a device that cannot be opened is named.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "basUsbBoard.h"
#include "hidapi/HidapiTransport.h"

namespace kalv::test {
namespace {

TEST(HidapiTransport, WithoutABoardNothingIsFoundAndNothingCrashes) {
    hid::HidapiTransport transport;
    // Ids no device has.
    UsbBoard board(transport, BoardLayout{.VENDOR_ID = 0xFFFE, .PRODUCT_ID = 0xFFFD});
    EXPECT_FALSE(board.Find());
    EXPECT_EQ(board.Problem(), "no USB-IO board connected (VENDOR_ID fffe, PRODUCT_ID fffd)");
    EXPECT_FALSE(board.SelectDevice(0));
    std::uint8_t value = 1;
    EXPECT_FALSE(board.ReadPort(0, value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(board.WritePort(1, 255));
    board.Free();
}

TEST(HidapiTransport, ADeviceThatIsGoneIsNamedWhenItCannotBeOpened) {
    TempFolder folder;
    const std::string path = (folder.path() / "hidraw9").string();
    hid::HidapiTransport transport;
    EXPECT_FALSE(transport.Open(path));
    EXPECT_NE(transport.Problem().find(path), std::string::npos) << transport.Problem();
    EXPECT_FALSE(transport.Write({2, 15}));
    EXPECT_FALSE(transport.Read(0));
}

}  // namespace
}  // namespace kalv::test
