/*
 * Builds and draws the cricket board on the main window. The constructor creates and places the
 * number labels, strike lines, a mark box for each player and number, and the three dart boxes of
 * the round panel, all hidden. Show swaps them with the other games' figures and moves the shared
 * round, dart and sheet labels, restoring them from places saved at construction. ShowTurn
 * arranges the columns for the player count and clears the round panel, DrawDart fills one dart
 * box, and DrawBoard repaints every column from the cri state through DrawMarks.
 */
#include "CricketBoard.h"

#include "frmMainWindow.h"

namespace kalv {

namespace {

// Number row n starts at kRowTop + n * kRowStep, so the bull, row 6, starts at 600 + 6 * 720 =
// 4920.
constexpr int kRowTop = 600;
constexpr int kRowStep = 720;
constexpr int kMarkBox = 680;
constexpr int kNumberLeft = 4200;
constexpr int kNumberWidth = 2400;
constexpr Color kTempBack = 0x00FF0000;
constexpr Color kClosedNumber = 0x00FFFF00;
constexpr Color kHeaderBack = 0x00602000;
// The order matches the mark places: 20 at 0 through the bull at 6.
constexpr const char* kNumberText[kCricketNumbers] = {"20", "19", "18", "17", "16", "15", "BULL"};
// Seven letters, so the number row's place n picks its letter.
constexpr const char* kSpoiler = "SPOILER";

Color PlayerColor(int p) { return kPlayerColor[static_cast<std::size_t>(p)]; }

// An eliminated player's column spells SPOILER.
void DrawSpoiler(PictureBox& box, int n, Color color) {
    box.backColor = colors::Black;
    DrawOp letter;
    letter.kind = DrawOp::Kind::Text;
    // The drawing is replaced by this one letter, so the column shows no marks.
    letter.text = std::string(1, kSpoiler[n]);
    letter.points = {{box.width / 3, 0}};
    letter.color = color;
    letter.fontSize = 26;
    box.drawing = std::vector<DrawOp>{letter};
}

}  // namespace

// picMark spans 0 to 27 for four players of seven numbers, the last box being (4 - 1) * 7 + 6. The
// window's round, dart and sheet places are saved before anything moves them, so Show(false) can
// put them back.
CricketBoard::CricketBoard(frmMainWindow& w)
    : lblCricketHeader(&w, "lblCricketHeader"),
      lblCricketTitle(&w, "lblCricketTitle"),
      lblNumber(&w, "lblNumber", 0, 6),
      lblCloseLine(&w, "lblCloseLine", 0, 6),
      picMark(&w, "picMark", 0, 27),
      fraTempMarks(&w, "fraTempMarks"),
      picTempMark(&w, "picTempMark", 1, 3),
      lblTempNumber(&w, "lblTempNumber", 1, 3),
      w_(w),
      round_{w.lblRound.left, w.lblRound.top, w.lblRound.width},
      dart_{w.lblDart.left, w.lblDart.top, w.lblDart.width},
      sheet_{w.lblScoreAll.left, w.lblScoreAll.top, w.lblScoreAll.width},
      playerLeft_{0, w.lblPlayerCount[1].left, w.lblPlayerCount[2].left} {
    lblCricketHeader.parent = &w.picBackFrame;
    lblCricketHeader.caption = "ROUND          DART";
    lblCricketHeader.move(10920, 120, 4200, 480);
    Style(lblCricketHeader, colors::White, kHeaderBack, 22);
    lblCricketHeader.visible = false;
    lblCricketTitle.parent = &w.picBackFrame;
    lblCricketTitle.move(120, 120, 10680, 480);
    Style(lblCricketTitle, colors::White, kHeaderBack, 22);
    lblCricketTitle.visible = false;
    for (int n = 0; n < kCricketNumbers; ++n) {
        const int top = kRowTop + n * kRowStep;
        Label& number = lblNumber[n];
        number.parent = &w.picBackFrame;
        number.caption = kNumberText[n];
        number.move(kNumberLeft, top, kNumberWidth, kMarkBox);
        Style(number, colors::White, colors::Black, 36);
        number.visible = false;
        Label& strike = lblCloseLine[n];
        strike.parent = &w.picBackFrame;
        // A 60-high bar centred on the row's mark boxes, set in by 120 from each side of the
        // number.
        strike.move(kNumberLeft + 120, top + kMarkBox / 2 - 30, kNumberWidth - 240, 60);
        strike.backColor = colors::Gray;
        strike.visible = false;
        // Boxes for all kMaxPlayers are made up front; ShowTurn sets only their left edge and
        // visibility later.
        for (int p = 1; p <= kMaxPlayers; ++p) {
            PictureBox& box = MarkBox(p, n);
            box.parent = &w.picBackFrame;
            box.move(0, top, kMarkBox, kMarkBox);
            box.backColor = colors::Black;
            box.visible = false;
        }
    }
    fraTempMarks.parent = &w.picBackFrame;
    fraTempMarks.border = false;
    fraTempMarks.backColor = kTempBack;
    fraTempMarks.move(120, 5640, 3120, 1680);
    fraTempMarks.visible = false;
    for (int d = 1; d <= 3; ++d) {
        PictureBox& box = picTempMark[d];
        box.parent = &fraTempMarks;
        // Boxes 960 wide on a 1020 step leave 60 between them: dart 3 starts at 60 + 2 * 1020 =
        // 2100.
        box.move(60 + (d - 1) * 1020, 120, 960, 960);
        box.backColor = kTempBack;
        Label& number = lblTempNumber[d];
        number.parent = &fraTempMarks;
        number.move(60 + (d - 1) * 1020, 1140, 960, 420);
        Style(number, colors::White, kTempBack, 16);
    }
}

// Swaps the numbers, mark columns and round marks with the figures of the other games.
void CricketBoard::Show(bool cricket) {
    w_.lblHeader[1].visible = !cricket;
    lblCricketHeader.visible = cricket;
    lblCricketTitle.visible = cricket;
    w_.lblScore.visible = !cricket;
    w_.lblRoundScore.visible = !cricket;
    for (int d = 1; d <= 3; ++d) w_.lblCount[d].visible = !cricket;
    for (int n = 0; n < kCricketNumbers; ++n) {
        lblNumber[n].visible = cricket;
        // Leaving cricket hides the close lines; entering leaves them to DrawBoard and the
        // CLOSELINE setting.
        if (!cricket) lblCloseLine[n].visible = false;
    }
    if (!cricket) {
        // All 28 mark boxes, whatever the player count.
        for (int i = 0; i <= 27; ++i) picMark[i].visible = false;
        fraTempMarks.visible = false;
    }
    // In cricket the round and dart figures move to the free right side of the board.
    w_.lblRound.left = cricket ? 10920 : round_.left;
    w_.lblRound.width = cricket ? 2040 : round_.width;
    w_.lblDart.left = cricket ? 13080 : dart_.left;
    w_.lblDart.width = cricket ? 2040 : dart_.width;
    // Cricket changes only the left edge and width of these labels, so their top always goes back
    // to the saved place.
    w_.lblRound.top = round_.top;
    w_.lblDart.top = dart_.top;
    w_.lblScoreAll.left = cricket ? 10920 : sheet_.left;
    w_.lblScoreAll.top = cricket ? 1800 : sheet_.top;
}

void CricketBoard::ShowNumberBoard(bool visible) {
    for (int n = 0; n < kCricketNumbers; ++n) {
        lblNumber[n].visible = visible;
        lblCloseLine[n].visible = false;
        // Only seated players' columns show. Close lines stay hidden here until DrawBoard shows
        // them again.
        for (int p = 1; p <= kMaxPlayers; ++p) MarkBox(p, n).visible = visible && p <= w_.g.iPlayers;
    }
    fraTempMarks.visible = visible;
    if (visible) DrawBoard();
}

void CricketBoard::ShowTurn(int p) {
    const GameState& g = w_.g;
    // The columns are rearranged only while the game is not over; the round panel is reset in
    // either case.
    if (!cri.bCricketOver) {
        // With one or two players the figures stand under their mark columns.
        const bool few = g.iPlayers <= 2;
        static constexpr int kFewPlayersLeft[] = {0, 3720, 7080};
        static constexpr int kColumnsFew[] = {0, 2160, 6840, 0, 0};
        static constexpr int kColumnsMany[] = {0, 120, 2160, 6840, 8880};
        // Only the first two players' labels move. With more than two players they go back to the
        // places saved at construction.
        for (int i = 1; i <= 2; ++i) {
            const int left = few ? kFewPlayersLeft[i] : playerLeft_[i];
            w_.lblPlayerCount[i].left = left;
            w_.lblPlayerLabel[i].left = left;
        }
        for (int i = 1; i <= kMaxPlayers; ++i) {
            const int column = few ? kColumnsFew[i] : kColumnsMany[i];
            for (int n = 0; n < kCricketNumbers; ++n) {
                PictureBox& box = MarkBox(i, n);
                // The box is centred in a 2040-wide column: a 680 box in the column at 2160 gets
                // 2160 + (2040 - 680) / 2 = 2840.
                box.left = column + (2040 - box.width) / 2;
                box.visible = i <= g.iPlayers;
            }
        }
    }
    // Players 3 and 4, and player 2 of two, have the round panel on the right side; the others
    // have it on the left.
    const bool right = p >= 3 || (p == 2 && g.iPlayers == 2);
    fraTempMarks.left = right ? 12120 : 120;
    fraTempMarks.visible = true;
    for (int d = 1; d <= 3; ++d) {
        picTempMark[d].backColor = kTempBack;
        picTempMark[d].drawing = std::vector<DrawOp>{};
        lblTempNumber[d].caption = "";
        lblTempNumber[d].foreColor = PlayerColor(p);
    }
}

void CricketBoard::ClearBoard() {
    for (int n = 0; n < kCricketNumbers; ++n) {
        lblNumber[n].foreColor = colors::White;
        lblCloseLine[n].visible = false;
        // Open numbers show a short line, so each player's column reads as a column.
        for (int p = 1; p <= kMaxPlayers; ++p) DrawMarks(MarkBox(p, n), 0, PlayerColor(p), colors::Black, false);
    }
}

void CricketBoard::DrawBoard() {
    for (int n = 0; n < kCricketNumbers; ++n) {
        const bool closed = cri.bNumberClosed[static_cast<std::size_t>(n)];
        lblNumber[n].foreColor = closed ? kClosedNumber : colors::White;
        lblCloseLine[n].visible = closed && w_.settings.CLOSELINE;
        // Only seated players' columns are drawn. An eliminated player's column shows the SPOILER
        // letters instead of marks.
        for (int p = 1; p <= w_.g.iPlayers; ++p) {
            if (cri.bEliminated[p]) {
                DrawSpoiler(MarkBox(p, n), n, PlayerColor(p));
            } else {
                // With closedForDead set, a number dead for everyone shows as a circled X in each
                // column.
                DrawMarks(MarkBox(p, n), cri.iMarks[p][static_cast<std::size_t>(n)], PlayerColor(p), colors::Black,
                          true);
            }
        }
    }
}

void CricketBoard::DrawDart(int p, int d, const CricketDart& result) {
    // A dart off the cricket numbers, index -1, shows the open underline and no number. A dart
    // whose marks counted for nothing shows the same.
    DrawMarks(picTempMark[d], result.index >= 0 ? result.shown : 0, PlayerColor(p), kTempBack, false);
    lblTempNumber[d].caption = result.index >= 0 ? kNumberText[result.index] : "";
}

CricketBoard& CricketBoardOf(frmMainWindow& w) { return w.Panel<CricketBoard>(); }

// The symbol is 70% of the box's smaller side and centred: a 680 box gives size 476 and offset
// 102. Any other mark count, such as -2, or -1 without closedForDead, draws nothing.
void DrawMarks(PictureBox& box, int marks, Color color, Color back, bool closedForDead) {
    box.backColor = back;
    const int w = box.width;
    const int h = box.height;
    const int size = std::min(w, h) * 7 / 10;
    const int left = (w - size) / 2;
    const int top = (h - size) / 2;
    auto line = [&](int x1, int y1, int x2, int y2) {
        DrawOp op;
        op.points = {{x1, y1}, {x2, y2}};
        op.color = color;
        op.penWidth = 4;
        return op;
    };
    std::vector<DrawOp> ops;
    const bool closed = marks == kMarksClosed || (marks == kMarksDead && closedForDead);
    if (marks == 0) {
        ops.push_back(line(left + size / 4, top + size, left + size * 3 / 4, top + size));
    }
    if (marks == 1 || marks == 2 || closed) {
        ops.push_back(line(left, top + size, left + size, top));
    }
    if (marks == 2 || closed) {
        ops.push_back(line(left, top, left + size, top + size));
    }
    if (closed) {
        DrawOp circle;
        circle.kind = DrawOp::Kind::Ellipse;
        const int pad = size / 6;
        // The circle reaches size / 6 beyond the X on every side.
        circle.points = {{left - pad, top - pad}, {left + size + pad, top + size + pad}};
        circle.color = color;
        circle.penWidth = 4;
        ops.push_back(circle);
    }
    // The whole drawing is replaced, so earlier marks in the box go.
    box.drawing = ops;
}

}  // namespace kalv
