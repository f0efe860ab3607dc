// The high-score lists in the scoring program: entering a finished game's results (asking a
// player still named by default for a name) and the list the menu shows.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "basGames.h"
#include "basRanking.h"

namespace kalv {

class frmMainWindow;

// The place as the high-score message says it: "1st" .. "4th", and "11st", "12nd", "13rd".
std::string PlaceText(int place);

// The text of the ranking label for a list: the title and one line per entry.
std::string RankingText(const RankingList& list,
                        const std::array<RankingEntry, kRankingEntries>& entries);

// The player's display name; a player still named "PLAYER" + slot is asked for one first.
std::string AskHiScoreName(frmMainWindow& w, int player, int place);

// bEnter: the finished game's qualifying players enter their lists, kept in rankingEntered
// until the game's records are written. bShow: the ranking label
// shows the list of the menu's choice, or hides when it was showing; without bShow it is
// left empty and hidden, ready for the next show.
void RefreshRanking(frmMainWindow& w, bool bEnter, bool bShow);

}  // namespace kalv
