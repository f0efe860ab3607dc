// The driver's window on the test host with a simulated board: the lamp test, darts to the
// scoring program or its dialog, the clear wait, stuck contacts, lamp commands, a board that
// goes away, the debug display and the close request.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "ProgramScope.h"
#include "TempFolder.h"
#include "TestHost.h"
#include "basProgramFolder.h"
#include "basSimulatedBoard.h"
#include "basVersionInfo.h"
#include "frmUSBIO.h"

namespace kalv::test {
namespace {

// These match the T20 and T19 codes in the KEYCODE.ini written in SetUp; kDefaultStuck is the key
// the stuck-contact tests expect with default settings.
constexpr int kT20 = 220;
constexpr int kT19 = 221;
constexpr int kDefaultStuck = 47;

// A SimulatedBoard sits behind a real UsbBoard, both on the default layout, so the form drives the
// real board layer; settings start default-constructed and each test may change them before Start.
class UsbPortTest : public ::testing::Test {
protected:
    TestHost host;
    TempFolder folder;
    ProgramScope scope{folder.path()};
    UsbSettings settings;
    SimulatedBoard sim{BoardLayout{}};
    UsbBoard board{sim, BoardLayout{}};
    std::unique_ptr<frmUSBIO> form;

    // USBCODE maps board value 0x21 to T20 and 0x22 to T19; the main window is registered so keys
    // have a target unless a test removes it.
    void SetUp() override {
        folder.write("KEYCODE.ini",
                     "[KEYCODE]\r\nT20=220\r\nT19=221\r\n[USBCODE]\r\n21=220\r\n22=221\r\n");
        host.registerWindow(MainCaption);
    }

