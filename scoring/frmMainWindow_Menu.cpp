// The main menu: choosing the game, the players and the options, remembered per game kind.
#include <algorithm>

#include "basIniFileAPI.h"
#include "basKeyStateAPI.h"
#include "basLampCommand.h"
#include "basVersionInfo.h"
#include "frmMainWindow.h"
#include "host/Host.h"

namespace kalv {

namespace {

// Unused in the shown code; the menu timer's later interval comes from kMenuTick.
constexpr int kMenuFirstTick = 5000;
// The interval tmrMainMenuRefresh_Timer switches to on its first tick, right after it re-enables
// the Exit button.
constexpr int kMenuTick = 30000;
// How many menu refresh ticks a finished game's result screen stays up before the timer closes it,
// unless STATS hold is checked.
constexpr int kResultTicks = 3;

// Builds the profile key for one option slot of one game kind: "OPTION", then the kind through
// TwoDigits, then the slot, so each game kind keeps its own options.
std::string OptionKey(GameKind kind, const std::string& slot) {
    return "OPTION" + TwoDigits(kind) + slot;
}

}  // namespace

// Commands 0 and 1 step back or forward through the menu. Command 2 restores the last session's
// settings and then does the work of 5, which reloads and redraws the current kind. Command 3 only
// redraws, and 4 greys the title. Other values do nothing.
void frmMainWindow::SelectGame(int command) {
    switch (command) {
        case 0:
        case 1:
            // A game in progress (iCurPlayer nonzero) blocks switching. The bounded loop in
            // MainMenuKey relies on this return.
            if (g.iCurPlayer != 0) return;
            CloseResultScreen();
            // The kind being left saves its options before g.iGameKind changes, or they would be
            // stored under the new kind. With the computer opponent checked, nothing is saved,
            // because ForceRoboOptions has overwritten the boxes.
            if (!chkRobo.value) SaveGameOptions();
            // Command 1 steps forward and 0 steps back.
            g.iMenuPos = menu.Step(g.iMenuPos, command == 1 ? 1 : -1);
            g.iGameKind = menu.kindAt[static_cast<std::size_t>(g.iMenuPos)];
            // The list index is not reloaded here (withList false), so cboOption keeps its items
            // unless RedrawGame finds it empty.
            LoadGameOptions(false);
            RedrawGame();
            RenewRanking();
            break;
        case 2:
            // Restores the game, the player count and four menu boxes from settings, under the
            // same names SaveMenuState writes, then falls through to case 5.
            g.iGameKind = settings.LASTGAME;
            g.iMenuPos = menu.PositionOf(g.iGameKind);
            // Sets only the button equal to PLAYERS. A value outside 1 to 4 sets none, and
            // SelectedPlayers then reports 1.
            for (int i = 1; i <= 4; ++i) optPlayers[i].value = i == settings.PLAYERS;
            chkAwards.value = settings.DISABLE;
            chkSound.value = settings.SOUNDOFF;
            chkDispTotal.value = settings.MAXROUND;
            chkInputName.value = settings.INPUTNAME;
            [[fallthrough]];
        case 5:
            // The first load, with the list, fills cboOption before RedrawGame. The second load
            // then restores the saved box and round-extend values that RedrawGame cleared for
            // unused boxes or forced on. ForceRoboOptions runs last so robo rules still win.
            LoadGameOptions(true);
            RedrawGame();
            LoadGameOptions(false);
            ForceRoboOptions();
            break;
        case 3:
            RedrawGame();
            break;
        case 4:
            // RedrawGame makes fraPlayers visible again and resets these title colours.
            lblGameType.foreColor = colors::GrayText;
            lblGameType.backColor = colors::ButtonFace;
            fraPlayers.visible = false;
            break;
        default:
            break;
    }
}

// Writes every option value of the current kind in a single WriteProfileValues call.
void frmMainWindow::SaveGameOptions() { WriteProfileValues(GameOptionValues()); }

// Nine GAMETYPE entries: slots 0 to 5 hold the option boxes as 1 or 0, X holds iExtendRounds, 7
// holds round extend and 6 holds the list index.
std::vector<ProfileValue> frmMainWindow::GameOptionValues() const {
    const GameKind kind = g.iGameKind;
    std::vector<ProfileValue> values;
    for (int i = 0; i <= 5; ++i) {
        values.push_back({"GAMETYPE", OptionKey(kind, std::to_string(i)), chkOption[i].value ? "1" : "0"});
    }
    values.push_back({"GAMETYPE", OptionKey(kind, "X"), std::to_string(iExtendRounds)});
    values.push_back({"GAMETYPE", OptionKey(kind, "7"), chkRoundExtend.value ? "1" : "0"});
    // No selection (a negative listIndex) is stored as 0.
    values.push_back({"GAMETYPE", OptionKey(kind, "6"), std::to_string(std::max(0, cboOption.listIndex.get()))});
    return values;
}

// Reads back what GameOptionValues wrote for g.iGameKind. Any nonzero number counts as checked,
// and a missing value becomes whatever ProfileInt makes of it.
void frmMainWindow::LoadGameOptions(bool withList) {
    const GameKind kind = g.iGameKind;
    for (int i = 0; i <= 5; ++i) {
        chkOption[i].value = ProfileInt(ReadProfileValue("GAMETYPE", OptionKey(kind, std::to_string(i)))) != 0;
    }
    chkRoundExtend.value = ProfileInt(ReadProfileValue("GAMETYPE", OptionKey(kind, "7"))) != 0;
    iExtendRounds = ProfileInt(ReadProfileValue("GAMETYPE", OptionKey(kind, "X")));
    if (withList) {
        // A stored index outside 0 to 5 becomes 0. If the family's list is too short for the
        // index, cboOption keeps its current items and selection; for example, index 4 with three
        // items leaves it untouched.
        int index = ProfileInt(ReadProfileValue("GAMETYPE", OptionKey(kind, "6")));
        if (index < 0 || index > 5) index = 0;
        const std::vector<std::string>& items = FamilyOf(kind).listItems;
        if (index < static_cast<int>(items.size())) {
            cboOption.items = items;
            cboOption.listIndex = index;
        }
    }
}

// The title, the option captions and which boxes a game offers.
void frmMainWindow::RedrawGame() {
    // Undoes case 4 of SelectGame, which hides the frame.
    fraPlayers.visible = true;
    const auto k = static_cast<std::size_t>(g.iGameKind);
    // Title colours that cannot be told apart (such as none set at all) would hide the title.
    const bool readable = menu.foreColor[k] != menu.backColor[k];
    lblGameType.foreColor = readable ? menu.foreColor[k] : colors::White;
    lblGameType.backColor = readable ? menu.backColor[k] : colors::Black;
    RefreshVsRobo();

    const GameFamily& family = FamilyOf(g.iGameKind);
    const GameVariant& variant = VariantOf(g.iGameKind);
    // Each box takes its caption from the variant. A box captioned kUnusedOption is disabled and
    // unchecked, except the family's iKeptBox, which keeps its value while disabled.
    for (int i = 0; i < kOptionBoxes; ++i) {
        CheckBox& box = chkOption[i];
        const char* caption = variant.strOptionCaption[static_cast<std::size_t>(i)];
        const bool used = std::string(caption) != kUnusedOption;
        box.caption = caption;
        box.enabled = used;
        if (!used && i != family.iKeptBox) box.value = false;
    }
    // A negative iCheckedBox means the family forces no box on.
    if (family.iCheckedBox >= 0) chkOption[family.iCheckedBox].value = true;
    // Runs after the captions are set because it only re-enables boxes whose caption is in use.
    ApplyOptionStates();
    // Families without round extension disable it and clear its check.
    chkRoundExtend.enabled = family.bRoundExtend;
    if (!family.bRoundExtend) chkRoundExtend.value = false;
    cboOption.visible = !family.listItems.empty();
    // Fills the list only when cboOption is empty, so a selection made by LoadGameOptions(true)
    // survives the redraw.
    if (!family.listItems.empty() && cboOption.items.get().empty()) {
        cboOption.items = family.listItems;
        cboOption.listIndex = 0;
    }
    // Comes after all the enabling above so robo rules override it. ShowGameTitle then reads the
    // final box values.
    ForceRoboOptions();
    ShowGameTitle();
}

void frmMainWindow::ShowGameTitle() {
    const GameFamily& family = FamilyOf(g.iGameKind);
    const int box = family.iTitleBox;
    // The family's box title replaces the kind's title only while its title box is both checked
    // and enabled. For example, a title box that is checked but disabled by robo mode shows the
    // kind's own title.
    const bool boxTitle = box >= 0 && chkOption[box].value && chkOption[box].enabled;
    lblGameType.caption = boxTitle ? family.strBoxTitle : GameKindOf(g.iGameKind).title;
}

// Against the computer opponent the rules are fixed.
void frmMainWindow::ForceRoboOptions() {
    const GameFamily& family = FamilyOf(g.iGameKind);
    // Acts only with the opponent box checked in a family that supports it. Every option box is
    // then disabled, and only iRoboCheckedBox stays checked.
    if (!chkRobo.value || !family.bRobo) return;
    for (int i = 0; i < kOptionBoxes; ++i) {
        chkOption[i].enabled = false;
        chkOption[i].value = i == family.iRoboCheckedBox;
    }
    chkRoundExtend.value = false;
    chkRoundExtend.enabled = false;
}

void frmMainWindow::RefreshVsRobo() {
    // The computer opponent is not playable yet, so it is not offered.
    chkRobo.enabled = false;
    chkRobo.visible = false;
    chkRobo.value = false;
}

void frmMainWindow::ApplyOptionStates() {
    const GameFamily& family = FamilyOf(g.iGameKind);
    // Families without an optionEnabled rule keep the enabling RedrawGame set.
    if (!family.optionEnabled) return;
    const GameVariant& variant = VariantOf(g.iGameKind);
    const int players = SelectedPlayers();
    for (int i = 0; i < kOptionBoxes; ++i) {
        if (std::string(variant.strOptionCaption[static_cast<std::size_t>(i)]) != kUnusedOption) {
            // Boxes with an unused caption are skipped so they stay disabled.
            chkOption[i].enabled = family.optionEnabled(i, players);
        }
    }
}

// Returns the first checked button from 1 to 4, or 1 if none is checked.
int frmMainWindow::SelectedPlayers() const {
    for (int i = 1; i <= 4; ++i) {
        if (optPlayers[i].value) return i;
    }
    return 1;
}

// The player count can change which options a family allows and whether the box title shows, so
// both are reapplied.
void frmMainWindow::optPlayers_Click() {
    HideRanking();
    fraOptions.enabled = true;
    RefreshVsRobo();
    ApplyOptionStates();
    ShowGameTitle();
}

// Checking an option unchecks its rivals; some groups always keep one checked.
void frmMainWindow::chkOption_Click(int index) {
    HideRanking();
    // The options frame stays disabled while rivals are updated and is enabled again at the end.
    fraOptions.enabled = false;
    // For each rival group that holds the clicked box: checking it clears the group's other boxes,
    // and unchecking it in a bKeepOne group checks it again, so such a group never ends up empty.
    // For example, in group {1,3} with 3 checked, checking 1 unchecks 3.
    for (const RivalGroup& group : FamilyOf(g.iGameKind).rivals) {
        if (std::find(group.boxes.begin(), group.boxes.end(), index) == group.boxes.end()) continue;
        if (chkOption[index].value) {
            for (int other : group.boxes) {
                if (other != index) chkOption[other].value = false;
            }
        } else if (group.bKeepOne) {
            chkOption[index].value = true;
        }
    }
    ShowGameTitle();
    fraOptions.enabled = true;
}

void frmMainWindow::CloseResultScreen() {
    // Does nothing unless a game is over. Otherwise it clears the hold box, the tick count and the
    // blink, and restores the Start button and the board.
    if (!g.bGameOver) return;
    iResultTicks = 0;
    chkStatsHold.value = false;
    chkStatsHold.visible = false;
    g.bGameOver = false;
    g.iBlinkPhase = 0;
    tmrBlink.enabled = false;
    btnStart.backColor = colors::ButtonFace;
    ShowBoard(false);
    btnStart.enabled = true;
}

// Returns to the menu with iCurPlayer 0, which SelectGame needs before it will switch games.
void frmMainWindow::ShowMainMenu() {
    g.iPlayers = 2;
    g.iCurPlayer = 0;
    SwitchMenuPicture();
    ShowBoard(false);
    picBackFrame.backColor = colors::Black;
    tmrMainMenuRefresh.enabled = true;
    lblShootAt.visible = false;
    btnGameChg[0].visible = true;
    btnGameChg[1].visible = true;
    chkInputName.visible = true;
    // With OPTION_OPE set, these boxes are hidden and MainMenuKey ignores the board's segments as
    // well.
    chkCenter.visible = !settings.OPTION_OPE;
    chkEnableSingleOpe.visible = !settings.OPTION_OPE;
    fraOptions.enabled = true;
    SelectGame(select::Redraw);
    btnStart.enabled = true;
    PostLamp(lamp::Off);
    btnMenu.enabled = false;
}

void frmMainWindow::tmrMainMenuRefresh_Timer() {
    // The first tick only re-enables Exit and switches to the long interval. During a game, ticks
    // do nothing while the board picture is visible.
    if (!btnExit.enabled) {
        btnExit.enabled = true;
        tmrMainMenuRefresh.interval = kMenuTick;
        return;
    }
    if (picBackFrame.visible && !g.bGameOver) return;
    if (g.bGameOver) {
        // Counts up to kResultTicks and stops there. With hold checked the count stays at 3, so
        // the first tick after hold is unchecked closes the result screen.
        if (iResultTicks < kResultTicks) ++iResultTicks;
        if (iResultTicks < kResultTicks || chkStatsHold.value) return;
        CloseResultScreen();
    }
    RenewRanking();
    SwitchMenuPicture();
}

// Switching the menu picture stops any blink left from the game. The first switch after the
// start is silent.
void frmMainWindow::SwitchMenuPicture() {
    g.iBlinkPhase = 0;
    tmrBlink.enabled = false;
    btnStart.backColor = colors::ButtonFace;
    // A negative iMenuSwitches turns picture switching off, but the blink is still stopped.
    if (iMenuSwitches < 0) return;
    // Odd counts show MENU1 and even counts MENU2. Only count 1 is silent; after that, odd counts
    // play ENTERCOIN and even counts SELECT. For example, counts 1, 2 and 3 give MENU1 silently,
    // MENU2 with SELECT, then MENU1 with ENTERCOIN.
    const bool first = ++iMenuSwitches % 2 == 1;
    root().picture = ImageFilePath(effects, first ? picture::MENU1 : picture::MENU2);
    if (iMenuSwitches > 1) PlaySoundSlot(*this, first ? sound::ENTERCOIN : sound::SELECT);
}

// The game, the players and the menu's boxes, for the next start, in one write of the file.
void frmMainWindow::SaveMenuState() {
    std::vector<ProfileValue> values = {
        {"GAMETYPE", "LASTGAME", TwoDigits(g.iGameKind)},
        {"GAMETYPE", "PLAYERS", std::to_string(SelectedPlayers())},
    };
    // Options are left out with the computer opponent checked, since ForceRoboOptions has replaced
    // them.
    if (!chkRobo.value) {
        const std::vector<ProfileValue> options = GameOptionValues();
        values.insert(values.end(), options.begin(), options.end());
    }
    values.push_back({"AWARDS", "DISABLE", chkAwards.value ? "1" : "0"});
    values.push_back({"AWARDS", "SOUNDOFF", chkSound.value ? "1" : "0"});
    values.push_back({"GAMETYPE", "MAXROUND", chkDispTotal.value ? "1" : "0"});
    values.push_back({"GAMETYPE", "INPUTNAME", chkInputName.value ? "1" : "0"});
    WriteProfileValues(values);
}

// Asks only once the game is past its first dart. With no game (iCurPlayer 0), or player 1 in
// round 1 with no dart thrown, it exits at once. Exit and Menu stay disabled while the dialog is
// up and come back only if the exit is cancelled.
bool frmMainWindow::ExitConfirmed() {
    btnExit.enabled = false;
    btnMenu.enabled = false;
    const bool pastFirstDart = g.iCurPlayer != 0 && (g.iCurPlayer != 1 || g.iDart > 0 || g.iRound > 1);
    if (!pastFirstDart) return true;
    frmDialog.SetupDialog(SelectCaption, "ゲーム中ですが終了していいですか？", "OK", "Cancel");
    // Presets the result to 1; only a ShowModal return of 0 confirms the exit.
    frmDialog.iDialogResult = 1;
    if (frmDialog.ShowModal() == 0) return true;
    btnExit.enabled = true;
    btnMenu.enabled = true;
    return false;
}

void frmMainWindow::btnExit_Click() {
    if (!ExitConfirmed()) return;
    // The window is disabled before the menu state is saved, the timers are stopped and it closes.
    root().enabled = false;
    SaveMenuState();
    tmrBlink.enabled = false;
    tmrKeyScan.enabled = false;
    SetHitHold(false);
    Close();
}

// The window then unloads as after "×", keeping the menu for the next start.
bool frmMainWindow::Form_UserClose() { return ExitConfirmed(); }

namespace {

// Runs a button's handler only when it is enabled, shown and has one.
void Press(Button& button) {
    if (button.enabled && button.isShown() && button.onClick) button.onClick();
}

}  // namespace

// Flips the box and runs its handler, so board keys act like clicks. A disabled box is left alone.
void frmMainWindow::Toggle(CheckBox& box) {
    if (!box.enabled) return;
    box.value = !box.value;
    if (box.onClick) box.onClick();
}

void frmMainWindow::NextPlayerCount() {
    if (!fraPlayers.isShown()) return;
    // Cycles the count 1→2→3→4→1; for example, 4 % 4 + 1 = 1.
    const int next = SelectedPlayers() % 4 + 1;
    for (int i = 1; i <= 4; ++i) optPlayers[i].value = i == next;
    optPlayers_Click();
}

// The board's segments and buttons operate the menu.
void frmMainWindow::MainMenuKey(int keyCode) {
    // The slot's name is either a ring letter with two digits, such as "D06", or a named button. n
    // holds those two digits, or 0 for any other name.
    const int keySlot = Keys().SlotOf(keyCode, 0, kKeySlots - 1);
    if (keySlot < 0) return;
    const std::string& name = KeySlotName(keySlot);
    const int n = name.size() == 3 && std::isdigit(static_cast<unsigned char>(name[1]))
                      ? (name[1] - '0') * 10 + (name[2] - '0')
                      : 0;

    // The list gives way to any other choice of the menu; a new game shows its own list.
    const bool choosesGame = name == "D06" || name == "D11" || name == "GAM" || name[0] == 'T';
    // D08 presses the direct-input button, and it also leaves the ranking up.
    if (!choosesGame && name != "D08") HideRanking();
    // Segment keys act only while center is unchecked and OPTION_OPE is off. GAM, PLY and RST
    // below work in every state.
    if (!chkCenter.value && !settings.OPTION_OPE) {
        const char ring = name[0];
        if (name == "DBL") {
            // With DBL_OPE, the bull locks the segment keys by checking center until GAM, PLY or
            // RST unchecks it.
            if (settings.DBL_OPE) chkCenter.value = true;
        } else if (ring == 'D' && n >= 1 && n <= 4) {
            // D01 to D04 pick that player count directly.
            for (int i = 1; i <= 4; ++i) optPlayers[i].value = i == n;
            optPlayers_Click();
        } else if (name == "D05") {
            NextPlayerCount();
        } else if (name == "D06") {
            SelectGame(select::NextGame);
        } else if (name == "D11") {
            SelectGame(select::PreviousGame);
        } else if (name == "D07") {
            Press(btnSetting);
        } else if (name == "D08") {
            Press(btnDirectInput);
        } else if (name == "D09") {
            Press(btnStats);
        } else if (name == "D10") {
            Press(btnHelp);
        } else if (name == "D12") {
            Toggle(chkStatsHold);
        } else if (name == "D14") {
            if (chkRobo.isShown()) Toggle(chkRobo);
        } else if (name == "D20") {
            Toggle(chkEnableSingleOpe);
        } else if (ring == 'S' && chkEnableSingleOpe.value) {
            CheckBox* const singles[] = {nullptr,        &chkOption[0],   &chkOption[1], &chkOption[3],
                                         &chkRoundExtend, &chkOption[5],  &chkOption[2], &chkOption[4],
                                         nullptr,         nullptr,        &chkDispTotal, &chkAwards,
                                         &chkSound,       &chkInputName,  &chkCenter};
            if (n >= 1 && n <= 14 && singles[n] != nullptr) {
                Toggle(*singles[n]);
            } else if (n == 8 && cboOption.enabled && cboOption.isShown() && !cboOption.items.get().empty()) {
                const int count = static_cast<int>(cboOption.items.get().size());
                // Wraps the selection; for example, index 2 of 3 items goes to 0, and no selection
                // (-1) goes to the first item.
                cboOption.listIndex = (cboOption.listIndex + 1) % count;
            }
        } else if (ring == 'T' && n >= 1 && n <= 20) {
            // Step forward to the game at that position; positions the menu never visits stay out.
            if (menu.kindAt[static_cast<std::size_t>(n)] != 0) {
                // Steps forward until iMenuPos reaches n, at most GameMenu::kLast times. The bound
                // ends the loop when SelectGame returns early during a game.
                for (int steps = 0; steps < GameMenu::kLast && g.iMenuPos != n; ++steps) SelectGame(select::NextGame);
            }
        }
    }
    // Each of these buttons unchecks center, which unlocks the segment keys.
    if (name == "GAM") {
        SelectGame(select::NextGame);
        chkCenter.value = false;
    } else if (name == "PLY") {
        NextPlayerCount();
        chkCenter.value = false;
    } else if (name == "RST") {
        if (chkRobo.isShown()) Toggle(chkRobo);
        chkCenter.value = false;
    }
}

}  // namespace kalv
