// The tally tool's main window loading a big log on the Qt platform, progress bar and all:
//   tally_window FOLDER [PLAYER]  loads FOLDER/STATS.csv for PLAYER (PLAYER1) once the window is
//                                 up, prints the time and the peak memory, and ends
// Run it with QT_QPA_PLATFORM=offscreen where no display is.
#include <sys/resource.h>

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "basProgramFolder.h"
#include "frmStats.h"
#include "qt/FormWindow.h"
#include "qt/QtHost.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tally_window FOLDER [PLAYER]\n");
        return 2;
    }
    kalv::SetProgramFolder(argv[1]);
    QApplication app(argc, argv);
    kalv::qt::QtHost host;
    kalv::frmStats stats(host, argc >= 3 ? argv[2] : "PLAYER1");
    stats.txtDateFrom.caption = "";
    stats.txtDateTo.caption = "";
    stats.chkNear.value = false;
    stats.chkToday.value = false;
    kalv::qt::FormWindow window(stats);
    host.attach(window);
    window.resize(kalv::qt::InitialWindowSize(stats));
    window.show();
    QTimer::singleShot(0, [&] {
        const auto start = std::chrono::steady_clock::now();
        stats.ReadAndShow();
        window.sync();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%s\nload and show %.1f ms, peak memory %ld MB, flight %s\n",
                    stats.lblStatus.caption.get().c_str(), ms, usage.ru_maxrss / 1024,
                    stats.lblFlightAll.caption.get().c_str());
        QApplication::quit();
    });
    return QApplication::exec();
}
