#include "tesport/importer.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <list>
#include <memory>
#include <optional>

#include "common/card_lock.h"
#include "common/safe_writer.h"
#include "common/sync_journal.h"
#include "common/terminating_signals.h"
#include "tesport/card_target.h"
#include "tesport/csv.h"

namespace tessel::tesport {
namespace {

std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// A card file as it is before the import, and what the import adds.
struct Part {
  CardTarget target;
  std::string cardBytes;             // as on disk ("" when new)
  std::string noteName;              // on disk, else the name to create
  std::optional<std::string> noteBytes;  // as on disk, when there is a note file
  int cards = 0;                     // cards already in the file
  int firstSlot = 0;                 // the last slot a card points at (new notes go after it)
  std::size_t firstAdded = 0;        // the index of its first new card
  int added = 0;                     // new cards
  int newNotes = 0;

  bool Fits(bool withNote) const {
    return cards + added < kMaxCards && (!withNote || firstSlot + newNotes < kMaxNotes);
  }
};

struct Refusal {
  std::string message;
};

// Takes the card file's lock (`lock` keeps it until the files are
// written), then reads what the card file holds now; refuses a card file
// that is not a whole number of cards or that the manager has open.
Part ReadPart(const CardTarget& named, const ImportOptions& options, CardLock& lock, dosfile::FileOps& ops) {
  // A running tessel holds its card file's lock; a crash leaves none, so
  // --force never goes past it. Held from here on, it keeps a tessel that
  // starts meanwhile from loading the old cards and saving them later.
  if (lock.Take(named.Path(CardFileNameFor(named.baseName))) == CardLockResult::InUse)
    throw Refusal{named.CardPath() + " is open in tessel (it holds the file's lock); nothing written. Leave the "
                  "file in tessel first."};
  // The files are looked at only now that the lock is held, and once a
  // sync's change of both that a crash cut short is finished.
  const CardTarget target = CardTargetNamed(named, named.baseName);
  if (dosfile::FileStatus finished = FinishSyncStep(target.CardPath(), ops); !finished)
    throw Refusal{"cannot finish the change a sync left unfinished: " + finished.detail + "; nothing written."};
  Part part;
  part.target = target;
  const std::string name = target.CardPath();
  if (!options.force) {
    std::string backup = target.FindCompanion(Companion::CardBackup);
    if (!backup.empty())
      throw Refusal{name + " is open in tessel (its backup " + target.Path(backup) +
                    " is there); nothing written. Leave the file in tessel first, or give --force if that "
                    "backup was left by a crash."};
  }
  if (target.exists) {
    dosfile::FileStatus status = dosfile::ReadWholeFile(name, part.cardBytes, "Read", ops);
    if (!status) throw Refusal{"cannot read " + status.detail + "; nothing written."};
    if (part.cardBytes.size() % kRecordSize != 0)
      throw Refusal{name + " is not a whole number of cards (" + std::to_string(part.cardBytes.size()) +
                    " bytes, not a multiple of 256); nothing written."};
  }
  part.cards = int(part.cardBytes.size() / kRecordSize);
  std::string notes = target.FindCompanion(Companion::Notes);
  part.noteName = target.Path(notes.empty() ? CompanionName(target.cardName, Companion::Notes) : notes);
  if (!notes.empty()) {
    std::string bytes;
    dosfile::FileStatus status = dosfile::ReadWholeFile(part.noteName, bytes, "Read", ops);
    if (!status) throw Refusal{"cannot read " + status.detail + "; nothing written."};
    part.noteBytes = std::move(bytes);
  }
  // New notes go after the last slot a card points at (so no two cards
  // share one, even where a card points past the end of the note file);
  // the slots after it belong to no card (an import cut short between its
  // two renames leaves such), so they count as room and are dropped.
  part.firstSlot = LastLinkedSlot(ParseCardFile(part.cardBytes));
  return part;
}

// The next card file of a split: the base name cut so that it and the
// running number make at most 8 characters.
CardTarget SplitTarget(const CardTarget& first, int number) {
  std::string digits = std::to_string(number);
  std::string base = first.baseName.substr(0, 8 - digits.size()) + digits;
  return CardTargetNamed(first, base);
}

struct FileWrite {
  std::string path;
  // Writes the new content into the temp file, piece by piece.
  std::function<dosfile::FileStatus(dosfile::SafeWriter&)> content;
  const std::string* old = nullptr;  // what was there (null: no file)
  std::string tempName;
};

// Puts the first `count` files back as they were.
void PutBack(const std::vector<FileWrite>& writes, std::size_t count, dosfile::FileOps& ops,
             std::vector<std::string>& messages) {
  for (std::size_t j = count; j-- > 0;) {
    const FileWrite& w = writes[j];
    dosfile::FileStatus back = w.old ? dosfile::ReplaceFile(w.path, *w.old, "Import", ops, w.tempName)
                                     : (ops.Unlink(w.path) == 0 ? dosfile::FileStatus::Ok()
                                                                : dosfile::FileStatus::Failed("Import", w.path, "delete", errno));
    if (!back) messages.push_back("could not put " + w.path + " back as it was: " + back.detail);
  }
}

std::string TempNameOf(const FileWrite& w) { return w.tempName.empty() ? w.path + ".$$$" : w.tempName; }

// Writes the files in order; when one fails, the ones before it are put
// back as they were. Returns the failure, if any. The temp files are
// written, and the disk asked to start on each, before the first is
// flushed and renamed, so that the disk writes them together (a temp
// name taken by a file not yet renamed waits for that rename); each
// rename is still made durable before the next file is renamed, the note
// file's before the card file's.
dosfile::FileStatus WriteAll(const std::vector<FileWrite>& writes, dosfile::FileOps& ops,
                             std::vector<std::string>& messages) {
  // Held over all the temp files: each writer's own deferral ends with
  // its rename, while the next temp file may still be there.
  DeferTerminatingSignals deferral;
  std::vector<std::unique_ptr<dosfile::SafeWriter>> temps(writes.size());
  std::size_t renamed = 0;
  auto renameUpTo = [&](std::size_t end) {
    for (; renamed < end; ++renamed) {
      dosfile::FileStatus status = temps[renamed]->Commit();
      if (!status) return status;
      temps[renamed].reset();
    }
    return dosfile::FileStatus::Ok();
  };
  dosfile::FileStatus status = dosfile::FileStatus::Ok();
  for (std::size_t i = 0; i < writes.size() && status; ++i) {
    for (std::size_t j = renamed; j < i && status; ++j)
      if (TempNameOf(writes[j]) == TempNameOf(writes[i])) status = renameUpTo(i);
    if (!status) break;
    temps[i] = std::make_unique<dosfile::SafeWriter>(ops, "Import");
    status = temps[i]->Begin(writes[i].path, writes[i].tempName);
    if (status) status = writes[i].content(*temps[i]);
    // Only a hint to start writing back now: a failure shows in the fsync.
    if (status) ops.StartWriteback(temps[i]->descriptor());
  }
  if (status) status = renameUpTo(writes.size());
  if (status) return status;
  temps.clear();  // the temp files not renamed are removed
  PutBack(writes, renamed, ops, messages);
  return status;
}

}  // namespace

std::string SummaryLine(const std::vector<std::pair<std::string, int>>& files, const ImportTally& tally) {
  int total = 0;
  for (const auto& file : files) total += file.second;
  std::string line = Plural(total, "card", "cards") + " added to ";
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i > 0) line += i + 1 == files.size() ? " and " : ", ";
    line += files[i].first;
    if (files.size() > 1) line += " (" + std::to_string(files[i].second) + ")";
  }
  line += "; " + Plural(tally.textsCut, "text", "texts") + " cut, " +
          Plural(tally.charsReplaced, "character", "characters") + " replaced";
  if (tally.contactsSkipped > 0)
    line += "; " + Plural(tally.contactsSkipped, "contact", "contacts") + " without text skipped";
  return line;
}

