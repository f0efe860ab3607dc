// The segment-button window: a tall narrow pad with a button for every segment.
#pragma once

#include "forms/Form.h"

namespace kalv {

class frmDirectInput3 : public Form {
  public:
    static constexpr int kColumn = 540;
    static constexpr int kRow = 270;
    static constexpr int kWidth = 3 * kColumn + 120;
    static constexpr int kHeight = 8430;

    explicit frmDirectInput3(Host& host);

    Frame fraDirectInput2{this, "fraDirectInput2"};
    Button btnSegmentOUT2{this, "btnSegmentOUT2"};
    ControlArray<Label> lblDirectInput2{this, "lblDirectInput2", 0, 2};
    ControlArray<Button> btnSegmentS2{this, "btnSegmentS2", 1, 20};
    ControlArray<Button> btnSegmentD2{this, "btnSegmentD2", 1, 20};
    ControlArray<Button> btnSegmentT2{this, "btnSegmentT2", 1, 20};
    ControlArray<Button> btnSegmentBULL2{this, "btnSegmentBULL2", 0, 1};
    Button btnPlayerChg{this, "btnPlayerChg"};

    // The closing notice went out (it goes out once, however the window closes).
    bool bNoticeSent = false;

    void Form_Activate();
    void Form_QueryUnload();
    void btnPlayerChg_Click();

  private:
    void Layout();
    void SegmentClick(int keySlot);
};

}  // namespace kalv
