// A main window whose records read their local times in UTC, so the files can be compared whole.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "MainWindowFixture.h"

namespace kalv::test {

// The cell as the result log joins it, the given number of times.
inline std::string Repeat(const std::string& cell, int times) {
    std::string cells;
    for (int i = 0; i < times; ++i) cells += ", " + cell;
    return cells;
}

class RecordsTest : public MainWindowTest {
  protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        savedTz_ = tz ? tz : "";
        hadTz_ = tz != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (hadTz_) {
            setenv("TZ", savedTz_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    // The virtual clock's time of day, the test host's day starting at 19:00.
    std::string ClockNow() {
        const std::int64_t s = host.nowMs() / 1000;
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(19 + s / 3600),
                      static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
        return text;
    }

  private:
    std::string savedTz_;
    bool hadTz_ = false;
};

}  // namespace kalv::test