    // Through its lamp test and scanning; the board's outputs recorded from here on.
    frmUSBIO& Start() {
        // Form_Activate runs the lamp test and starts scanning; clearing the writes afterwards
        // leaves only the outputs caused by the test itself.
        form = std::make_unique<frmUSBIO>(host, settings, board);
        form->Form_Activate();
        sim.writes.clear();
        return *form;
    }
    // Each step advances the host clock by one INTERVAL, the scan timer's period, so one call is
    // one scan tick.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) host.advance(settings.INTERVAL);
    }
    // Only the key codes posted to the scoring program's window, in order.
    std::vector<int> MainKeys() const { return host.keysPosted(MainCaption); }
};

// Before activation the window shows the start captions; activation writes the clear signal (7),
// the six patterns three times and 15 at the end.
TEST_F(UsbPortTest, StartUpRunsTheLampTestThenScansUnderItsCaption) {
    settings.LED = {"100", "010", "001", "110", "011", "111"};
    form = std::make_unique<frmUSBIO>(host, settings, board);
    EXPECT_EQ(form->root().caption.get(), "USB-IO START!");
    EXPECT_EQ(form->lblCounter.caption.get(), "PORT INITIALIZE");

    form->Form_Activate();
    // CHG, DBL, SBL, SINGLE, DOUBLE, TRIPLE three times, between the clear signal and all off.
    std::vector<int> expected{7};
    for (int round = 0; round < 3; ++round) expected.insert(expected.end(), {14, 13, 11, 8, 9, 12});
    expected.push_back(15);
    EXPECT_EQ(sim.writes, expected);
    // The clock has moved 100 ms plus 200 ms for each of the 18 lamp steps: 100 + 3600 = 3700.
    EXPECT_EQ(host.nowMs(), 100 + 18 * 200);
    EXPECT_EQ(form->root().caption.get(), PortCaption);
    EXPECT_FALSE(form->root().visible) << "hidden unless DEBUG_MODE";
    EXPECT_FALSE(form->Command1[0].visible);
    EXPECT_TRUE(host.isArmed(form->tmrCodeScan));
    EXPECT_EQ(form->tmrCodeScan.interval.get(), 100);
}

// With LED_CHG and LED_DBL both "1", code 49 lights the lamp (14) and 48 darkens it (15).
TEST_F(UsbPortTest, LampCommandsReachTheBoardAtOnceWhenTheyChangeTheOutputs) {
    settings.LED[0] = "1";  // LED_CHG
    settings.LED[1] = "1";  // LED_DBL
    frmUSBIO& w = Start();
    // The PLAYER CHANGE blink as the scoring program posts it: lit and dark every half second.
    // Each change is written when it comes; the write of every tenth tick goes on besides.
    for (int blink = 0; blink < 3; ++blink) {
        w.Form_KeyUp(49);
        Ticks(5);
        w.Form_KeyUp(48);
        Ticks(5);
    }
    // Per blink: 14 when 49 comes, 15 when 48 comes, and 15 again from the periodic write on every
    // tenth tick, which falls at the end of each blink.
    EXPECT_EQ(sim.writes, (std::vector<int>{14, 15, 15, 14, 15, 15, 14, 15, 15}));

    sim.writes.clear();
    // After the loop the lamp is dark, so 50 writes 14; 49 asks for the same byte and writes
    // nothing.
    w.Form_KeyUp(50);
    w.Form_KeyUp(49);
    EXPECT_EQ(sim.writes, (std::vector<int>{14})) << "a command that changes nothing is not sent";

    // A board that is gone is left to the periodic write, which recovers it.
    sim.Plug(false);
    const std::int64_t before = host.nowMs();
    w.Form_KeyUp(48);
    EXPECT_EQ(host.nowMs(), before) << "no recovery wait for a lamp command";
    sim.Plug(true);
    // Ten ticks bring the periodic write, which finds the board back, runs the lamp test again and
    // ends with all off.
    Ticks(10);
    EXPECT_EQ(sim.writes.back(), 15) << "all off, after the lamp test of the recovery";

    w.Form_KeyUp(50);
    struct Case {
        int code;
        int byte;
    };
    // The output byte after each code in turn: 48 and 54 darken, and 55, 47, 50 and 49 light.
    const Case cases[] = {
        {.code = 55, .byte = 14}, {.code = 47, .byte = 14}, {.code = 48, .byte = 15},
        {.code = 50, .byte = 14}, {.code = 54, .byte = 15}, {.code = 50, .byte = 14},
        {.code = 54, .byte = 15}, {.code = 49, .byte = 14},
    };
    for (const Case& c : cases) {
        w.Form_KeyUp(c.code);
        EXPECT_EQ(w.OutputByte(), c.byte) << c.code;
    }
    // Bit 3 is the clear signal; forced low, a lamp command leaves it there, so 50 gives 6 rather
    // than 14.
    w.OutputBits[3] = 0;
    w.Form_KeyUp(50);
    EXPECT_EQ(w.OutputByte(), 6) << "the clear signal is left alone";
}

// A dart is posted as KeyDown then KeyUp with the USBCODE key; the clear signal goes low (7) at
// the dart and high again (15) once the contact opens.
TEST_F(UsbPortTest, ADartBecomesItsKeyAndWaitsForTheContactToOpen) {
    settings.SCRDISABLE = true;
    Start();
    sim.Press(0x21);
    Ticks(1);
    const auto& posted = host.posted(MainCaption);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].message, WindowMessage::KeyDown);
    EXPECT_EQ(posted[1].message, WindowMessage::KeyUp);
    EXPECT_EQ(posted[1].wParam, kT20);
    EXPECT_EQ(sim.writes, (std::vector<int>{7, 15}))
        << "the clear signal low until the contact opens";

    // Values without a USBCODE entry, or with a zero digit, are key 0; only real keys nudge.
    for (int value : {0x2F, 0x10, 0x22}) {
        sim.Press(value);
        Ticks(1);
    }
    // 0x2F has no USBCODE entry and 0x10 has a zero digit, so both post key 0; 0x22 posts T19.
    EXPECT_EQ(MainKeys(), (std::vector<int>{kT20, 0, 0, kT19}));
    EXPECT_EQ(host.cursorMoves, (std::vector<std::pair<int, int>>{{10, 10}, {-10, -10}}));
}

// With CLEARWAIT 3 the driver polls the contact 4 times after the tick's read; still closed, it
// posts the stuck key once and raises the clear signal anyway.
TEST_F(UsbPortTest, AContactThatStaysClosedSendsTheStuckKeyOnce) {
    settings.CLEARWAIT = 3;
    Start();
    sim.Hold(0x21);
    const int readsBefore = sim.iContactReads;
    Ticks(1);
    EXPECT_EQ(MainKeys(), (std::vector<int>{kT20, kDefaultStuck}));
    EXPECT_EQ(sim.iContactReads - readsBefore, 1 + 4) << "the tick's read and CLEARWAIT + 1 polls";
    EXPECT_EQ(sim.writes, (std::vector<int>{7, 15}));

    // Still closed: no new dart and no new signal, whatever the time.
    Ticks(30);
    EXPECT_EQ(MainKeys(), (std::vector<int>{kT20, kDefaultStuck}));
    // Another contact meanwhile is a dart of its own; the stuck one is reported again after it.
    sim.Press(0x22);
    Ticks(1);
    EXPECT_EQ(MainKeys(), (std::vector<int>{kT20, kDefaultStuck, kT19, kDefaultStuck}));
    // Freed, the contact is a dart again.
    sim.Release();
    Ticks(1);
    sim.Press(0x21);
    Ticks(1);
    EXPECT_EQ(MainKeys(), (std::vector<int>{kT20, kDefaultStuck, kT19, kDefaultStuck, kT20}));
}

