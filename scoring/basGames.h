// The contract every game follows, and the table that picks a game's routines by its kind.
#pragma once

#include <string>

#include "basGameKind.h"

namespace kalv {

class frmMainWindow;

struct GameRoutines {
    // START / PLAYER CHANGE: sets a new game up or closes the outgoing round and moves the turn
    // on (not with bRetry); then the common turn start.
    void (*start)(frmMainWindow& w, bool bRetry);
    // One accepted dart: (code, player, round, dart 1..3).
    void (*hit)(frmMainWindow& w, const std::string& code, int player, int round, int dart);
    // The game is over, won or by the round limit.
    void (*end)(frmMainWindow& w, int player, int round, int dart, bool bByLimit);
};

// Null for a kind whose game is not available.
const GameRoutines* RoutinesOf(GameKind kind);

}  // namespace kalv
