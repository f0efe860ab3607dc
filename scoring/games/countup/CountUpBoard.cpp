/*
 * Builds and places the count-up forecast column: two header labels and two value labels on the
 * window's back frame, hidden at first. The constructor records where the large score and the
 * player figures sat, so PlaceScore and ShowTurn can put them back. While the column shows, the
 * score is narrowed to end 120 left of it. SetForecast only writes captions. Visibility comes from
 * ShowForecast, which Show(false) calls when another family's game takes the board.
 */
#include "CountUpBoard.h"

#include "frmMainWindow.h"

namespace kalv {

namespace {

constexpr Color kHeaderBack = 0x00602000;
constexpr int kColumnLeft = 12480;
constexpr int kColumnWidth = 2760;
constexpr int kScoreLeft = 2880;
// The score runs from 2880 to 120 short of the column, so it is 12480 - 120 - 2880 = 9480 wide.
constexpr int kScoreWidth = kColumnLeft - 120 - kScoreLeft;
constexpr int kHeaderHeight = 360;
constexpr int kValueHeight = 960;
// Index 0 is unused. Row 2 starts at 2400 + 360 + 960 + 240 = 3960, which leaves a gap of 240
// below row 1's value.
constexpr int kColumnTop[] = {0, 2400, 2400 + kHeaderHeight + kValueHeight + 240};

}  // namespace

CountUpBoard::CountUpBoard(frmMainWindow& w)
    : lblPredictHeader(&w, "lblPredictHeader", 1, 2),
      lblPrediction(&w, "lblPrediction", 1, 2),
      w_(w),
      playerLeft_{0, w.lblPlayerCount[1].left, w.lblPlayerCount[2].left},
      scoreLeft_(w.lblScore.left),
      scoreWidth_(w.lblScore.width) {
    for (int i = 1; i <= 2; ++i) {
        Label& header = lblPredictHeader[i];
        header.parent = &w.picBackFrame;
        header.move(kColumnLeft, kColumnTop[i], kColumnWidth, kHeaderHeight);
        Style(header, colors::White, kHeaderBack, 12);
        header.visible = false;
        Label& value = lblPrediction[i];
        value.parent = &w.picBackFrame;
        value.move(kColumnLeft, kColumnTop[i] + kHeaderHeight, kColumnWidth, kValueHeight);
        Style(value, colors::White, colors::Black, 40);
        value.visible = false;
    }
    lblPredictHeader[1].caption = "GAME PREDICTION";
}

void CountUpBoard::Show(bool visible) {
    if (!visible) ShowForecast(false);
}

void CountUpBoard::ShowTurn(int) {
    for (int i = 1; i <= 2; ++i) {
        w_.lblPlayerCount[i].left = playerLeft_[i];
        w_.lblPlayerLabel[i].left = playerLeft_[i];
    }
}

void CountUpBoard::ShowForecast(bool visible) {
    for (int i = 1; i <= 2; ++i) {
        lblPredictHeader[i].visible = visible;
        lblPrediction[i].visible = visible;
    }
    PlaceScore();
}

void CountUpBoard::PlaceScore() {
    // Reads header 1's visibility rather than a separate flag, so the placement always follows the
    // last ShowForecast.
    const bool column = lblPredictHeader[1].visible;
    w_.lblScore.left = column ? kScoreLeft : scoreLeft_;
    w_.lblScore.width = column ? kScoreWidth : scoreWidth_;
}

void CountUpBoard::SetForecast(bool roundThrown, const CountUpForecast& forecast) {
    lblPredictHeader[2].caption = roundThrown ? "ROUND PREDICTION" : "ROUND AVERAGE";
    lblPrediction[1].caption = std::to_string(forecast.game);
    lblPrediction[2].caption = std::to_string(forecast.round);
}

CountUpBoard& CountUpBoardOf(frmMainWindow& w) { return w.Panel<CountUpBoard>(); }

}  // namespace kalv
