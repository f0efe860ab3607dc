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

// One game: three rounds for players 1 to 4, player 1 checking out 141 on double 12.
constexpr std::array<std::array<std::array<const char*, 3>, 4>, 3> kGame = {{
    {{{"T20", "T20", "T20"}, {"T19", "S19", "D19"}, {"S20", "S1", "S5"}, {"SBL", "DBL", "S5"}}},
    {{{"T20", "T20", "T20"}, {"T20", "T19", "T18"}, {"   ", "D20", "T5"}, {"S3", "S17", "D2"}}},
    {{{"T20", "T19", "D12"}, {}, {}, {}}},
}};

std::uint64_t Fnv(std::uint64_t hash, std::string_view bytes) {
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return hash;
}

std::uint64_t Checksum(const kalv::frmMainWindow& w) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (int p = 1; p <= kalv::kMaxPlayers; ++p) {
        hash = Fnv(hash, std::to_string(w.g.iScore[p]));
        for (int r = 1; r <= 3; ++r) {
            for (int d = 1; d <= 3; ++d) {
                hash = Fnv(hash, w.g.strHistCode[p][r][d] + std::to_string(w.g.iHistPoints[p][r][d]));
            }
        }
    }
    return Fnv(hash, w.lblFooter.caption.get());
}

void FourPlayer501(benchmark::State& state) {
    // The shipped settings, copied as an installation has them (with their time).
    kalv::test::TempFolder folder;
    const std::filesystem::path shipped = std::filesystem::path(KALVENDO_DATA_DIR) / "KALVENDO.ini";
    std::filesystem::copy_file(shipped, folder.path() / "KALVENDO.ini");
    std::filesystem::last_write_time(folder.path() / "KALVENDO.ini", std::filesystem::last_write_time(shipped));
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
        for (const auto& round : kGame) {
            for (const auto& turn : round) {
                for (const char* code : turn) {
                    if (code == nullptr || w.g.iCurPlayer == 0) break;
                    const int before = w.g.iDart;
                    w.DeliverHit(code);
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
    state.counters["darts/s"] = benchmark::Counter(static_cast<double>(darts), benchmark::Counter::kIsRate);
    char label[32];
    std::snprintf(label, sizeof label, "checksum %016llx", static_cast<unsigned long long>(Checksum(w)));
    state.SetLabel(label);
}
BENCHMARK(FourPlayer501)->UseRealTime();

void SegmentTableFloor(benchmark::State& state) {
    std::int64_t darts = 0;
    int points = 0;
    for (auto _ : state) {
        for (const auto& round : kGame) {
            for (const auto& turn : round) {
                for (const char* code : turn) {
                    if (code == nullptr) break;
                    points += kalv::SegmentPoints(code, false);
                    ++darts;
                }
            }
        }
        benchmark::DoNotOptimize(points);
    }
    state.counters["darts/s"] = benchmark::Counter(static_cast<double>(darts), benchmark::Counter::kIsRate);
}
BENCHMARK(SegmentTableFloor)->UseRealTime();

}  // namespace
