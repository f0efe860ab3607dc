// Whole four-player 501 games (double out) through the game flow on the test host, with a
// program folder of its own (below $TMPDIR) so the working folder does not matter. Every dart is
// a segment the board has, and every game ends on player 1's finish in round 9 (99 darts).
// Printed: the darts of the games with the clock stopped over each game's end, whole games,
// and a game's end alone (its three record files written and flushed) beside the same files
// written bare. The label is a checksum of the last game's final state, so a change in
// behaviour shows in the output. The darts' floor scores them with nothing but the segment table.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "ProgramScope.h"
#include "TempFolder.h"
#include "TestHost.h"
#include "basSegment.h"
#include "frmMainWindow.h"

namespace {

// One game as players at a board throw it: eight rounds of steady scoring for everyone, then
// player 1 checks out 69 on double 10 with the first three darts of round 9 (99 darts).
constexpr int kRounds = 9;
constexpr std::array<std::array<const char*, 3>, 4> kSteady = {
    {{"S20", "S19", "T05"}, {"T20", "S01", "   "}, {"D15", "S10", "S03"}, {"SBL", "S05", "D02"}}};
constexpr std::array<const char*, 3> kCheckout = {"T15", "S04", "D10"};

const char* Dart(int round, int player, int dart) {
    return round < kRounds
               ? kSteady[static_cast<std::size_t>(player)][static_cast<std::size_t>(dart)]
               : kCheckout[static_cast<std::size_t>(dart)];
}

std::uint64_t Fnv(std::uint64_t hash, std::string_view bytes) {
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return hash;
}

std::uint64_t Checksum(const kalv::frmMainWindow& w) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (int p = 1; p <= kalv::kMaxPlayers; ++p) {
        hash = Fnv(hash, std::to_string(w.g.iScore[p]));
        for (int r = 1; r <= kRounds; ++r) {
            for (int d = 1; d <= 3; ++d) {
                hash =
                    Fnv(hash, w.g.strHistCode[p][r][d] + std::to_string(w.g.iHistPoints[p][r][d]));
            }
        }
    }
    return Fnv(hash, w.lblFooter.caption.get());
}

// The board as an installation has it: the shipped settings files (with their times) in a
// program folder of its own, a four-player 501 with double out selected.
struct Board {
    kalv::test::TempFolder folder;
    kalv::test::ProgramScope scope{Installed(folder)};
    kalv::test::TestHost host;
    kalv::frmMainWindow w{host};

    Board() {
        w.g.iGameKind = kalv::game::G501;
        w.SelectGame(3);
        for (int i = 1; i <= 4; ++i) w.optPlayers[i].value = i == 4;
        for (int i = 0; i <= 5; ++i) w.chkOption[i].value = i == 3;  // Double Out
    }

    static const std::filesystem::path& Installed(const kalv::test::TempFolder& folder) {
        for (const char* name : {"KALVENDO.ini", "RESOURCE.ini"}) {
            const std::filesystem::path shipped = std::filesystem::path(KALVENDO_DATA_DIR) / name;
            std::filesystem::copy_file(shipped, folder.path() / name);
            std::filesystem::last_write_time(folder.path() / name,
                                             std::filesystem::last_write_time(shipped));
        }
        return folder.path();
    }

    // One whole game; the game's end is the finishing dart (its records written) and the press
    // that leaves the result screen, run by `end`. Returns the darts thrown before it.
    template <class End>
    std::int64_t PlayGame(End end) {
        std::int64_t darts = 0;
        w.PressStart();
        for (int round = 1; round <= kRounds; ++round) {
            for (int player = 0; player < (round < kRounds ? 4 : 1); ++player) {
                for (int dart = 0; dart < (round < kRounds ? 3 : 2); ++dart) {
                    const int before = w.g.iDart;
                    w.DeliverHit(Dart(round, player, dart));
                    darts += w.g.iDart != before;
                }
                if (round == kRounds) break;
                host.advance(w.settings.BUSYTIME);
                w.PressStart();
            }
        }
        end([this] {
            w.DeliverHit(Dart(kRounds, 0, 2));
            host.advance(w.settings.BUSYTIME);
            w.PressStart();
        });
        return darts;
    }

