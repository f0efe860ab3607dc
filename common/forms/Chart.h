// Views of data that the renderer draws from plain values: a bar chart, a list of rows and a
// text to read.
#pragma once

#include <string>
#include <vector>

#include "forms/Controls.h"

namespace kalv {

// One series of a bar chart: a value per category, and the text shown at the end of each bar
// (empty for none). Values of 0 draw no bar.
struct ChartSeries {
    std::string name;
    std::vector<double> values;
    std::vector<std::string> labels;
    Color color = colors::Blue;
    bool operator==(const ChartSeries&) const = default;
};

// Bars laid along the categories, the caption as the chart's title.
class Chart : public Control {
  public:
    Chart(Form* form, std::string name, int index = -1);
    Prop<std::vector<std::string>> categories{this};
    Prop<std::vector<ChartSeries>> series{this};
    // The value at the far end of the value axis.
    Prop<double> axisMax{this, 1.0};
    // Decimals of the value axis' figures, as many as the bars' own labels show.
    Prop<int> axisDecimals{this, 0};
    // Bars run from left to right, the first category at the top.
    Prop<bool> horizontal{this, true};
};

struct ListColumn {
    std::string title;
    int width = 0;  // twips
    Align align = Align::Left;
    bool operator==(const ListColumn&) const = default;
};

// Rows of text cells under column titles, with scroll bars as needed; read-only.
class ListView : public Control {
  public:
    ListView(Form* form, std::string name, int index = -1);
    Prop<std::vector<ListColumn>> columns{this};
    Prop<std::vector<std::vector<std::string>>> rows{this};
    Prop<bool> header{this, true};
};

// A read-only text of many lines, its caption, with scroll bars as needed; the user can select
// and copy it with the mouse or the keyboard.
class TextView : public Control {
  public:
    TextView(Form* form, std::string name, int index = -1);
};

}  // namespace kalv
