#include "VirtualScreen.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace kalv::test {

namespace {

constexpr const char* kServer = "/usr/bin/Xvfb";

}  // namespace

VirtualScreen::VirtualScreen(const std::filesystem::path& outputFolder, int width, int height) {
    std::filesystem::create_directories(outputFolder);
    // The server picks a free display itself and names it on its standard output.
    server_ = std::make_unique<ChildProcess>(
        kServer,
        std::vector<std::string>{"-displayfd", "1", "-screen", "0",
                                 std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten",
                                 "tcp"},
        std::vector<std::pair<std::string, std::string>>{}, outputFolder);
    if (!server_->started()) return;
    std::string number;
    WaitUntil(
        [&] {
            const std::string out = server_->out();
            if (out.find('\n') == std::string::npos) return !server_->running();
            number = out.substr(0, out.find('\n'));
            return true;
        },
        std::chrono::seconds(10));
    if (number.empty()) return;
    display_ = XOpenDisplay((":" + number).c_str());
    if (display_ != nullptr) name_ = ":" + number;
}

VirtualScreen::~VirtualScreen() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

std::string VirtualScreen::problem() const {
    if (!server_ || !server_->started()) return std::string(kServer) + " could not be started";
    return "no display from " + std::string(kServer) + ": " + server_->err();
}

void VirtualScreen::moveTo(int x, int y) {
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
}

void VirtualScreen::click(int x, int y) {
    moveTo(x, y);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
}

// At a typist's pace: a release and the next press of the same key in the same millisecond
// would read as the key repeating.
void VirtualScreen::key(const std::string& keysym) {
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym.c_str()));
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XSync(display_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

}  // namespace kalv::test
