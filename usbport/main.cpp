// KALVPORT: the USB driver. With --simulate it drives a board in memory instead: each line on
// standard input sets its contacts (see basSimulatedBoard.h), and each change of its outputs
// is printed on standard output. --list only prints the HID devices present.
#include <cstring>
#include <iostream>
#include <memory>

#include "basCommandLine.h"
#include "basProgramFolder.h"
#include "basSimulatedBoard.h"
#include "basUsbBoard.h"
#include "basUsbSettings.h"
#include "frmUSBIO.h"
#include "hidapi/HidapiTransport.h"
#include "qt/QtApp.h"

namespace {

constexpr const char* kUsage =
    "usage: KALVPORT [--simulate] | --list [--simulate] | --help | --version\n"
    "The USB driver: reads the contacts of a USB-IO board, sends their keys to KALVENDO and\n"
    "lights the board's lamps when KALVENDO asks. KALVENDO starts it when USEUSBIO=1 in section\n"
    "USBIO of KALVENDO.ini, where its settings are; section USBCODE of KEYCODE.ini gives each\n"
    "input value its key.\n"
    "  --simulate  drive a board in memory instead of a real one. Each line on standard input\n"
    "              sets its contacts:\n"
    "                21         a dart: input value 21 (hexadecimal, 11 to FF), closed once\n"
    "                hold 21    a contact that stays closed\n"
    "                release    (or 0) opens it again\n"
    "                unplug     the board's cable out; plug: back in\n"
    "              Each change of its outputs is printed: OUT 0B lamps 001 busy 0 (lamps in\n"
    "              the order of the LED_ settings, 1 lit; busy 1 while the driver waits for\n"
    "              the contacts to open).\n"
    "  --list      print the HID devices present (ids as lsusb shows them, maker, product,\n"
    "              device file) and mark the board KALVPORT looks for; needs no display.\n"
    "              With --simulate, the simulated board.\n"
    "  --help      this text\n"
    "  --version   the version\n";

}  // namespace

int main(int argc, char** argv) {
    if (kalv::AnswerInfoOption(argc, argv, "KALVPORT", kUsage)) return 0;
    bool simulate = false;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        simulate = simulate || std::strcmp(argv[i], "--simulate") == 0;
        list = list || std::strcmp(argv[i], "--list") == 0;
    }

    if (list) {
        // A look only: the program folder is read where it is, never made or filled.
        kalv::SetProgramFolder(kalv::LocateProgramFolder(kalv::ExecutableFolder()));
    } else {
        kalv::SetUpProgramFolder();
    }
    const kalv::UsbSettings settings = kalv::ReadUsbSettings();

    std::unique_ptr<kalv::HidTransport> transport;
    kalv::SimulatedBoard* sim = nullptr;
    if (simulate) {
        auto board = std::make_unique<kalv::SimulatedBoard>(settings.layout);
        sim = board.get();
        transport = std::move(board);
    } else {
        transport = std::make_unique<kalv::hid::HidapiTransport>();
    }
    if (list) {
        kalv::ListHidDevices(*transport, settings.layout, std::cout);
        return 0;
    }

    kalv::qt::AppOptions options;
    options.singleInstanceName = "KALVPORT";
    options.toolWindow = true;
    // It shows only for the debug display or a problem the player must see, so on top of the
    // scoring program (at the bottom right, clear of its middle).
    options.stayOnTop = true;
    if (sim != nullptr) {
        sim->onOutput = [](int value) { std::cout << kalv::DescribeOutput(value) << std::endl; };
        options.onInputLine = [sim](const std::string& line) {
            const std::string answer = sim->Feed(line);
            (answer.rfind("not understood", 0) == 0 ? std::cerr : std::cout) << answer << std::endl;
        };
    }
    kalv::UsbBoard board(*transport, settings.layout);
    return kalv::qt::RunApplication(
        argc, argv,
        [&](kalv::Host& host) { return std::make_unique<kalv::frmUSBIO>(host, settings, board); },
        options);
}
