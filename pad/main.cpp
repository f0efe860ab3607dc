// KALVIPAD: the input pad, for entering darts by hand.
#include <filesystem>

#include "basDirectInputMain.h"
#include "basProgramFolder.h"
#include "qt/QtApp.h"

int main(int argc, char** argv) {
    const std::filesystem::path exeFolder = kalv::ExecutableFolder();
    const std::filesystem::path folder = kalv::LocateProgramFolder(exeFolder);
    // Started on its own, the pad still finds the key map where the scoring program would.
    kalv::SeedProgramFolder(folder, exeFolder / ".." / "share" / "kalvendo");
    kalv::SetProgramFolder(folder);

    const kalv::PadSettings settings = kalv::ReadPadSettings();
    kalv::qt::AppOptions options;
    options.singleInstanceName = "KALVIPAD";
    return kalv::qt::RunApplication(
        argc, argv, [&](kalv::Host& host) { return kalv::MakePadWindow(host, settings); }, options);
}
