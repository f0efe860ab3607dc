// The segment-button window, the keys every pad window sends, and the choice of the window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PadFixture.h"
#include "basDirectInputMain.h"
#include "frmDirectInput.h"
#include "frmDirectInput2.h"
#include "frmDirectInput3.h"

namespace kalv::test {
namespace {

using Pad = PadTest;
using WM = WindowMessage;

// Exercises the segment-button window and the key sending shared by the pad windows. Each click
// posts a key down and a key up for its slot's code, 50 ms apart, to the highest-ranked open
// receiver, and the window is disabled with a wait cursor meanwhile. It also covers the one-time
// closing notice and the DIRECT_SIZE setting, which picks the window MakePadWindow builds and its
// style. It checks too that loading the key map leaves the lock keys alone. Timings come from the
// host's clock.
TEST_F(Pad, EachButtonSendsItsSlotsKeyToTheMainWindow) {
    host.registerWindow(MainCaption);
    frmDirectInput3 pad(host);
    pad.Form_Activate();
    struct Case {
        const char* what;
        Button& button;
        int slot;
    };
    // The rows cover every button kind: the single, double and treble arrays indexed by segment
    // number, the two bull buttons at indexes 0 and 1, out-board, and player change.
    const Case cases[] = {
        {.what = "single 7", .button = pad.btnSegmentS2[7], .slot = slot::Single(7)},
        {.what = "double 7", .button = pad.btnSegmentD2[7], .slot = slot::Double(7)},
        {.what = "treble 20", .button = pad.btnSegmentT2[20], .slot = slot::Treble(20)},
        {.what = "S-BULL", .button = pad.btnSegmentBULL2[0], .slot = slot::SBL},
        {.what = "D-BULL", .button = pad.btnSegmentBULL2[1], .slot = slot::DBL},
        {.what = "OUT-BOARD", .button = pad.btnSegmentOUT2, .slot = slot::OUT},
        {.what = "PLAYER CHANGE", .button = pad.btnPlayerChg, .slot = slot::CHG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = host.posted(MainCaption).size();
        std::vector<std::int64_t> times;
        bool disabledWhileSending = true;
        // The flag stays true only if the window was disabled and showed the wait cursor at every
        // post.
        host.onPosted = [&](const std::string&, const PostedMessage&) {
            times.push_back(host.nowMs());
            disabledWhileSending =
                disabledWhileSending && !pad.root().enabled && pad.root().waitCursor;
        };
        const std::int64_t start = host.nowMs();
        c.button.onClick();
        const auto got = Received(MainCaption);
        ASSERT_EQ(got.size(), before + 2);
        EXPECT_EQ(got[before], std::make_pair(WM::KeyDown, Code(c.slot)));
        EXPECT_EQ(got[before + 1], std::make_pair(WM::KeyUp, Code(c.slot)));
        ASSERT_EQ(times.size(), 2u);
        EXPECT_EQ(times[1] - times[0], 50);
        // A click takes the 50 ms between down and up plus a 600 ms pause after it.
        EXPECT_EQ(host.nowMs() - start, 650);
        EXPECT_TRUE(disabledWhileSending);
        EXPECT_TRUE(pad.root().enabled);
        EXPECT_FALSE(pad.root().waitCursor);
        EXPECT_TRUE(pad.fraDirectInput2.enabled);
        EXPECT_TRUE(pad.btnPlayerChg.enabled);
    }
    // Each tooltip gives the name and, in brackets, the points: 7 for single 7 and 60 for triple
    // 20.
    EXPECT_EQ(pad.btnSegmentS2[7].toolTip.get(), "SINGLE 7 (7)");
    EXPECT_EQ(pad.btnSegmentT2[20].toolTip.get(), "TRIPLE 20 (60)");
    EXPECT_EQ(pad.root().caption.get(), PadCaption);
}

TEST_F(Pad, KeysGoToAnOpenDialogBeforeTheMainWindow) {
    struct Case {
        std::vector<std::string> open;
        std::string receiver;
    };
    // The ranking is option, then name, then select, then main window. Only the highest-ranked
    // open window receives the key.
    const Case cases[] = {
        {.open = {MainCaption, SelectCaption, NameCaption, OptionCaption},
         .receiver = OptionCaption},
        {.open = {MainCaption, SelectCaption, NameCaption}, .receiver = NameCaption},
        {.open = {MainCaption, SelectCaption}, .receiver = SelectCaption},
        {.open = {MainCaption}, .receiver = MainCaption},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.receiver);
        TestHost bus;
        for (const std::string& caption : c.open) bus.registerWindow(caption);
        frmDirectInput3 pad(bus);
        pad.btnSegmentD2[1].onClick();
        for (const std::string& caption : c.open) {
            EXPECT_EQ(bus.keysPosted(caption), caption == c.receiver
                                                   ? std::vector<int>{Code(slot::Double(1))}
                                                   : std::vector<int>{})
                << caption;
        }
    }
}

TEST_F(Pad, WithNothingToReceiveTheKeyThePadStillPauses) {
    frmDirectInput3 pad(host);
    pad.btnSegmentS2[1].onClick();
    // No window is registered, so nothing is posted, but the 600 ms pause still passes and the
    // window is enabled again afterwards.
    EXPECT_EQ(host.nowMs(), 600);
    EXPECT_TRUE(pad.root().enabled);
}

TEST_F(Pad, TheClosingNoticeGoesOutOnceAndTheWindowLingersForTheAnswer) {
    host.registerWindow(MainCaption);
    frmDirectInput3 pad(host);
    pad.Form_Activate();
    pad.Form_QueryUnload();
    // The second query sends no second notice, and the clock shows the grace wait was taken only
    // once.
    pad.Form_QueryUnload();
    EXPECT_EQ(Received(MainCaption), (std::vector<std::pair<WM, int>>{{WM::LeftDoubleClick, 0}}));
    EXPECT_EQ(host.nowMs(), kNoticeGraceMs);

    // No main window: nothing to tell, nothing to wait for.
    TestHost alone;
    frmDirectInput3 lonely(alone);
    lonely.Form_QueryUnload();
    // Without a main window the notice counts as sent and no grace wait happens.
    EXPECT_TRUE(lonely.bNoticeSent);
    EXPECT_EQ(alone.nowMs(), 0);
}

TEST_F(Pad, DirectSizeChoosesTheWindow) {
    using Corner = Form::WindowStyle::Corner;
    struct Case {
        const char* setting;
        const char* form;
        Corner corner;
    };
    // DIRECT_SIZE 2 gives the board and 3 gives the score entry in the bottom-left corner. A
    // missing, 0, 1, out-of-range or non-numeric value gives the segment buttons.
    const Case cases[] = {
        {.setting = "", .form = "frmDirectInput3", .corner = Corner::TopRight},
        {.setting = "DIRECT_SIZE=0\r\n", .form = "frmDirectInput3", .corner = Corner::TopRight},
        {.setting = "DIRECT_SIZE=1\r\n", .form = "frmDirectInput3", .corner = Corner::TopRight},
        {.setting = "DIRECT_SIZE=2\r\n", .form = "frmDirectInput", .corner = Corner::TopRight},
        {.setting = "DIRECT_SIZE=3\r\n", .form = "frmDirectInput2", .corner = Corner::BottomLeft},
        {.setting = "DIRECT_SIZE=9\r\n", .form = "frmDirectInput3", .corner = Corner::TopRight},
        {.setting = "DIRECT_SIZE=two\r\n", .form = "frmDirectInput3", .corner = Corner::TopRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        Settings(c.setting);
        const std::unique_ptr<Form> window = MakePadWindow(host, ReadPadSettings());
        EXPECT_EQ(window->name(), c.form);
        // Every window stands in its corner of the screen, above the others, out of the task
        // bar, without minimise and maximise buttons.
        const Form::WindowStyle& style = window->windowStyle;
        EXPECT_EQ(style.corner, c.corner);
        EXPECT_TRUE(style.topmost);
        EXPECT_FALSE(style.inTaskbar);
        EXPECT_FALSE(style.minMaxButtons);
        // Only the window that is typed into takes the focus; only the segment buttons, which
        // have no exit button, have a title bar with a close box.
        EXPECT_EQ(style.takesFocus, std::string(c.form) == "frmDirectInput2");
        EXPECT_EQ(style.titleBar, std::string(c.form) == "frmDirectInput3");
        EXPECT_EQ(style.closeButton, style.titleBar);
    }
}

TEST_F(Pad, TheKeyMapIsLoadedWithoutTouchingTheLockKeys) {
    folder.write("KEYCODE.ini", "[KEYCODE]\r\nT20=65\r\n");
    Settings("NUMLOCK_ST=ON\r\n");
    MakePadWindow(host, ReadPadSettings());
    // 65 is the code the file maps T20 to, and an unmapped slot reads 0. NUMLOCK_ST=ON is set, yet
    // loading presses no lock key.
    EXPECT_EQ(Code(slot::Treble(20)), 65);
    EXPECT_EQ(Code(slot::Double(20)), 0);
    EXPECT_TRUE(host.lockPresses.empty());
}

}  // namespace
}  // namespace kalv::test
