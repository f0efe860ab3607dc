// A pad window on the test host, with the shipped key map and the scoring program's windows as
// the test registers them on the in-memory bus.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramScope.h"
#include "TempFolder.h"
#include "TestHost.h"
#include "basKeyStateAPI.h"
#include "basProgramFolder.h"
#include "basVersionInfo.h"

namespace kalv::test {

class PadTest : public ::testing::Test {
  protected:
    TestHost host;
    TempFolder folder;
    ProgramScope scope{folder.path()};

    void SetUp() override {
        std::filesystem::copy_file(std::filesystem::path(KALVENDO_DATA_DIR) / "KEYCODE.ini",
                                   folder.path() / "KEYCODE.ini");
        LoadKeyCodeTable(true, host, LockWish::Nothing);
    }

    void Settings(const std::string& buttonSection) {
        folder.write("KALVENDO.ini", "[BUTTON]\r\n" + buttonSection);
    }

    static int Code(int keySlot) { return Keys().CodeOf(keySlot); }

    // The messages a window received, as (message, code) pairs.
    std::vector<std::pair<WindowMessage, int>> Received(const std::string& caption) const {
        std::vector<std::pair<WindowMessage, int>> got;
        for (const PostedMessage& m : host.posted(caption)) got.emplace_back(m.message, m.wParam);
        return got;
    }
};

}  // namespace kalv::test