// With two dialogs open the key goes to the name dialog alone; the driver does not wait for the
// contact to open, so there is only the tick's read, and the clear signal stays low.
TEST_F(UsbPortTest, AnOpenDialogGetsTheKeyAndNobodyWaitsForTheContact) {
    host.registerWindow(StuckCaption);
    host.registerWindow(NameCaption);
    frmUSBIO& w = Start();
    sim.Hold(0x21);
    const int readsBefore = sim.iContactReads;
    Ticks(1);
    EXPECT_EQ(host.keysPosted(NameCaption), (std::vector<int>{kT20})) << "the first in the order";
    EXPECT_TRUE(host.keysPosted(StuckCaption).empty());
    EXPECT_TRUE(MainKeys().empty());
    EXPECT_EQ(sim.iContactReads - readsBefore, 1);
    EXPECT_EQ(sim.writes, (std::vector<int>{7}));
    EXPECT_EQ(w.OutputBits[3], 0) << "stays low until a key to the main window clears it";

    // With the dialogs gone, the new dart writes 7 again although the signal is already low, and
    // 15 once the contact has opened.
    host.unregisterWindow(NameCaption);
    host.unregisterWindow(StuckCaption);
    sim.Release();
    sim.Press(0x22);
    Ticks(6);
    EXPECT_EQ(MainKeys(), (std::vector<int>{kT19}));
    EXPECT_EQ(sim.writes, (std::vector<int>{7, 7, 15}));
}

// With no scoring window the key is dropped, yet the clear signal still goes low and high.
TEST_F(UsbPortTest, KeysReachTheScoringProgramOnlyWhileItRuns) {
    host.unregisterWindow(MainCaption);
    Start();
    sim.Press(0x21);
    Ticks(1);
    EXPECT_TRUE(host.posted(MainCaption).empty());
    EXPECT_EQ(sim.writes, (std::vector<int>{7, 15})) << "the clear handling goes on";

    host.registerWindow(MainCaption);
    sim.Press(0x21);
    Ticks(1);
    EXPECT_EQ(MainKeys(), (std::vector<int>{kT20})) << "looked up at the next key";

    // Restarted: its new window gets the very next key.
    host.unregisterWindow(MainCaption);
    host.registerWindow(MainCaption);
    sim.Press(0x22);
    Ticks(1);
    EXPECT_EQ(MainKeys(), (std::vector<int>{kT19}));
}

// The handle found at the first key is kept while the window is replaced; 1 + 499 ticks leave it
// unchanged, and the 500th tick looks the window up again and finds the new one.
TEST_F(UsbPortTest, TheMainWindowIsLookedUpAgainAfter500Ticks) {
    frmUSBIO& w = Start();
    sim.Press(0x21);
    Ticks(1);
    const WindowHandle first = w.hMainWnd;
    ASSERT_TRUE(first);
    host.unregisterWindow(MainCaption);
    host.registerWindow(MainCaption);
    Ticks(499);
    EXPECT_EQ(w.hMainWnd, first);
    Ticks(1);
    EXPECT_EQ(w.hMainWnd, host.findWindow(MainCaption));
    EXPECT_NE(w.hMainWnd, first);
}

// Whether the window shows each of the texts.
::testing::AssertionResult Says(const frmUSBIO& w, std::initializer_list<const char*> texts) {
    const std::string& shown = w.lblCounter.caption.get();
    for (const char* text : texts) {
        if (shown.find(text) == std::string::npos) {
            return ::testing::AssertionFailure() << "no \"" << text << "\" in: " << shown;
        }
    }
    return ::testing::AssertionSuccess();
}

