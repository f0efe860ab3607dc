// The help window: how the statistics, ratings and flights are worked out.
#pragma once

#include <string>
#include <vector>

#include "forms/Chart.h"
#include "forms/Form.h"

namespace kalv {

const std::vector<std::string>& StatsHelpLines();

class frmStatsHelp : public Form {
  public:
    static constexpr int kWidth = 12000;
    static constexpr int kHeight = 8400;

    explicit frmStatsHelp(Host& host);

    // The lines, each ended by a line break, in a fixed-pitch font.
    TextView txtHelp{this, "txtHelp"};
    Button btnClose{this, "btnClose"};
};

}  // namespace kalv
