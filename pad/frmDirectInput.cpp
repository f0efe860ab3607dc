/*
 * Runs the board-picture pad window. The constructor styles it, wires the handlers and applies the
 * saved BOARD_SIZE. Each mouse move hit-tests the picture, redraws the board with the segment
 * under the pointer highlighted and names it in the display. A mouse up sends that segment's key
 * through SendPadKey. The buttons send OUT or CHG, cycle the size and save it, or announce the
 * close and exit. board_ keeps the plain drawing for the current size, so each redraw starts from
 * it.
 */
#include "frmDirectInput.h"

#include <array>
#include <string>

#include "basBoardPicture.h"
#include "basDirectInputMain.h"
#include "basIniFileAPI.h"
#include "basKeyStateAPI.h"
#include "basVersionInfo.h"

namespace kalv {

namespace {

constexpr Color kDisplayGray = 0xC0C0C0;
constexpr Color kExitGreen = 0x00A000;

// One control's place and caption at one size.
struct Place {
    int top, left, height, width;
    const char* caption;
    double fontSize;
};

// Window, picture and controls at each size, in twips.
struct SizeLayout {
    // The window and the picture are square. For layout index n the divisor is n + 1, so the sides
    // 7200, 3600, 2400 and 1800 are each kBoardSide divided by it.
    int side;
    double displayFont;
    int displayHeight, displayWidth;
    Place exit, chgSize, outBoard, playerChg;
    const char* fontName;
};

// Places are top, left, height, width, caption and font size, as the layouts were drawn up.
const std::array<SizeLayout, 4> kLayouts = {{
    {.side = 7200,
     .displayFont = 24,
     .displayHeight = 495,
     .displayWidth = 1575,
     .exit = {120, 6720, 375, 375, "X", 9},
     .chgSize = {120, 6240, 375, 375, "M", 9},
     .outBoard = {6720, 120, 375, 1575, "OUT-BOARD", 9},
     .playerChg = {6360, 6240, 735, 855, "PLAYER CHANGE / START", 9},
     .fontName = "ＭＳ Ｐゴシック"},
    {.side = 3600,
     .displayFont = 16,
     .displayHeight = 300,
     .displayWidth = 1000,
     .exit = {0, 3200, 360, 360, "X", 6},
     .chgSize = {0, 2800, 360, 360, "S", 6},
     .outBoard = {3060, 60, 495, 495, "OUT", 6},
     .playerChg = {3060, 3060, 495, 495, "P.CHG", 6},
     .fontName = "Small Fonts"},
    {.side = 2400,
     .displayFont = 12,
     .displayHeight = 240,
     .displayWidth = 800,
     .exit = {0, 2160, 240, 240, "X", 6},
     .chgSize = {0, 1920, 240, 240, "C", 6},
     .outBoard = {2000, 60, 340, 340, "OUT", 6},
     .playerChg = {2000, 2000, 340, 340, "P", 6},
     .fontName = "Small Fonts"},
    {.side = 1800,
     .displayFont = 9,
     .displayHeight = 240,
     .displayWidth = 800,
     .exit = {0, 1540, 240, 240, "X", 5},
     .chgSize = {0, 1320, 240, 240, "L", 5},
     .outBoard = {1500, 0, 300, 300, "OB", 5},
     .playerChg = {1500, 1500, 300, 300, "P", 5},
     .fontName = "Small Fonts"},
}};

void Put(Button& b, const Place& p, const char* fontName) {
    // move takes left, top, width, height, while a Place lists top, left, height, width.
    b.move(p.left, p.top, p.width, p.height);
    b.caption = p.caption;
    b.fontSize = p.fontSize;
    b.fontName = fontName;
}

}  // namespace

frmDirectInput::frmDirectInput(Host& host) : Form(host, "frmDirectInput", 7200, 7200) {
    root().caption = "DIRECT INPUT";
    root().backColor = colors::Black;
    // At all but its smallest size too tall to stay below the scores; in the top-right corner the
    // size button stays under the pointer as the board grows and shrinks.
    StylePadWindow(*this, false, false, WindowStyle::Corner::TopRight);
    imgBoard.backColor = colors::Black;
    lblDisplay.transparent = true;
    lblDisplay.foreColor = kDisplayGray;
    lblDisplay.caption = "READY";
    lblDisplay.fontBold = true;
    btnOutBoard.backColor = colors::Blue;
    btnOutBoard.foreColor = colors::White;
    btnExit.backColor = kExitGreen;
    btnExit.foreColor = colors::White;
    btnPlayerChg.backColor = colors::Red;
    btnPlayerChg.foreColor = colors::White;

    // Every move re-tests, so iSelTarget always holds the slot under the pointer's last position.
    // Only mouse up acts on it.
    imgBoard.onMouseMove = [this](int, int x, int y) { HitTest(x, y); };
    imgBoard.onMouseUp = [this](int button, int x, int y) { imgBoard_MouseUp(button, x, y); };
    btnOutBoard.onClick = [this] { btnOutBoard_Click(); };
    btnPlayerChg.onClick = [this] { btnPlayerChg_Click(); };
    btnChgSize.onClick = [this] { btnChgSize_Click(); };
    btnExit.onClick = [this] { btnExit_Click(); };
    onActivate = [this] { Form_Activate(); };
    onUserClose = [this] { return Form_UserClose(); };
    onUnload = [this] { Form_Unload(); };

    const int size = ProfileInt(ReadProfileValue("BUTTON", "BOARD_SIZE"));
    // Any stored value outside 0 to 3 falls back to the full size.
    ApplySize(size >= 0 && size <= 3 ? size : 0);
}

// The window keeps its corner of the screen; everything else follows the size.
void frmDirectInput::ApplySize(int size) {
    // Set first, because HitTest and SaveSize read it.
    iBoardSize = size;
    const SizeLayout& l = kLayouts[static_cast<std::size_t>(size)];
    root().width = l.side;
    root().height = l.side;
    imgBoard.move(0, 0, l.side, l.side);
    board_ = BoardDrawing(size + 1);
    imgBoard.drawing = board_;
    // Only the full size keeps a 120-twip margin around the display.
    const int margin = size == 0 ? 120 : 0;
    lblDisplay.move(margin, margin, l.displayWidth, l.displayHeight);
    lblDisplay.fontSize = l.displayFont;
    lblDisplay.fontName = l.fontName;
    Put(btnExit, l.exit, l.fontName);
    Put(btnChgSize, l.chgSize, l.fontName);
    Put(btnOutBoard, l.outBoard, l.fontName);
    Put(btnPlayerChg, l.playerChg, l.fontName);
}

void frmDirectInput::HitTest(int x, int y) {
    iSelTarget = BoardSlotAt(x, y, iBoardSize + 1);
    // A copy of the plain board, so highlights never build up from one move to the next.
    std::vector<DrawOp> drawing = board_;
    if (iSelTarget >= 0) {
        for (DrawOp& op : SegmentHighlight(iSelTarget, iBoardSize + 1)) drawing.push_back(op);
    }
    imgBoard.drawing = drawing;
    lblDisplay.caption = iSelTarget >= 0 ? KeySlotName(iSelTarget) : IdleText();
}

void frmDirectInput::imgBoard_MouseUp(int /*button*/, int x, int y) {
    // A release over a wire or off the board sends nothing.
    if (iSelTarget == -1) return;
    SendTarget(iSelTarget);
    // Tests the same point again after the send to bring back the highlight and the segment's
    // name.
    HitTest(x, y);
}

void frmDirectInput::SendTarget(int keySlot) {
    // The size button is disabled too, so the picture cannot change size while a key is under way.
    SendPadKey(*this, keySlot, {&btnOutBoard, &btnPlayerChg, &btnChgSize});
}

void frmDirectInput::btnOutBoard_Click() {
    iSelTarget = slot::OUT;
    lblDisplay.caption = IdleText();
    SendTarget(slot::OUT);
}

void frmDirectInput::btnPlayerChg_Click() {
    iSelTarget = slot::CHG;
    lblDisplay.caption = IdleText();
    SendTarget(slot::CHG);
}

void frmDirectInput::btnChgSize_Click() {
    // Cycles 0, 1, 2, 3 and back to 0, saving each new size at once.
    ApplySize((iBoardSize + 1) % 4);
    SaveSize();
}

void frmDirectInput::SaveSize() {
    bNotSaved = false;
    lblDisplay.toolTip = "";
    // Also runs on unload, so the size is written even when it did not change.
    WriteProfileValue("BUTTON", "BOARD_SIZE", std::to_string(iBoardSize));
    lblDisplay.caption = IdleText();
}

void frmDirectInput::btnExit_Click() {
    // The same flag is used by Form_UserClose, so the notice goes out once whichever path runs.
    PostClosingNotice(host(), bNoticeSent);
    Close();
}

bool frmDirectInput::Form_UserClose() {
    PostClosingNotice(host(), bNoticeSent);
    // True lets the close go ahead.
    return true;
}

// Replaces the caption set in the constructor with PadCaption each time the window is activated.
void frmDirectInput::Form_Activate() { root().caption = PadCaption; }

void frmDirectInput::Form_Unload() { SaveSize(); }

}  // namespace kalv
