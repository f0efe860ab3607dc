/*
 * Builds the main window and runs its menu and board chrome. The constructor lays out the menu,
 * board, segment pad and bottom bar, then builds each game family's panel, the statistics panel,
 * the award effects and the ranking label, wires every event and restores the last session's game,
 * player count and display choices before the menu shows. All positions are in twips of the 15360
 * x 11520 design area. The pad can sit below, right of or left of the board, and PlaceDirectInput
 * resizes the window's area to hold it. ShowBoard and HideMenuControls swap the window between
 * menu and game.
 */
#include "frmMainWindow.h"

#include <algorithm>
#include <filesystem>

#include "basGameKind.h"
#include "basKeyStateAPI.h"
#include "basSegment.h"
#include "basVersionInfo.h"

namespace kalv {

namespace {

// Back colour of the board frame and of the figures drawn on it.
constexpr Color kBoardBack = colors::Black;
constexpr Color kHeaderBack = 0x00602000;  // dark blue band over the figures
constexpr Color kFigure = colors::White;

}  // namespace

frmMainWindow::frmMainWindow(Host& host, Settings startupSettings, GameMenu gameMenu)
    : Form(host, "frmMainWindow", kWidth, kHeight),
      settings(std::move(startupSettings)),
      menu(gameMenu),
      sounds(LoadSoundTable()),
      effects(LoadEffectTable()) {
    // The scan tick gives the window its caption, so companions find it once it takes keys.
    root().caption = "　";
    root().backColor = colors::Black;
    // The start-busy timer's period comes from the BUSYTIME setting.
    tmrStartBusy.interval = settings.BUSYTIME;
    Layout();
    // Only families with a makePanel get a panel. Each panel is stored with its family, and
    // Panel<P>() later finds it by dynamic_cast.
    for (const GameFamily* family : GameFamilies()) {
        if (family->makePanel) panels_.emplace_back(family, family->makePanel(*this));
    }
    // Built after the family panels, so it lies over their controls.
    statsPanel = std::make_unique<StatsPanel>(*this);
    // LayoutEffects brings the effect controls to the front, so it must run after every panel
    // exists or a later panel would cover them.
    LayoutEffects();
    LayoutRanking();
    WireEvents();
    g.iGameKind = settings.LASTGAME;
    // The menu position is derived from the restored game kind, so the arrows step from the right
    // place.
    g.iMenuPos = menu.PositionOf(g.iGameKind);
    // Checks the option button for the stored player count; the buttons are indexed 1..4.
    optPlayers[settings.PLAYERS].value = true;
    chkDispTotal.value = settings.MAXROUND;
    // A colour setting of zero or less keeps the foreground that LayoutBoard gave lblScoreAll.
    if (settings.DSPALLSCORE_COLOR > 0) lblScoreAll.foreColor = static_cast<Color>(settings.DSPALLSCORE_COLOR);
    tmrMainMenuRefresh.enabled = true;
    btnExit.enabled = false;
    // Draws the selected game's title and options before the menu is first shown.
    SelectGame(select::Redraw);
    ShowMainMenu();
}

void frmMainWindow::Layout() {
    LayoutMenu();
    LayoutBoard();
    LayoutDirectInput();

    // The bottom bar starts at 10560, below the board frame, which ends at 10440.
    lblMessage.move(240, 10560, 2160, 420);
    Style(lblMessage, 0x0000FF00, colors::Black, 14, Align::Left, false);
    lblMessage.caption = "READY";
    lblDebug.move(240, 10980, 2160, 360);
    Style(lblDebug, colors::Gray, colors::Black, 9, Align::Left, false);
    lblTime.move(2520, 10980, 3900, 360);
    Style(lblTime, colors::Gray, colors::Black, 9, Align::Left, false);

    // Small buttons of the bottom bar: menu, hand entry, tally tool, help.
    struct Small {
        Button* button;
        const char* caption;
        const char* tip;
    };
    const Small smalls[] = {{&btnMenu, "Ｍ", "メインメニュー"},
                            {&btnDirectInput, "入", "Direct Input"},
                            {&btnStats, "集", "Statistics"},
                            {&btnHelp, "？", "Help"},
                            {&btnSetting, "設", "Settings"},
                            {&btnExit, "×", "終了"}};
    // The buttons step 660 twips (600 wide plus a 60 gap): 2520, 3180, 3840, 4500, 5160 and 5820.
    // The last ends at 6420, just before chkStatsHold at 6480.
    int left = 2520;
    for (const Small& small : smalls) {
        small.button->caption = small.caption;
        small.button->toolTip = small.tip;
        small.button->move(left, 10560, 600, 420);
        Style(*small.button, colors::Black, colors::ButtonFace, 11);
        left += 660;
    }

    // Kept on the result screen, so the board stays until START: beside the small buttons,
    // short of the game-change arrows.
    chkStatsHold.caption = "STATS Display Hold";
    // Spans 6480..8700, ending before the first game-change arrow at 8760.
    chkStatsHold.move(6480, 10620, 2220, 420);
    Style(chkStatsHold, colors::White, colors::Black, 10, Align::Left, false);
    chkStatsHold.visible = false;

    // CR LF splits the caption into two lines.
    btnStart.caption = "START  /\r\nPLAYER CHANGE";
    btnStart.move(11640, 10560, 3480, 840);
    Style(btnStart, colors::Black, colors::ButtonFace, 14);
}

void frmMainWindow::LayoutMenu() {
    lblGameType.move(720, 720, 13920, 1680);
    Style(lblGameType, colors::White, colors::Black, 54, Align::Center);
    btnGameChg[0].caption = "<";
    btnGameChg[0].toolTip = "Select Prev GAME";
    // The arrows sit in the bottom bar: 8760..10080 and 10200..11520, left of START at 11640.
    btnGameChg[0].move(8760, 10560, 1320, 840);
    btnGameChg[1].caption = ">";
    btnGameChg[1].toolTip = "Select Next GAME";
    btnGameChg[1].move(10200, 10560, 1320, 840);
    for (int i = 0; i <= 1; ++i) Style(btnGameChg[i], colors::Black, colors::ButtonFace, 28);

    fraPlayers.caption = "PLAYERS";
    fraPlayers.move(1440, 2880, 12480, 1560);
    Style(fraPlayers, colors::White, colors::Black, 16, Align::Left);
    for (int i = 1; i <= 4; ++i) {
        OptionButton& opt = optPlayers[i];
        opt.parent = &fraPlayers;
        opt.caption = std::to_string(i);
        // Columns 3000 apart: player 1 at 480, player 4 at 9480. Each is coloured by its
        // kPlayerColor entry.
        opt.move(480 + (i - 1) * 3000, 480, 2400, 840);
        Style(opt, kPlayerColor[static_cast<std::size_t>(i)], colors::Black, 36, Align::Left);
    }

    fraOptions.caption = "Options";
    fraOptions.move(1440, 4680, 12480, 4200);
    Style(fraOptions, colors::White, colors::Black, 16, Align::Left);
    for (int i = 0; i <= 5; ++i) {
        CheckBox& chk = chkOption[i];
        chk.parent = &fraOptions;
        // Two columns by i % 2 and three rows by i / 2. For example, i = 5 gives left 6480, top
        // 480 + 2 * 840 = 2160. The next row (2880) holds the display and extend boxes.
        chk.move(480 + (i % 2) * 6000, 480 + (i / 2) * 840, 5400, 720);
        Style(chk, colors::White, colors::Black, 24, Align::Left);
    }
    chkRoundExtend.parent = &fraOptions;
    chkRoundExtend.caption = "Round Extend";
    chkRoundExtend.move(6480, 2880, 5400, 600);
    Style(chkRoundExtend, colors::White, colors::Black, 16, Align::Left, false);
    chkDispTotal.parent = &fraOptions;
    chkDispTotal.caption = "Display Max Round";
    chkDispTotal.move(480, 2880, 5400, 600);
    Style(chkDispTotal, colors::White, colors::Black, 16, Align::Left, false);
    cboOption.parent = &fraOptions;
    cboOption.move(6480, 3480, 5400, 540);
    Style(cboOption, colors::Black, colors::White, 16, Align::Left, false);
    // The combo box is laid out but starts hidden.
    cboOption.visible = false;

    // The menu's switches, one row under the options.
    fraMenuSwitches.border = false;
    fraMenuSwitches.backColor = colors::Black;
    fraMenuSwitches.move(1440, 9000, 12480, 1320);
    struct Switch {
        CheckBox* box;
        const char* caption;
        int left;
        int top;
    };
    const Switch switches[] = {{&chkInputName, "Input Name", 0, 0},
                               {&chkSound, "Sound Effect", 3120, 0},
                               {&chkAwards, "Display AWARDS&&FEATS", 6240, 0},
                               {&chkRobo, "v.s.ROBO", 10440, 0},
                               {&chkCenter, "Middle for diddle", 0, 600},
                               {&chkEnableSingleOpe, "Single Operation", 3120, 600}};
    for (const Switch& sw : switches) {
        sw.box->parent = &fraMenuSwitches;
        sw.box->caption = sw.caption;
        // "Display AWARDS&&FEATS" gets 4200 twips for its longer caption; the others get 3000. The
        // doubled ampersand shows as one.
        sw.box->move(sw.left, sw.top, sw.box == &chkAwards ? 4200 : 3000, 540);
        Style(*sw.box, colors::White, colors::Black, 13, Align::Left, false);
    }
    chkRobo.visible = false;
}

void frmMainWindow::LayoutBoard() {
    picBackFrame.move(0, 0, kWidth, 10440);
    picBackFrame.backColor = kBoardBack;

    // Parents each board control to picBackFrame, so the given coordinates are relative to the
    // board frame.
    auto board = [this](Control& c, int l, int t, int w, int h) {
        c.parent = &picBackFrame;
        c.move(l, t, w, h);
    };
    // The figures stand under the words of the one-line header.
    board(lblHeader[1], 120, 120, 15120, 480);
    Style(lblHeader[1], kFigure, kHeaderBack, 22, Align::Left);
    // Top row of figures: round 120..2520, round score 4545..9465, dart 10065..14985.
    board(lblRound, 120, 600, 2400, 1140);
    board(lblRoundScore, 4545, 600, 4920, 1140);
    board(lblDart, 10065, 600, 4920, 1140);
    for (Label* l : {&lblRound, &lblRoundScore, &lblDart}) Style(*l, kFigure, kBoardBack, 54);

    board(lblShootAt, 120, 1740, 15120, 420);
    Style(lblShootAt, kFigure, kBoardBack, 18);
    // The main score fills 2160..6255. lblScoreAll lies over its left part at the same top and is
    // transparent, so the score still shows through it.
    board(lblScore, 120, 2160, 15120, 4095);
    Style(lblScore, kFigure, kBoardBack, 210);
    board(lblScoreAll, 120, 2160, 2640, 7200);
    Style(lblScoreAll, kFigure, kBoardBack, 10, Align::Left, false);
    lblScoreAll.fontName = "MS Gothic";
    lblScoreAll.transparent = true;

    for (int d = 1; d <= 3; ++d) {
        // Three counts in columns 5100 apart: 120, 5220 and 10320.
        board(lblCount[d], 120 + (d - 1) * 5100, 6300, 4920, 960);
        Style(lblCount[d], kFigure, kBoardBack, 36);
    }
    for (int p = 1; p <= 4; ++p) {
        const Color color = kPlayerColor[static_cast<std::size_t>(p)];
        // Player columns are 3360 apart from 360, so player 4 spans 10440..13680. Each count sits
        // over its name label.
        board(lblPlayerCount[p], 360 + (p - 1) * 3360, 7380, 3240, 1500);
        Style(lblPlayerCount[p], color, colors::Black, 64);
        board(lblPlayerLabel[p], 360 + (p - 1) * 3360, 8880, 3240, 480);
        Style(lblPlayerLabel[p], color, colors::Black, 18);
    }
    board(lblFooter, 120, 9420, 15120, 900);
    Style(lblFooter, kFigure, kBoardBack, 36);
}

// The pad takes a strip beside the board instead of covering it: the window's area grows by
// the strip and the renderer scales the whole, so every figure stays in sight and the buttons
// are large enough to touch. Below the board it is a band of three rings by twenty numbers;
// beside it a block with each ring in two columns (1..10, 11..20).
namespace {

// Background of the pad frame and of its ring-name labels.
constexpr Color kPadBack = 0x00303030;
constexpr int kPadMargin = 60;
constexpr int kBandHead = 480;  // the ring names before each row
constexpr int kBandColumn = 660;
constexpr int kBandRow = 740;
constexpr int kBandBulls = 1560;
// Band height = 3 * 740 + 2 * 60 = 2340. Band width = 60 + 480 + 20 * 660 + 1560 = 15300, inside
// the 15360 design width.
constexpr int kBandHeight = 3 * kBandRow + 2 * kPadMargin;
constexpr int kBlockColumn = 780;
constexpr int kBlockHead = 480;  // the ring names over each pair of columns
constexpr int kBlockRow = 990;
// Block width = 6 * 780 + 120 = 4800. Block height = 60 + 480 + 11 * 990 = 11430, inside the 11520
// design height.
constexpr int kBlockWidth = 6 * kBlockColumn + 2 * kPadMargin;

}  // namespace

// Creates the pad's labels and buttons once and starts it hidden; PlaceDirectInput gives them
// their places.
void frmMainWindow::LayoutDirectInput() {
    fraDirectInput.caption = "";
    fraDirectInput.border = false;
    fraDirectInput.backColor = kPadBack;
    fraDirectInput.visible = false;
    const char* heads[] = {"S", "D", "T"};
    for (int c = 0; c <= 2; ++c) {
        Label& head = lblDirectInput[c];
        head.parent = &fraDirectInput;
        head.caption = heads[c];
        Style(head, colors::White, kPadBack, 14);
    }
    // Each ring gets twenty buttons captioned with their number; the same number is the segment.
    for (ControlArray<Button>* ring : {&btnSegmentS, &btnSegmentD, &btnSegmentT}) {
        for (int n = 1; n <= 20; ++n) {
            Button& b = (*ring)[n];
            b.parent = &fraDirectInput;
            b.caption = std::to_string(n);
            b.fontSize = 12;
        }
    }
    const char* bulls[] = {"S-BULL", "D-BULL"};
    for (int i = 0; i <= 1; ++i) {
        btnSegmentBULL[i].parent = &fraDirectInput;
        btnSegmentBULL[i].caption = bulls[i];
        btnSegmentBULL[i].fontSize = 11;
    }
    btnSegmentOUT.parent = &fraDirectInput;
    btnSegmentOUT.caption = "OUT-BOARD";
    btnSegmentOUT.fontSize = 11;
    // Places the pad for the current iDirectInputPlace.
    PlaceDirectInput();
}

void frmMainWindow::PlaceDirectInput() {
    // Row or column pair c holds ring c and ends with lastRow[c]: singles with S-BULL, doubles
    // with D-BULL, trebles with OUT-BOARD.
    ControlArray<Button>* rings[] = {&btnSegmentS, &btnSegmentD, &btnSegmentT};
    Button* lastRow[] = {&btnSegmentBULL[0], &btnSegmentBULL[1], &btnSegmentOUT};
    if (iDirectInputPlace == PadPlace::Below) {
        // Below: the frame starts at kHeight, under the design area, and the window grows to take
        // it.
        fraDirectInput.move(0, kHeight, kWidth, kBandHeight);
        for (int c = 0; c <= 2; ++c) {
            const int top = kPadMargin + c * kBandRow;
            lblDirectInput[c].move(kPadMargin, top, kBandHead, kBandRow);
            for (int n = 1; n <= 20; ++n) {
                // For example, n = 20 is at 60 + 480 + 19 * 660 = 13080; the bull or OUT button
                // follows at 13740.
                const int left = kPadMargin + kBandHead + (n - 1) * kBandColumn;
                (*rings[c])[n].move(left, top, kBandColumn, kBandRow);
            }
            lastRow[c]->move(kPadMargin + kBandHead + 20 * kBandColumn, top, kBandBulls, kBandRow);
        }
    } else {
        // Right starts the frame at kWidth; Left starts it at -4800, left of the design area's
        // origin.
        const int padLeft = iDirectInputPlace == PadPlace::Right ? kWidth : -kBlockWidth;
        fraDirectInput.move(padLeft, 0, kBlockWidth, kHeight);
        for (int c = 0; c <= 2; ++c) {
            const int left = kPadMargin + c * 2 * kBlockColumn;
            lblDirectInput[c].move(left, kPadMargin, 2 * kBlockColumn, kBlockHead);
            for (int n = 1; n <= 20; ++n) {
                // Numbers 1..10 fill the first column of a pair and 11..20 the second. For
                // example, n = 11 goes to left + 780, top 540.
                const int column = left + (n - 1) / 10 * kBlockColumn;
                const int top = kPadMargin + kBlockHead + (n - 1) % 10 * kBlockRow;
                (*rings[c])[n].move(column, top, kBlockColumn, kBlockRow);
            }
            // The bull or OUT button goes under the ten rows: 60 + 480 + 9900 = 10440.
            const int bottom = kPadMargin + kBlockHead + 10 * kBlockRow;
            lastRow[c]->move(left, bottom, 2 * kBlockColumn, kBlockRow);
        }
    }
    // The window's area follows the pad. Hidden gives the design size. Below adds 2340 in height.
    // A side place adds 4800 in width and starts at min(0, pad left), which is -4800 on the left
    // and 0 on the right.
    if (!fraDirectInput.visible) {
        root().move(0, 0, kWidth, kHeight);
    } else if (iDirectInputPlace == PadPlace::Below) {
        root().move(0, 0, kWidth, kHeight + kBandHeight);
    } else {
        root().move(std::min(0, fraDirectInput.left.get()), 0, kWidth + kBlockWidth, kHeight);
    }
}

void frmMainWindow::ShowDirectInput(bool visible) {
    // Placing again is needed because the window's area depends on whether the pad is visible.
    fraDirectInput.visible = visible;
    PlaceDirectInput();
}

void frmMainWindow::WireEvents() {
    btnStart.onClick = [this] { btnStart_Click(); };
    btnGameChg[0].onClick = [this] { SelectGame(select::PreviousGame); };
    for (int i = 1; i <= 4; ++i) optPlayers[i].onClick = [this] { optPlayers_Click(); };
    for (int i = 0; i <= 5; ++i) chkOption[i].onClick = [this, i] { chkOption_Click(i); };
    // Clicking v.s.ROBO reloads the selected game's options.
    chkRobo.onClick = [this] { SelectGame(select::ReloadOptions); };
    btnExit.onClick = [this] { btnExit_Click(); };
    tmrMainMenuRefresh.onTimer = [this] { tmrMainMenuRefresh_Timer(); };
    btnGameChg[1].onClick = [this] { SelectGame(select::NextGame); };
    onKeyDown = [this](int keyCode, int shift) { Form_KeyDown(keyCode, shift); };
    onKeyUp = [this](int keyCode, int shift) { Form_KeyUp(keyCode, shift); };
    btnMenu.onClick = [this] { btnMenu_Click(); };
    btnDirectInput.onClick = [this] { btnDirectInput_Click(); };
    btnStats.onClick = [this] { btnStats_Click(); };
    btnHelp.onClick = [this] { btnHelp_Click(); };
    btnSetting.onClick = [this] { btnSetting_Click(); };
    tmrKeyScan.onTimer = [this] { tmrKeyScan_Timer(); };
    onDblClick = [this] { Form_DblClick(); };
    onActivate = [this] { Form_Activate(); };
    onUserClose = [this] { return Form_UserClose(); };
    onUnload = [this] { Form_Unload(); };
    // A double click on the board counts as one on the window.
    picBackFrame.onDblClick = [this] { Form_DblClick(); };

    tmrStartBusy.onTimer = [this] { tmrStartBusy_Timer(); };
    tmrKeyJudge.onTimer = [this] { tmrKeyJudge_Timer(); };
    tmrBlink.onTimer = [this] { tmrBlink_Timer(); };

    // A pad button submits its segment's key, as the board would.
    auto pad = [this](Button& b, int keySlot) {
        // The pad frame is disabled around the key and its event pumps, so a click arriving during
        // them cannot start a second key. The slot is turned into its key code so the hit takes
        // the key path.
        b.onClick = [this, keySlot] {
            fraDirectInput.enabled = false;
            host().doEvents();
            InputKeyEvent(Keys().CodeOf(keySlot), 0);
            host().doEvents();
            fraDirectInput.enabled = true;
        };
    };
    for (int n = 1; n <= 20; ++n) {
        pad(btnSegmentS[n], slot::Single(n));
        pad(btnSegmentD[n], slot::Double(n));
        pad(btnSegmentT[n], slot::Treble(n));
        // The tool tip shows the points. For example, treble 20 reads "TRIPLE 20 (60)".
        btnSegmentS[n].toolTip = "SINGLE " + std::to_string(n) + " (" + std::to_string(n) + ")";
        btnSegmentD[n].toolTip = "DOUBLE " + std::to_string(n) + " (" + std::to_string(2 * n) + ")";
        btnSegmentT[n].toolTip = "TRIPLE " + std::to_string(n) + " (" + std::to_string(3 * n) + ")";
    }
    pad(btnSegmentBULL[0], slot::SBL);
    pad(btnSegmentBULL[1], slot::DBL);
    pad(btnSegmentOUT, slot::OUT);
    btnSegmentBULL[0].toolTip = "S-BULL (25 or 50)";
    btnSegmentBULL[1].toolTip = "D-BULL (50)";
    btnSegmentOUT.toolTip = "OUT (0)";

    // A double click moves the pad on: below the board, to its right, to its left.
    auto movePad = [this] {
        // The place cycles Below → Right → Left → Below and is placed again at once.
        iDirectInputPlace = iDirectInputPlace == PadPlace::Below   ? PadPlace::Right
                            : iDirectInputPlace == PadPlace::Right ? PadPlace::Left
                                                                   : PadPlace::Below;
        PlaceDirectInput();
    };
    // Only the frame and its three ring-name labels react; the segment buttons keep their click.
    fraDirectInput.onDblClick = movePad;
    for (int c = 0; c <= 2; ++c) lblDirectInput[c].onDblClick = movePad;
}

void frmMainWindow::NotReady(const std::string& what, const std::string& title) {
    host().messageBox("Sorry! " + what + " is not ready.", title);
}

void frmMainWindow::StartCompanion(const std::string& program,
                                   const std::vector<std::string>& arguments,
                                   const std::string& what) {
    // The companion is looked for in strProgramFolder. When the file is missing, its description
    // serves as both the message subject and the title.
    const std::string path = strProgramFolder + "/" + program;
    if (std::filesystem::exists(path)) {
        host().startProgram(path, arguments);
    } else {
        NotReady(what, what);
    }
}

// Used at game start: the arrows and three switches are hidden, then GameStarted greys the title
// and hides the player frame.
void frmMainWindow::HideMenuControls() {
    btnGameChg[0].visible = false;
    btnGameChg[1].visible = false;
    chkCenter.visible = false;
    chkEnableSingleOpe.visible = false;
    chkInputName.visible = false;
    SelectGame(select::GameStarted);
}

void frmMainWindow::ShowBoard(bool visible) {
    // The statistics panel hides in either direction.
    statsPanel->Hide();
    picBackFrame.visible = visible;
    fraOptions.visible = !visible;
    fraMenuSwitches.visible = !visible;
    lblGameType.visible = !visible;
    // Going back to the menu restores the player frame and hides the pad, which also shrinks the
    // window's area to the design size.
    if (!visible) {
        fraPlayers.visible = true;
        ShowDirectInput(false);
    }
}

}  // namespace kalv
