// An evening of games on the rendered main window: the window is painted after every dart, START
// blinks at every turn, and once the first games have warmed Qt's caches the heap stays flat.
#include <gtest/gtest.h>
#include <malloc.h>

#include <QApplication>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>

#include "ProgramScope.h"
#include "TempFolder.h"
#include "TestHost.h"
#include "frmMainWindow.h"
#include "qt/FormWindow.h"

namespace kalv::qt {
namespace {

std::int64_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

class RenderedSoak : public ::testing::Test {
  protected:
    test::TempFolder folder;
    test::ProgramScope scope{folder.path()};
    test::TestHost host;
    frmMainWindow form{host, [] {
                           Settings settings;
                           settings.LASTGAME = game::G501;
                           settings.PLAYERS = 2;
                           return settings;
                       }()};
    FormWindow window{form};

    void SetUp() override {
        folder.write("KALVENDO.ini", "[WINDOW]\r\nDEFNAME1=Ann\r\nDEFNAME2=Ben\r\n");
        std::filesystem::copy_file(std::filesystem::path(KALVENDO_DATA_DIR) / "KEYCODE.ini",
                                   folder.path() / "KEYCODE.ini");
        form.Form_Activate();
        window.resize(1024, 768);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // What the screen shows now, painted at once.
    void Paint() {
        window.sync();
        window.repaint();
        QApplication::processEvents();
    }
    // A turn's darts, each painted, and the blink of START painted in both its colours.
    void Turn(std::initializer_list<const char*> codes) {
        for (const char* code : codes) {
            form.DeliverHit(code);
            host.advance(500);
            Paint();
        }
        host.advance(500);
        Paint();
    }
    void Change() {
        host.advance(form.settings.BUSYTIME);
        form.PressStart();
        Paint();
    }
    // Player 1 checks out with the ninth dart; player 2 throws single 1s. START leaves the
    // result screen for the high-score list, and START again begins the next game.
    void Play501() {
        form.PressStart();
        Paint();
        for (int r = 1; r <= 2; ++r) {
            Turn({"T20", "T20", "T20"});
            Change();
            Turn({"S01", "S01", "S01"});
            Change();
        }
        Turn({"T20", "T19", "D12"});
        ASSERT_TRUE(form.g.bGameOver);
        host.advance(5000);
        form.PressStart();
        Paint();
        host.advance(1000);
    }
};

TEST_F(RenderedSoak, GamesAfterTheFirstKeepTheHeapFlat) {
    // Enough for the high-score list to fill and Qt's font caches to have most of their glyphs.
    constexpr int kWarmUp = 30;
    constexpr int kGames = 30;
    // Measured: under 200 bytes a game here, the glyph caches' last few. When every colour
    // change of START gave its look a new key in the style's pixmap cache, the heap took half a
    // megabyte a game until the cache was full, and 3 KB a game after that.
    constexpr std::int64_t kBytesPerGame = 1024;
    std::int64_t warm = 0;
    std::int64_t highest = 0;
    for (int i = 1; i <= kWarmUp + kGames; ++i) {
        ASSERT_NO_FATAL_FAILURE(Play501()) << "game " << i;
        if (i == kWarmUp) warm = HeapInUse();
        if (i > kWarmUp) highest = std::max(highest, HeapInUse());
    }
    EXPECT_LE(highest - warm, kGames * kBytesPerGame) << "after " << kWarmUp << " games: " << warm;
}

}  // namespace
}  // namespace kalv::qt
