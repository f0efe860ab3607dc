// The count-up board: the forecast of the game and of a round, in a column beside the large
// score. Its controls belong to the main window under these names.
#pragma once

#include "CountUpRules.h"
#include "basGames.h"
#include "forms/Controls.h"

namespace kalv {

class frmMainWindow;

class CountUpBoard : public GamePanel {
  public:
    explicit CountUpBoard(frmMainWindow& w);

    CountUpState cup;

    // 1: the game's forecast, 2: the round's (an average at the turn start, a forecast once the
    // round is thrown).
    ControlArray<Label> lblPredictHeader;
    ControlArray<Label> lblPrediction;

    void Show(bool visible) override;
    void ShowTurn(int player) override;

    // The forecast is shown in count-up and kept out of sight in Eagle's Eye.
    void ShowForecast(bool visible);
    void SetForecast(bool roundThrown, const CountUpForecast& forecast);

  private:
    // The large score gives the column its room while the forecast shows.
    void PlaceScore();

    frmMainWindow& w_;
    int playerLeft_[3];
    int scoreLeft_, scoreWidth_;
};

// The count-up board of a main window.
CountUpBoard& CountUpBoardOf(frmMainWindow& w);

}  // namespace kalv
