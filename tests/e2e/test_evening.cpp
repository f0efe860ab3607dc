// An evening at the board on a 1024x768 screen, as a player meets it: a 501 with a ton eighty and
// a two-player cricket with a white horse and nine marks, in a window under a window manager and
// full screen on a bare X server. The window must fit the screen; the screenshots of each moment
// are kept in the build's test-output/evening folder for a person to look at.
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "ProgramFiles.h"
#include "TempFolder.h"
#include "VirtualScreen.h"
#include "basVersionInfo.h"
#include "bus/WindowBus.h"

// X11 headers come last: their macros clash with names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kalv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ChildProcess;
using test::WaitUntil;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// Keys of the shipped key map.
constexpr int kEnter = 13;
constexpr int kT20 = 220;
constexpr int kT19 = 221;
constexpr int kT18 = 219;
constexpr int kT17 = 34;
constexpr int kT16 = 33;

bool Inside(const test::ScreenRect& inner, const test::ScreenRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

void Screenshot(Display* display, const fs::path& png) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, kScreenWidth, kScreenHeight,
                              AllPlanes, ZPixmap);
    if (image == nullptr) return;
    QImage shot(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) shot.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y)));
    }
    XDestroyImage(image);
    shot.save(QString::fromStdString(png.string()));
}

struct Evening {
    const char* name;
    bool windowManager;
    bool fullScreen;
};

void PrintTo(const Evening& evening, std::ostream* out) { *out << evening.name; }

class EveningAtTheBoard : public ::testing::TestWithParam<Evening> {
protected:
    test::TempFolder temp;
    fs::path shots = fs::path(KALVENDO_TEST_OUTPUT) / "evening";
    fs::path busFolder = temp.path() / "bus";
    std::unique_ptr<test::VirtualScreen> screen;
    std::unique_ptr<bus::WindowBus> bus;
    Display* display = nullptr;

    void SetUp() override {
        fs::create_directories(shots);
        screen = std::make_unique<test::VirtualScreen>(temp.path() / "xvfb", kScreenWidth, kScreenHeight);
        ASSERT_FALSE(screen->display().empty()) << screen->problem() << " (scripts/setup-deps installs xvfb)";
        if (GetParam().windowManager && !screen->startWindowManager(temp.path() / "wm")) {
            GTEST_SKIP() << "no openbox (scripts/setup-deps installs it)";
        }
        display = XOpenDisplay(screen->display().c_str());
        ASSERT_NE(display, nullptr);
        bus = std::make_unique<bus::WindowBus>(busFolder);
    }
    void TearDown() override {
        if (display != nullptr) XCloseDisplay(display);
    }

    // KALVENDO on a program folder of its own with the game and two players chosen.
    std::unique_ptr<ChildProcess> Start(const std::string& game) {
        const fs::path home = temp.path() / ("home" + game);
        fs::create_directories(home);
        std::string ini = test::QuickGameSettings();
        ini = test::SetValue(ini, "LASTGAME", game);
        ini = test::SetValue(ini, "PLAYERS", "2");
        ini = test::SetValue(ini, "DEFNAME2", "\"Guest\"");
        ini = test::SetValue(ini, "FULLSCREEN", GetParam().fullScreen ? "1" : "0");
        std::ofstream(home / "KALVENDO.ini", std::ios::binary) << ini;
        fs::copy_file(fs::path(KALVENDO_DATA_DIR) / "KEYCODE.ini", home / "KEYCODE.ini");
        fs::create_directories(temp.path() / ("out" + game));
        auto program = std::make_unique<ChildProcess>(
            KALVENDO_EXE, std::vector<std::string>{},
            std::vector<std::pair<std::string, std::string>>{{"QT_QPA_PLATFORM", "xcb"},
                                                             {"DISPLAY", screen->display()},
                                                             {"KALVENDO_HOME", home.string()},
                                                             {"KALVENDO_BUS_DIR", busFolder.string()}},
            temp.path() / ("out" + game));
        // The window takes keys once its scan has given it its caption.
        EXPECT_TRUE(WaitUntil([&] { return static_cast<bool>(bus->FindWindowByCaption(MainCaption)); }, 15s))
            << program->err();
        return program;
    }

