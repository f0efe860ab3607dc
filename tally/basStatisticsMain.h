// What the tally tool's windows share: its settings, the player list, today's date, the log's
// place and the hourglass while a window works.
#pragma once

#include <string>
#include <vector>

#include "forms/Form.h"
#include "host/Host.h"

namespace kalv {

inline constexpr Color kTallyGray = 8355711;
inline constexpr const char* kNoLogMessage = "STATS.csv が読み込めません";
// Added when a folder, a pipe or a device stands in the log's place.
inline constexpr const char* kLogNotFileMessage = "STATS.csv は通常のファイルではありません";

// The widest period, YYYYMMDD: what empty date boxes read as, and where a first start opens,
// so that its first look holds every game of the log.
inline constexpr int kFirstDay = 20000101;
inline constexpr int kLastDay = 20991231;

// Section SCORE of the settings file; a key that is missing or empty keeps its default.
struct TallySettings {
    std::string DATE_FROM = std::to_string(kFirstDay);
    std::string DATE_TO = std::to_string(kLastDay);
    bool DATE_NEAR = false;
    bool DATE_TODAY = false;
};
TallySettings ReadTallySettings();
void WriteTallySettings(const TallySettings& settings);

// The player box's list: the default names that are set, "PLAYER1" .. "PLAYER4", then the
// saved names that are not blank.
std::vector<std::string> TallyPlayerNames();

// The local date as YYYYMMDD.
int TodayNumber(Host& host);

// STATS.csv in the program folder.
std::string StatsLogPath();
// Tells the user that the log cannot be read, as an error, and why when it is no regular file.
void TellNoLog(Host& host, const std::string& title, bool notRegular = false);

// The player's name as a window's title, at its top left.
void PlaceTitle(Label& title, const std::string& player, int width);

// A date range's two boxes (YYYYMMDD) with "～" between them, from (left, top).
void PlacePeriod(TextBox& from, Label& tilde, TextBox& to, int left, int top);
// Empty date boxes get the widest period's ends.
void FillEmptyPeriod(TextBox& from, TextBox& to);

// The form disabled under the hourglass while it works, and back afterwards.
class BusyForm {
  public:
    explicit BusyForm(Form& form);
    ~BusyForm();
    BusyForm(const BusyForm&) = delete;
    BusyForm& operator=(const BusyForm&) = delete;

  private:
    Form& form_;
};

}  // namespace kalv
