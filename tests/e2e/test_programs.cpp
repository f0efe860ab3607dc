// The real KALVENDO against a program folder and a bus folder of the test's own: the test
// stands in for the USB driver's window and plays a short game as a companion would.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "TempFolder.h"
#include "basVersionInfo.h"
#include "bus/WindowBus.h"

namespace kalv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using bus::BusMessage;
using test::ChildProcess;
using test::WaitUntil;

// The shipped key map: Enter is START / PLAYER CHANGE, '\' T20, ']' T19, 'S' D02.
constexpr int kEnter = 13;
constexpr int kT20 = 220;
constexpr int kT19 = 221;
constexpr int kD02 = 83;
// Lamp commands to the driver.
constexpr int kLampStart = 54;
constexpr int kLampOff = 48;
constexpr int kLampBlink = 49;
// A player's pace: after a hit the board holds input for half a second, then wants SCANTIME
// (100 ms here) of quiet before the next dart counts.
constexpr auto kThrowPace = 900ms;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string SetValue(const std::string& ini, const std::string& key, const std::string& value) {
    const std::regex line("(^|\n)" + key + "=[^\r\n]*");
    EXPECT_TRUE(std::regex_search(ini, line)) << key;
    return std::regex_replace(ini, line, "$1" + key + "=" + value);
}

// Consecutive repeats folded: the program may send the same lamp twice in a row.
std::vector<int> Folded(std::vector<int> lamps) {
    lamps.erase(std::unique(lamps.begin(), lamps.end()), lamps.end());
    return lamps;
}

bool Contains(const std::vector<int>& lamps, const std::vector<int>& run) {
    return std::search(lamps.begin(), lamps.end(), run.begin(), run.end()) != lamps.end();
}

class Programs : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(home);
        std::string ini = ReadFile(fs::path(KALVENDO_DATA_DIR) / "KALVENDO.ini");
        ini = SetValue(ini, "BUSYTIME", "500");
        ini = SetValue(ini, "SCANTIME", "100");
        ini = SetValue(ini, "LASTGAME", "05");
        ini = SetValue(ini, "PLAYERS", "1");
        std::ofstream(home / "KALVENDO.ini", std::ios::binary) << ini;
        fs::copy_file(fs::path(KALVENDO_DATA_DIR) / "KEYCODE.ini", home / "KEYCODE.ini");
    }

    using Environment = std::vector<std::pair<std::string, std::string>>;
    std::unique_ptr<ChildProcess> startKalvendo(const std::string& name, Environment more = {}) {
        const fs::path output = temp.path() / name;
        fs::create_directories(output);
        Environment environment = {{"QT_QPA_PLATFORM", "offscreen"},
                                   {"KALVENDO_HOME", home.string()},
                                   {"KALVENDO_BUS_DIR", busFolder.string()}};
        environment.insert(environment.end(), more.begin(), more.end());
        return std::make_unique<ChildProcess>(KALVENDO_EXE, std::vector<std::string>{}, environment,
                                              output);
    }

    // What the driver's window received so far.
    void pump() {
        if (!port) return;
        for (const BusMessage& m : port->ReadPending()) received.push_back(m);
    }
    std::vector<int> lampsFrom(std::size_t first) const {
        std::vector<int> lamps;
        for (std::size_t i = first; i < received.size(); ++i) {
            if (received[i].message == WindowMessage::KeyDown) lamps.push_back(received[i].wParam);
        }
        return lamps;
    }
    bool waitForLamps(std::size_t first, const std::vector<int>& run) {
        return WaitUntil(
            [&] {
                pump();
                return Contains(Folded(lampsFrom(first)), run);
            },
            5s);
    }

    void press(WindowHandle window, int code) {
        EXPECT_TRUE(bus.PostMessage(window, WindowMessage::KeyDown, code, 0));
        EXPECT_TRUE(bus.PostMessage(window, WindowMessage::KeyUp, code, 0));
    }

    test::TempFolder temp;
    fs::path home = temp.path() / "home";
    fs::path busFolder = temp.path() / "bus";
    bus::WindowBus bus{busFolder};
    std::unique_ptr<bus::WindowRegistration> port;
    std::vector<BusMessage> received;
};

