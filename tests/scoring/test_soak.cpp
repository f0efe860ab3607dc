// An evening of games in one window: once the high-score lists are full and each game has been
// played a few times, nothing a game makes is kept, so the heap stays flat however long it goes.
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "MainWindowFixture.h"

namespace kalv::test {
namespace {

// What the program holds from the heap: small blocks and mapped large ones.
std::int64_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

class Soak : public MainWindowTest {
  protected:
    // Player 1 closes every number in three turns.
    void PlayCricket() {
        Start(game::Cricket, 2);
        Throw({"T20", "T19", "T18"});
        Change();
        Throw({"S01", "S01", "S01"});
        Change();
        Throw({"T17", "T16", "T15"});
        Change();
        Throw({"S01", "S01", "S01"});
        Change();
        Throw({"DBL", "SBL"});
    }
    // Eight rounds each; the last dart ends the game.
    void PlayCountUp() {
        Start(game::CountUp, 2);
        for (int r = 1; r <= 8; ++r) {
            Throw({"T20", "T20", "T20"});
            Change();
            Throw({"S01", "S01", "S01"});
            if (r < 8) Change();
        }
    }
    // START leaves the result screen for the high-score list; the next game's START follows.
    void LeaveResults() {
        host.advance(5000);
        window->PressStart();
        host.advance(1000);
    }
};

TEST_F(Soak, HundredsOfGamesLeaveTheHeapFlatAfterWarmUp) {
    folder.write("KALVENDO.ini", "[WINDOW]\r\nDEFNAME1=Ann\r\nDEFNAME2=Ben\r\n");
    std::filesystem::copy_file(std::filesystem::path(KALVENDO_DATA_DIR) / "KEYCODE.ini",
                               folder.path() / "KEYCODE.ini");
    // No lamp driver on the bus: the test host's record of its messages would grow by itself.
    window = std::make_unique<frmMainWindow>(host, Settings{});
    window->Form_Activate();
    window->chkAwards.value = true;

    const std::vector<std::function<void()>> games = {
        [this] { PlayNineDarter(); }, [this] { PlayCricket(); }, [this] { PlayCountUp(); }};
    // Twenty entries fill a high-score list; each game's list is full well before this.
    constexpr int kWarmUp = 60;
    constexpr int kGames = 240;
    // Measured: not one byte after the warm-up. A string kept per game would take twice this.
    constexpr std::int64_t kBytesPerGame = 16;
    std::int64_t warm = 0;
    std::int64_t highest = 0;
    for (int i = 0; i < kWarmUp + kGames; ++i) {
        games[static_cast<std::size_t>(i) % games.size()]();
        ASSERT_TRUE(window->g.bGameOver) << "game " << i + 1;
        LeaveResults();
        if (i + 1 == kWarmUp) warm = HeapInUse();
        if (i + 1 > kWarmUp) highest = std::max(highest, HeapInUse());
    }
    EXPECT_LE(highest - warm, kGames * kBytesPerGame) << "after " << kWarmUp << " games: " << warm;

    // Every game is in the result log: two rows each under the header.
    const std::string log = folder.read("STATS.csv");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1 + 2 * (kWarmUp + kGames));
}

}  // namespace
}  // namespace kalv::test