    // A board contact: the key goes down and up.
    void Throw(int key) {
        const WindowHandle board = bus->FindWindowByCaption(MainCaption);
        bus->PostMessage(board, WindowMessage::KeyDown, key, 0);
        bus->PostMessage(board, WindowMessage::KeyUp, key, 0);
    }
    void Shot(const std::string& name) {
        const fs::path png = shots / (std::string(GetParam().name) + "-" + name + ".png");
        Screenshot(display, png);
        std::cout << "screenshot: " << png.string() << "\n";
    }

    // The board's window is on the screen whole, its frame too.
    void ExpectFits(ChildProcess& program) {
        test::PlacedWindow placed;
        ASSERT_TRUE(WaitUntil([&] { return screen->find(MainCaption, placed); }, 30s))
            << program.err();
        // The window manager may still be moving it into place.
        std::this_thread::sleep_for(500ms);
        screen->find(MainCaption, placed);
        const test::ScreenRect screenRect{0, 0, kScreenWidth, kScreenHeight};
        EXPECT_TRUE(Inside(placed.frame, screenRect))
            << "frame " << placed.frame.x << "," << placed.frame.y << " " << placed.frame.width << "x"
            << placed.frame.height;
        EXPECT_TRUE(Inside(placed.client, screenRect));
        if (GetParam().fullScreen) {
            EXPECT_EQ(placed.client.width, kScreenWidth);
            EXPECT_EQ(placed.client.height, kScreenHeight);
        } else {
            // Nearly the whole screen: the board is not shrunk further than the frame needs.
            EXPECT_GE(placed.client.height, kScreenHeight - 80);
        }
    }

    void Finish(ChildProcess& program) {
        EXPECT_TRUE(bus->PostMessage(bus->FindWindowByCaption(MainCaption), WindowMessage::Close, 0, 0));
        EXPECT_EQ(program.waitExit(20s), 0) << program.err();
    }
};

// One moment of the evening: a key of the board and the time until the next, then what the
// screen shows, kept under a name when it has one.
struct Moment {
    int key = 0;
    std::chrono::milliseconds after = 400ms;
    const char* shot = nullptr;
};

TEST_P(EveningAtTheBoard, A501WithATonEightyAndACricketWithAWhiteHorseAndNineMarks) {
    const struct {
        const char* game;
        std::vector<Moment> moments;
    } games[] = {
        {.game = "06",
         .moments = {{.after = 0ms, .shot = "501-menu"},
                     {.key = kEnter, .after = 1200ms},
                     {.key = kT20},
                     {.key = kT20},
                     {.key = kT20, .after = 700ms, .shot = "501-ton80-award"},
                     {.after = 4s, .shot = "501-after-ton80"}}},
        {.game = "08",
         .moments = {{.key = kEnter, .after = 1200ms},
                     {.key = kT20},
                     {.key = kT18},
                     {.key = kT19, .after = 700ms, .shot = "cricket-white-horse-award"},
                     {.after = 4s, .shot = "cricket-after-white-horse"},
                     {.key = kEnter, .after = 1200ms},
                     {.key = kT17},
                     {.key = kT17},
                     {.key = kT16, .after = 900ms, .shot = "cricket-nine-marks"},
                     {.after = 3s, .shot = "cricket-after-nine-marks"}}},
    };
    for (const auto& game : games) {
        SCOPED_TRACE(game.game);
        auto program = Start(game.game);
        ExpectFits(*program);
        for (const Moment& m : game.moments) {
            if (m.key != 0) Throw(m.key);
            std::this_thread::sleep_for(m.after);
            if (m.shot != nullptr) Shot(m.shot);
        }
        Finish(*program);
    }
}

INSTANTIATE_TEST_SUITE_P(, EveningAtTheBoard,
                         ::testing::Values(Evening{.name = "window-manager", .windowManager = true, .fullScreen = false},
                                           Evening{.name = "full-screen", .windowManager = false, .fullScreen = true}),
                         [](const auto& info) { return std::string(info.param.fullScreen ? "FullScreen" : "WindowManager"); });

}  // namespace
}  // namespace kalv
