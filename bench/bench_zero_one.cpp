// Whole four-player 501 games (double out) through the game flow on the test host, in darts
// per second of wall-clock time, with a program folder of its own so the working folder does
// not matter. Every dart is legal and every game ends on a finish; the label is a checksum of
// the last game's final state, so a change in behaviour shows in the output. The floor scores
// the same darts with nothing but the segment table.
#include <benchmark/benchmark.h>

#include <array>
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
    {{"S20", "S19", "T5"}, {"T20", "S1", "   "}, {"D15", "S10", "S3"}, {"SBL", "S5", "D2"}}};
constexpr std::array<const char*, 3> kCheckout = {"T15", "S4", "D10"};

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

void FourPlayer501(benchmark::State& state) {
    // The shipped settings files, copied as an installation has them (with their times).
    kalv::test::TempFolder folder;
    for (const char* name : {"KALVENDO.ini", "RESOURCE.ini"}) {
        const std::filesystem::path shipped = std::filesystem::path(KALVENDO_DATA_DIR) / name;
        std::filesystem::copy_file(shipped, folder.path() / name);
        std::filesystem::last_write_time(folder.path() / name,
                                         std::filesystem::last_write_time(shipped));
    }
    kalv::test::ProgramScope scope(folder.path());
    kalv::test::TestHost host;
    kalv::frmMainWindow w(host);
    w.g.iGameKind = kalv::game::G501;
    w.SelectGame(3);
    for (int i = 1; i <= 4; ++i) w.optPlayers[i].value = i == 4;
    for (int i = 0; i <= 5; ++i) w.chkOption[i].value = i == 3;  // Double Out
    std::int64_t darts = 0;
    for (auto _ : state) {
        w.PressStart();
        for (int round = 1; w.g.iCurPlayer != 0; ++round) {
            for (int player = 0; player < 4 && w.g.iCurPlayer != 0; ++player) {
                for (int dart = 0; dart < 3 && w.g.iCurPlayer != 0; ++dart) {
                    const int before = w.g.iDart;
                    w.DeliverHit(Dart(round, player, dart));
                    darts += w.g.iDart != before;
                }
                if (w.g.iCurPlayer == 0) break;
                host.advance(w.settings.BUSYTIME);
                w.PressStart();
            }
        }
        host.advance(w.settings.BUSYTIME);
        w.PressStart();  // leave the result screen
    }
    state.counters["darts/s"] =
        benchmark::Counter(static_cast<double>(darts), benchmark::Counter::kIsRate);
    char label[32];
    std::snprintf(label, sizeof label, "checksum %016llx",
                  static_cast<unsigned long long>(Checksum(w)));
    state.SetLabel(label);
}
BENCHMARK(FourPlayer501)->UseRealTime();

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
    state.counters["darts/s"] =
        benchmark::Counter(static_cast<double>(darts), benchmark::Counter::kIsRate);
}
BENCHMARK(SegmentTableFloor)->UseRealTime();

}  // namespace
