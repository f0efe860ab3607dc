// An X server of the test's own (Xvfb) and a user at it: the pointer and the keyboard, driven
// through XTest, so programs are clicked and typed into as a person would.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "ChildProcess.h"

using Display = struct _XDisplay;

namespace kalv::test {

class VirtualScreen {
  public:
    // 1280 x 1024 pixels unless told; output of the server goes to outputFolder.
    explicit VirtualScreen(const std::filesystem::path& outputFolder, int width = 1280,
                           int height = 1024);
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    // Empty when the server could not be started or reached.
    const std::string& display() const { return name_; }
    std::string problem() const;

    void moveTo(int x, int y);
    void click(int x, int y);
    // Presses and releases the key of an X keysym name ("t", "2", "Return").
    void key(const std::string& keysym);

  private:
    std::unique_ptr<ChildProcess> server_;
    std::string name_;
    Display* display_ = nullptr;
};

}  // namespace kalv::test