std::string ChangesLine(const ImportTally& tally, const std::string& reportFile) {
  constexpr std::size_t kNamed = 3;
  std::vector<std::string> contacts;
  for (const TextChange& change : tally.changes)
    if (std::find(contacts.begin(), contacts.end(), change.contact) == contacts.end()) contacts.push_back(change.contact);
  if (contacts.empty()) return {};
  std::string line = "Cut or transliterated: ";
  for (std::size_t i = 0; i < contacts.size() && i < kNamed; ++i) line += (i > 0 ? ", " : "") + contacts[i];
  if (contacts.size() > kNamed) line += " and " + std::to_string(contacts.size() - kNamed) + " more";
  return line + (reportFile.empty() ? "; --report FILE lists every text" : "; every text is in " + reportFile);
}

std::string ChangesReport(const ImportTally& tally) {
  std::string out = CsvLine({"Contact", "Line", "Original", "On card"});
  for (const TextChange& change : tally.changes)
    out += CsvLine({change.contact, change.line, change.original, change.onCard});
  return out;
}

namespace {

// A file's pieces written into its temp file through one buffer: a small
// file takes one write, a large piece goes straight through.
class PieceWriter {
 public:
  explicit PieceWriter(dosfile::SafeWriter& writer) : writer_(writer) {}

