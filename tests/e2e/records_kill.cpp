// Kills a player's program at random moments around its game ends, starts it again, and checks
// the records it leaves. The program is the scoring core on the test host, playing two-player
// 301 games as fast as it can, so the kills fall where the time goes: the writes at the game
// ends. Usage: records_kill [kills] (default 200).
//
// A game has reached its end when its end was reported (after all its records were written) or
// when any of its records shows in any record file after the kill (tmp.txt, log.txt, STATS.csv,
// HISCORE.ini): from then on it must not be lost. After the next start every such game is in
// STATS.csv with all its rows and in log.txt, each exactly once and in the order played, tmp.txt
// holds the last of them, every HISCORE.ini entry is one of them, and no line of STATS.csv is
// torn. A game killed before any of its records showed has not reached its end.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ProgramScope.h"
#include "TempFolder.h"
#include "TestHost.h"
#include "basCSVFormat.h"
#include "basRanking.h"
#include "basRecords.h"
#include "frmMainWindow.h"

namespace {

using namespace kalv;
namespace fs = std::filesystem;

const std::string kReportRule = std::string(50, '-') + "\r\n";

// Two players of 301: player 1 throws 60 a dart and checks out in round 2 with the third dart
// (T20 x3, then T20 T20 S01); player 2 throws single 1s. Each start of the program has an hour of
// its own on the virtual clock, as a real restart comes after the games before it, so the
// records' times tell every game apart. Each game end is reported on `out` as its DATETIME.
[[noreturn]] void PlayForever(const fs::path& folder, int out, int start) {
    test::TestHost host;
    host.advance(std::int64_t{start} * 3'600'000);
    test::ProgramScope scope(folder);
    CompletePendingRecords(ProgramRecordFiles());  // as the program's start does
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
        const std::string reached = w.strStatsData[1][col::DATETIME] + "\n";
        if (write(out, reached.data(), reached.size()) != static_cast<ssize_t>(reached.size()))
            std::_Exit(4);
        host.advance(w.settings.BUSYTIME);
        w.PressStart();  // leaves the result screen
    }
}

// Starts the program, its stderr going to `said`; returns its pid and the read end of its
// reports.
pid_t Start(const fs::path& folder, int start, const fs::path& said, int& reports) {
    int ends[2];
    if (pipe(ends) != 0) std::exit(2);
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const int err = open(said.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (err < 0 || dup2(err, STDERR_FILENO) < 0) std::_Exit(5);
        PlayForever(folder, ends[1], start);
    }
    close(ends[1]);
    reports = ends[0];
    return child;
}

// Kills the program and collects the games it reported.
void Kill(pid_t child, int reports, std::vector<std::string>& reached) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(reports, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    close(reports);
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        reached.push_back(text.substr(at, end - at));
}

