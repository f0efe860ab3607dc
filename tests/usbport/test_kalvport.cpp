// The real KALVPORT with its simulated board, against a program folder and a bus of the test's
// own: alone, with the test standing in for the scoring program, and started by the real
// KALVENDO, playing a 301 leg from the board's inputs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "ProgramFiles.h"
#include "TempFolder.h"
#include "basVersionInfo.h"
#include "bus/WindowBus.h"

namespace kalv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ChildProcess;
using test::ReadFile;
using test::SetValue;
using test::WaitUntil;

// The board's wiring in this test: input 21 is T20, 22 T19, 24 S01, 25 D01, 31 the START
// button.
constexpr const char* kUsbCodes = "[USBCODE]\r\n21=220\r\n22=221\r\n24=49\r\n25=65\r\n31=13\r\n";
// Lamps: START (LED_SINGLE) lights output 2, the PLAYER CHANGE blink (LED_CHG) output 0.
constexpr const char* kStartLit = "lamps 001";
constexpr const char* kBlinkLit = "lamps 100";
// After a hit the scoring program holds input for half a second, then wants SCANTIME (100 ms
// here) of quiet before the next dart counts.
constexpr auto kThrowPace = 900ms;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class KalvportTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(home);
        std::string ini = test::QuickGameSettings();
        ini = SetValue(ini, "USEUSBIO", "1");
        ini = SetValue(ini, "LED_SINGLE", "001");
        ini = SetValue(ini, "LED_CHG", "1");
        ini = SetValue(ini, "LED_DBL", "010");
        std::ofstream(home / "KALVENDO.ini", std::ios::binary) << ini;
        // The shipped map with the board's entries in its USBCODE section.
        std::string keys = ReadFile(fs::path(KALVENDO_DATA_DIR) / "KEYCODE.ini");
        keys = keys.substr(0, keys.find("[USBCODE]")) + kUsbCodes;
        std::ofstream(home / "KEYCODE.ini", std::ios::binary) << keys;

        // The board's inputs: a pipe the test keeps open for writing.
        ASSERT_EQ(::mkfifo(input.c_str(), 0600), 0);
        inputFd = ::open(input.c_str(), O_RDWR);
        ASSERT_GE(inputFd, 0);
    }
    void TearDown() override {
        if (inputFd >= 0) ::close(inputFd);
        // A driver that KALVENDO started and a failed test left running is ended here.
        pid_t driver = 0;
        if (std::ifstream(driverPid) >> driver && driver > 0 &&
            ReadFile("/proc/" + std::to_string(driver) + "/cmdline").find("KALVPORT") !=
                std::string::npos) {
            ::kill(driver, SIGTERM);
        }
    }

    std::vector<std::pair<std::string, std::string>> environment() const {
        return {{"QT_QPA_PLATFORM", "offscreen"},
                {"KALVENDO_HOME", home.string()},
                {"KALVENDO_BUS_DIR", busFolder.string()}};
    }

    // One line to the simulated board.
    void feed(const std::string& line) {
        const std::string text = line + "\n";
        ASSERT_EQ(::write(inputFd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    // The board's output lines so far.
    std::vector<std::string> outputs() const { return Lines(ReadFile(outputFile)); }
    // Waits for an output line containing `text` after the first `from` lines.
    bool waitForOutput(std::size_t from, const std::string& text,
                       std::chrono::milliseconds timeout = 5s) {
        return WaitUntil([&] { return containsFrom(from, text); }, timeout);
    }
    bool containsFrom(std::size_t from, const std::string& text) const {
        const std::vector<std::string> lines = outputs();
        for (std::size_t i = from; i < lines.size(); ++i) {
            if (lines[i].find(text) != std::string::npos) return true;
        }
        return false;
    }
    // How often the lamps went from `lit` to all dark after the first `from` lines.
    int blinks(std::size_t from, const std::string& lit) const {
        const std::vector<std::string> lines = outputs();
        int count = 0;
        bool on = false;
        for (std::size_t i = from; i < lines.size(); ++i) {
            if (lines[i].find(lit) != std::string::npos) {
                on = true;
            } else if (on && lines[i].find("lamps 000") != std::string::npos) {
                on = false;
                ++count;
            }
        }
        return count;
    }
    std::unique_ptr<ChildProcess> startKalvendo();
    bool waitForWindow(const std::string& caption, WindowHandle& window) {
        return WaitUntil(
            [&] { return static_cast<bool>(window = bus.FindWindowByCaption(caption)); }, 15s);
    }

    test::TempFolder temp;
    fs::path home = temp.path() / "home";
    fs::path busFolder = temp.path() / "bus";
    fs::path input = temp.path() / "board-in";
    fs::path outputFile = temp.path() / "board-out";
    fs::path driverPid = temp.path() / "driver-pid";
    fs::path portErr = temp.path() / "board-err";
    int inputFd = -1;
    bus::WindowBus bus{busFolder};
};

TEST_F(KalvportTest, TheSimulatedBoardSendsKeysAndShowsLampCommands) {
    auto main = bus.Register(MainCaption);
    ASSERT_TRUE(main) << bus.problem();
    const fs::path out = temp.path() / "alone";
    fs::create_directories(out);
    // The board's lines are read from the pipe; its outputs are the program's standard output.
    ChildProcess port("/bin/sh",
                      {"-c", "exec \"$0\" --simulate < \"$1\"", KALVPORT_EXE, input.string()},
                      environment(), out);
    outputFile = out / "stdout";
    WindowHandle portWindow;
    ASSERT_TRUE(waitForWindow(PortCaption, portWindow)) << port.err();
    const std::vector<std::string> lampTest = outputs();
    ASSERT_GE(lampTest.size(), 2u) << port.err();
    EXPECT_EQ(lampTest.front(), "OUT 07 lamps 000 busy 1");
    EXPECT_EQ(lampTest.back(), "OUT 0F lamps 000 busy 0");
    EXPECT_TRUE(containsFrom(0, kStartLit) && containsFrom(0, kBlinkLit) &&
                containsFrom(0, "lamps 010"));

    const std::size_t before = outputs().size();
    feed("21");
    std::vector<bus::BusMessage> keys;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const bus::BusMessage& m : main->ReadPending()) keys.push_back(m);
            return keys.size() >= 2;
        },
        5s))
        << port.err();
    EXPECT_EQ(keys, (std::vector<bus::BusMessage>{{WindowMessage::KeyDown, 220, 0},
                                                  {WindowMessage::KeyUp, 220, 0}}));
    EXPECT_TRUE(waitForOutput(before, "busy 1")) << "the clear signal while the key went out";

    // A lamp command as the scoring program posts it.
    const std::size_t beforeLamp = outputs().size();
    EXPECT_TRUE(bus.PostMessage(portWindow, WindowMessage::KeyDown, 54, 0));
    EXPECT_TRUE(bus.PostMessage(portWindow, WindowMessage::KeyUp, 54, 0));
    EXPECT_TRUE(waitForOutput(beforeLamp, "OUT 0B lamps 001 busy 0")) << port.err();

    feed("nonsense");
    EXPECT_TRUE(bus.PostMessage(portWindow, WindowMessage::Close, 0, 0));
    EXPECT_EQ(port.waitExit(5s), 0) << port.err();
    EXPECT_EQ(outputs().back(), "OUT FF lamps 000 busy 0") << "all outputs high at the end";
    EXPECT_NE(port.err().find("not understood: \"nonsense\""), std::string::npos) << port.err();
    EXPECT_FALSE(bus.FindWindowByCaption(PortCaption));
}

