// Runs a program's main form in a Qt window; a program's main() needs no Qt header.
#pragma once

#include <functional>
#include <memory>

#include "forms/Form.h"
#include "host/Host.h"

namespace kalv::qt {

struct AppOptions {
    bool fullScreen = false;
};

using FormFactory = std::function<std::unique_ptr<kalv::Form>(kalv::Host&)>;

// Shows the form made by makeMainForm and runs until its window is closed; returns the exit code.
int RunApplication(int argc, char** argv, const FormFactory& makeMainForm,
                   const AppOptions& options);

}  // namespace kalv::qt
