// The count-up board: the forecast of the game and of a round under its own header band. Its
// controls belong to the main window under these names.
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

    Label lblPredictHeader;
    // 1: the game's forecast, 2: the forecast per round.
    ControlArray<Label> lblPrediction;

    void Show(bool visible) override;
    void ShowTurn(int player) override;

    // The forecast is shown in count-up and kept out of sight in Eagle's Eye.
    void ShowForecast(bool visible);
    void SetForecast(const std::string& header, const CountUpForecast& forecast);

  private:
    frmMainWindow& w_;
    int playerLeft_[3];
};

// The count-up board of a main window.
CountUpBoard& CountUpBoardOf(frmMainWindow& w);

inline constexpr const char* kForecastAverageHeader =
    "  GAME PREDICTION                                                      ROUND AVERAGE";
inline constexpr const char* kForecastRoundHeader =
    "  GAME PREDICTION                                                   ROUND PREDICTION";

}  // namespace kalv
