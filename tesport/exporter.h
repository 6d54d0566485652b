// The export: a card file and its notes as vCard 4.0, CSV or a vdir.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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

// Reads the card file named as the manager names it, and its note file.
// Throws InputError when the card file is missing or cannot be read.
CardsWithNotes ReadCardsWithNotes(const std::string& cardFileArgument, dosfile::FileOps& ops);

// The UIDs of the cards: derived from the name line only, so a card keeps
// its UID (and its vdir file name) while line 1 does not change; cards
// with the same name line are told apart by a running number.
std::vector<std::string> CardUids(const std::vector<CardRecord>& cards);

// Takes the export's text a piece at a time; false stops the export.
using TextSink = std::function<bool(std::string_view)>;

// The cards as vCards or CSV rows, handed to `sink` in pieces of some
// 64 KiB as they are made, so that the whole text is never held at once.
// False when the sink stopped it.
bool ExportVcards(const CardsWithNotes& file, const TextSink& sink);
bool ExportCsv(const CardsWithNotes& file, const TextSink& sink);

// Writes (or replaces) one UID.vcf per card in `folder`, creating the
// folder when it is missing; other files in it stay as they are.
dosfile::FileStatus ExportVdir(const CardsWithNotes& file, const std::string& folder, dosfile::FileOps& ops);

}  // namespace tessel::tesport
