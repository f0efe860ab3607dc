// KALVENDO: the scoring program.
#include <memory>

#include "frmMainWindow.h"
#include "qt/QtApp.h"

int main(int argc, char** argv) {
    return kalv::qt::RunApplication(
        argc, argv,
        [](kalv::Host& host) { return std::make_unique<kalv::frmMainWindow>(host); }, {});
}
