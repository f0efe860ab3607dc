// The tally tool's main window: the player and the period, the six statistics frames and the
// four rating groups with their flights.
#pragma once

#include <string>
#include <vector>

#include "ProfileFile.h"
#include "basTallyFigures.h"
#include "basTallyRows.h"
#include "forms/Form.h"

namespace kalv {

class frmStats : public Form {
  public:
    static constexpr int kWidth = 12300;
    static constexpr int kHeight = 8460;

    frmStats(Host& host, std::string startPlayer);

    // The player: typed, or picked from the list beside it.
    TextBox txtPlayer{this, "txtPlayer"};
    ComboBox cboPlayer{this, "cboPlayer"};
    CheckBox chkNear{this, "chkNear"};
    CheckBox chkToday{this, "chkToday"};
    Label lblPeriod{this, "lblPeriod"};
    TextBox txtDateFrom{this, "txtDateFrom"};
    Label lblTilde{this, "lblTilde"};
    TextBox txtDateTo{this, "txtDateTo"};
    ControlArray<OptionButton> optStats{this, "optStats", 0, 1};  // 80%, 100%
    Button btnReadAndShow{this, "btnReadAndShow"};
    Button btnAwards{this, "btnAwards"};
    Button btnMonth{this, "btnMonth"};
    Button btnHelp{this, "btnHelp"};
    Button btnClose{this, "btnClose"};
    // Beside the buttons while the settings file could not be written, its name in the tip.
    Label lblNotSaved{this, "lblNotSaved"};

    // One frame per game, in the order of kStatsFrames; five value labels each (index
    // frame * 5 + 0..4: mean, maximum, minimum, median, mode) beside their captions.
    ControlArray<Frame> fraGameStats{this, "fraGameStats", 0, 5};
    ControlArray<Label> lblStatsName{this, "lblStatsName", 0, 29};
    ControlArray<Label> lblStatsValue{this, "lblStatsValue", 0, 29};

    // The rating groups TOTAL, VS 2P, VS 2P-4P, VS ROBO; labels 0 total, 1 zero-one, 2 cricket.
    ControlArray<Frame> fraRating{this, "fraRating", 0, 3};
    ControlArray<Label> lblRatingName{this, "lblRatingName", 0, 15};
    ControlArray<Label> lblRatingAll{this, "lblRatingAll", 0, 2};
    ControlArray<Label> lblRatingVS2{this, "lblRatingVS2", 0, 2};
    ControlArray<Label> lblRatingVSn{this, "lblRatingVSn", 0, 2};
    ControlArray<Label> lblRatingVSR{this, "lblRatingVSR", 0, 2};
    Label lblFlightAll{this, "lblFlightAll"};
    Label lblFlightVS2{this, "lblFlightVS2"};
    Label lblFlightVSn{this, "lblFlightVSn"};
    Label lblFlightVSR{this, "lblFlightVSR"};

    // What was read, and how far a long read has come.
    Label lblStatus{this, "lblStatus"};
    Frame fraProgress{this, "fraProgress"};
    Label lblProgress{this, "lblProgress"};

    std::string strStartPlayer;
    bool bStats80Mode = true;
    std::vector<LogRow> strPeriodRows;
    std::vector<LogRow> strRatingRows;

    void ReadAndShow();
    void LoadStatsRows(const std::string& player, double from, double to);
    void ShowGameStats();
    void ShowRatings();

    void chkNear_Click();
    void chkToday_Click();
    void optStats_Click(int index);
    void btnAwards_Click();
    void btnMonth_Click();
    void btnHelp_Click();
    // A second start's player: the window takes the player and the period as a start with that
    // name would, and reads and shows the figures at once, so that none of the last player's
    // stay on it.
    void Form_OpenWith(const std::string& player);
    void Form_Unload();

    // The labels of a rating group: the three ratings and the flight.
    Label& RatingLabel(RatingGroup group, int index);
    Label& FlightLabel(RatingGroup group);

  private:
    void Layout();
    // The player box and the period as a start with that name finds them.
    void TakeStartPlayer(std::string player);
    void UpdatePeriodBoxes();
    // The period as the boxes show it; a failed write shows lblNotSaved.
    void SaveSettings();
    // False once the window was closed: a load under way stops.
    bool ShowProgress(double done);
    bool bUnloaded_ = false;
    // Loads begun; a load that a newer one interrupted (a player handed over while it read)
    // stops and leaves the tables to the newer one.
    int iLoads_ = 0;

    NotWrittenListener notWritten_{[this](const std::filesystem::path& file) {
        lblNotSaved.visible = true;
        lblNotSaved.toolTip = file.filename().string() + ": not written";
    }};
};

}  // namespace kalv
