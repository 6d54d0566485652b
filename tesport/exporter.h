// The export: a card file and its notes as vCard 4.0, CSV or a vdir.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/card.h"
#include "common/safe_writer.h"
#include "common/note_slot.h"
#include "tesport/held_note.h"
#include "tesport/sources.h"

namespace tessel::tesport {

// A card file's cards with their notes (a card whose slot the note file
// lacks has a blank note).
struct CardsWithNotes {
  std::vector<CardRecord> cards;
  std::vector<HeldNote> notes;
};

// A card file's cards read one at a time, each with its note, holding
// only a piece of each file: the cards some 64 KiB at a time, the notes
// from a window of slots read where a card's slot lies (cards mostly link
// slots in rising order, so one window serves many cards; any order
// works). A slot the note file lacks, or has only in part, reads as blank
// where its bytes are missing; a short tail of the card file is no card.
class CardStream {
 public:
  // Opens the card file named as the manager names it, and its note file.
  // Throws InputError when the card file is missing, or either file
  // cannot be opened.
  CardStream(const std::string& cardFileArgument, dosfile::FileOps& ops);
  ~CardStream();
  CardStream(const CardStream&) = delete;
  CardStream& operator=(const CardStream&) = delete;

  // Moves to the next card; false after the last one. Throws InputError
  // when a read fails.
  bool Next();
  const CardRecord& card() const { return card_; }
  // The card's note; null for a card without one. Valid until Next.
  const NoteText* note() const { return card_.HasNote() ? &note_ : nullptr; }
  // The cards read so far.
  std::size_t count() const { return count_; }

 private:
  void ReadCards();
  void ReadNote(int slot);
  [[noreturn]] void Fail(const std::string& path, int error) const;

  dosfile::FileOps& ops_;
  std::string cardPath_, notePath_;
  int cardFd_ = -1, noteFd_ = -1;
  std::string cards_;         // a piece of the card file
  std::size_t at_ = 0;        // the next card's offset in it
  bool cardsEnd_ = false;     // the piece holds the file's last card
  std::string window_;        // note slots from windowFirst_ on
  int windowFirst_ = 0;       // 0: no window read yet
  int decoded_ = 0;           // the slot `note_` holds, 0 for none
  CardRecord card_{};
  NoteText note_;
  std::size_t count_ = 0;
};

// Reads the card file named as the manager names it, and its note file,
// whole. Throws InputError as CardStream does.
CardsWithNotes ReadCardsWithNotes(const std::string& cardFileArgument, dosfile::FileOps& ops);

// The UIDs of cards in file order, one card at a time: derived from the
// name line only, so a card keeps its UID (and its vdir file name) while
// line 1 does not change; cards with the same name line are told apart by
// a running number.
class CardUidMaker {
 public:
  // The card's UID, valid until the next call.
  const std::string& Next(const CardRecord& card);

 private:
  std::unordered_map<uint64_t, int> seen_;  // each name line's hash, and the cards that had it
  std::string uid_;
};

// The UIDs of all the cards, as CardUidMaker gives them.
std::vector<std::string> CardUids(const std::vector<CardRecord>& cards);

// Takes the export's text a piece at a time; false stops the export.
using TextSink = std::function<bool(std::string_view)>;

// The cards as vCards or CSV rows, handed to `sink` in pieces of some
// 64 KiB as they are made, so that the whole text is never held at once.
// False when the sink stopped it. Throws InputError when a read fails.
bool ExportVcards(CardStream& cards, const TextSink& sink);
bool ExportCsv(CardStream& cards, const TextSink& sink);

// Writes (or replaces) one UID.vcf per card in `folder`, creating the
// folder when it is missing; other files in it stay as they are.
dosfile::FileStatus ExportVdir(const CardsWithNotes& file, const std::string& folder, dosfile::FileOps& ops);

}  // namespace tessel::tesport
