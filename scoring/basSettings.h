// The scoring program's running settings: every key of the settings file, read when its time
// comes, with the defaults and limits that apply when a value is missing or out of range.
#pragma once

#include <array>
#include <string>

#include "GameState.h"
#include "basKeyStateAPI.h"

namespace kalv {

struct Settings {
    // BUTTON
    int BUSYTIME = 4000;
    int SCANTIME = 1500;
    int REMOVETIME = 7500;
    bool HOLDADDCHG = false;
    bool JUDGE_DNEVT = false;
    bool SCRLK_LED = false;
    int DIRECT_SIZE = 0;
    bool OPTION_OPE = false;
    bool DBL_OPE = false;
    // "KeyCode:" shows every key as it goes down, in the menu too: for wiring a board.
    bool DSPKEYCODE = false;
    LockWish NUMLOCK_ST = LockWish::Nothing;
    LockWish NUMLOCK_ED = LockWish::Nothing;
    // SCORE
    std::string VIEWER;
    bool REMOVE = false;
    bool DSPALLSCORE = false;
    bool STATS100 = false;
    // WINDOW
    bool NOSPLASH = false;
    bool DISPTYPE = false;
    int DSPALLSCORE_COLOR = 0;  // WINDOW / DSPALLSCORE: score sheet colour when above 0
    bool FULLSCREEN = false;
    // AWARDS
    bool INBULLSOUND = false;
    bool CRICUSOUND = false;
    bool LASTROUND = false;
    bool ROBOAWARDS = false;
    bool DISPBULLS = false;
    int ROBOINTVL = 2000;
    double SPEED = 1.0;
    bool DISABLE = false;
    bool SOUNDOFF = false;
    // CRICKET
    int STATSLIMIT = 20;
    bool STATSTHROW = false;
    bool CLOSELINE = false;
    bool ROBOTYPE = false;
    int ROBOSELECT = 1;
    // 01
    bool STATSBUST = false;
    // BULL_SHOOT
    int MAXBULL = 100;
    int MAXMARK = 200;
    int MAXHIT = 100;
    // ROUND_THE_CLOCK
    bool MUSTSAME = false;
    // USBIO
    bool USEUSBIO = false;
    // GAMETYPE
    int LASTGAME = 1;
    int PLAYERS = 1;
    bool MAXROUND = false;
    bool INPUTNAME = false;
};

// A name as every record can hold it: the characters that would split a result-log row or a
// quoted settings value (the name window refuses them) become blanks, whatever file the name
// came from.
std::string RecordableName(std::string name);

// The keys read at start-up, from the settings file in the program folder.
Settings ReadStartupSettings();
// The keys read when the main window is first activated.
void ReadFirstActivationSettings(Settings& settings);
// Read at every new game: the name of a player slot ("PLAYERn" when empty).
std::string ReadDefaultName(int slot);
// All the slots' names at once, by slot number (1 to kMaxPlayers).
std::array<std::string, kMaxPlayers + 1> ReadDefaultNames();

}  // namespace kalv