  void Add(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kBuffer) Flush();
    if (!status_) return;
    if (bytes.size() >= kBuffer) {
      status_ = writer_.Write(bytes);
    } else {
      if (buffer_.empty()) buffer_.reserve(kBuffer);
      buffer_.append(bytes);
    }
  }
  dosfile::FileStatus Finish() {
    Flush();
    return status_;
  }

 private:
  static constexpr std::size_t kBuffer = 32768;

  void Flush() {
    if (status_ && !buffer_.empty()) status_ = writer_.Write(buffer_);
    buffer_.clear();
  }

  dosfile::SafeWriter& writer_;
  std::string buffer_;
  dosfile::FileStatus status_ = dosfile::FileStatus::Ok();
};

// The note file of a part: its old slots up to the first new one (blank
// slots where the file was shorter), then the notes kept.
dosfile::FileStatus WriteNotes(const Part& part, const HeldCards& cards, const std::vector<bool>& keepNote,
                               dosfile::SafeWriter& writer) {
  PieceWriter out(writer);
  const std::string_view oldNotes = part.noteBytes ? std::string_view(*part.noteBytes) : std::string_view();
  const std::size_t kept = std::min(oldNotes.size(), std::size_t(part.firstSlot) * kNoteSlotSize);
  out.Add(oldNotes.substr(0, kept));
  const std::string blank = BlankNoteSlot();
  for (std::size_t slots = kept / kNoteSlotSize; slots < std::size_t(part.firstSlot); ++slots) out.Add(blank);
  const std::size_t end = part.firstAdded + std::size_t(part.added);
  NoteText note;
  for (std::size_t n = 0; n < cards.notes.size(); ++n) {
    const HeldCards::Noted& noted = cards.notes[n];
    if (noted.card < part.firstAdded || noted.card >= end || !keepNote[n]) continue;
    noted.note.UnpackInto(note);
    out.Add(EncodeNoteSlot(note));
  }
  return out.Finish();
}

// The card file of a part: the old cards as read, then the new records as
// they are held.
dosfile::FileStatus WriteCards(const Part& part, const HeldCards& cards, dosfile::SafeWriter& writer) {
  PieceWriter out(writer);
  out.Add(part.cardBytes);
  if (part.added > 0)
    out.Add({reinterpret_cast<const char*>(&cards.records[part.firstAdded]), std::size_t(part.added) * kRecordSize});
  return out.Finish();
}

}  // namespace

