// A hit sound whose WAV file is cut off and whose header claims nearly 4 GB of sound: the hit
// holds the board only for the sound that is there, the program ends soon after it is asked to
// close, and the next start on its program folder runs. Once through the real media layer (silent
// where no sound server runs), once through a stand-in that hangs in a sound's teardown for
// good, as the media library does on such a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "Programs.h"

namespace kalv::e2e {
namespace {

// The shipped key map: '\' is T20, which plays the triple sound in the shipped game.
constexpr int kT20 = 220;

class CutOffSound : public Programs {
  protected:
    void SetUp() override {
        Programs::SetUp();
        fs::copy_file(fs::path(KALVENDO_DATA_DIR) / "RESOURCE.ini", home / "RESOURCE.ini");
        fs::copy(KALVENDO_SOUND_DIR, home / "SOUND");
        std::string wav = ReadFile(home / "SOUND" / "triple.wav");
        const std::size_t data = wav.find("data");
        ASSERT_NE(data, std::string::npos);
        ASSERT_GT(wav.size(), 6637u);
        wav.resize(6637);
        for (int i = 0; i < 4; ++i)
            wav[data + 4 + static_cast<std::size_t>(i)] =
                static_cast<char>((0xFFFFFF00u >> (8 * i)) & 0xFF);
        std::ofstream(home / "SOUND" / "triple.wav", std::ios::binary | std::ios::trunc) << wav;
    }

    // hangs: the media layer hangs in the sound's teardown, and the program leaves it behind.
    void PlayTheTripleCloseAndStartAgain(const Environment& media, bool hangs) {
        port = bus.Register(PortCaption);
        ASSERT_TRUE(port) << bus.problem();
        auto kalvendo = startKalvendo("kalvendo", media);
        WindowHandle main;
        ASSERT_TRUE(WaitUntil(
            [&] { return static_cast<bool>(main = bus.FindWindowByCaption(MainCaption)); }, 10s))
            << kalvendo->err();
        pump();
        const std::size_t atStart = received.size();
        press(main, kEnter);
        ASSERT_TRUE(waitForLamps(atStart, {kLampStart, kLampOff})) << kalvendo->err();

        // The board takes darts once its start is over: throw until the triple's lamp lights.
        const std::size_t beforeDart = received.size();
        ASSERT_TRUE(WaitUntil(
            [&] {
                press(main, kT20);
                return WaitUntil(
                    [&] {
                        pump();
                        return Contains(lampsFrom(beforeDart), {kLampTriple});
                    },
                    1s);
            },
            20s))
            << kalvendo->err();
        const auto lit = std::chrono::steady_clock::now();
        ASSERT_TRUE(WaitUntil(
            [&] {
                pump();
                return Contains(Folded(lampsFrom(beforeDart)), {kLampTriple, kLampOff});
            },
            20s));
        EXPECT_LT(std::chrono::steady_clock::now() - lit, 5s)
            << "the hit held the board for the header's length";

        // Asked to close, the program asks the driver to close and waits for it to leave.
        EXPECT_TRUE(bus.PostMessage(main, WindowMessage::Close, 0, 0));
        const auto asked = std::chrono::steady_clock::now();
        EXPECT_TRUE(WaitUntil(
            [&] {
                pump();
                return std::any_of(received.begin(), received.end(), [](const BusMessage& m) {
                    return m.message == WindowMessage::Close;
                });
            },
            10s))
            << kalvendo->err();
        port.reset();
        EXPECT_EQ(kalvendo->waitExit(10s), 0) << kalvendo->err();
        EXPECT_LT(std::chrono::steady_clock::now() - asked, 8s);
        if (hangs) {
            EXPECT_NE(kalvendo->err().find("leaving it behind"), std::string::npos)
                << kalvendo->err();
        }

        auto next = startKalvendo("next", media);
        EXPECT_TRUE(
            WaitUntil([&] { return static_cast<bool>(bus.FindWindowByCaption(MainCaption)); }, 10s))
            << next->err();
        EXPECT_TRUE(next->running()) << next->err();
        EXPECT_EQ(next->err().find("another copy"), std::string::npos) << next->err();
        EXPECT_TRUE(
            bus.PostMessage(bus.FindWindowByCaption(MainCaption), WindowMessage::Close, 0, 0));
        EXPECT_EQ(next->waitExit(10s), 0) << next->err();
    }
};

TEST_F(CutOffSound, ThroughTheRealMediaLayer) { PlayTheTripleCloseAndStartAgain({}, false); }

TEST_F(CutOffSound, ThroughAMediaLibraryThatHangsForGood) {
    PlayTheTripleCloseAndStartAgain({{"LD_LIBRARY_PATH", KALVENDO_STUCK_MEDIA_DIR}}, true);
}

}  // namespace
}  // namespace kalv::e2e
