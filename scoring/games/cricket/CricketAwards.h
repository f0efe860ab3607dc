// The round award of cricket.
#pragma once

#include <optional>

#include "basAward.h"
#include "basCricketState.h"

namespace kalv {

// Player p's round at its third dart. Only a round that scored with its third dart, made more
// than four marks, or closed or marked a number qualifies; an award on a number needs the
// player's marks on it after the round (a dead number has none).
std::optional<AwardCall> CricketAward(const CricketState& c, const GameState& g, int p);

}  // namespace kalv
