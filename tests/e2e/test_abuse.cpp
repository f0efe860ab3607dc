// The real KALVENDO under abuse: floods over the bus and settings files that are no ordinary
// files. Whatever it is given, it starts (or says clearly what it refused), keeps answering,
// and closes on request.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Programs.h"

namespace kalv::e2e {
namespace {

class Abuse : public Programs {
protected:
    // Up on the bus within the time, answering START with its lamp, then closed on request (the
    // driver is asked to close too) with exit code 0.
    void ExpectStartsAnswersAndCloses(ChildProcess& kalvendo) {
        WindowHandle main;
        ASSERT_TRUE(WaitUntil(
            [&] { return static_cast<bool>(main = bus.FindWindowByCaption(MainCaption)); }, 10s))
            << kalvendo.err();
        pump();
        const std::size_t before = received.size();
        press(main, kEnter);
        EXPECT_TRUE(waitForLamps(before, {kLampStart}))
            << ::testing::PrintToString(lampsFrom(before)) << kalvendo.err();
        ExpectClosesOnRequest(kalvendo, main);
    }
};

TEST_F(Abuse, AFloodOfStartKeysLeavesTheProgramAnsweringAndClosingOnRequest) {
    port = bus.Register(PortCaption);
    ASSERT_TRUE(port);
    auto kalvendo = startKalvendo("kalvendo");
    WindowHandle main;
    ASSERT_TRUE(WaitUntil(
        [&] { return static_cast<bool>(main = bus.FindWindowByCaption(MainCaption)); }, 10s))
        << kalvendo->err();

    // START is judged when the key comes up: key-ups only, as fast as the window's socket takes
    // them, for up to 100,000 or 40 s, whichever is first (a busy machine takes fewer). The
    // driver's lamp commands are read meanwhile, as a driver would, so its queue never holds the
    // program up. The program must go on taking them: never 5 s without one taken.
    constexpr int kMessages = 100'000;
    constexpr auto kLongestStall = 5s;
    int posted = 0;
    const auto start = std::chrono::steady_clock::now();
    auto lastTaken = start;
    auto longestStall = std::chrono::steady_clock::duration::zero();
    for (auto now = start; posted < kMessages && now - start < 40s;
         now = std::chrono::steady_clock::now()) {
        if (bus.PostMessage(main, WindowMessage::KeyUp, kEnter, 0)) {
            ++posted;
            longestStall = std::max(longestStall, now - lastTaken);
            lastTaken = now;
        } else {
            pump();
            std::this_thread::yield();
        }
    }
    longestStall = std::max(longestStall, std::chrono::steady_clock::now() - lastTaken);
    EXPECT_LT(longestStall, kLongestStall) << posted << " taken\n" << kalvendo->err();
    EXPECT_GT(posted, 1000) << kalvendo->err();
    ASSERT_TRUE(kalvendo->running()) << kalvendo->err();
    ExpectClosesOnRequest(*kalvendo, main);
}

// A settings file as an old Windows installation may have it, or as no settings file should be.
struct SettingsCase {
    const char* name;
    std::function<void(const fs::path& home, const std::string& ini)> make;
    // What the program says on stderr; empty when it has nothing to say.
    const char* said;
    std::function<void(const fs::path& home)> check;
};

// "LASTGAME=08" and "PLAYERS=3", as UTF-16 code units with their byte-order mark.
std::string Utf16Le(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) bytes += std::string{c, '\0'};
    return bytes;
}

TEST_F(Abuse, SettingsFilesThatAreNoOrdinaryFilesNeitherStopNorSpoilTheProgram) {
    const std::string big(50 * 1024 * 1024, ';');
    const SettingsCase cases[] = {
        {.name = "a pipe",
         .make = [](const fs::path& home, const std::string&) {
             ASSERT_EQ(::mkfifo((home / "KALVENDO.ini").c_str(), 0600), 0);
         },
         .said = "KALVENDO.ini: not a regular file",
         .check = [](const fs::path& home) {
             EXPECT_TRUE(fs::is_fifo(home / "KALVENDO.ini"));
         }},
        {.name = "a link to /dev/zero",
         .make = [](const fs::path& home, const std::string&) {
             fs::create_symlink("/dev/zero", home / "KALVENDO.ini");
         },
         .said = "KALVENDO.ini: not a regular file",
         .check = [](const fs::path& home) {
             EXPECT_EQ(fs::read_symlink(home / "KALVENDO.ini"), "/dev/zero");
         }},
        {.name = "50 MB",
         .make = [&](const fs::path& home, const std::string& ini) {
             std::ofstream(home / "KALVENDO.ini", std::ios::binary) << ini << big;
         },
         .said = "KALVENDO.ini: larger than 4 MB",
         .check = [&](const fs::path& home) {
             const std::string after = ReadFile(home / "KALVENDO.ini");
             EXPECT_TRUE(after.ends_with(big));
             EXPECT_EQ(after.find("LASTGAME= "), std::string::npos) << "written over";
         }},
        {.name = "UTF-16, as Notepad saves it",
         .make = [](const fs::path& home, const std::string& ini) {
             std::ofstream(home / "KALVENDO.ini", std::ios::binary) << Utf16Le(ini);
         },
         .said = "",
         .check = [](const fs::path& home) {
             const std::string bytes = ReadFile(home / "KALVENDO.ini");
             // The choices were read, and written back in UTF-16 only.
             EXPECT_NE(bytes.find(Utf16Le("LASTGAME= 08").substr(2)), std::string::npos);
             EXPECT_NE(bytes.find(Utf16Le("PLAYERS= 3").substr(2)), std::string::npos);
             EXPECT_TRUE(bytes.starts_with("\xFF\xFE"));
             EXPECT_EQ(bytes.find("LASTGAME"), std::string::npos) << "a UTF-8 line in the file";
         }},
        {.name = "in lower case",
         .make = [](const fs::path& home, const std::string& ini) {
             std::ofstream(home / "kalvendo.ini", std::ios::binary) << ini;
             fs::rename(home / "KEYCODE.ini", home / "keycode.ini");
         },
         .said = "",
         .check = [](const fs::path& home) {
             EXPECT_FALSE(fs::exists(home / "KALVENDO.ini"));
             EXPECT_FALSE(fs::exists(home / "KEYCODE.ini"));
             const std::string ini = ReadFile(home / "kalvendo.ini");
             EXPECT_NE(ini.find("LASTGAME= 08"), std::string::npos);
             EXPECT_NE(ini.find("PLAYERS= 3"), std::string::npos);
         }},
    };
    std::string ini = ReadFile(home / "KALVENDO.ini");
    ini = SetValue(ini, "LASTGAME", "08");
    ini = SetValue(ini, "PLAYERS", "3");
    int run = 0;
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(home / "KALVENDO.ini");
        fs::remove(home / "kalvendo.ini");
        if (fs::exists(home / "keycode.ini")) fs::rename(home / "keycode.ini", home / "KEYCODE.ini");
        c.make(home, ini);
        received.clear();
        port = bus.Register(PortCaption);
        ASSERT_TRUE(port);
        const auto started = std::chrono::steady_clock::now();
        auto kalvendo = startKalvendo("run" + std::to_string(run++));
        ExpectStartsAnswersAndCloses(*kalvendo);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 20s);
        const std::string err = kalvendo->err();
        if (*c.said == '\0') {
            EXPECT_EQ(err.find("not read"), std::string::npos) << err;
        } else {
            EXPECT_NE(err.find(c.said), std::string::npos) << err;
            EXPECT_EQ(err.find("not read"), err.rfind("not read")) << "said once: " << err;
        }
        c.check(home);
        fs::remove(home / "KALVENDO.ini");
    }
}

