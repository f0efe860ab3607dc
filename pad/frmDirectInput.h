// The board-picture window: click a segment of the board to send its key; four sizes.
#pragma once

#include <vector>

#include "ProfileFile.h"
#include "forms/Form.h"

namespace kalv {

class frmDirectInput : public Form {
  public:
    explicit frmDirectInput(Host& host);

    PictureBox imgBoard{this, "imgBoard"};
    Label lblDisplay{this, "lblDisplay"};
    Button btnChgSize{this, "btnChgSize"};
    Button btnOutBoard{this, "btnOutBoard"};
    Button btnExit{this, "btnExit"};
    Button btnPlayerChg{this, "btnPlayerChg"};

    // 0 full size, 1 half, 2 third, 3 quarter.
    int iBoardSize = 0;
    // The slot under the mouse since its last move; -1 for none.
    int iSelTarget = -1;
    // The closing notice went out.
    bool bNoticeSent = false;
    // The last write of the size failed: the name display says "NOT SAVED" while no segment is
    // pointed at, and names the file in its tip.
    bool bNotSaved = false;

    void ApplySize(int size);
    void HitTest(int x, int y);
    void imgBoard_MouseUp(int button, int x, int y);
    void btnOutBoard_Click();
    void btnPlayerChg_Click();
    void btnChgSize_Click();
    void btnExit_Click();
    // Closed from the desktop (a window manager's close command): the user leaves the window as
    // by its exit button.
    bool Form_UserClose();
    void Form_Activate();
    void Form_Unload();

  private:
    void SendTarget(int keySlot);
    // Kept at once, so that a write that fails shows while the window is up.
    void SaveSize();
    // What the name display shows with no segment pointed at.
    const char* IdleText() const { return bNotSaved ? "NOT SAVED" : ""; }
    std::vector<DrawOp> board_;  // the board at the current size, without highlight

    NotWrittenListener notWritten_{[this](const std::filesystem::path& file) {
        bNotSaved = true;
        lblDisplay.toolTip = file.filename().string() + ": not written";
    }};
};

}  // namespace kalv