// Unplugged, the window shows the reason with the hints, widened to kProblemWidth and grown in
// height, and nothing is written to the board.
TEST_F(UsbPortTest, AnUnpluggedBoardIsShownRetriedAndResumed) {
    const std::string unplugged = "no USB-IO board connected (VENDOR_ID 0bfe, PRODUCT_ID 1003)";
    frmUSBIO& w = Start();
    EXPECT_TRUE(w.windowStyle.bottomRight) << "clear of the scoring program's middle";
    ::testing::internal::CaptureStderr();
    sim.Plug(false);
    Ticks(60);
    EXPECT_TRUE(w.root().visible) << "the player sees why darts do not count";
    EXPECT_TRUE(Says(w, {unplugged.c_str(), "VENDOR_ID 0bfe and PRODUCT_ID 1003",
                         "KALVPORT --list", "lsusb", "cable"}));
    EXPECT_EQ(w.width(), frmUSBIO::kProblemWidth);
    EXPECT_GT(w.height(), 5 * frmUSBIO::kStripHeight) << "grown to hold the text";
    EXPECT_TRUE(sim.writes.empty());

    sim.Plug(true);
    Ticks(20);
    // Each message reaches stderr once, although the board was retried for 60 ticks: the
    // simulator's own, the reason, and the ready line when the board comes back.
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "KALVPORT: the simulated board is unplugged\nKALVPORT: " + unplugged +
                       "\nKALVPORT: USB-IO board ready\n");
    EXPECT_FALSE(w.root().visible);
    EXPECT_EQ(w.lblCounter.caption.get(), "PORT INITIALIZE");
    EXPECT_EQ(w.width(), frmUSBIO::kWidth);
    EXPECT_EQ(w.height(), frmUSBIO::kStripHeight);
    ASSERT_FALSE(sim.writes.empty());
    EXPECT_EQ(sim.writes.front(), 7) << "the lamp test runs again";
    sim.Press(0x21);
    Ticks(1);
    EXPECT_EQ(MainKeys(), (std::vector<int>{kT20}));
}

// A refused open shows the reason with the udev rule and the steps to load it, is reported once on
// stderr over 30 ticks, and writes nothing.
TEST_F(UsbPortTest, ABoardThatIsNotPermittedShowsTheCureUntilItOpens) {
    sim.strOpenRefusal = "permission denied on /dev/hidraw0";
    ::testing::internal::CaptureStderr();
    frmUSBIO& w = Start();
    Ticks(30);
    EXPECT_TRUE(w.root().visible);
    EXPECT_TRUE(Says(w, {"permission denied on /dev/hidraw0", "60-kalvport.rules",
                         "/etc/udev/rules.d/", "udevadm control --reload", "plug it in again",
                         "GROUP=\"plugdev\"", "MODE=\"0660\""}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "KALVPORT: " + sim.strOpenRefusal + "\n");
    EXPECT_TRUE(sim.writes.empty());
    // The caption is kept while the problem text shows.
    EXPECT_EQ(w.root().caption.get(), PortCaption) << "lamp commands still find it";

    // Within ten ticks the open is retried and succeeds, and the window shrinks back to the strip
    // and hides.
    sim.strOpenRefusal.clear();  // the rule is installed
    Ticks(10);
    EXPECT_FALSE(w.root().visible);
    EXPECT_EQ(w.height(), frmUSBIO::kStripHeight);
}

// A board absent at start is reported once and shown from the first activation onward.
TEST_F(UsbPortTest, ABoardMissingAtStartIsShownFromTheFirstActivation) {
    sim.Plug(false);
    ::testing::internal::CaptureStderr();
    frmUSBIO& w = Start();
    Ticks(30);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "KALVPORT: no USB-IO board connected (VENDOR_ID 0bfe, PRODUCT_ID 1003)\n");
    EXPECT_TRUE(w.root().visible);
    EXPECT_TRUE(Says(w, {"no USB-IO board connected", "KALVPORT --list"}));

    // In debug mode the debug display stays below the text.
    settings.DEBUG_MODE = true;
    ::testing::internal::CaptureStderr();
    frmUSBIO& debug = Start();
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(debug.root().visible);
    const Label& text = debug.lblCounter;
    // The debug labels must start below the problem text and the last button must fit inside the
    // window.
    EXPECT_GE(debug.lblGetData[0].top.get(), text.top + text.height);
    EXPECT_LE(debug.Command1[2].top + debug.Command1[2].height, debug.height());
    EXPECT_LE(debug.Command1[2].left + debug.Command1[2].width, debug.width());
}