TEST_F(Abuse, OffTheBusTheProgramSaysSoOnceAndStillRunsAlone) {
    const struct {
        const char* bus;
        std::function<void(const fs::path& folder)> spoil;
        std::string said;
    } cases[] = {
        {.bus = "open to others",
         .spoil = [](const fs::path& folder) { fs::permissions(folder, fs::perms::all); },
         .said = "open to other users"},
        {.bus = "with a folder where the window's socket goes",
         .spoil = [](const fs::path& folder) {
             fs::create_directory(bus::SocketPathFor(folder, MainCaption));
         },
         .said = bus::SocketPathFor(busFolder, MainCaption).string()},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bus);
        fs::remove_all(busFolder);
        ASSERT_EQ(bus::PrepareBusFolder(busFolder), "");
        c.spoil(busFolder);
        const std::string name = "run" + std::to_string(run++);
        auto first = startKalvendo(name);
        ASSERT_TRUE(WaitUntil([&] { return first->err().find(c.said) != std::string::npos; }, 10s))
            << first->err();
        // A second copy on the same program folder leaves at once.
        auto second = startKalvendo(name + "-second");
        EXPECT_EQ(second->waitExit(5s), 0) << second->err();
        EXPECT_TRUE(first->running());
        first->signal(SIGTERM);
        first->waitExit(5s);
        const std::string err = first->err();
        EXPECT_EQ(err.find("not on the window bus"), err.rfind("not on the window bus")) << err;
    }
}

}  // namespace
}  // namespace kalv::e2e
