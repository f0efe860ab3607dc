// The cricket board: the numbers 20..15 and the bull, each player's mark column, and the marks
// of the round's darts. Its controls belong to the main window under these names.
#pragma once

#include "CricketRules.h"
#include "basGames.h"
#include "forms/Controls.h"

namespace kalv {

class frmMainWindow;

class CricketBoard : public GamePanel {
public:
    explicit CricketBoard(frmMainWindow& w);

    CricketState cri;

    Label lblCricketHeader;
    // Which cricket is played, in the header band over the numbers.
    Label lblCricketTitle;
    ControlArray<Label> lblNumber;
    ControlArray<Label> lblCloseLine;
    // The box of player p and number n is at index (p - 1) * 7 + n.
    ControlArray<PictureBox> picMark;
    Frame fraTempMarks;
    ControlArray<PictureBox> picTempMark;
    ControlArray<Label> lblTempNumber;
    PictureBox& MarkBox(int player, int number) { return picMark[(player - 1) * 7 + number]; }

    void Show(bool visible) override;
    void ShowTurn(int player) override;
    // The numbers, the players' mark columns and the round's marks, hidden while an award's
    // pictures or movie take the window and shown again as they were after it.
    void ShowNumberBoard(bool visible);

    // A new game: every number open and white, every column an open line.
    void ClearBoard();
    // The number labels and every player's column as the state has them.
    void DrawBoard();
    // The dart's box in the round panel: its marks and its number.
    void DrawDart(int player, int dart, const CricketDart& result);

private:
    frmMainWindow& w_;
    // Where the main window puts the figures that cricket moves.
    struct Place {
        int left, top, width;
    };
    Place round_, dart_, sheet_;
    int playerLeft_[3];
};

// The cricket board of a main window.
CricketBoard& CricketBoardOf(frmMainWindow& w);

// The mark symbols: nothing (-2), an underline (0), a slash (1), an X (2), a circled X (3, and
// -1 when `closedForDead`).
void DrawMarks(PictureBox& box, int marks, Color color, Color back, bool closedForDead);

}  // namespace kalv