std::string ReadAll(const fs::path& file) {
    std::string text;
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        char buffer[1 << 16];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

// The reports of a report file, each from its rule line to the next.
std::vector<std::string> Reports(const std::string& text) {
    std::vector<std::string> reports;
    for (std::size_t at = text.find(kReportRule); at != std::string::npos;) {
        const std::size_t next = text.find(kReportRule, at + kReportRule.size());
        reports.push_back(text.substr(at, next == std::string::npos ? next : next - at));
        at = next;
    }
    return reports;
}

// A report's game: its time line, "YYYY/MM/DD hh:nn:ss - hh:nn:ss" as DATETIME holds it.
std::string GameOf(const std::string& report) {
    const std::size_t start = kReportRule.size();
    const std::size_t end = report.find("\r\n", start);
    return end == std::string::npos ? std::string() : report.substr(start, end - start);
}

// Every game once and in the order played: the times only grow.
bool InOrderOnce(const std::vector<std::string>& games) {
    for (std::size_t i = 1; i < games.size(); ++i) {
        if (!(games[i - 1] < games[i])) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int kills = argc > 1 ? std::atoi(argv[1]) : 200;
    test::TempFolder folder;
    test::TempFolder outside;
    const fs::path said = outside.path() / "stderr";
    std::mt19937 random(20261213);
    std::vector<std::string> reached;

    // How long one game takes, so the kills spread over a few game ends.
    constexpr int kProbeGames = 5;
    const auto t0 = std::chrono::steady_clock::now();
    int probe;
    const pid_t probeChild = Start(folder.path(), 0, said, probe);
    for (int games = 0; games < kProbeGames;) {
        char byte;
        if (read(probe, &byte, 1) != 1) return 2;
        if (byte == '\n') ++games;
    }
    const double gameUs =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() /
        kProbeGames;
    Kill(probeChild, probe, reached);
    std::uniform_int_distribution<int> delayUs(0, static_cast<int>(gameUs * 3));

    for (int k = 1; k <= kills; ++k) {
        int reports;
        const pid_t child = Start(folder.path(), k, said, reports);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        Kill(child, reports, reached);
    }

    // The next start, then what the files show.
    test::ProgramScope scope(folder.path());
    CompletePendingRecords(ProgramRecordFiles());
    const std::string stderrText = ReadAll(said);
    long long completed = 0;
    for (std::size_t at = stderrText.find("cut short are completed"); at != std::string::npos;
         at = stderrText.find("cut short are completed", at + 1))
        ++completed;
    std::vector<std::string> logged;  // STATS.csv's games, player 1's row then player 2's
    long long halfGames = 0;
    std::string open;
    std::string gameKind;
    const StatsLogRead read =
        ReadStatsLog((folder.path() / "STATS.csv").string(), [&](const StatsRow& row) {
            const std::string game = row[col::REC_INDEX].substr(0, 12) + " " + row[col::DATETIME];
            gameKind = row[col::GAME_KIND];
            if (row[col::PLAYER_NUM] == "1") {
                if (!open.empty()) ++halfGames;
                open = game;
            } else if (row[col::PLAYER_NUM] == "2" && open == game) {
                logged.push_back(row[col::DATETIME]);
                open.clear();
            } else {
                ++halfGames;
            }
        });
    if (!open.empty()) ++halfGames;

    const std::vector<std::string> reports = Reports(ReadAll(folder.path() / "log.txt"));
    std::vector<std::string> reported;
    long long unlikeReports = 0;
    for (const std::string& report : reports) {
        reported.push_back(GameOf(report));
        // Every game is the same but for its times: a report unlike the first is torn.
        const std::string& first = reports.front();
        if (report.substr(kReportRule.size() + reported.back().size()) !=
            first.substr(kReportRule.size() + GameOf(first).size()))
            ++unlikeReports;
    }
    const std::string last = ReadAll(folder.path() / "tmp.txt");

    std::set<std::string> visible(reached.begin(), reached.end());
    visible.insert(logged.begin(), logged.end());
    visible.insert(reported.begin(), reported.end());
    if (!last.empty()) visible.insert(GameOf(last));
    // A high-score entry's date is the game's start day and its end time.
    long long strayEntries = 0;
    std::set<std::string> entryDates;
    for (const RankingEntry& e : LoadRanking(RankingSection(gameKind))) {
        if (e.iScore <= 0) break;
        bool found = false;
        for (const std::string& game : visible) {
            found = found || (e.strDate.size() == 19 && game.starts_with(e.strDate.substr(0, 10)) &&
                              game.ends_with(e.strDate.substr(11)));
        }
        if (!found || !entryDates.insert(e.strDate).second) ++strayEntries;
    }
    const std::set<std::string> loggedSet(logged.begin(), logged.end());
    const std::set<std::string> reportedSet(reported.begin(), reported.end());

    std::printf("kills %d, one game %.0f us, kill delay 0..%.0f us\n", kills, gameUs, gameUs * 3);
    std::printf("game ends reported %zu, games in any record file %zu, completed at a start %lld\n",
                reached.size(), visible.size(), completed);
    std::printf("STATS.csv: games %zu, games not whole %lld, lines not whole %lld\n", logged.size(),
                halfGames, static_cast<long long>(read.skipped));
    std::printf("log.txt: reports %zu, torn %lld; high-score entries of no logged game %lld\n",
                reported.size(), unlikeReports, strayEntries);
    std::printf("reached but missing from STATS.csv %zu, from log.txt %zu\n",
                visible.size() - loggedSet.size(), visible.size() - reportedSet.size());
    const bool ok = read.skipped == 0 && halfGames == 0 && unlikeReports == 0 &&
                    strayEntries == 0 && InOrderOnce(logged) && InOrderOnce(reported) &&
                    loggedSet == visible && reportedSet == visible && !logged.empty() &&
                    !reports.empty() && GameOf(last) == logged.back() && last == reports.back();
    std::printf("%s\n", ok ? "HOLDS" : "FAILED");
    return ok ? 0 : 1;
}