TEST_F(Programs, KalvendoFindsTheDriverLightsItsLampsAndClosesOnRequest) {
    port = bus.Register(PortCaption);
    ASSERT_TRUE(port) << bus.problem();
    auto kalvendo = startKalvendo("kalvendo");
    ASSERT_TRUE(kalvendo->started());
    WindowHandle main;
    ASSERT_TRUE(WaitUntil(
        [&] { return static_cast<bool>(main = bus.FindWindowByCaption(MainCaption)); }, 10s))
        << kalvendo->err();

    // A second copy leaves at once and puts no window on the bus.
    auto second = startKalvendo("second");
    EXPECT_EQ(second->waitExit(5s), 0) << second->err();
    EXPECT_EQ(bus.LiveCaptions(), (std::vector<std::string>{MainCaption, PortCaption}));

    pump();
    const std::size_t atStart = received.size();
    press(main, kEnter);
    ASSERT_TRUE(waitForLamps(atStart, {kLampStart, kLampOff}))
        << ::testing::PrintToString(lampsFrom(atStart)) << kalvendo->err();
    EXPECT_EQ(Folded(lampsFrom(atStart)).front(), kLampStart);
    // Every lamp command is a key down followed by its key up.
    for (std::size_t i = atStart; i + 1 < received.size(); i += 2) {
        EXPECT_EQ(received[i].message, WindowMessage::KeyDown);
        EXPECT_EQ(received[i + 1].message, WindowMessage::KeyUp);
        EXPECT_EQ(received[i + 1].wParam, received[i].wParam);
    }

    const std::size_t beforeDarts = received.size();
    for (int dart : {kT20, kT19, kD02}) {
        std::this_thread::sleep_for(kThrowPace);
        press(main, dart);
    }
    ASSERT_TRUE(waitForLamps(beforeDarts, {kLampBlink, kLampOff}))
        << ::testing::PrintToString(lampsFrom(beforeDarts)) << kalvendo->err();
    EXPECT_EQ(Folded(lampsFrom(beforeDarts)).front(), kLampBlink)
        << "nothing lit before the third dart";

    // Closing: the program asks the driver to close, and the driver answers by leaving.
    EXPECT_TRUE(bus.PostMessage(main, WindowMessage::Close, 0, 0));
    ASSERT_TRUE(WaitUntil(
        [&] {
            pump();
            return std::any_of(received.begin(), received.end(), [](const BusMessage& m) {
                return m.message == WindowMessage::Close;
            });
        },
        5s))
        << kalvendo->err();
    port.reset();
    EXPECT_EQ(kalvendo->waitExit(5s), 0) << kalvendo->err();
    EXPECT_TRUE(bus.LiveCaptions().empty());
}

TEST_F(Programs, MenuChoicesMadeFromTheBoardAreThereAtTheNextStart) {
    // In the shipped menu cricket stands at position 7: triple 7 (F7) chooses it. Double 3 (D)
    // chooses three players; double 20 (/) lets single 1 (1) check CUT THROAT.
    constexpr int kT07 = 118;
    constexpr int kD03 = 'D';
    constexpr int kD20 = 191;
    constexpr int kS01 = '1';
    auto runAndClose = [&](const std::string& name, const std::vector<int>& keys) {
        auto kalvendo = startKalvendo(name);
        WindowHandle main;
        ASSERT_TRUE(WaitUntil(
            [&] { return static_cast<bool>(main = bus.FindWindowByCaption(MainCaption)); }, 10s))
            << kalvendo->err();
        for (int key : keys) {
            std::this_thread::sleep_for(kThrowPace);
            press(main, key);
        }
        std::this_thread::sleep_for(kThrowPace);
        EXPECT_TRUE(bus.PostMessage(main, WindowMessage::Close, 0, 0));
        EXPECT_EQ(kalvendo->waitExit(10s), 0) << kalvendo->err();
    };
    auto value = [&](const std::string& key) {
        const std::regex line("(^|\n)" + key + "= ?([^\r\n]*)");
        std::smatch match;
        const std::string ini = ReadFile(home / "KALVENDO.ini");
        return std::regex_search(ini, match, line) ? match[2].str() : std::string("missing");
    };

    runAndClose("first", {kT07, kD03, kD20, kS01});
    EXPECT_EQ(value("LASTGAME"), "08");
    EXPECT_EQ(value("PLAYERS"), "3");
    EXPECT_EQ(value("OPTION080"), "1");

    // A start that restored them writes the same choices back when it closes.
    runAndClose("second", {});
    EXPECT_EQ(value("LASTGAME"), "08");
    EXPECT_EQ(value("PLAYERS"), "3");
    EXPECT_EQ(value("OPTION080"), "1");
}

// A session without a runtime folder (a bare X server) starts without a warning: the program
// brings a private folder of its own.
TEST_F(Programs, StartsQuietlyWithoutARuntimeFolder) {
    auto kalvendo = startKalvendo("quiet", {{"XDG_RUNTIME_DIR", ""}});
    WindowHandle main;
    ASSERT_TRUE(WaitUntil(
        [&] { return static_cast<bool>(main = bus.FindWindowByCaption(MainCaption)); }, 10s))
        << kalvendo->err();
    EXPECT_TRUE(bus.PostMessage(main, WindowMessage::Close, 0, 0));
    EXPECT_EQ(kalvendo->waitExit(10s), 0) << kalvendo->err();
    EXPECT_EQ(kalvendo->err().find("XDG_RUNTIME_DIR"), std::string::npos) << kalvendo->err();

    struct stat st {};
    const std::string runtime = "/tmp/kalvendo-runtime-" + std::to_string(::getuid());
    ASSERT_EQ(::lstat(runtime.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, ::getuid());
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

}  // namespace
}  // namespace kalv
