// The choice dialog: every question the scoring program asks, answerable with the mouse or
// from the board (segment keys and the START keys).
#pragma once

#include <string>

#include "forms/Form.h"

namespace kalv {

enum class DialogMode { Question, Stuck, Round };

class frmDialogBox : public Form {
public:
    explicit frmDialogBox(Host& host);

    ControlArray<Button> btnSelect{this, "btnSelect", 0, 8};
    Label lblMessage{this, "lblMessage"};
    TextBox txtRound{this, "txtRound"};
    CheckBox chkValue{this, "chkValue"};

    // The answer; the caller presets it with the value that means "cancel".
    int iDialogResult = 0;

    // A question with up to three buttons (empty texts leave a button out). The caption
    // "STACK" makes it the stuck-key notice.
    void SetupDialog(const std::string& strCaption, const std::string& strMessage,
                     const std::string& strButton1, const std::string& strButton2 = "",
                     const std::string& strButton3 = "");
    // The round-count chooser.
    void SetupRoundDialog(const std::string& strCaption, const std::string& strMessage,
                          int iDefault, int iMax, int iMin);

    // Shows the dialog modally and returns iDialogResult.
    int ShowModal();
    // Whether the last ShowModal could show the dialog at all.
    bool WasShown() const { return bShown_; }
    // While it shows, the game behind it must not change.
    bool IsOpen() const { return bOpen_; }

    DialogMode mode() const { return mode_; }
    void btnSelect_Click(int index);
    void Form_KeyUp(int keyCode, int shift);

private:
    int RoundNumber() const;
    void SetRound(int n);

    DialogMode mode_ = DialogMode::Question;
    bool bOpen_ = false;
    bool bShown_ = false;
    int iMin_ = 0;
    int iMax_ = 0;
};

}  // namespace kalv
