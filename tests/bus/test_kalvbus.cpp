// The kalvbus command, run as a user runs it, against a bus folder of the test's own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TempFolder.h"
#include "bus/WindowBus.h"

namespace kalv::bus {

// Declared so that gtest prints BusMessage values readably when a vector comparison fails; its
// definition is with the window bus tests.
void PrintTo(const BusMessage& m, std::ostream* os);

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ChildProcess;
using test::RunResult;
using test::TempFolder;
using test::WaitUntil;

constexpr auto KeyDown = WindowMessage::KeyDown;
constexpr auto KeyUp = WindowMessage::KeyUp;

// Members are initialised in declaration order, so the bus folder lies inside this test's own
// temporary folder and the bus is built on it before any test body runs.
class KalvbusCommand : public ::testing::Test {
protected:
    // Runs the command with the bus folder variable pointing at this test's folder and the
    // temporary folder as its working folder; the result carries the exit code, stdout and stderr.
    RunResult kalvbus(const std::vector<std::string>& arguments) {
        return test::Run(KALVBUS_EXE, arguments, environment(), temp.path());
    }
    std::vector<std::pair<std::string, std::string>> environment() const {
        return {{"KALVENDO_BUS_DIR", folder.string()}};
    }

    TempFolder temp;
    fs::path folder = temp.path() / "bus";
    WindowBus bus{folder};
};

TEST_F(KalvbusCommand, ListsLiveWindowsAndPostsKeysClosesAndDoubleClicksToTheNamedOne) {
    // A caption with non-ASCII characters and a full-width space checks that captions pass through
    // as bytes.
    auto port = bus.Register("Kalvendo Velmar ver0.081 USBIO");
    auto wide = bus.Register("全角　窓");
    ASSERT_TRUE(port && wide);

    RunResult list = kalvbus({"list"});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.out, "Kalvendo Velmar ver0.081 USBIO\n全角　窓\n");

    EXPECT_EQ(kalvbus({"key", "Kalvendo Velmar ver0.081 USBIO", "54"}).exitCode, 0);
    // 65535 is the top of the accepted range; the next test refuses 65536.
    EXPECT_EQ(kalvbus({"key", "Kalvendo Velmar ver0.081 USBIO", "65535"}).exitCode, 0);
    EXPECT_EQ(kalvbus({"close", "Kalvendo Velmar ver0.081 USBIO"}).exitCode, 0);
    EXPECT_EQ(kalvbus({"dblclick", "Kalvendo Velmar ver0.081 USBIO"}).exitCode, 0);
    // Each command runs to completion before the next starts, so a single read returns all six in
    // command order: a key gives a down/up pair, and close and dblclick give one message each,
    // with zero parameters.
    EXPECT_EQ(port->ReadPending(),
              (std::vector<BusMessage>{{KeyDown, 54, 0},
                                       {KeyUp, 54, 0},
                                       {KeyDown, 65535, 0},
                                       {KeyUp, 65535, 0},
                                       {WindowMessage::Close, 0, 0},
                                       {WindowMessage::LeftDoubleClick, 0, 0}}));
    // Code 0 is the bottom of the range, and this window reads only its own pair.
    EXPECT_EQ(kalvbus({"key", "全角　窓", "0"}).exitCode, 0);
    EXPECT_EQ(wide->ReadPending(), (std::vector<BusMessage>{{KeyDown, 0, 0}, {KeyUp, 0, 0}}));
}

