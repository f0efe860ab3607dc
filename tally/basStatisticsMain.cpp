/*
 * Shared helpers for the tally tool's windows, built on the settings file, the program folder and
 * the host. Section SCORE is read and written as a TallySettings value, and the player list is
 * assembled from section WINDOW. Windows lay out their title and date boxes through the Place
 * functions and fill empty date boxes with the widest period. BusyForm is a scope guard: while one
 * lives, its form's root is disabled under a wait cursor, and its destructor restores both.
 */
#include "basStatisticsMain.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "basIniFileAPI.h"
#include "basProgramFolder.h"

namespace kalv {

namespace {

// Upper-cases each byte through unsigned char, so that bytes above 127 never reach toupper as
// negative values.
std::string UpperTrimmed(std::string_view text) {
    std::string s(TrimSpaces(text));
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

}  // namespace

TallySettings ReadTallySettings() {
    TallySettings s;
    // Only a non-empty value replaces the default, so a key holding only spaces keeps kFirstDay.
    if (std::string from = UpperTrimmed(ReadProfileValue("SCORE", "DATE_FROM")); !from.empty()) {
        s.DATE_FROM = from;
    }
    if (std::string to = UpperTrimmed(ReadProfileValue("SCORE", "DATE_TO")); !to.empty()) {
        s.DATE_TO = to;
    }
    // Only the number 1 sets a flag; any other number leaves it false.
    s.DATE_NEAR = ProfileNumber(ReadProfileValue("SCORE", "DATE_NEAR")) == 1;
    s.DATE_TODAY = ProfileNumber(ReadProfileValue("SCORE", "DATE_TODAY")) == 1;
    return s;
}

void WriteTallySettings(const TallySettings& s) {
    // All four keys go out in one call, and the flags are written as "1" or "0", the form
    // ReadTallySettings reads back.
    WriteProfileValues({{"SCORE", "DATE_FROM", s.DATE_FROM},
                        {"SCORE", "DATE_TO", s.DATE_TO},
                        {"SCORE", "DATE_NEAR", s.DATE_NEAR ? "1" : "0"},
                        {"SCORE", "DATE_TODAY", s.DATE_TODAY ? "1" : "0"}});
}

// Duplicates are kept: a name set both as a default and as a saved name appears twice, and
// "PLAYER1" to "PLAYER4" are added whatever the slots hold.
std::vector<std::string> TallyPlayerNames() {
    std::vector<std::string> names;
    for (int slot = 1; slot <= 4; ++slot) {
        std::string name(TrimSpaces(ReadProfileValue("WINDOW", "DEFNAME" + std::to_string(slot))));
        if (!name.empty()) names.push_back(name);
    }
    for (int slot = 1; slot <= 4; ++slot) names.push_back("PLAYER" + std::to_string(slot));
    for (int n = 1; n <= 20; ++n) {
        std::string name(TrimSpaces(ReadProfileValue("WINDOW", "PNAME" + TwoDigits(n))));
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

int TodayNumber(Host& host) {
    const std::time_t now = std::chrono::system_clock::to_time_t(host.wallNow());
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, which is why 1900 and 1 are added before the
    // parts are packed as YYYYMMDD.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

std::string StatsLogPath() { return ProgramPath("STATS.csv").string(); }

void TellNoLog(Host& host, const std::string& title, bool notRegular) {
    // With notRegular set, the second message follows the first on a new line.
    const std::string text =
        notRegular ? std::string(kNoLogMessage) + "\n" + kLogNotFileMessage : kNoLogMessage;
    host.messageBox(text, title, MessageIcon::Error);
}

void PlaceTitle(Label& title, const std::string& player, int width) {
    // Position and height are fixed; only the width varies between windows.
    title.move(120, 120, width, 420);
    title.caption = player;
    title.fontSize = 14;
    title.fontBold = true;
}

void PlacePeriod(TextBox& from, Label& tilde, TextBox& to, int left, int top) {
    // The tilde starts 60 past the first box's right edge (1260), and the second box starts at
    // 1620, right after the tilde's width of 300.
    from.move(left, top, 1260, 330);
    tilde.move(left + 1320, top + 45, 300, 300);
    tilde.caption = "～";
    to.move(left + 1620, top, 1260, 330);
    // Eight characters hold exactly one YYYYMMDD date.
    for (TextBox* box : {&from, &to}) box->maxLength = 8;
}

void FillEmptyPeriod(TextBox& from, TextBox& to) {
    // A box holding only spaces counts as empty and is overwritten.
    if (TrimSpaces(from.caption.get()).empty()) from.caption = std::to_string(kFirstDay);
    if (TrimSpaces(to.caption.get()).empty()) to.caption = std::to_string(kLastDay);
}

// Copying is deleted, so each disable is undone exactly once, when the guard leaves scope.
BusyForm::BusyForm(Form& form) : form_(form) {
    form_.root().waitCursor = true;
    form_.root().enabled = false;
}

BusyForm::~BusyForm() {
    form_.root().enabled = true;
    form_.root().waitCursor = false;
}

}  // namespace kalv
