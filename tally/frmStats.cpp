/*
 * Runs the main tally window. TakeStartPlayer loads the saved period settings and the player list.
 * ReadAndShow works out the period from the boxes or the 直近/本日 checks, saves the settings, and
 * loads the log once into strPeriodRows and strRatingRows. ShowGameStats and ShowRatings then
 * compute every figure from those stored rows, while the AWARDS, 個別詳細 and help buttons open modal
 * windows that do their own loading. A load counter and the unload flag let a read that yields to
 * events be dropped when the window closes or a newer read starts.
 */
#include "frmStats.h"

#include <algorithm>
#include <array>
#include <utility>

#include "basIniFileAPI.h"
#include "basStatisticsMain.h"
#include "basVersionInfo.h"
#include "frmAward.h"
#include "frmMonth.h"
#include "frmStatsHelp.h"
#include "host/Host.h"

namespace kalv {

namespace {

constexpr Color kValueBack = 0xF8F8F8;
constexpr int kStatsLine = 300;
constexpr const char* kStatsNames[] = {"Mean (平均値)", "Maximum (最大値)", "Minimum (最小値)",
                                       "Median (中央値)", "Mode (最頻値)"};
constexpr const char* kGroupTitles[] = {"TOTAL", "VS 2P", "VS 2P-4P", "VS ROBO"};
constexpr const char* kRatingNames[] = {"RATING", "FLIGHT", "01", "CRICKET"};

// Where each frame of kStatsFrames stands: 01, CRICKET, COUNTUP on top, the others below.
constexpr std::pair<int, int> kFrameCell[] = {{2, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 0}, {0, 0}};

std::string Number(double n) { return GeneralNumber(n); }

}  // namespace

frmStats::frmStats(Host& host, std::string startPlayer) : Form(host, "frmStats", kWidth, kHeight) {
    root().caption = TallyCaption;
    Layout();
    TakeStartPlayer(std::move(startPlayer));

    chkNear.onClick = [this] { chkNear_Click(); };
    chkToday.onClick = [this] { chkToday_Click(); };
    optStats[0].onClick = [this] { optStats_Click(0); };
    optStats[1].onClick = [this] { optStats_Click(1); };
    // Picking a name copies it into the text box, which is what the other handlers read.
    cboPlayer.onClick = [this] {
        const auto& names = cboPlayer.items.get();
        const int i = cboPlayer.listIndex;
        if (i >= 0 && i < static_cast<int>(names.size())) txtPlayer.caption = names[i];
    };
    btnReadAndShow.onClick = [this] { ReadAndShow(); };
    btnAwards.onClick = [this] { btnAwards_Click(); };
    btnMonth.onClick = [this] { btnMonth_Click(); };
    btnHelp.onClick = [this] { btnHelp_Click(); };
    btnClose.onClick = [this] { Close(); };
    onOpenWith = [this](const std::string& player) { Form_OpenWith(player); };
    onUnload = [this] { Form_Unload(); };
}

void frmStats::TakeStartPlayer(std::string player) {
    strStartPlayer = std::move(player);
    const TallySettings settings = ReadTallySettings();
    txtDateFrom.caption = settings.DATE_FROM;
    txtDateTo.caption = settings.DATE_TO;
    chkNear.value = settings.DATE_NEAR;
    // The two checks are exclusive; if both were saved as set, 直近 wins.
    chkToday.value = settings.DATE_TODAY && !settings.DATE_NEAR;
    cboPlayer.items = TallyPlayerNames();
    const auto& names = cboPlayer.items.get();
    const auto named = std::find(names.begin(), names.end(), strStartPlayer);
    // A name missing from the list leaves no item selected, yet the text box still takes it.
    cboPlayer.listIndex = named != names.end() ? static_cast<int>(named - names.begin()) : -1;
    txtPlayer.caption = strStartPlayer;
    UpdatePeriodBoxes();
}

void frmStats::Layout() {
    root().backColor = colors::ButtonFace;
    txtPlayer.move(120, 120, 2400, 330);
    txtPlayer.fontSize = 10;
    cboPlayer.move(2580, 120, 2100, 330);
    chkNear.move(4860, 120, 840, 330);
    chkNear.caption = "直近";
    chkNear.toolTip = "直近" + std::to_string(kRecentGames) + "ゲームを集計対象にします";
    chkToday.move(5760, 120, 840, 330);
    chkToday.caption = "本日";
    chkToday.toolTip = "本日のゲームを集計対象にします";
    for (CheckBox* check : {&chkNear, &chkToday}) check->tabStop = true;
    lblPeriod.move(6720, 165, 540, 300);
    lblPeriod.caption = "期間";
    PlacePeriod(txtDateFrom, lblTilde, txtDateTo, 7260, 120);

    optStats[0].move(120, 600, 1500, 330);
    optStats[0].caption = "80% STATS";
    optStats[0].value = true;
    optStats[1].move(1680, 600, 1500, 330);
    optStats[1].caption = "100% STATS";
    btnReadAndShow.move(3300, 540, 1560, 420);
    btnReadAndShow.caption = "読込表示";
    btnReadAndShow.toolTip = "指定期間の各種統計値を表示します";
    btnAwards.move(4980, 540, 1320, 420);
    btnAwards.caption = "AWARDS";
    btnAwards.toolTip = "累計のAWARDS&FEATSを表示します";
    btnMonth.move(6420, 540, 1320, 420);
    btnMonth.caption = "個別詳細";
    btnMonth.toolTip = "月毎の集計／直近記録の一覧表示を行います";
    btnHelp.move(7860, 540, 480, 420);
    btnHelp.caption = "?";
    btnClose.move(10740, 540, 1440, 420);
    btnClose.caption = "CLOSE";
    lblNotSaved.move(8520, 600, 2100, 300);
    lblNotSaved.caption = "NOT SAVED";
    lblNotSaved.foreColor = colors::Red;
    lblNotSaved.fontBold = true;
    lblNotSaved.visible = false;

    for (int f = 0; f < 6; ++f) {
        Frame& frame = fraGameStats[f];
        const auto [column, row] = kFrameCell[f];
        frame.move(120 + column * 4050, 1080 + row * 2040, 3960, 1980);
        frame.caption = RuleOf(kStatsFrames[f]).title;
        frame.fontBold = true;
        for (int k = 0; k < 5; ++k) {
            // The labels of all frames share one array: frame f's five rows are f × 5 to f × 5 +
            // 4, in kStatsNames order.
            Label& name = lblStatsName[f * 5 + k];
            name.parent = &frame;
            name.move(180, 330 + k * kStatsLine, 1980, 270);
            name.caption = kStatsNames[k];
            Label& value = lblStatsValue[f * 5 + k];
            value.parent = &frame;
            value.move(2220, 315 + k * kStatsLine, 1560, 285);
            value.alignment = Align::Right;
            value.fontName = "MS Gothic";
            value.fontSize = 10;
            value.backColor = kValueBack;
        }
    }

    for (int g = 0; g < kRatingGroups; ++g) {
        Frame& frame = fraRating[g];
        frame.move(120 + g * 3030, 5190, 2970, 2070);
        frame.caption = kGroupTitles[g];
        frame.fontBold = true;
        frame.toolTip = "直近30ゲームから算出したレーティング値";
        const auto group = static_cast<RatingGroup>(g);
        // RatingLabel index 0 is RATING, FlightLabel is FLIGHT, index 1 is 01 and index 2 is
        // CRICKET, matching how ShowRatings fills them.
        Label* values[] = {&RatingLabel(group, 0), &FlightLabel(group), &RatingLabel(group, 1),
                           &RatingLabel(group, 2)};
        for (int k = 0; k < 4; ++k) {
            Label& name = lblRatingName[g * 4 + k];
            name.parent = &frame;
            name.move(150, 360 + k * 420, 1020, 300);
            name.caption = kRatingNames[k];
            Label& value = *values[k];
            value.parent = &frame;
            value.move(1170, 330 + k * 420, 1680, 360);
            value.alignment = Align::Right;
            value.fontName = "MS Gothic";
            value.fontSize = k < 2 ? 12 : 10;
            value.fontBold = k < 2;
            value.backColor = kValueBack;
            value.caption = "----";
            value.foreColor = kTallyGray;
        }
    }

    lblStatus.move(120, 7440, 7200, 300);
    fraProgress.move(7500, 7440, 4680, 270);
    fraProgress.border = false;
    fraProgress.backColor = colors::White;
    fraProgress.visible = false;
    lblProgress.parent = &fraProgress;
    lblProgress.move(0, 0, 0, 270);
    // The progress bar is this label growing inside fraProgress, starting at width 0.
    lblProgress.backColor = 0xD77800;
}

Label& frmStats::RatingLabel(RatingGroup group, int index) {
    switch (group) {
        case RatingGroup::Vs2:
            return lblRatingVS2[index];
        case RatingGroup::VsN:
            return lblRatingVSn[index];
        case RatingGroup::VsRobo:
            return lblRatingVSR[index];
        case RatingGroup::Total:
            break;
    }
    // Total and any value outside the switch use the overall labels.
    return lblRatingAll[index];
}

Label& frmStats::FlightLabel(RatingGroup group) {
    switch (group) {
        case RatingGroup::Vs2:
            return lblFlightVS2;
        case RatingGroup::VsN:
            return lblFlightVSn;
        case RatingGroup::VsRobo:
            return lblFlightVSR;
        case RatingGroup::Total:
            break;
    }
    return lblFlightAll;
}

void frmStats::UpdatePeriodBoxes() {
    // Either check fixes the period, so the date boxes are locked and the period labels grayed.
    const bool fixed = chkNear.value || chkToday.value;
    txtDateFrom.enabled = !fixed;
    txtDateTo.enabled = !fixed;
    lblPeriod.foreColor = fixed ? kTallyGray : colors::Black;
    lblTilde.foreColor = fixed ? kTallyGray : colors::Black;
}

void frmStats::chkNear_Click() {
    if (chkNear.value) chkToday.value = false;
    UpdatePeriodBoxes();
}

void frmStats::chkToday_Click() {
    if (chkToday.value) chkNear.value = false;
    UpdatePeriodBoxes();
}

void frmStats::optStats_Click(int index) {
    optStats[index].value = true;
    optStats[1 - index].value = false;
    // This only flips the mode; the shown figures change on the next read-and-show.
    bStats80Mode = index == 0;
}

void frmStats::ReadAndShow() {
    const std::string player(TrimSpaces(txtPlayer.caption.get()));
    // A blank player does nothing: nothing is saved or read.
    if (player.empty()) return;
    const BusyForm busy(*this);
    FillEmptyPeriod(txtDateFrom, txtDateTo);
    double from = ProfileNumber(TrimSpaces(txtDateFrom.caption.get()));
    double to = ProfileNumber(TrimSpaces(txtDateTo.caption.get()));
    // 直近 widens the dates to kFirstDay..kLastDay and leaves the recent-games cut to FrameValues,
    // which is told chkNear; 本日 uses today for both ends. The boxes' text is left unchanged either
    // way.
    if (chkNear.value) {
        from = kFirstDay;
        to = kLastDay;
    } else if (chkToday.value) {
        from = to = TodayNumber(host());
    }
    // Kept as soon as it is used: a write that fails shows while the window is up.
    SaveSettings();
    LoadStatsRows(player, from, to);
    // Both displays use the stored rows, so after an abandoned or failed load they show the rows
    // kept from before.
    ShowGameStats();
    ShowRatings();
}

bool frmStats::ShowProgress(double done) {
    fraProgress.visible = true;
    // The bar fills in proportion: done 0.5 on a 4680-wide frame gives 2340.
    lblProgress.width = static_cast<int>(done * fraProgress.width);
    host().doEvents();
    return !bUnloaded_;
}

void frmStats::LoadStatsRows(const std::string& player, double from, double to) {
    const std::string path = StatsLogPath();
    if (TrimSpaces(player).empty()) return;
    // Each load takes a new number. doEvents in ShowProgress can start another read; the older
    // read's callback then sees a newer number, returns false, and its result is dropped below.
    const int thisLoad = ++iLoads_;
    TallyLoad load = kalv::LoadStatsRows(path, player, from, to, [this, thisLoad](double done) {
        return ShowProgress(done) && thisLoad == iLoads_;
    });
    fraProgress.visible = false;
    // A closed window or a superseded load keeps the stored rows; only the newest load, with the
    // window still open, replaces them.
    if (bUnloaded_ || thisLoad != iLoads_) return;
    if (!load.opened) {
        TellNoLog(host(), TallyCaption, load.notRegular);
        return;
    }
    strPeriodRows = std::move(load.strPeriodRows);
    strRatingRows = std::move(load.strRatingRows);
    // Counts go through GeneralNumber so they print as whole numbers, such as "STATS.csv: 1200
    // rows, 30 in the period".
    std::string status = "STATS.csv: " + Number(static_cast<double>(load.rows)) + " rows, " +
                         Number(static_cast<double>(strPeriodRows.size())) + " in the period";
    if (load.skipped > 0) {
        status += ", " + Number(static_cast<double>(load.skipped)) + " broken lines skipped";
    }
    lblStatus.caption = status;
}

void frmStats::ShowGameStats() {
    const std::string prefix = chkNear.value ? "直近" : chkToday.value ? "本日の" : "期間中";
    for (int f = 0; f < 6; ++f) {
        const StatsFrame frame = kStatsFrames[f];
        const GameStats stats = DescribeValues(
            FrameValues(strPeriodRows, frame, bStats80Mode, chkNear.value), RuleOf(frame).bucket);
        const std::array<std::string, 5> texts = FrameTexts(frame, stats);
        for (int k = 0; k < 5; ++k) lblStatsValue[f * 5 + k].caption = texts[k];
        fraGameStats[f].toolTip = prefix + std::to_string(stats.n) + "ゲームの集計結果";
    }
}

void frmStats::ShowRatings() {
    const auto groups = ComputeRatings(strRatingRows, bStats80Mode);
    const std::string method = bStats80Mode ? "LIVE" : "ELITE, D-1";
    // In 80% mode a rating shows the LIVE figure and the VELMAR figure as main/second, each with 2
    // decimals.
    auto rated = [this](double main, double second) {
        if (bStats80Mode) return FormatRounded(main, 2, 2) + "/" + FormatRounded(second, 2, 2);
        return FormatRounded(main, 2, 2);
    };
    for (int g = 0; g < kRatingGroups; ++g) {
        const GroupRating& r = groups[g];
        const auto group = static_cast<RatingGroup>(g);
        // Ratings count as settled after 10 games of 01 and cricket together; with fewer, the
        // total and the flight stay gray.
        const bool settled = r.m + r.p >= 10;
        Label& total = RatingLabel(group, 0);
        // A total under 1 shows as ----.
        total.caption = r.total >= 1 ? FormatRounded(r.total, 2, 2) : "----";
        total.foreColor = settled ? colors::Black : kTallyGray;
        total.toolTip =
            method + "式：直近" + std::to_string(r.m + r.p) + "ゲーム(01,CRICKET)から算出";

        const double zeroOne = bStats80Mode ? r.live01 : r.elite01;
        const double cricket = bStats80Mode ? r.liveCricket : r.eliteCricket;
        const std::string pair = bStats80Mode ? "LIVE式/VELMAR式：直近" : "ELITE, D-1式：直近";
        Label& first = RatingLabel(group, 1);
        first.caption = zeroOne > 0 ? rated(zeroOne, r.velmar01) : "----";
        first.foreColor = zeroOne > 0 ? colors::Black : kTallyGray;
        first.toolTip = pair + std::to_string(r.m) + "ゲーム(01)から算出";
        Label& second = RatingLabel(group, 2);
        second.caption = cricket > 0 ? rated(cricket, r.velmarCricket) : "----";
        second.foreColor = cricket > 0 ? colors::Black : kTallyGray;
        second.toolTip = pair + std::to_string(r.p) + "ゲーム(CRICKET)から算出";

        Label& flight = FlightLabel(group);
        // The flight is derived from the total even when the total shows as ----.
        flight.caption = FlightOf(r.total);
        flight.foreColor = settled ? colors::Black : kTallyGray;
        flight.toolTip = settled ? method : method + "式(10戦以内のため暫定値)";
    }
}

void frmStats::btnAwards_Click() {
    const std::string player(TrimSpaces(txtPlayer.caption.get()));
    // A blank name opens nothing; the awards window gets the text box's caption and whether 本日 is
    // checked.
    if (player.empty()) return;
    frmAward awards(host(), txtPlayer.caption.get(), chkToday.value);
    host().showModal(awards);
}

void frmStats::btnMonth_Click() {
    const std::string player(TrimSpaces(txtPlayer.caption.get()));
    if (player.empty()) return;
    frmMonth month(host(), txtPlayer.caption.get(), bStats80Mode);
    host().showModal(month);
}

void frmStats::btnHelp_Click() {
    frmStatsHelp help(host());
    host().showModal(help);
}

void frmStats::Form_OpenWith(const std::string& player) {
    // A name of blanks names nobody: the window keeps its player.
    if (TrimSpaces(player).empty()) return;
    // Switching player reloads the saved settings and shows the new figures at once.
    TakeStartPlayer(player);
    ReadAndShow();
}

void frmStats::SaveSettings() {
    // The notice is hidden before each write.
    lblNotSaved.visible = false;
    WriteTallySettings({.DATE_FROM = txtDateFrom.caption.get(),
                        .DATE_TO = txtDateTo.caption.get(),
                        .DATE_NEAR = chkNear.value,
                        .DATE_TODAY = chkToday.value});
}

void frmStats::Form_Unload() {
    // The flag is set first so a load still running stops at its next progress call; the settings
    // are then saved once more.
    bUnloaded_ = true;
    SaveSettings();
}

}  // namespace kalv
