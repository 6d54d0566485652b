/*
 * Pairs cards with base cards in three passes over the same `match` and `used` tables, from the
 * surest likeness to the loosest. Each pass looks only at cards still at -1 and at bases not yet
 * used, so a loose likeness cannot take a base that an equal card needs.
 */
#include "tesport/sync_match.h"

#include <map>
#include <string>

namespace tessel::tesport {
namespace {

bool Blank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

int EqualOtherLines(const SyncCard& a, const SyncCard& b) {
  int equal = 0;
  for (int n = 2; n <= 9; ++n) equal += a.Line(n) == b.Line(n) ? 1 : 0;
  return equal + (a.note == b.note ? 1 : 0);
}

// Full-width lines can be joined without a mark between them and still differ whenever one line
// differs.
std::string Key(const SyncCard& card) {
  std::string key;
  for (const std::string& line : card.lines) key += line;
  return key + '\0' + card.note;
}

}  // namespace

int RenameScore(const SyncCard& card, const SyncCard& base) {
  int lines = 0, unchanged = 0;
  for (int n = 2; n <= 9; ++n) {
    if (Blank(card.Line(n))) continue;
    ++lines;
    if (card.Line(n) == base.Line(n)) ++unchanged;
  }
  // With three non-blank lines, two unchanged give 2 (4 >= 3) and one gives 0 (2 < 3); a card
  // blank below its name scores 0.
  return unchanged > 0 && 2 * unchanged >= lines ? unchanged : 0;
}

std::vector<int> MatchCards(const std::vector<SyncCard>& cards, const std::vector<const SyncCard*>& bases) {
  std::vector<int> match(cards.size(), -1);
  std::vector<bool> used(bases.size(), false);
  std::multimap<std::string, int> byContent, byName;
  for (std::size_t b = 0; b < bases.size(); ++b) {
    byContent.emplace(Key(*bases[b]), int(b));
    byName.emplace(bases[b]->Line(1), int(b));
  }
  for (std::size_t c = 0; c < cards.size(); ++c) {
    auto [from, to] = byContent.equal_range(Key(cards[c]));
    for (auto it = from; it != to; ++it)
      if (!used[std::size_t(it->second)]) {
        match[c] = it->second;
        used[std::size_t(it->second)] = true;
        break;
      }
  }
  for (std::size_t c = 0; c < cards.size(); ++c) {
    if (match[c] >= 0) continue;
    int best = -1, bestScore = -1;
    auto [from, to] = byName.equal_range(cards[c].Line(1));
    for (auto it = from; it != to; ++it) {
      if (used[std::size_t(it->second)]) continue;
      int score = EqualOtherLines(cards[c], *bases[std::size_t(it->second)]);
      // Starting from -1 lets a base with score 0 win, so the name line alone is enough here.
      if (score > bestScore || (score == bestScore && it->second < best)) best = it->second, bestScore = score;
    }
    if (best >= 0) {
      match[c] = best;
      used[std::size_t(best)] = true;
    }
  }
  for (std::size_t c = 0; c < cards.size(); ++c) {
    if (match[c] >= 0) continue;
    // Starting from 0 leaves a card without a rename score unmatched; ties keep the lower index.
    int best = -1, bestScore = 0;
    for (std::size_t b = 0; b < bases.size(); ++b) {
      if (used[b]) continue;
      int score = RenameScore(cards[c], *bases[b]);
      if (score > bestScore) best = int(b), bestScore = score;
    }
    if (best >= 0) {
      match[c] = best;
      used[std::size_t(best)] = true;
    }
  }
  return match;
}

}  // namespace tessel::tesport
