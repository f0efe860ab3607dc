// The tally tool's windows on the test host, in a program folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramScope.h"
#include "TallyLog.h"
#include "TempFolder.h"
#include "TestHost.h"
#include "basStatisticsMain.h"

namespace kalv::test {

class TallyTest : public ::testing::Test {
  protected:
    TestHost host;
    TempFolder folder;
    ProgramScope scope{folder.path()};
    // The test host's day, as the windows see it.
    std::string today = std::to_string(TodayNumber(host));

    void WriteLog(const std::vector<Game>& games) { folder.write("STATS.csv", LogOf(games)); }
};

}  // namespace kalv::test