TEST_F(KalvbusCommand, RefusesMissingWindowsBadCodesAndBadUsage) {
    auto pad = bus.Register("Pad");
    ASSERT_TRUE(pad);

    RunResult missing = kalvbus({"key", "Nobody", "13"});
    // A window that is not found exits with 1 and names the caption on stderr; bad usage and bad
    // codes exit with 2.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("Nobody"), std::string::npos) << missing.err;
    EXPECT_EQ(kalvbus({"close", "Nobody"}).exitCode, 1);

    // Each string is out of range or not plain digits: a sign, a trailing letter, empty, a leading
    // space; 4294967350 is 2^32 + 54, which would read as 54 if the value wrapped at 32 bits.
    for (const char* code : {"-1", "65536", "12a", "", " 5", "4294967350"}) {
        RunResult bad = kalvbus({"key", "Pad", code});
        EXPECT_EQ(bad.exitCode, 2) << '"' << code << '"';
        EXPECT_NE(bad.err.find("0..65535"), std::string::npos) << bad.err;
    }
    for (const std::vector<std::string>& usage : std::vector<std::vector<std::string>>{
             {}, {"frobnicate"}, {"key", "Pad"}, {"list", "extra"}, {"close"}}) {
        EXPECT_EQ(kalvbus(usage).exitCode, 2);
    }
    // None of the refused runs posted anything to Pad.
    EXPECT_TRUE(pad->ReadPending().empty());

    RunResult help = kalvbus({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("kalvbus listen <caption>"), std::string::npos) << help.out;
}

TEST_F(KalvbusCommand, ListenStandsInForTheWindowUntilACloseRequest) {
    fs::create_directory(temp.path() / "listen");
    // listen registers the caption, prints each message it receives as one line on stdout, and
    // ends when a Close arrives.
    ChildProcess listen(KALVBUS_EXE, {"listen", "Kalvendo Velmar ver0.081 USBIO"}, environment(),
                        temp.path() / "listen");
    ASSERT_TRUE(listen.started());
    WindowHandle window;
    // The child starts on its own, so the test polls until the caption appears; the assignment
    // inside the lambda keeps the handle it found.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return static_cast<bool>(window =
                                         bus.FindWindowByCaption("Kalvendo Velmar ver0.081 USBIO"));
        },
        5s));
    EXPECT_TRUE(bus.PostMessage(window, KeyDown, 54, 0));
    EXPECT_TRUE(bus.PostMessage(window, KeyUp, 54, 0));
    EXPECT_TRUE(bus.PostMessage(window, WindowMessage::LeftDoubleClick, 0, 0));
    EXPECT_TRUE(bus.PostMessage(window, WindowMessage::Activate, 0, 0));
    EXPECT_TRUE(bus.PostOpenWith(window, "山田 太郎"));
    // A text that would drive the terminal (a title change, a C1 control) is shown, not obeyed.
    EXPECT_TRUE(bus.PostOpenWith(window, "Ann\x1B]0;x\x07\xC2\x9BLee"));
    EXPECT_TRUE(bus.PostMessage(window, WindowMessage::Close, 0, 0));
    // A Close makes listen exit with 0 within the wait limit.
    EXPECT_EQ(listen.waitExit(5s), 0);
    EXPECT_EQ(listen.out(),
              "KEYDOWN 54\nKEYUP 54\nDBLCLICK\nACTIVATE\nOPENWITH 山田 太郎\n"
              "OPENWITH Ann\\x1B]0;x\\x07\\xC2\\x9BLee\nCLOSE\n");
    // After exit the caption and its files are gone from the bus.
    EXPECT_FALSE(bus.FindWindowByCaption("Kalvendo Velmar ver0.081 USBIO"));
    EXPECT_TRUE(bus.LiveCaptions().empty());
}

TEST_F(KalvbusCommand, ListenLeavesTheBusOnTerminationAndCannotTakeALiveCaption) {
    {
        // Scoped so that the holder unregisters Pad before the loop below registers it.
        auto holder = bus.Register("Pad");
        RunResult taken = kalvbus({"listen", "Pad"});
        EXPECT_EQ(taken.exitCode, 1);
        EXPECT_NE(taken.err.find("Pad"), std::string::npos);
    }
    // For both signals, listen unregisters and exits with 0 instead of dying from the signal.
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // Each run gets its own working folder, named by the signal number.
        const fs::path output = temp.path() / ("listen" + std::to_string(signal));
        fs::create_directory(output);
        ChildProcess listen(KALVBUS_EXE, {"listen", "Pad"}, environment(), output);
        ASSERT_TRUE(
            WaitUntil([&] { return static_cast<bool>(bus.FindWindowByCaption("Pad")); }, 5s));
        listen.signal(signal);
        EXPECT_EQ(listen.waitExit(5s), 0);
        EXPECT_FALSE(bus.FindWindowByCaption("Pad"));
        EXPECT_TRUE(bus.LiveCaptions().empty());
    }
}

TEST_F(KalvbusCommand, SaysWhyABusFolderIsRefused) {
    // The folder was accepted before the mode change, so the refusal below comes from the 0770
    // mode alone.
    ASSERT_EQ(bus.problem(), "");
    ::chmod(folder.c_str(), 0770);
    RunResult list = kalvbus({"list"});
    EXPECT_EQ(list.exitCode, 1);
    EXPECT_NE(list.err.find("open to other users"), std::string::npos) << list.err;
}

}  // namespace
}  // namespace kalv::bus
