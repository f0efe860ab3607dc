// KALVPORT: the USB driver. With --simulate it drives a board in memory instead: each line on
// standard input sets its contacts (see basSimulatedBoard.h), and each change of its outputs
// is printed on standard output.
#include <cstring>
#include <iostream>
#include <memory>

#include "basProgramFolder.h"
#include "basSimulatedBoard.h"
#include "basUsbBoard.h"
#include "basUsbSettings.h"
#include "frmUSBIO.h"
#include "hidapi/HidapiTransport.h"
#include "qt/QtApp.h"

int main(int argc, char** argv) {
    bool simulate = false;
    for (int i = 1; i < argc; ++i) simulate = simulate || std::strcmp(argv[i], "--simulate") == 0;

    kalv::SetUpProgramFolder();
    const kalv::UsbSettings settings = kalv::ReadUsbSettings();

    kalv::qt::AppOptions options;
    options.singleInstanceName = "KALVPORT";
    options.toolWindow = true;
    options.stayOnTop = settings.DEBUG_MODE;

    std::unique_ptr<kalv::HidTransport> transport;
    if (simulate) {
        auto board = std::make_unique<kalv::SimulatedBoard>(settings.layout);
        board->onOutput = [](int value) { std::cout << kalv::DescribeOutput(value) << std::endl; };
        options.onInputLine = [sim = board.get()](const std::string& line) {
            const std::string answer = sim->Feed(line);
            (answer.rfind("not understood", 0) == 0 ? std::cerr : std::cout) << answer << std::endl;
        };
        transport = std::move(board);
    } else {
        transport = std::make_unique<kalv::hid::HidapiTransport>();
    }
    kalv::UsbBoard board(*transport, settings.layout);
    return kalv::qt::RunApplication(
        argc, argv,
        [&](kalv::Host& host) { return std::make_unique<kalv::frmUSBIO>(host, settings, board); },
        options);
}