    std::string Label() const {
        char label[32];
        std::snprintf(label, sizeof label, "checksum %016llx",
                      static_cast<unsigned long long>(Checksum(w)));
        return w.g.iCurPlayer == 0 ? label : "the game did not end";
    }
};

void SetDartRate(benchmark::State& state, std::int64_t darts) {
    state.counters["darts/s"] =
        benchmark::Counter(static_cast<double>(darts), benchmark::Counter::kIsRate);
}

// Whole games, their records included.
void FourPlayer501(benchmark::State& state) {
    Board board;
    std::int64_t darts = 0;
    for (auto _ : state) darts += 1 + board.PlayGame([](auto finish) { finish(); });
    SetDartRate(state, darts);
    state.SetLabel(board.Label());
}
BENCHMARK(FourPlayer501)->UseRealTime();

// The darts of the same games with the clock stopped over each game's end.
void FourPlayer501Play(benchmark::State& state) {
    Board board;
    std::int64_t darts = 0;
    for (auto _ : state) {
        darts += board.PlayGame([&state](auto finish) {
            state.PauseTiming();
            finish();
            state.ResumeTiming();
        });
    }
    SetDartRate(state, darts);
    state.SetLabel(board.Label());
}
BENCHMARK(FourPlayer501Play)->UseRealTime();

// A game's end alone: the finishing dart, the records, the high-score list and the menu.
void FourPlayer501End(benchmark::State& state) {
    Board board;
    for (auto _ : state) {
        board.PlayGame([&state](auto finish) {
            const auto start = std::chrono::steady_clock::now();
            finish();
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        });
    }
    state.SetLabel(board.Label());
}
BENCHMARK(FourPlayer501End)->UseManualTime();

// The end's floor: the same bytes to three files in the same kind of folder, each made durable,
// the report replacing its file in one rename as the game end does.
void RecordFilesFloor(benchmark::State& state) {
    kalv::test::TempFolder folder;
    const std::string report(2217, '-');
    const std::string rows(2682, ',');
    const std::string log = (folder.path() / "log.txt").string();
    const std::string stats = (folder.path() / "STATS.csv").string();
    const std::string temp = (folder.path() / ".tmp.txt.tmp").string();
    const std::string text = (folder.path() / "tmp.txt").string();
    const auto durable = [](const std::string& path, int flags, const std::string& bytes) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0666);
        const bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) ==
                                       static_cast<ssize_t>(bytes.size()) &&
                        ::fsync(fd) == 0;
        return ::close(fd) == 0 && ok;
    };
    for (auto _ : state) {
        const bool ok = durable(temp, O_EXCL, report) &&
                        ::rename(temp.c_str(), text.c_str()) == 0 &&
                        durable(log, O_APPEND, report) && durable(stats, O_APPEND, rows);
        if (!ok) state.SkipWithError("the floor's files could not be written");
    }
}
BENCHMARK(RecordFilesFloor)->UseRealTime();

void SegmentTableFloor(benchmark::State& state) {
    std::int64_t darts = 0;
    int points = 0;
    for (auto _ : state) {
        for (int round = 1; round <= kRounds; ++round) {
            for (int player = 0; player < (round < kRounds ? 4 : 1); ++player) {
                for (int dart = 0; dart < 3; ++dart) {
                    points += kalv::SegmentPoints(Dart(round, player, dart), false);
                    ++darts;
                }
            }
        }
        benchmark::DoNotOptimize(points);
    }
    SetDartRate(state, darts);
}
BENCHMARK(SegmentTableFloor)->UseRealTime();

}  // namespace
