/*
 * Shows a tall pad with one button for every segment: columns for single, double and treble,
 * numbered 20 at the top down to 1. Below them are two bull buttons, above them an out-board
 * button, and a player-change button sits at the foot. Each click sends its key slot through
 * SendPadKey while the frame of segment buttons is disabled. Each activation clears the closing
 * flag and sets tooltips that give each segment's score.
 */
#include "frmDirectInput3.h"

#include <string>

#include "basDirectInputMain.h"
#include "basKeyStateAPI.h"
#include "basVersionInfo.h"

namespace kalv {

namespace {

// Worked layout: rows start at 420 + 1110 = 1530, the bulls at 1530 + 20 × 270 = 6930, and the
// frame ends at 6930 + 660 + 60 = 7650. That leaves the player-change button 8430 − 7650 − 60 =
// 720 high.
constexpr Color kPadBack = 0x00303030;
constexpr int kHeadTop = 420;
constexpr int kHeadHeight = 1110;
constexpr int kRowsTop = kHeadTop + kHeadHeight;
constexpr int kBullTop = kRowsTop + 20 * frmDirectInput3::kRow;
constexpr int kBullHeight = 330;
constexpr int kFrameHeight = kBullTop + 2 * kBullHeight + 60;

std::string Number(int n) { return std::to_string(n); }

}  // namespace

frmDirectInput3::frmDirectInput3(Host& host) : Form(host, "frmDirectInput3", kWidth, kHeight) {
    // The caption is replaced by PadCaption on activation.
    root().caption = "Form1";
    root().backColor = kPadBack;
    // Too tall to stay below the scores; its close box closes it, as it has no exit button.
    StylePadWindow(*this, false, true, WindowStyle::Corner::TopRight);
    Layout();

    for (int n = 1; n <= 20; ++n) {
        // The arrays run 1 to 20, so index n is segment n. In the bull array, 0 is the single bull
        // and 1 the double.
        btnSegmentS2[n].onClick = [this, n] { SegmentClick(slot::Single(n)); };
        btnSegmentD2[n].onClick = [this, n] { SegmentClick(slot::Double(n)); };
        btnSegmentT2[n].onClick = [this, n] { SegmentClick(slot::Treble(n)); };
    }
    btnSegmentBULL2[0].onClick = [this] { SegmentClick(slot::SBL); };
    btnSegmentBULL2[1].onClick = [this] { SegmentClick(slot::DBL); };
    btnSegmentOUT2.onClick = [this] { SegmentClick(slot::OUT); };
    btnPlayerChg.onClick = [this] { btnPlayerChg_Click(); };
    onActivate = [this] { Form_Activate(); };
    onQueryUnload = [this] { Form_QueryUnload(); };
}

void frmDirectInput3::Layout() {
    fraDirectInput2.move(0, 0, kWidth, kFrameHeight);
    fraDirectInput2.border = false;
    fraDirectInput2.backColor = kPadBack;
    auto inFrame = [this](Control& c, int left, int top, int width, int height) {
        // Segment buttons belong to the frame, so disabling the frame disables all of them at
        // once.
        c.parent = &fraDirectInput2;
        c.move(left, top, width, height);
        c.fontSize = 8;
    };
    inFrame(btnSegmentOUT2, 60, 60, 3 * kColumn, kBullHeight);
    btnSegmentOUT2.caption = "OUT-BOARD";
    // CRLF between letters stacks each heading downward in its narrow column.
    const char* heads[] = {"S\r\nI\r\nN\r\nG\r\nL\r\nE", "D\r\nO\r\nU\r\nB\r\nL\r\nE",
                           "T\r\nR\r\nI\r\nP\r\nL\r\nE"};
    for (int c = 0; c <= 2; ++c) {
        Label& head = lblDirectInput2[c];
        inFrame(head, 60 + c * kColumn, kHeadTop, kColumn, kHeadHeight);
        head.caption = heads[c];
        head.fontSize = 6;
        head.alignment = Align::Center;
        head.foreColor = colors::White;
        head.backColor = kPadBack;
    }
    ControlArray<Button>* columns[] = {&btnSegmentS2, &btnSegmentD2, &btnSegmentT2};
    for (int n = 1; n <= 20; ++n) {
        for (int c = 0; c <= 2; ++c) {
            Button& b = (*columns[c])[n];
            // Row 20 − n puts 20 at the top (1530) and 1 at the bottom (1530 + 19 × 270 = 6660).
            inFrame(b, 60 + c * kColumn, kRowsTop + (20 - n) * kRow, kColumn, kRow);
            b.caption = Number(n);
        }
    }
    const char* bulls[] = {"S-BULL", "D-BULL"};
    for (int i = 0; i <= 1; ++i) {
        inFrame(btnSegmentBULL2[i], 60, kBullTop + i * kBullHeight, 3 * kColumn, kBullHeight);
        btnSegmentBULL2[i].caption = bulls[i];
    }
    // The player-change button lies outside the frame, so its own click disables it separately.
    btnPlayerChg.move(60, kFrameHeight, 3 * kColumn, kHeight - kFrameHeight - 60);
    btnPlayerChg.caption = "PLAYER CHANGE / START";
    btnPlayerChg.fontSize = 7;
    btnPlayerChg.fontBold = true;
    btnPlayerChg.backColor = colors::Red;
    btnPlayerChg.foreColor = colors::White;
}

void frmDirectInput3::Form_Activate() {
    // Clearing the flag lets a window that is shown again post its closing notice again.
    bNoticeSent = false;
    root().caption = PadCaption;
    for (int n = 1; n <= 20; ++n) {
        // For example, "TRIPLE 20 (60)".
        btnSegmentT2[n].toolTip = "TRIPLE " + Number(n) + " (" + Number(3 * n) + ")";
        btnSegmentD2[n].toolTip = "DOUBLE " + Number(n) + " (" + Number(2 * n) + ")";
        btnSegmentS2[n].toolTip = "SINGLE " + Number(n) + " (" + Number(n) + ")";
    }
    btnSegmentBULL2[0].toolTip = "S-BULL (25 or 50)";
    btnSegmentBULL2[1].toolTip = "D-BULL (50)";
    btnSegmentOUT2.toolTip = "OUT (0)";
}

void frmDirectInput3::SegmentClick(int keySlot) {
    // The frame stays disabled through both doEvents calls on either side of the send.
    fraDirectInput2.enabled = false;
    host().doEvents();
    SendPadKey(*this, keySlot);
    host().doEvents();
    fraDirectInput2.enabled = true;
}

void frmDirectInput3::btnPlayerChg_Click() {
    fraDirectInput2.enabled = false;
    btnPlayerChg.enabled = false;
    host().doEvents();
    SendPadKey(*this, slot::CHG);
    host().doEvents();
    fraDirectInput2.enabled = true;
    btnPlayerChg.enabled = true;
}

// Runs for any way the window closes, since it has no exit button.
void frmDirectInput3::Form_QueryUnload() { PostClosingNotice(host(), bNoticeSent); }

}  // namespace kalv
