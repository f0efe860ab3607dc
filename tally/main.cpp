// KALVTALLY: the tally tool. Its whole command line is the name of the player to show.
#include <string>

#include "basProgramFolder.h"
#include "frmStats.h"
#include "qt/QtApp.h"

int main(int argc, char** argv) {
    kalv::SetUpProgramFolder();
    // A name with blanks may come as several arguments; they are joined as the line had them.
    std::string player;
    for (int i = 1; i < argc; ++i) player += (i > 1 ? " " : "") + std::string(argv[i]);
    return kalv::qt::RunApplication(
        argc, argv,
        [&](kalv::Host& host) { return std::make_unique<kalv::frmStats>(host, player); }, {});
}
