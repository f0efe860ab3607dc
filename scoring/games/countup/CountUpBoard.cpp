#include "CountUpBoard.h"

#include "frmMainWindow.h"

namespace kalv {

namespace {

constexpr Color kHeaderBack = 0x00602000;
// The band sits in the lower part of the large score, which gives it the room.
constexpr int kScoreHeight = 3255;
constexpr int kHeaderTop = 2160 + kScoreHeight;
constexpr int kHeaderHeight = 300;
constexpr int kValueTop = kHeaderTop + kHeaderHeight;
constexpr int kValueHeight = 540;
constexpr int kValueWidth = 4920;

}  // namespace

CountUpBoard::CountUpBoard(frmMainWindow& w)
    : lblPredictHeader(&w, "lblPredictHeader"),
      lblPrediction(&w, "lblPrediction", 1, 2),
      w_(w),
      playerLeft_{0, w.lblPlayerCount[1].left, w.lblPlayerCount[2].left} {
    lblPredictHeader.parent = &w.picBackFrame;
    lblPredictHeader.move(120, kHeaderTop, 15120, kHeaderHeight);
    Style(lblPredictHeader, colors::White, kHeaderBack, 12, Align::Left);
    lblPredictHeader.visible = false;
    for (int i = 1; i <= 2; ++i) {
        Label& value = lblPrediction[i];
        value.parent = &w.picBackFrame;
        value.move(i == 1 ? 120 : 15240 - kValueWidth, kValueTop, kValueWidth, kValueHeight);
        Style(value, colors::White, colors::Black, 24, i == 1 ? Align::Left : Align::Right);
        value.visible = false;
    }
}

void CountUpBoard::Show(bool visible) {
    if (!visible) ShowForecast(false);
}

void CountUpBoard::ShowTurn(int) {
    for (int i = 1; i <= 2; ++i) {
        w_.lblPlayerCount[i].left = playerLeft_[i];
        w_.lblPlayerLabel[i].left = playerLeft_[i];
    }
    if (lblPredictHeader.visible) w_.lblScore.height = kScoreHeight;
}

void CountUpBoard::ShowForecast(bool visible) {
    lblPredictHeader.visible = visible;
    for (int i = 1; i <= 2; ++i) lblPrediction[i].visible = visible;
}

void CountUpBoard::SetForecast(const std::string& header, const CountUpForecast& forecast) {
    lblPredictHeader.caption = header;
    lblPrediction[1].caption = std::to_string(forecast.game);
    lblPrediction[2].caption = std::to_string(forecast.round);
}

CountUpBoard& CountUpBoardOf(frmMainWindow& w) { return w.Panel<CountUpBoard>(); }

}  // namespace kalv
