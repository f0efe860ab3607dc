// KALVENDO: the scoring program.
#include <memory>

#include "ProfileFile.h"
#include "basCommandLine.h"
#include "basGameKind.h"
#include "basProgramFolder.h"
#include "basRecords.h"
#include "basSettings.h"
#include "basVersionInfo.h"
#include "frmMainWindow.h"
#include "qt/QtApp.h"

namespace {

constexpr const char* kUsage =
    "usage: KALVENDO [--help | --version]\n"
    "The scoring program. It keeps its settings, key map and records in the program folder:\n"
    "$KALVENDO_HOME, else the program's own folder when KALVENDO.ini is there, else\n"
    "$XDG_DATA_HOME/kalvendo or ~/.local/share/kalvendo, filled from the bundled folder at\n"
    "the first start. F11 switches full screen on and off; FULLSCREEN=1 in section WINDOW of\n"
    "KALVENDO.ini starts full screen.\n";

}  // namespace

int main(int argc, char** argv) {
    if (kalv::AnswerInfoOption(argc, argv, "KALVENDO", kUsage)) return 0;
    kalv::SetUpProgramFolder();
    kalv::RemoveStaleTemporaries(kalv::ProgramFolder());

    const kalv::Settings settings = kalv::ReadStartupSettings();
    const kalv::GameMenu menu = kalv::LoadGameMenu();
    kalv::qt::AppOptions options;
    options.fullScreen = settings.FULLSCREEN;
    options.singleInstanceName = "KALVENDO";
    options.runningCaption = kalv::MainCaption;
    options.playsMedia = true;
    // The window appears with the menu of the last session, not the bare form first.
    options.activateBeforeShow = true;
    return kalv::qt::RunApplication(
        argc, argv,
        [&](kalv::Host& host) {
            // Under the program folder's lock, before a game can end.
            kalv::CompletePendingRecords(kalv::ProgramRecordFiles());
            auto window = std::make_unique<kalv::frmMainWindow>(host, settings, menu);
            window->strProgramFolder = kalv::ExecutableFolder().string();
            return window;
        },
        options);
}