ImportOutcome ImportCards(HeldCards& cards, const ImportTally& tally,
                          const std::string& cardFileArgument, const ImportOptions& options,
                          dosfile::FileOps& ops) {
  ImportOutcome outcome;
  try {
    CardTarget first = FindCardTarget(cardFileArgument);
    std::list<CardLock> locks;  // one for each card file written, held to the end
    std::vector<Part> parts;
    parts.push_back(ReadPart(first, options, locks.emplace_back(ops), ops));
    const int withNotes = int(cards.notes.size());
    const Part& p0 = parts[0];
    const std::string firstName = first.CardPath();
    if (!options.split) {
      int total = p0.cards + int(cards.size());
      if (total > kMaxCards)
        throw Refusal{firstName + " would hold " + std::to_string(total) + (options.moreContacts ? " or more" : "") +
                      " cards, but a card file holds at most " +
                      std::to_string(kMaxCards) + "; nothing written. --split spreads the cards over several card files."};
      int room = kMaxNotes - p0.firstSlot;
      if (withNotes > room && !options.dropNotes)
        throw Refusal{Plural(withNotes, "contact has a note", "contacts have notes") + ", but " + firstName +
                      " has room for " + std::to_string(room) + " more (a card file holds at most " +
                      std::to_string(kMaxNotes) + " notes); nothing written. --split spreads the cards over several "
                      "card files; --drop-notes keeps the notes of the first " + std::to_string(room) +
                      " and names the others."};
    }
    // Cards go into the parts in order; a part is full at 1201 cards or
    // 246 notes.
    std::vector<bool> keepNote(cards.notes.size(), false);  // for each card with a note
    std::size_t nextNote = 0;
    int nextNumber = 2;
    for (std::size_t i = 0; i < cards.size(); ++i) {
      const bool hasNote = nextNote < cards.notes.size() && cards.notes[nextNote].card == i;
      bool note = hasNote;
      if (note && !options.split && !parts.back().Fits(true)) {
        note = false;  // --drop-notes
        outcome.messages.push_back("note not kept (no room for more than " + std::to_string(kMaxNotes) +
                                   " notes): " + cards.notes[nextNote].label);
      }
      if (!parts.back().Fits(note)) {
        if (parts.size() == std::size_t(kMaxSplitFiles))
          throw Refusal{(options.moreContacts ? "the sources hold more than " + std::to_string(cards.size() - 1) +
                                                    " contacts, which"
                                              : std::string("the cards")) +
                        " would need more than " + std::to_string(kMaxSplitFiles) +
                        " card files, the most --split writes; nothing written."};
        CardTarget next = SplitTarget(first, nextNumber++);
        while (next.cardName == first.cardName) next = SplitTarget(first, nextNumber++);
        if (next.exists || !next.FindCompanion(Companion::Notes).empty() ||
            !next.FindCompanion(Companion::CardBackup).empty())
          throw Refusal{"--split would write " + next.CardPath() + ", but it (or its note file or backup) is there "
                        "already; nothing written."};
        parts.push_back(ReadPart(next, options, locks.emplace_back(ops), ops));
        parts.back().firstAdded = i;
      }
      if (hasNote) keepNote[nextNote++] = note;
      ++parts.back().added;
      if (note) ++parts.back().newNotes;
    }

    std::vector<FileWrite> writes;
    std::vector<std::pair<std::string, int>> summary;
    std::size_t note = 0;  // the next card with a note
    for (Part& part : parts) {
      // The new cards point at the slots their notes get.
      int slot = part.firstSlot;
      const std::size_t end = part.firstAdded + std::size_t(part.added);
      for (std::size_t i = part.firstAdded; i < end; ++i) {
        CardRecord& record = cards.records[i];
        const bool hasNote = note < cards.notes.size() && cards.notes[note].card == i;
        if (hasNote && keepNote[note]) record.noteNumber = uint8_t(kNoNoteNumber + ++slot);
        else if (record.HasNote()) record.noteNumber = kNoNoteNumber;
        if (hasNote) ++note;
      }
      if (part.newNotes > 0)
        writes.push_back({part.noteName,
                          [&part, &cards, &keepNote](dosfile::SafeWriter& writer) {
                            return WriteNotes(part, cards, keepNote, writer);
                          },
                          part.noteBytes ? &*part.noteBytes : nullptr, ""});
      std::string cardPath = part.target.CardPath();
      writes.push_back({cardPath,
                        [&part, &cards](dosfile::SafeWriter& writer) { return WriteCards(part, cards, writer); },
                        part.target.exists ? &part.cardBytes : nullptr, part.target.Path(kCardTempName)});
      summary.emplace_back(cardPath, part.added);
    }
    if (cards.empty()) writes.clear();  // nothing to add: no file is touched
    dosfile::FileStatus status = WriteAll(writes, ops, outcome.messages);
    for (CardLock& lock : locks) lock.Release();  // once the files are renamed
    if (!status) {
      outcome.messages.push_back("import failed: " + status.detail + "; the card and note files are as they were.");
      return outcome;
    }
    outcome.messages.push_back(SummaryLine(summary, tally));
    outcome.ok = true;
  } catch (const Refusal& refusal) {
    outcome.messages.push_back(refusal.message);
  }
  return outcome;
}

}  // namespace tessel::tesport
