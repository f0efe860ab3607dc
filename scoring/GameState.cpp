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
}

}  // namespace kalv
