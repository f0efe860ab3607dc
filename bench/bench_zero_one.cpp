// Complete four-player 501 games through the game flow on the test host, in darts per second.
#include <benchmark/benchmark.h>

#include "TestHost.h"
#include "frmMainWindow.h"

namespace {

void FourPlayer501(benchmark::State& state) {
    kalv::test::TestHost host;
    kalv::frmMainWindow w(host);
    w.g.iGameKind = kalv::game::G501;
    w.SelectGame(3);
    for (int i = 1; i <= 4; ++i) w.optPlayers[i].value = i == 4;
    // Every player throws 60 a round: nobody finishes, so each game runs all 15 rounds.
    std::int64_t darts = 0;
    for (auto _ : state) {
        w.PressStart();
        while (w.g.iCurPlayer != 0) {
            for (int d = 0; d < 3 && w.g.iCurPlayer != 0; ++d) {
                w.DeliverHit("S20");
                ++darts;
            }
            host.advance(w.settings.BUSYTIME);
            w.PressStart();
        }
        host.advance(w.settings.BUSYTIME);
        w.PressStart();  // leave the result screen
    }
    state.counters["darts/s"] = benchmark::Counter(static_cast<double>(darts), benchmark::Counter::kIsRate);
}
BENCHMARK(FourPlayer501);

}  // namespace