TEST_F(KalvportTest, ListNamesTheDevicesWithoutADisplayOrAProgramFolder) {
    // No display at all, and a program folder that is not there: a look needs neither.
    const fs::path none = temp.path() / "none";
    const std::vector<std::pair<std::string, std::string>> bare = {
        {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", "xcb"},
        {"KALVENDO_HOME", none.string()}, {"KALVENDO_BUS_DIR", busFolder.string()}};
    const std::string looksFor =
        "KALVPORT looks for 0bfe:1003 (VENDOR_ID and PRODUCT_ID in section USBIO of "
        "KALVENDO.ini): ";
    for (const char* output : {"simulated", "real"}) fs::create_directories(temp.path() / output);

    const test::RunResult simulated =
        test::Run(KALVPORT_EXE, {"--list", "--simulate"}, bare, temp.path() / "simulated");
    EXPECT_EQ(simulated.exitCode, 0) << simulated.err;
    EXPECT_EQ(simulated.out, "* 0bfe:1003  Kalvendo  simulated USB-IO board  simulated\n" +
                                 looksFor + "marked *\n");

    // Whatever this machine has: its list ends with what the driver looks for.
    const test::RunResult real = test::Run(KALVPORT_EXE, {"--list"}, bare, temp.path() / "real");
    EXPECT_EQ(real.exitCode, 0) << real.err;
    EXPECT_NE(real.out.find(looksFor), std::string::npos) << real.out;
    EXPECT_FALSE(fs::exists(none));
}

// KALVENDO starts the driver from its own folder: a copy of it beside a KALVPORT that runs the
// real driver on the simulated board.
std::unique_ptr<ChildProcess> KalvportTest::startKalvendo() {
    const fs::path bin = temp.path() / "bin";
    fs::create_directories(bin);
    fs::copy_file(KALVENDO_EXE, bin / "KALVENDO");
    std::ofstream(bin / "KALVPORT")
        << "#!/bin/sh\necho $$ > '" << driverPid.string() << "'\nexec '" << KALVPORT_EXE
        << "' --simulate < '" << input.string() << "' > '" << outputFile.string() << "' 2> '"
        << portErr.string() << "'\n";
    fs::permissions(bin / "KALVPORT", fs::perms::owner_all);
    const fs::path out = temp.path() / "kalvendo";
    fs::create_directories(out);
    return std::make_unique<ChildProcess>((bin / "KALVENDO").string(), std::vector<std::string>{},
                                          environment(), out);
}

TEST_F(KalvportTest, KalvendoStartsTheDriverAndALegIsPlayedFromTheBoard) {
    auto kalvendo = startKalvendo();
    WindowHandle portWindow;
    WindowHandle main;
    ASSERT_TRUE(waitForWindow(PortCaption, portWindow)) << kalvendo->err() << ReadFile(portErr);
    ASSERT_TRUE(waitForWindow(MainCaption, main)) << kalvendo->err();
    std::this_thread::sleep_for(kThrowPace);

    // START from the board's button lights the START lamp until the busy time ends.
    std::size_t mark = outputs().size();
    feed("31");
    ASSERT_TRUE(waitForOutput(mark, kStartLit)) << kalvendo->err() << ReadFile(portErr);
    ASSERT_TRUE(waitForOutput(mark, "lamps 000"));

    // Each round's third dart makes START blink, lit and dark every half second: with the
    // driver's usual scan interval the board sees each change; PLAYER CHANGE from the board
    // stops it.
    auto round = [&](std::initializer_list<const char*> darts, const char* what) {
        const std::size_t from = outputs().size();
        for (const char* dart : darts) {
            std::this_thread::sleep_for(kThrowPace);
            feed(dart);
        }
        ASSERT_TRUE(WaitUntil([&] { return blinks(from, kBlinkLit) >= 2; }, 6s))
            << what << ": the blink reaches the board\n"
            << ReadFile(outputFile);
        std::this_thread::sleep_for(kThrowPace);
        feed("31");
        std::this_thread::sleep_for(kThrowPace);
        const std::size_t changed = outputs().size();
        std::this_thread::sleep_for(kThrowPace);
        EXPECT_FALSE(containsFrom(changed, kBlinkLit))
            << what << ": PLAYER CHANGE" << ReadFile(outputFile);
    };
    round({"21", "21", "21"}, "180, 121 left");
    round({"21", "22", "24"}, "T20 T19 S01, 3 left");

    // S01 and D01 win with the second dart of the round: nothing blinks, and the leg is over, so
    // two more darts count for nothing (in a running game one of them would be a third dart).
    mark = outputs().size();
    for (const char* dart : {"24", "25", "24", "24"}) {
        std::this_thread::sleep_for(kThrowPace);
        feed(dart);
    }
    std::this_thread::sleep_for(1500ms);
    EXPECT_FALSE(containsFrom(mark, kBlinkLit)) << ReadFile(outputFile);
    const std::vector<std::string> lines = outputs();
    EXPECT_EQ(std::count(lines.begin() + static_cast<std::ptrdiff_t>(mark), lines.end(),
                         "OUT 07 lamps 000 busy 1"),
              4)
        << "every dart went out";

    // KALVENDO's end closes the driver: every output goes high and its window leaves.
    std::this_thread::sleep_for(kThrowPace);
    EXPECT_TRUE(bus.PostMessage(main, WindowMessage::Close, 0, 0));
    EXPECT_EQ(kalvendo->waitExit(15s), 0) << kalvendo->err();
    EXPECT_TRUE(WaitUntil([&] { return !bus.FindWindowByCaption(PortCaption); }, 5s));
    EXPECT_TRUE(WaitUntil(
        [&] { return !outputs().empty() && outputs().back() == "OUT FF lamps 000 busy 0"; }, 5s))
        << ReadFile(portErr);
}

// A contact that stays closed, with the shipped quiet time: its dart counts, the notice names
// it, and once the contact is freed and START from the board answers the notice, the round goes
// on from the board.
TEST_F(KalvportTest, AHeldContactEndsInTheStuckNoticeAndPlayGoesOn) {
    std::string ini = ReadFile(home / "KALVENDO.ini");
    std::ofstream(home / "KALVENDO.ini", std::ios::binary) << SetValue(ini, "SCANTIME", "1500");
    constexpr auto kQuiet = 1700ms;
    auto kalvendo = startKalvendo();
    WindowHandle portWindow;
    WindowHandle main;
    ASSERT_TRUE(waitForWindow(PortCaption, portWindow)) << kalvendo->err() << ReadFile(portErr);
    ASSERT_TRUE(waitForWindow(MainCaption, main)) << kalvendo->err();
    std::size_t mark = outputs().size();
    feed("31");
    ASSERT_TRUE(waitForOutput(mark, kStartLit)) << kalvendo->err() << ReadFile(portErr);
    ASSERT_TRUE(waitForOutput(mark, "lamps 000"));
    std::this_thread::sleep_for(kQuiet);

    feed("hold 21");
    EXPECT_TRUE(WaitUntil([&] { return static_cast<bool>(bus.FindWindowByCaption(StuckCaption)); },
                          5s))
        << "no stuck-contact notice\n" << kalvendo->err() << ReadFile(portErr);
    feed("release");
    std::this_thread::sleep_for(kThrowPace);
    feed("31");
    EXPECT_TRUE(WaitUntil([&] { return !bus.FindWindowByCaption(StuckCaption); }, 5s))
        << "START from the board answers the notice";

    // The held contact was the round's first dart: two more make START blink.
    mark = outputs().size();
    for (const char* dart : {"22", "24"}) {
        std::this_thread::sleep_for(kQuiet);
        feed(dart);
    }
    EXPECT_TRUE(waitForOutput(mark, kBlinkLit)) << ReadFile(outputFile);
}

}  // namespace
}  // namespace kalv
