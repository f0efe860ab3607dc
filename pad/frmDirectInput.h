// The board-picture window: click a segment of the board to send its key; four sizes.
#pragma once

#include <vector>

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
    std::vector<DrawOp> board_;  // the board at the current size, without highlight
};

}  // namespace kalv
