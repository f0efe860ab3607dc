// KALVENDO: the scoring program.
#include <filesystem>
#include <memory>

#include "basGameKind.h"
#include "basProgramFolder.h"
#include "basSettings.h"
#include "frmMainWindow.h"
#include "qt/QtApp.h"

int main(int argc, char** argv) {
    const std::filesystem::path exeFolder = kalv::ExecutableFolder();
    const std::filesystem::path folder = kalv::LocateProgramFolder(exeFolder);
    // The bundled defaults sit beside the programs as an installed tree has them.
    kalv::SeedProgramFolder(folder, exeFolder / ".." / "share" / "kalvendo");
    kalv::SetProgramFolder(folder);

    const kalv::Settings settings = kalv::ReadStartupSettings();
    const kalv::GameMenu menu = kalv::LoadGameMenu();
    kalv::qt::AppOptions options;
    options.fullScreen = settings.FULLSCREEN;
    options.singleInstanceName = "KALVENDO";
    return kalv::qt::RunApplication(
        argc, argv,
        [&](kalv::Host& host) {
            auto window = std::make_unique<kalv::frmMainWindow>(host, settings, menu);
            window->strProgramFolder = exeFolder.string();
            return window;
        },
        options);
}
