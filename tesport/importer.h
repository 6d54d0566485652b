// The import: contacts laid out as cards, checked against what the card
// file can hold, appended to it, and the new notes appended to its note
// file. Refusals come before anything is written; the writes go through a
// temp file, flushed and renamed, the note file first, and a failed step
// puts back every file already replaced, so the old card file and note
// file stay whole.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "common/safe_writer.h"
#include "tesport/card_layout.h"

namespace tessel::tesport {

inline constexpr int kMaxCards = 1201;
// The most card files one import with --split writes.
inline constexpr int kMaxSplitFiles = 50;

struct ImportOptions {
  bool split = false;      // more card files when one is full
  bool dropNotes = false;  // notes beyond the 246th are not kept
  bool force = false;      // go on although the card backup is there
  bool moreContacts = false;  // the sources hold more contacts than the cards given (reading stopped)
};

// What became of the import.
struct ImportOutcome {
  bool ok = false;
  std::vector<std::string> messages;  // for standard error, in order; the summary last when ok
};

// The cards an import adds, held compactly until they are written: the
// records back to back, and only for a card with a note its packed note
// and its label (a card is named on its own only when its note is not
// kept).
struct HeldCards {
  struct Noted {
    std::size_t card;  // index in `records`
    HeldNote note;
    std::string label;
  };
  std::vector<CardRecord> records;
  std::vector<Noted> notes;  // in card order

  void Add(ImportedCard&& card) {
    if (card.note) notes.push_back({records.size(), std::move(card.note), std::move(card.label)});
    records.push_back(card.record);
  }
  std::size_t size() const { return records.size(); }
  bool empty() const { return records.empty(); }
};

// Appends `cards` to the card file named by `cardFileArgument`; their
// note numbers are set to the slots they are given.
ImportOutcome ImportCards(HeldCards& cards, const ImportTally& tally,
                          const std::string& cardFileArgument, const ImportOptions& options,
                          dosfile::FileOps& ops);

// "1200 cards added to ADDRESS.TSL; 14 texts cut, 3 characters replaced",
// then "; 2 contacts without text skipped" when the tally counts some.
std::string SummaryLine(const std::vector<std::pair<std::string, int>>& files, const ImportTally& tally);

// The first few contacts whose texts were cut or transliterated:
// "Cut or transliterated: 山田太郎 (a.vcf:1), Иванов (a.vcf:9), Kim (a.vcf:17)
// and 4 more; tesport import --report FILE … lists every text". Empty when
// none were. `reportFile` names the report written, if any.
std::string ChangesLine(const ImportTally& tally, const std::string& reportFile);

// The report of every changed text as UTF-8 CSV: Contact, Line,
// Original, On card.
std::string ChangesReport(const ImportTally& tally);

}  // namespace tessel::tesport
