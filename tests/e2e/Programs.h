// The real KALVENDO against a program folder and a bus folder of the test's own, the test
// standing in for the USB driver's window.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ProgramFiles.h"
#include "TempFolder.h"
#include "basLampCommand.h"
#include "basVersionInfo.h"
#include "bus/WindowBus.h"

namespace kalv::e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using bus::BusMessage;
using test::ChildProcess;
using test::ReadFile;
using test::SetValue;
using test::WaitUntil;

// The shipped key map: Enter is START / PLAYER CHANGE.
constexpr int kEnter = 13;
// Lamp commands to the driver.
constexpr int kLampStart = lamp::Single;
constexpr int kLampOff = lamp::Off;
constexpr int kLampBlink = lamp::Change;
constexpr int kLampTriple = lamp::Triple;
constexpr int kLampDouble = lamp::Double;

// Consecutive repeats folded: the program may send the same lamp twice in a row.
inline std::vector<int> Folded(std::vector<int> lamps) {
    lamps.erase(std::unique(lamps.begin(), lamps.end()), lamps.end());
    return lamps;
}

inline bool Contains(const std::vector<int>& lamps, const std::vector<int>& run) {
    return std::search(lamps.begin(), lamps.end(), run.begin(), run.end()) != lamps.end();
}

class Programs : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(home);
        std::ofstream(home / "KALVENDO.ini", std::ios::binary) << test::QuickGameSettings();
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
        return std::make_unique<ChildProcess>(KALVENDO_EXE, std::vector<std::string>{}, environment, output);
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

    // Asked to close, the program asks the driver to close too, and ends with exit code 0.
    void ExpectClosesOnRequest(ChildProcess& kalvendo, WindowHandle main) {
        // After a flood the window's socket may still be full: post again until it takes it.
        ASSERT_TRUE(WaitUntil(
            [&] {
                pump();
                return bus.PostMessage(main, WindowMessage::Close, 0, 0);
            },
            20s))
            << kalvendo.err();
        EXPECT_TRUE(WaitUntil(
            [&] {
                pump();
                return std::any_of(received.begin(), received.end(), [](const BusMessage& m) {
                    return m.message == WindowMessage::Close;
                });
            },
            20s))
            << kalvendo.err();
        port.reset();
        EXPECT_EQ(kalvendo.waitExit(10s), 0) << kalvendo.err();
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

}  // namespace kalv::e2e
