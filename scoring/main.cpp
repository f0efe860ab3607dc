// KALVENDO: the scoring program.
#include <memory>

#include "ProfileFile.h"
#include "basGameKind.h"
#include "basProgramFolder.h"
#include "basRecords.h"
#include "basSettings.h"
#include "basVersionInfo.h"
#include "frmMainWindow.h"
#include "qt/QtApp.h"

int main(int argc, char** argv) {
    kalv::SetUpProgramFolder();
    kalv::RemoveStaleTemporaries(kalv::ProgramFolder());

    const kalv::Settings settings = kalv::ReadStartupSettings();
    const kalv::GameMenu menu = kalv::LoadGameMenu();
    kalv::qt::AppOptions options;
    options.fullScreen = settings.FULLSCREEN;
    options.singleInstanceName = "KALVENDO";
    options.runningCaption = kalv::MainCaption;
    options.playsMedia = true;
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
