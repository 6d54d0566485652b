// Which card is which synced contact's. Cards carry no identity, so a card
// is matched to a base card (the card as it was at the last sync) by its
// content, in card order, each base at most once:
//   1. a card equal to a base card (lines and note) is that one;
//   2. a changed card is the base card with the same name line (line 1);
//      among several, the one with the most equal other lines, the first
//      of them on a tie;
//   3. a renamed card is the base card with which at least half of its
//      non-blank lines 2-9 are unchanged (at least one), the one with the
//      most of them.
// A card matched by none is new; a base card left over was deleted.
#pragma once
#include <vector>

#include "tesport/sync_card.h"

namespace tessel::tesport {

// For each card, the index of its base in `bases`, or -1.
std::vector<int> MatchCards(const std::vector<SyncCard>& cards, const std::vector<const SyncCard*>& bases);

// Rule 3 for one card and one base: the number of unchanged non-blank
// lines 2-9 when they are at least half of the card's, else 0.
int RenameScore(const SyncCard& card, const SyncCard& base);

}  // namespace tessel::tesport
