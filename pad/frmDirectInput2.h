// The score-entry window: a round's darts typed as segment codes, sent together.
#pragma once

#include <string>
#include <string_view>

#include "forms/Form.h"

namespace kalv {

// What a typed dart becomes once its box loses the focus: a segment code ("S05", "T20",
// "DBL"), "OUT" for any text that is no segment, or nothing.
std::string NormalizeTypedDart(std::string_view typed);

class frmDirectInput2 : public Form {
  public:
    static constexpr int kWidth = 3840;
    static constexpr int kHeight = 1500;

    frmDirectInput2(Host& host, bool autoAdvance);

    ControlArray<Label> lblDart{this, "lblDart", 1, 3};
    ControlArray<TextBox> txtScore{this, "txtScore", 1, 3};
    Button btnSendCommand{this, "btnSendCommand"};
    Button btnPlayerChange{this, "btnPlayerChange"};
    Button btnExit{this, "btnExit"};

    // DIRECT_AUTO: a box holding three characters passes the focus on.
    bool bAutoAdvance = false;
    // Set while a box is being normalised or the window itself clears boxes and moves the focus.
    bool bInEdit = false;
    // The closing notice went out.
    bool bNoticeSent = false;

    void Form_Activate();
    void Form_KeyDown(int keyCode);
    void Form_KeyUp(int keyCode);
    // What was typed keeps only the characters a dart's entry is made of.
    void txtScore_Change(int index);
    void txtScore_GotFocus();
    void txtScore_KeyUp(int index, int keyCode);
    void NormalizeEntry(int index);
    void btnSendCommand_Click();
    void btnPlayerChange_Click();
    void btnExit_Click();
    // Closed from the desktop (a window manager's close command): the user leaves the window as
    // by its exit button.
    bool Form_UserClose();
    // Posts up to three darts' keys to the main window; -1 sends nothing for that dart. A lone
    // command key (code1 with code2 and code3 0) is sent on its own with a shorter pause.
    void SendTypedDarts(int code1, int code2, int code3);

  private:
    void ClearAll();
    int BoxOf(const Control* control) const;
    // Where the focus was when the key now released went down.
    const Control* keyDownFocus_ = nullptr;
};

}  // namespace kalv
