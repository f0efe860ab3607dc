/*
 * Resets a GameState's scores, dart history, awards, result texts and statistics to their
 * defaults, leaving the player count, options and turn position untouched.
 */
#include "GameState.h"

namespace kalv {

void GameState::ClearForNewGame() {
    iScore = {};
    iRoundStartScore = {};
    iDartPoints = {};
    strDartCode = {};
    iHistPoints = {};
    strHistCode = {};
    iRoundScore = {};
    iBusts = {};
    strGameCode = {};
    strResultText = {};
    awards = {};
    fStats80 = {};
    iRankValue = {};
    fDoubles80 = {};
    fTrios80 = {};
    fStats100 = {};
    fDoubles100 = {};
    fTrios100 = {};
    bStats80Done = false;
    bStats100Done = false;
    fAverage = {};
    fPerDart = {};
}

}  // namespace kalv
