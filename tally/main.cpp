// KALVTALLY: the tally tool. Its whole command line is the name of the player to show; a second
// start hands it to the running copy, which shows that player instead.
#include <string>

#include "basCommandLine.h"
#include "basProgramFolder.h"
#include "basVersionInfo.h"
#include "frmStats.h"
#include "qt/QtApp.h"

namespace {

constexpr const char* kUsage =
    "usage: KALVTALLY [player name]\n"
    "       KALVTALLY --help | --version\n"
    "The tally tool: a player's averages, 80% and 100% statistics, ratings and flights, the\n"
    "mean of each of the last twelve months, the recent games and the award totals. It reads\n"
    "the result log STATS.csv that KALVENDO writes in the program folder and never changes it;\n"
    "it keeps its period in section SCORE of KALVENDO.ini there. The program folder is\n"
    "$KALVENDO_HOME, else the program's own folder when KALVENDO.ini is there, else\n"
    "$XDG_DATA_HOME/kalvendo or ~/.local/share/kalvendo. KALVENDO's statistics button starts\n"
    "it with player 1's name. One copy runs per program folder: a second start ends at once and\n"
    "brings the running window to the front; given a player name, it hands the name over and\n"
    "the running window shows that player, without one it keeps the player it shows.\n";

}  // namespace

int main(int argc, char** argv) {
    if (kalv::AnswerInfoOption(argc, argv, "KALVTALLY", kUsage)) return 0;
    kalv::SetUpProgramFolder();
    // A name with blanks may come as several arguments; they are joined as the line had them.
    std::string player;
    for (int i = 1; i < argc; ++i) player += (i > 1 ? " " : "") + std::string(argv[i]);
    // Two copies on one folder would each write the period settings back on close: the running
    // copy is handed the new name instead.
    kalv::qt::AppOptions options;
    options.singleInstanceName = "KALVTALLY";
    options.runningCaption = kalv::TallyCaption;
    options.handOver = player;
    options.handOverWhat = "the player";
    return kalv::qt::RunApplication(
        argc, argv,
        [&](kalv::Host& host) { return std::make_unique<kalv::frmStats>(host, player); }, options);
}
