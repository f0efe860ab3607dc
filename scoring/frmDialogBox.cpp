/*
 * Lays out and runs the choice dialog: nine buttons on a three-by-three grid, used either as up to
 * three answer buttons (SetupDialog) or as OK and ±1/±10 steppers around a round-number box
 * (SetupRoundDialog). The setup call sets mode_, and mode_ decides how clicks and board keys act
 * while ShowModal runs. A question or notice closes with the pressed button's index; the round
 * chooser closes only with a number in range. Callers preset iDialogResult, call a setup method,
 * then ShowModal.
 */
#include "frmDialogBox.h"

#include <algorithm>

#include "basIniFileAPI.h"
#include "basKeyStateAPI.h"
#include "host/Host.h"

namespace kalv {

namespace {

constexpr int kButtonWidth = 1320;
constexpr int kButtonHeight = 420;
constexpr int kRowTop[] = {120, 600, 1080};
constexpr int kColumnLeft[] = {120, 1560, 3000};

}  // namespace

frmDialogBox::frmDialogBox(Host& host) : Form(host, "frmDialogBox", 4560, 1740) {
    root().caption = "確認";
    for (int i = 0; i <= 8; ++i) {
        Button& b = btnSelect[i];
        // Button i sits in column i % 3 and row i / 3; e.g. button 5 is at left 3000, top 600.
        b.move(kColumnLeft[i % 3], kRowTop[i / 3], kButtonWidth, kButtonHeight);
        b.fontSize = 11;
        b.onClick = [this, i] { btnSelect_Click(i); };
    }
    // Sized so the longest question reads on one line and the stuck notice's two lines fit,
    // whatever the scale.
    lblMessage.fontSize = 10;
    lblMessage.backColor = root().backColor.get();
    lblMessage.alignment = Align::Center;
    txtRound.move(1560, 600, kButtonWidth, kButtonHeight);
    txtRound.fontSize = 14;
    txtRound.alignment = Align::Center;
    txtRound.visible = false;
    chkValue.visible = false;
    onKeyUp = [this](int keyCode, int shift) { Form_KeyUp(keyCode, shift); };
    // A key of the board acts as its segment or button only, never also as a typed digit.
    isBoardKey = [](int keyCode) { return Keys().IsBoardKey(keyCode); };
}

void frmDialogBox::SetupDialog(const std::string& strCaption, const std::string& strMessage,
                               const std::string& strButton1, const std::string& strButton2,
                               const std::string& strButton3) {
    // Only the exact caption STACK selects the stuck notice.
    mode_ = strCaption == "STACK" ? DialogMode::Stuck : DialogMode::Question;
    chkValue.visible = false;
    txtRound.visible = false;
    // All nine buttons are hidden first, so nothing from a round chooser or an earlier question
    // stays visible.
    for (int i = 0; i <= 8; ++i) {
        btnSelect[i].visible = false;
        btnSelect[i].toolTip = "";
    }
    root().caption = strCaption;
    lblMessage.caption = strMessage;
    // The round chooser leaves it shorter.
    lblMessage.move(120, 120, 4320, 600);
    // Non-empty texts are packed to the front; e.g. with texts A, empty and C, buttons 0 and 1
    // show A and C.
    int shown = 0;
    for (const std::string* text : {&strButton1, &strButton2, &strButton3}) {
        if (text->empty()) continue;
        btnSelect[shown].caption = *text;
        btnSelect[shown].visible = true;
        ++shown;
    }
    // Left edges by button count, centring the row: one button at 1560, two at 600 and 2400, three
    // across the grid columns; row 0 is unused.
    static constexpr int kLefts[4][3] = {{0, 0, 0}, {1560, 0, 0}, {600, 2400, 0}, {120, 1560, 3000}};
    for (int i = 0; i < shown; ++i) {
        btnSelect[i].move(kLefts[shown][i], 720, kButtonWidth, kButtonHeight);
    }
}

void frmDialogBox::SetupRoundDialog(const std::string& strCaption, const std::string& strMessage,
                                    int iDefault, int iMax, int iMin) {
    mode_ = DialogMode::Round;
    iMin_ = iMin;
    iMax_ = iMax;
    chkValue.visible = false;
    // Buttons 0..4 are all reassigned below, so only 5..8 need hiding.
    for (int i = 5; i <= 8; ++i) btnSelect[i].visible = false;
    root().caption = strCaption;
    lblMessage.caption = strMessage;
    lblMessage.move(120, 120, 4320, 420);
    txtRound.caption = std::to_string(iDefault);
    txtRound.visible = true;
    struct Place {
        const char* caption;
        int left;
        int top;
    };
    // The key names in the captions are the segment keys that Form_KeyUp maps to buttons 1..4.
    static constexpr Place kPlaces[] = {{"O K", 1560, 1080},       {" +1 (S06)", 3000, 1080},
                                        {" -1 (S11)", 120, 1080},  {"+10 (S20)", 3000, 600},
                                        {"-10 (S03)", 120, 600}};
    for (int i = 0; i <= 4; ++i) {
        btnSelect[i].caption = kPlaces[i].caption;
        btnSelect[i].move(kPlaces[i].left, kPlaces[i].top, kButtonWidth, kButtonHeight);
        btnSelect[i].visible = true;
        btnSelect[i].toolTip = "";
    }
}

int frmDialogBox::ShowModal() {
    // Only questions and the stuck notice beep.
    if (mode_ != DialogMode::Round) host().beep();
    // bOpen_ is true only during the modal call, and IsOpen reports it.
    bOpen_ = true;
    bShown_ = host().showModal(*this);
    bOpen_ = false;
    return iDialogResult;
}

int frmDialogBox::RoundNumber() const { return ProfileInt(txtRound.caption.get()); }

void frmDialogBox::SetRound(int n) {
    txtRound.caption = std::to_string(n);
    // iDialogResult follows each stepped value as well as the text.
    iDialogResult = n;
}

void frmDialogBox::btnSelect_Click(int index) {
    // Keys can target hidden buttons, so a click on a hidden one is ignored.
    if (!btnSelect[index].visible) return;
    if (mode_ != DialogMode::Round) {
        iDialogResult = index;
        Close();
        return;
    }
    const int n = RoundNumber();
    switch (index) {
        case 0:
            // OK closes only with a number within iMin_..iMax_; a typed number out of range leaves
            // the dialog open.
            if (n >= iMin_ && n <= iMax_) {
                iDialogResult = n;
                Close();
            }
            break;
        // Steps are clamped at the limits; e.g. 95 with iMax_ 99 and +10 gives 99.
        case 1: SetRound(std::min(n + 1, iMax_)); break;
        case 2: SetRound(std::max(n - 1, iMin_)); break;
        case 3: SetRound(std::min(n + 10, iMax_)); break;
        case 4: SetRound(std::max(n - 10, iMin_)); break;
        default: break;
    }
}

void frmDialogBox::Form_KeyUp(int keyCode, int /*shift*/) {
    const KeyCodeMap& keys = Keys();
    // A START key presses button 0 in every mode; it is the only key that acts on the stuck
    // notice.
    if (keys.IsStartKey(keyCode)) {
        btnSelect_Click(0);
        return;
    }
    const int keySlot = keys.SlotOf(keyCode, 0, kKeySlots - 1);
    if (keySlot < 0 || mode_ == DialogMode::Stuck) return;
    const std::string& name = KeySlotName(keySlot);
    if (mode_ == DialogMode::Round) {
        const char* keysOfButtons[] = {"", "S06", "S11", "S20", "S03"};
        for (int i = 1; i <= 4; ++i) {
            if (name == keysOfButtons[i]) btnSelect_Click(i);
        }
        return;
    }
    if (name == "PLY") {
        btnSelect_Click(1);
    } else if (name == "S09" || name == "S10") {
        btnSelect_Click(0);
    } else if (name == "S06") {
        if (chkValue.enabled) chkValue.value = !chkValue.value;
        btnSelect_Click(6);
    } else if (name.size() == 3 && name[0] == 'S' && name[1] == '0' && name[2] >= '1' && name[2] <= '8') {
        btnSelect_Click(name[2] - '0');
    }
}

}  // namespace kalv
