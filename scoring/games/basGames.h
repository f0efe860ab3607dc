// The game families: the contract every game follows, and the registry the main window asks
// instead of switching on the game kind. Each family's folder defines its row.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GameState.h"
#include "basGameKind.h"
#include "basRecords.h"

namespace kalv {

class frmMainWindow;
struct GameState;

struct GameRoutines {
    // START / PLAYER CHANGE: sets a new game up or closes the outgoing round and moves the turn
    // on (not with bRetry); then the common turn start.
    void (*start)(frmMainWindow& w, bool bRetry) = nullptr;
    // One accepted dart: (code, player, round, dart 1..3).
    void (*hit)(frmMainWindow& w, const std::string& code, int player, int round,
                int dart) = nullptr;
    // The game is over, won or by the round limit.
    void (*end)(frmMainWindow& w, int player, int round, int dart, bool bByLimit) = nullptr;
};

// A family's own controls on the board, registered with the main window under their names.
class GamePanel {
  public:
    virtual ~GamePanel() = default;
    // The board is shown for a game of this family (true) or of another one (false).
    virtual void Show(bool visible) = 0;
    // The turn display places the player figures and the panel for this player.
    virtual void ShowTurn(int player) = 0;
};

inline constexpr int kOptionBoxes = 6;
// "---" marks a box the game does not use: disabled and unchecked.
inline constexpr const char* kUnusedOption = "---";

// What the running score sheet shows after each round's darts.
enum class SheetStyle {
    None,    // no sheet at all
    Darts,   // the darts only
    Totals,  // the darts and the round's points, three wide
    Marks,   // the darts and the round's marks
};

// One game kind of a family as the menu and the board show it.
struct GameVariant {
    GameKind kind = 0;
    std::array<const char*, kOptionBoxes> strOptionCaption{};
    SheetStyle sheet = SheetStyle::Darts;
};

// Checking one box of a group unchecks the others; with bKeepOne the last one stays checked.
struct RivalGroup {
    std::vector<int> boxes{};
    bool bKeepOne = false;
};

// A game's end as its end routine found it, for the records.
struct GameEnd {
    int iLastPlayer = 0;  // who threw last
    int iLastRound = 0;   // the round the game ended in
    int iLastDart = 0;    // that player's darts in it
    bool bByLimit = false;
    int iWinner = 0;
    PerPlayer<int> iDarts{};  // darts each player used, where the family counts them
};

// What the statistics panel shows at a game's end. The labels are multi-line texts.
struct StatsPanelView {
    std::string strTitle;
    // The head-to-head frame: per player the name over "POSITION", the score, and the six values.
    bool bHeadToHead = false;
    // Row names left of the players' columns; empty for none.
    std::string strFirstColumn;
    PerPlayer<std::string> strAverage{};  // the name, a line break, the average (or "POSITION")
    PerPlayer<std::string> strScore{};    // head-to-head: the player's score
    PerPlayer<std::string> strDetail{};   // award summary, marks or the six values
};

// The records a family keeps of its games (see README.md).
struct GameRecords {
    // Fills the family's cells of each player's row in w.strStatsData and the player's report text
    // g.strResultText; the common cells are filled before.
    void (*fillRows)(frmMainWindow& w, const GameEnd& end) = nullptr;
    // Each player's marks on 20..15 and the bull for the MARKS columns; null: all 0.
    MarkTable (*marks)(frmMainWindow& w) = nullptr;
    // The statistics panel at the game end (view 0) and by "Display SW" (view 1); null: none.
    StatsPanelView (*statsPanel)(const frmMainWindow& w, int view) = nullptr;
    // "Display SW" is offered in two-player games.
    bool bDisplaySwitch = false;
    // The common cells are filled even after a round correction.
    bool bCommonCellsAlways = false;
};

inline constexpr const char* kRoundScoreHeader =
    "  ROUND                                 ROUND SCORE                                   DART";
inline constexpr const char* kPercentageHeader =
    "  ROUND                                  PERCENTAGE                                   DART";

// How a list's lines show their values.
enum class RankStyle {
    Score,     // the score
    LowScore,  // the score, stored as 10000 - score
    Darts,     // the darts, stored as 1000 - darts, and the game's options
    Stats,     // the statistic, stored in hundredths
};

// The high-score list of a menu selection: its section of HISCORE.ini, its title, its lines.
struct RankingList {
    std::string section;
    std::string title;
    RankStyle style = RankStyle::Score;
};

// What a player's finished game ranks with, and whether it may enter the list at all.
struct RankValue {
    std::int16_t value = 0;
    bool bEntered = false;
};

// The option boxes that are checked and in use, as the menu shows them.
using CheckedOptions = std::array<bool, kOptionBoxes>;

struct GameFamily {
    const char* name = "";
    std::vector<GameVariant> variants{};
    // Null routines: the menu offers the game but says it is not ready.
    GameRoutines routines{};
    bool bRoundExtend = true;
    // The round counts Round Extend offers.
    int iFewestRounds = 4;
    int iMostRounds = 30;
    std::vector<RivalGroup> rivals = {{{1, 2}}, {{3, 4}}, {{5, 0}}};
    // Boxes whose use depends on the number of players; null when only the captions decide.
    bool (*optionEnabled)(int box, int players) = nullptr;
    // A box out of use that keeps what it held, and a box the menu always checks (-1: none).
    int iKeptBox = -1;
    int iCheckedBox = -1;
    // The choices of the list box; empty hides it.
    std::vector<std::string> listItems{};
    const char* strHeader = kRoundScoreHeader;
    // The turn display shows the player's score in the large figure.
    bool bScoreInTurn = false;
    // Can be played against the computer opponent; then only iRoboCheckedBox stays checked.
    bool bRobo = false;
    int iRoboCheckedBox = -1;
    // While this option box is checked and in use, the menu's title reads strBoxTitle instead
    // of the kind's own (-1: never).
    int iTitleBox = -1;
    const char* strBoxTitle = "";
    // The family's own controls, built once with the main window; null when it has none.
    std::unique_ptr<GamePanel> (*makePanel)(frmMainWindow& w) = nullptr;
    // The high-score list the menu shows for a kind and its options; null: no lists.
    RankingList (*rankSection)(GameKind kind, const CheckedOptions& options) = nullptr;
    // A player's ranking value at the end of a game, from the state the end routine left;
    // null: the family's results are not ranked.
    RankValue (*rankValue)(const GameState& g, int player) = nullptr;
    GameRecords records{};

    bool IsReady() const { return routines.start != nullptr; }
};

// Every family, in registry order.
const std::vector<const GameFamily*>& GameFamilies();
// The family of a kind; a family with no variants and no routines for kind 0 or an unknown one.
const GameFamily& FamilyOf(GameKind kind);
// The kind's variant within its family.
const GameVariant& VariantOf(GameKind kind);

}  // namespace kalv
