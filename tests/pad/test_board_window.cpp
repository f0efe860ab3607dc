// The board-picture window: clicks on the picture, its buttons, its sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PadFixture.h"
#include "basBoardPicture.h"
#include "basDirectInputMain.h"
#include "basIniFileAPI.h"
#include "frmDirectInput.h"

namespace kalv::test {
namespace {

using BoardWindow = PadTest;

// Drives the board-picture window through its handlers and checks what it posts to the main
// window, what its display label and picture show, and what it writes to the settings file. Sizes
// run 0 to 3. The window side and every mouse coordinate are the full-size value divided by size
// plus one, so the side is 7200 twips at size 0 and 1800 at size 3. Keys are only received once
// the main caption is registered on the host.
TEST_F(BoardWindow, AReleaseSendsTheSegmentUnderTheMouseAtEachSize) {
    host.registerWindow(MainCaption);
    frmDirectInput pad(host);
    pad.Form_Activate();
    struct Case {
        int size;
        int x, y;
        std::vector<int> sent;
        const char* shown;
    };
    // Each point is a full-size point divided by size plus one. Treble 20 at (3600, 2175) becomes
    // (1800, 1088) at size 1, and (5840, 3584) becomes (1460, 896) at size 3. Rows with an empty
    // send lie on no segment.
    const Case cases[] = {
        {.size = 0, .x = 3600, .y = 2175, .sent = {Code(slot::Treble(20))}, .shown = "T20"},
        {.size = 1, .x = 1800, .y = 1088, .sent = {Code(slot::Treble(20))}, .shown = "T20"},
        {.size = 0, .x = 3595, .y = 3705, .sent = {}, .shown = ""},
        {.size = 0, .x = 3595, .y = 3795, .sent = {Code(slot::SBL)}, .shown = "SBL"},
        {.size = 0, .x = 3645, .y = 3595, .sent = {Code(slot::DBL)}, .shown = "DBL"},
        {.size = 3, .x = 1460, .y = 896, .sent = {Code(slot::Double(6))}, .shown = "D06"},
        {.size = 2, .x = 100, .y = 100, .sent = {}, .shown = ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + ": " + c.shown);
        pad.ApplySize(c.size);
        const std::size_t before = host.keysPosted(MainCaption).size();
        pad.imgBoard.onMouseMove(0, c.x, c.y);
        EXPECT_EQ(pad.lblDisplay.caption.get(), c.shown);
        // The drawing grows past the plain board of the same scale only when a highlight is added,
        // which must happen exactly when a segment lies under the pointer.
        const std::size_t plain = BoardDrawing(c.size + 1).size();
        EXPECT_EQ(pad.imgBoard.drawing.get().size() > plain, c.sent.size() == 1) << "highlight";
        pad.imgBoard.onMouseUp(2, c.x, c.y);
        const std::vector<int> keys = host.keysPosted(MainCaption);
        // Only the keys posted by this release are compared, since earlier rows already posted
        // theirs.
        EXPECT_EQ(std::vector<int>(keys.begin() + static_cast<long>(before), keys.end()), c.sent);
        EXPECT_EQ(pad.lblDisplay.caption.get(), c.shown) << "the test runs again after the send";
    }
}

TEST_F(BoardWindow, OutBoardAndPlayerChangeLeaveTheDisplayEmpty) {
    host.registerWindow(MainCaption);
    frmDirectInput pad(host);
    pad.imgBoard.onMouseMove(0, 3600, 2175);
    pad.btnOutBoard.onClick();
    EXPECT_EQ(pad.lblDisplay.caption.get(), "");
    // After the out-board press, OUT is the selected target and the display is empty, even though
    // the earlier move showed treble 20.
    EXPECT_EQ(pad.iSelTarget, slot::OUT);
    pad.btnPlayerChg.onClick();
    EXPECT_EQ(pad.lblDisplay.caption.get(), "");
    EXPECT_EQ(host.keysPosted(MainCaption), (std::vector<int>{Code(slot::OUT), Code(slot::CHG)}));
    EXPECT_TRUE(pad.btnOutBoard.enabled);
    EXPECT_TRUE(pad.root().enabled);
}

TEST_F(BoardWindow, TheSizeButtonCyclesAndTheSizeIsKept) {
    // A stored size of 7 is out of range, so the window opens at size 0 with the full 7200-twip
    // side.
    Settings("BOARD_SIZE=7\r\n");
    {
        frmDirectInput pad(host);
        EXPECT_EQ(pad.iBoardSize, 0);
        EXPECT_EQ(pad.width(), 7200);
        struct Step {
            int side;
            const char* caption;
        };
        // Each click advances the size by one and wraps after 3, so the sides run 3600, 2400, 1800
        // and then back to 7200.
        const Step steps[] = {{.side = 3600, .caption = "S"},
                              {.side = 2400, .caption = "C"},
                              {.side = 1800, .caption = "L"},
                              {.side = 7200, .caption = "M"}};
        for (const Step& s : steps) {
            pad.btnChgSize.onClick();
            EXPECT_EQ(pad.width(), s.side);
            EXPECT_EQ(pad.height(), s.side);
            EXPECT_EQ(pad.imgBoard.width.get(), s.side);
            EXPECT_EQ(pad.btnChgSize.caption.get(), s.caption);
        }
        pad.Form_Unload();
    }
    // Four clicks come back to size 0, and that is the value the settings file holds after unload.
    EXPECT_EQ(ReadProfileValue("BUTTON", "BOARD_SIZE"), "0");
    Settings("BOARD_SIZE=2\r\n");
    frmDirectInput small(host);
    EXPECT_EQ(small.iBoardSize, 2);
    EXPECT_EQ(small.width(), 2400);
}

// The size is kept as soon as it is chosen: a settings file that cannot be written says
// "NOT SAVED" where a segment's name shows, while none is pointed at, until a write succeeds.
TEST_F(BoardWindow, ASizeThatCannotBeKeptShowsNotSavedUntilAWriteSucceeds) {
    Settings("BOARD_SIZE=1\r\n");
    const std::filesystem::path ini = folder.path() / "KALVENDO.ini";
    // A read-only settings file makes every size write fail.
    std::filesystem::permissions(ini, std::filesystem::perms::owner_read);
    frmDirectInput pad(host);
    pad.imgBoard.onMouseMove(0, 100, 100);
    EXPECT_EQ(pad.lblDisplay.caption.get(), "") << "nothing was written yet";
    pad.btnChgSize.onClick();
    EXPECT_EQ(pad.lblDisplay.caption.get(), "NOT SAVED");
    EXPECT_EQ(pad.lblDisplay.toolTip.get(), "KALVENDO.ini: not written");
    EXPECT_EQ(pad.iBoardSize, 2) << "the size changes all the same";
    // At size 2, treble 20 sits at (1200, 725), a third of (3600, 2175). A segment's name outranks
    // the warning, and the warning returns once the pointer leaves.
    pad.imgBoard.onMouseMove(0, 1200, 725);
    EXPECT_EQ(pad.lblDisplay.caption.get(), "T20");
    pad.imgBoard.onMouseMove(0, 100, 100);
    EXPECT_EQ(pad.lblDisplay.caption.get(), "NOT SAVED");

    std::filesystem::permissions(
        ini, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // With write access back, the next click goes from size 2 to 3, writes successfully, and
    // clears both the warning and its tooltip.
    pad.btnChgSize.onClick();
    EXPECT_EQ(pad.lblDisplay.caption.get(), "");
    EXPECT_EQ(pad.lblDisplay.toolTip.get(), "");
    EXPECT_EQ(ReadProfileValue("BUTTON", "BOARD_SIZE"), "3");
}

TEST_F(BoardWindow, ExitTellsTheMainWindowThenCloses) {
    host.registerWindow(MainCaption);
    frmDirectInput pad(host);
    bool closedBeforeNotice = false;
    // The hook runs at the moment of posting, so it records whether the window was already closed
    // when the notice went out.
    host.onPosted = [&](const std::string&, const PostedMessage&) {
        closedBeforeNotice = host.isClosed(pad);
    };
    pad.btnExit.onClick();
    EXPECT_FALSE(closedBeforeNotice);
    EXPECT_TRUE(host.isClosed(pad));
    ASSERT_EQ(host.posted(MainCaption).size(), 1u);
    EXPECT_EQ(host.posted(MainCaption)[0].message, WindowMessage::LeftDoubleClick);
    // A close request from the scoring program closes it without a notice.
    pad.Form_Unload();
    EXPECT_EQ(host.posted(MainCaption).size(), 1u);
}

}  // namespace
}  // namespace kalv::test
