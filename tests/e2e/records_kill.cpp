// Kills a player's program at random moments around its game ends and checks the result log
// it leaves: every line a whole row, and every game whose end the program reached before the
// kill in the log with all its rows. The program is the scoring core on the test host, playing
// two-player 301 games as fast as it can, so the kills fall where the time goes: the writes
// at the game ends. Usage: records_kill [kills] (default 200).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "ProgramScope.h"
#include "TempFolder.h"
#include "TestHost.h"
#include "basCSVFormat.h"
#include "frmMainWindow.h"

namespace {

using namespace kalv;

// Two players of 301: player 1 throws 60 a dart and checks out in round 2 with the second dart
// (T20 x3, T20 T20 ... 301 = 180 + 121: T20, T20, S01); player 2 throws single 1s. Each game
// end is reported on `out` as one byte.
[[noreturn]] void PlayForever(const std::filesystem::path& folder, int out) {
    test::TestHost host;
    test::ProgramScope scope(folder);
    frmMainWindow w(host);
    for (;;) {
        w.g.iGameKind = game::G301;
        w.SelectGame(3);
        for (int i = 1; i <= 4; ++i) w.optPlayers[i].value = i == 2;
        w.PressStart();
        const char* darts[] = {"T20", "T20", "T20", "S01", "S01", "S01", "T20", "T20", "S01"};
        for (int d = 0; d < 9; ++d) {
            w.DeliverHit(darts[d]);
            host.advance(500);
            if (d % 3 == 2 && d < 6) {
                host.advance(w.settings.BUSYTIME);
                w.PressStart();
            }
        }
        if (!w.g.bGameOver) std::_Exit(3);
        const char reached = 1;
        if (write(out, &reached, 1) != 1) std::_Exit(4);
        host.advance(w.settings.BUSYTIME);
        w.PressStart();  // leaves the result screen
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int kills = argc > 1 ? std::atoi(argv[1]) : 200;
    test::TempFolder folder;
    const std::string log = (folder.path() / "STATS.csv").string();
    std::mt19937 random(20261213);
    long long reachedTotal = 0;
    long long killedInWrite = 0;

    // How long one game takes, so the kills spread over a few game ends.
    int probe[2];
    if (pipe(probe) != 0) return 2;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t probeChild = fork();
    if (probeChild == 0) PlayForever(folder.path(), probe[1]);
    char byte;
    for (int i = 0; i < 20; ++i) {
        if (read(probe[0], &byte, 1) != 1) return 2;
    }
    const double gameUs =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() /
        20;
    kill(probeChild, SIGKILL);
    waitpid(probeChild, nullptr, 0);
    close(probe[0]);
    close(probe[1]);
    reachedTotal += 20;
    std::uniform_int_distribution<int> delayUs(0, static_cast<int>(gameUs * 3));

    for (int k = 0; k < kills; ++k) {
        int ends[2];
        if (pipe(ends) != 0) return 2;
        const pid_t child = fork();
        if (child == 0) {
            close(ends[0]);
            PlayForever(folder.path(), ends[1]);
        }
        close(ends[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        long long reached = 0;
        while (read(ends[0], &byte, 1) == 1) ++reached;
        close(ends[0]);
        reachedTotal += reached;
    }

    // A game is whole when its rows stand together: player 1's, then player 2's of the same game.
    long long rows = 0;
    long long wholeGames = 0;
    long long halfGames = 0;
    std::string open;
    const StatsLogRead read = ReadStatsLog(log, [&](const StatsRow& row) {
        ++rows;
        const std::string game = row[col::REC_INDEX].substr(0, 12) + row[col::DATETIME];
        if (row[col::PLAYER_NUM] == "1") {
            if (!open.empty()) ++halfGames;
            open = game;
        } else if (row[col::PLAYER_NUM] == "2" && open == game) {
            ++wholeGames;
            open.clear();
        } else {
            ++halfGames;
        }
    });
    if (!open.empty()) ++halfGames;
    killedInWrite = wholeGames - reachedTotal;
    std::printf("kills %d, one game %.0f us, kill delay 0..%.0f us\n", kills, gameUs, gameUs * 3);
    std::printf("game ends reached before a kill %lld\n", reachedTotal);
    std::printf("rows %lld, whole games %lld, games not whole %lld, lines not whole %lld\n", rows,
                wholeGames, halfGames, static_cast<long long>(read.skipped));
    std::printf("games logged but killed before their end was reported %lld\n", killedInWrite);
    const bool ok = read.skipped == 0 && halfGames == 0 && wholeGames >= reachedTotal;
    std::printf("%s\n", ok ? "HOLDS" : "FAILED");
    return ok ? 0 : 1;
}
