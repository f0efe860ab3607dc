// KALVIPAD: the input pad, for entering darts by hand.
#include <filesystem>

#include "basCommandLine.h"
#include "basDirectInputMain.h"
#include "basProgramFolder.h"
#include "qt/QtApp.h"

namespace {

// Printed by AnswerInfoOption for --help.
constexpr const char* kUsage =
    "usage: KALVIPAD [--help | --version]\n"
    "The input pad: a small window that stays on top of the scoring program, for entering darts\n"
    "by hand when the board cannot. Each entry reaches KALVENDO as the key the board would\n"
    "have sent. During a game, KALVENDO's input button or a double click on its window starts\n"
    "the pad and closes it again, when DIRECT_SIZE in section BUTTON of KALVENDO.ini is 1 to 3.\n"
    "DIRECT_SIZE chooses the window: 2 a board picture to click, 3 boxes to type a round's\n"
    "darts into, 1 (or anything else) a button for every segment.\n";

}  // namespace

int main(int argc, char** argv) {
    // Returns at once, with status 0, when an information option was answered.
    if (kalv::AnswerInfoOption(argc, argv, "KALVIPAD", kUsage)) return 0;
    const std::filesystem::path exeFolder = kalv::ExecutableFolder();
    const std::filesystem::path folder = kalv::LocateProgramFolder(exeFolder);
    // Started on its own, the pad still finds the key map where the scoring program would.
    kalv::SeedProgramFolder(folder, exeFolder / ".." / "share" / "kalvendo");
    // The settings below are read only after the program folder is set.
    kalv::SetProgramFolder(folder);

    const kalv::PadSettings settings = kalv::ReadPadSettings();
    kalv::qt::AppOptions options;
    options.singleInstanceName = "KALVIPAD";
    // The window factory captures settings by reference; settings lives in main for the whole run.
    return kalv::qt::RunApplication(
        argc, argv, [&](kalv::Host& host) { return kalv::MakePadWindow(host, settings); }, options);
}
