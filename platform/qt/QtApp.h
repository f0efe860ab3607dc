// Runs a program's main form in a Qt window; a program's main() needs no Qt header.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "forms/Form.h"
#include "host/Host.h"

namespace kalv::qt {

struct AppOptions {
    bool fullScreen = false;
    // When set, a second copy of the program on the same program folder ends at once with exit
    // code 0, saying why on stderr.
    std::string singleInstanceName;
    // The caption of the running copy's window, which such a second copy brings to the front.
    std::string runningCaption;
    // What such a second copy hands over to the running one to show (its command line), and
    // what that is, for its stderr line ("the player"); nothing handed over when empty.
    std::string handOver;
    std::string handOverWhat;
    // A small window of its own kind: fixed size, no minimise or maximise button, not in the
    // task bar, centred on the screen (or where its form keeps it); above every other window
    // with stayOnTop.
    bool toolWindow = false;
    bool stayOnTop = false;
    // The form's first activation runs before its window shows: the first paint is complete.
    bool activateBeforeShow = false;
    // The program plays sounds and movies: their layer loads as soon as the window has painted.
    bool playsMedia = false;
    // Called with each line that arrives on standard input while the program runs.
    std::function<void(const std::string& line)> onInputLine;
};

using FormFactory = std::function<std::unique_ptr<kalv::Form>(kalv::Host&)>;

// Shows the form made by makeMainForm, on the window bus under its caption, and runs until its
// window is closed; returns the exit code.
int RunApplication(int argc, char** argv, const FormFactory& makeMainForm,
                   const AppOptions& options);

}  // namespace kalv::qt