// The clone answers its contact reads only to 0x20, but the board layer asks with the default 3,
// so every read goes unanswered; over 30 ticks this is shown and printed once, naming the command,
// and no key is posted.
TEST_F(UsbPortTest, ABoardThatDoesNotAnswerItsReadsSaysSoOnce) {
    // A clone that reads its contacts with another command than the settings say.
    SimulatedBoard clone{BoardLayout{.CMD_READ_PORT0 = 0x20}};
    UsbBoard cloneBoard{clone, BoardLayout{}};
    ::testing::internal::CaptureStderr();
    frmUSBIO w(host, settings, cloneBoard);
    w.Form_Activate();
    clone.Press(0x21);
    Ticks(30);
    const std::string problem = "the USB-IO board does not answer (CMD_READ_PORT0 3)";
    EXPECT_TRUE(w.root().visible);
    EXPECT_TRUE(Says(w, {problem.c_str(), "REPORT_SIZE and CMD_ settings"}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "KALVPORT: " + problem + "\n");
    EXPECT_TRUE(MainKeys().empty());
}

// Form_Unload writes 255 as its only write, closes the board so a later write fails, and stops the
// scan timer.
TEST_F(UsbPortTest, ACloseRequestSwitchesTheLampsOffAndReleasesTheBoard) {
    frmUSBIO& w = Start();
    w.Form_KeyUp(49);
    w.Form_Unload();
    EXPECT_EQ(sim.writes, (std::vector<int>{255}));
    EXPECT_FALSE(board.WritePort(1, 0)) << "released";
    EXPECT_FALSE(host.isArmed(w.tmrCodeScan));
}

// The dialog's KeyUp triggers Form_Unload inside the scan; over 20 ticks of a held contact, only
// 255 is written and one key is posted, so the scan does not go on after the close.
TEST_F(UsbPortTest, ACloseRequestDuringADartEndsTheScan) {
    host.registerWindow(SelectCaption);
    frmUSBIO& w = Start();
    // The request is handled while the driver lets events run after posting the key.
    host.onPosted = [&](const std::string& caption, const PostedMessage& m) {
        if (caption == SelectCaption && m.message == WindowMessage::KeyUp) w.Form_Unload();
    };
    sim.Hold(0x21);
    Ticks(20);
    EXPECT_EQ(sim.writes, (std::vector<int>{255}));
    EXPECT_FALSE(host.isArmed(w.tmrCodeScan));
    EXPECT_EQ(host.keysPosted(SelectCaption), (std::vector<int>{kT20}));
}

// In debug mode the labels show the raw port 0 value, the last non-zero value, its key and the
// output byte in hex.
TEST_F(UsbPortTest, DebugModeShowsThePortsAndSetsOutputsByHand) {
    settings.DEBUG_MODE = true;
    frmUSBIO& w = Start();
    EXPECT_TRUE(w.root().visible);
    EXPECT_EQ(w.height(), frmUSBIO::kDebugHeight);
    EXPECT_TRUE(w.lblGetData[3].visible);
    EXPECT_EQ(w.lblBit[2].caption.get(), "bit2");

    sim.Press(0x21);
    Ticks(1);
    EXPECT_EQ(w.lblGetData[0].caption.get(), "21");
    EXPECT_EQ(w.lblGetData[1].caption.get(), "21");
    EXPECT_EQ(w.lblGetData[2].caption.get(), "220");
    EXPECT_EQ(w.lblGetData[3].caption.get(), "0F");
    sim.Press(0x2F);
    Ticks(1);
    // 0x2F has no USBCODE entry, so its key shows "--".
    EXPECT_EQ(w.lblGetData[2].caption.get(), "--");
    Ticks(1);
    EXPECT_EQ(w.lblGetData[0].caption.get(), "00");
    EXPECT_EQ(w.lblGetData[1].caption.get(), "2F") << "the last value stays";

    sim.writes.clear();
    // The button toggles output bit 1 by hand: off writes 13 (bit 1 low) and its caption shows 0;
    // on again writes 15 and the caption shows 1.
    w.Command1_Click(1);
    EXPECT_EQ(w.Command1[1].caption.get(), "0");
    w.Command1_Click(1);
    EXPECT_EQ(w.Command1[1].caption.get(), "1");
    EXPECT_EQ(sim.writes, (std::vector<int>{13, 15}));
}

}  // namespace
}  // namespace kalv::test
