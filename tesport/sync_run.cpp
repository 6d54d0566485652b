/*
 * Brings a card file and a vdir into step by a three-way merge against the pairs saved at the last
 * sync. Run takes the lock and finishes an interrupted change, reads cards, vCards and pairs into
 * memory, plans, checks the limits, and then writes. Planning touches no file: it marks cards as
 * changed or deleted and queues vCard writes, vCard deletions and pair writes, which Write carries
 * out. The steps refer to cards, entries and pairs by index, so nothing is erased from those
 * vectors during a run.
 */
#include "tesport/sync_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>

#include "common/card.h"
#include "common/card_lock.h"
#include "common/companion_names.h"
#include "common/note_slot.h"
#include "tesport/card_target.h"
#include "tesport/exporter.h"
#include "tesport/importer.h"
#include "tesport/sync_match.h"
#include "tesport/sync_state.h"
#include "tesport/sync_vcard.h"
#include "tesport/unicode_text.h"
#include "tesport/vcard_writer.h"

namespace tessel::tesport {
namespace {

constexpr const char* kAction = "Sync";
// The leading dot makes IsVcfName pass over a temporary file in the vdir, and the whole prefix
// lets Prepare recognise one that an earlier run left behind.
constexpr const char* kTempPrefix = ".tesport-";
// A vCard larger than this (photos included) is left alone as unreadable.
constexpr std::size_t kMostVcardBytes = std::size_t(16) << 20;

// Thrown from any step to end the run; Run turns it into the only outcome line added after it,
// with status 1.
struct Refusal {
  std::string message;
};

// One .vcf file of the vdir.
struct Entry {
  std::string file;
  std::string bytes;
  std::optional<Contact> contact;  // none when it cannot be read
  // Without the blanks at its end; empty when the vCard has no UID or could not be read.
  std::string uid;
  // Set once a pair, old or new, owns this file, so that no second pair or card is made from it.
  bool taken = false;
};

// A card of the card file as the run leaves it.
struct CardOut {
  SyncCard card;
  CardRecord record = BlankRecord();  // the record as it was, for a card left unchanged
  std::optional<NoteText> note;  // the note as it was, likewise
  bool changed = false;          // written from `card`
  int oldIndex = -1;             // its place in the card file before, -1 when new
  // A deleted card stays in the vector, since the plan holds indices into it; CheckLimits and
  // Files pass over it.
  bool deleted = false;
};

bool IsFolder(const std::string& path, dosfile::FileOps& ops) {
  struct stat st;
  return ops.Stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// The names in `folder`, sorted. A folder that is not there holds
// nothing; one that cannot be read refuses the run, since a vdir or state
// read as empty would make every synced contact look deleted.
std::vector<std::string> FolderNames(const std::string& folder, dosfile::FileOps& ops) {
  std::vector<std::string> names;
  if (ops.ListDirectory(folder, names) != 0) {
    if (errno == ENOENT) return {};
    throw Refusal{folder + ": cannot read the folder: " + std::strerror(errno) + "; nothing done."};
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool IsVcfName(const std::string& name) {
  if (name.empty() || name[0] == '.' || name.size() <= 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".vcf";
}

std::string Plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Puts a field on one message line: trailing blanks go and line breaks become slashes, so "ab\ncd
// " is shown as "ab / cd" in quotes.
std::string Quoted(std::string_view cardText) {
  std::string t(cardText);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  std::string out;
  for (std::size_t start = 0; start <= t.size();) {
    std::size_t end = t.find('\n', start);
    if (end == std::string::npos) end = t.size();
    out += CardTextToUtf8(std::string_view(t).substr(start, end - start));
    if (end < t.size()) out += " / ";
    start = end + 1;
  }
  return "\"" + out + "\"";
}

std::string FieldList(const SyncCard& a, const SyncCard& b) {
  std::string out;
  for (int f = 1; f <= kNoteField; ++f)
    if (a.Field(f) != b.Field(f)) out += (out.empty() ? "" : ", ") + FieldName(f);
  return out;
}

class SyncRun {
 public:
  SyncRun(const std::string& cardArgument, const std::string& vdir, const SyncOptions& options,
          dosfile::FileOps& ops)
      : target_(FindCardTarget(cardArgument)), vdir_(vdir), options_(options), ops_(ops) {}

  SyncOutcome Run() {
    try {
      Prepare();
      Read();
      Plan();
      CheckLimits();
      if (options_.dryRun) {
        // The list of changes also holds one line for each conflicting field, so five lines with
        // two conflicts are told as 3 changes and 2 conflicts.
        outcome_.messages.push_back("dry run: " + Plural(outcome_.changes.size() - conflicts_, "change", "changes") +
                                    " and " + Plural(conflicts_, "conflict", "conflicts") + "; nothing written");
        return std::move(outcome_);
      }
      Write();
      std::string summary = target_.CardPath() + " and " + vdir_ + " in step: " +
                            Plural(outcome_.changes.size() - conflicts_, "change", "changes");
      if (conflicts_ > 0) {
        summary += "; " + Plural(conflicts_, "conflict", "conflicts") +
                   " left as they were (--prefer local or --prefer remote settles them)";
        outcome_.status = 3;
      }
      outcome_.messages.push_back(summary);
    } catch (const Refusal& refusal) {
      // What was planned is not what was done: only the refusal is told.
      outcome_.changes.clear();
      outcome_.messages.push_back(refusal.message);
      outcome_.status = 1;
    }
    return std::move(outcome_);
  }

 private:
  // The lock, the folders, and what a run cut short left behind.
  void Prepare() {
    if (!IsFolder(vdir_, ops_)) throw Refusal{vdir_ + ": no such folder (the vdir that vdirsyncer keeps); nothing done."};
    // Taken before any card, note or state file is read, so the plan rests on files that tessel is
    // not changing meanwhile. The lock is a member and lasts as long as the SyncRun.
    if (lock_.Take(target_.CardPath()) == CardLockResult::InUse)
      throw Refusal{target_.CardPath() + ": File In Use (tessel has it open); nothing done. Leave the file in "
                    "tessel first."};
    // A change of tessel's own that a crash cut short leaves the two files
    // out of step until tessel's next load finishes it: read now, the notes
    // would seem changed and go to the other side.
    for (Companion journal : {Companion::NoteRemovalJournal, Companion::PutBackJournal})
      if (std::string name = target_.FindCompanion(journal); !name.empty())
        throw Refusal{target_.Path(name) + " says a change of tessel's was cut short; start tessel on " +
                      target_.CardPath() + " once to finish it. Nothing done."};
    std::string state = target_.FindCompanion(Companion::SyncState);
    // A companion already there keeps the spelling of its name; the standard name serves only when
    // none is found.
    stateFolder_ = target_.Path(state.empty() ? CompanionName(target_.cardName, Companion::SyncState) : state);
    std::string notes = target_.FindCompanion(Companion::Notes);
    noteFile_ = target_.Path(notes.empty() ? CompanionName(target_.cardName, Companion::Notes) : notes);
    if (options_.dryRun) {
      // A dry run only reports the unfinished change and returns before anything is finished or
      // cleaned up.
      if (TwoFileStepPending(stateFolder_))
        outcome_.changes.push_back("finish the change of the card and note files that a run left unfinished");
      return;
    }
    bool finished = false;
    // This has to come before Read: it may change the card and note files, and a plan made from
    // their earlier bytes would treat half a change as the user's edits.
    dosfile::FileStatus status = FinishTwoFileStep(stateFolder_, target_.CardPath(), noteFile_, finished, ops_);
    if (!status) throw Refusal{"cannot finish the last run's change of the card file: " + status.detail + "; nothing done."};
    if (finished) outcome_.messages.push_back("finished the change of " + target_.CardPath() + " that a run left unfinished");
    for (const std::string& name : FolderNames(vdir_, ops_))
      if (name.starts_with(kTempPrefix)) ops_.Unlink(JoinPath(vdir_, name));
    for (const std::string& name : FolderNames(stateFolder_, ops_))
      if (name.ends_with(".$$$")) ops_.Unlink(JoinPath(stateFolder_, name));
  }

  void Read() {
    // The target is looked up again because Prepare may just have finished a change of the card
    // file.
    target_ = CardTargetNamed(target_, target_.baseName);
    // No more is read than a card file and its notes can hold.
    struct stat st;
    // Refuses only from one whole record above the limit; a smaller excess is not a whole number
    // of records and is refused after reading.
    if (target_.exists && ops_.Stat(target_.CardPath(), &st) == 0 &&
        std::uintmax_t(st.st_size) >= std::uintmax_t(kMaxCards + 1) * kRecordSize)
      throw Refusal{target_.CardPath() + " holds more than " + std::to_string(kMaxCards) + " cards (" +
                    std::to_string(st.st_size) + " bytes); nothing done."};
    if (ops_.Stat(noteFile_, &st) == 0 && std::uintmax_t(st.st_size) >= std::uintmax_t(kMaxNotes + 1) * kNoteSlotSize)
      throw Refusal{noteFile_ + " holds more than " + std::to_string(kMaxNotes) + " notes (" + std::to_string(st.st_size) +
                    " bytes); nothing done."};
    if (target_.exists) {
      // The assignment makes the optional hold an empty string to read into. An empty file is thus
      // "", while a card file that is not there stays nullopt, and Files hands that difference on.
      dosfile::FileStatus status = dosfile::ReadWholeFile(target_.CardPath(), *(cardBytes_ = std::string()), kAction, ops_);
      if (!status) throw Refusal{"cannot read " + status.detail + "; nothing done."};
      if (cardBytes_->size() % kRecordSize != 0)
        throw Refusal{target_.CardPath() + " is not a whole number of cards (" + std::to_string(cardBytes_->size()) +
                      " bytes, not a multiple of 256); nothing done."};
    }
    if (ops_.Access(noteFile_, F_OK) == 0) {
      noteBytes_ = std::string();
      dosfile::FileStatus status = dosfile::ReadWholeFile(noteFile_, *noteBytes_, kAction, ops_);
      if (!status) throw Refusal{"cannot read " + status.detail + "; nothing done."};
    }
    std::vector<CardRecord> records = ParseCardFile(cardBytes_.value_or(""));
    for (std::size_t i = 0; i < records.size(); ++i) {
      CardOut out;
      out.record = records[i];
      if (records[i].HasNote()) {
        // Note indices count from 1, so index 3 begins after two slots. A card that points past
        // the end of the note file is given an empty slot to decode instead of a read out of
        // range.
        std::size_t at = std::size_t(records[i].NoteIndex() - 1) * kNoteSlotSize;
        std::string_view all = noteBytes_ ? std::string_view(*noteBytes_) : std::string_view();
        out.note = DecodeNoteSlot(at < all.size() ? all.substr(at, kNoteSlotSize) : std::string_view());
      }
      out.card = SyncCardOf(out.record, out.note ? &*out.note : nullptr);
      out.oldIndex = int(i);
      cards_.push_back(std::move(out));
    }
    for (const std::string& name : FolderNames(vdir_, ops_)) {
      if (!IsVcfName(name)) continue;
      Entry entry;
      entry.file = name;
      std::string path = JoinPath(vdir_, name);
      // One byte more than the limit is asked for, so a file that is too large shows itself by its
      // size without being read whole.
      dosfile::FileStatus status = dosfile::ReadFileStart(path, kMostVcardBytes + 1, entry.bytes, kAction, ops_);
      try {
        if (!status) throw FileInputError(path, status.detail);
        if (entry.bytes.size() > kMostVcardBytes)
          throw InputError(path, 0, "larger than " + std::to_string(kMostVcardBytes >> 20) + " MiB");
        entry.contact = ReadOneContact(entry.bytes, path);
        std::string uid = VcardLines::Parse(entry.bytes).Value("UID");
        while (!uid.empty() && (uid.back() == ' ' || uid.back() == '\t')) uid.pop_back();
        entry.uid = uid;
      } catch (const InputError& e) {
        outcome_.messages.push_back(e.Message() + "; left as it is, and its card kept");
      }
      // An unreadable vCard is kept in the list too, without a contact. Plan then finds it by file
      // name and MergePair leaves its pair alone; dropped here, it would look deleted and take its
      // unchanged card with it.
      entries_.push_back(std::move(entry));
    }
    std::vector<std::string> unreadable;
    // Without its pairs the run would take every card and contact for a new one, so a state that
    // cannot be read ends it.
    if (!ReadSyncState(stateFolder_, pairs_, unreadable, ops_))
      throw Refusal{stateFolder_ + ": cannot read the sync's state: " + std::strerror(errno) + "; nothing done."};
    for (const std::string& name : unreadable)
      outcome_.messages.push_back(name + ": not a state file of sync; passed over");
    // A card file that is gone (moved, or another directory) is not a
    // file whose cards were all deleted: taking it so would delete every
    // synced contact on the phone and the server.
    if (!target_.exists && !pairs_.empty())
      throw Refusal{target_.CardPath() + " is not there, but " + std::to_string(pairs_.size()) +
                    " contacts were synced with it (" + stateFolder_ +
                    "); nothing done. Remove that folder to sync anew."};
  }

  // The card the vCard gives now, field by field against the base: a
  // field whose standard properties did not change since the base is the
  // base card's, one that changed is what the import mapping makes of them
  // (an X-TESSEL- copy left stale by a phone counts for nothing), unless
  // the copy agrees with the standard properties, which then gives the
  // card whole.
  SyncCard RemoteView(const Entry& entry, const SyncPair& pair) {
    // A vCard that differs from the saved one only in ways NormalForm evens out counts as
    // unchanged and gives the base card itself, with no mapping that could alter a field.
    if (NormalForm(entry.bytes) == NormalForm(pair.vcard)) return pair.card;
    if (std::optional<SyncCard> copy = FreshCopy(*entry.contact)) return *copy;
    SyncCard now = StandardCard(*entry.contact), base;
    try {
      base = StandardCard(ReadOneContact(pair.vcard, "(base)"));
    } catch (const InputError&) {
      // With no readable base there is nothing to compare the properties with, so the card they
      // give now is taken whole.
      return now;
    }
    SyncCard view = pair.card;
    for (int f = 1; f <= kNoteField; ++f)
      if (now.Field(f) != base.Field(f)) view.Field(f) = now.Field(f);
    // The vCard's NOTE also carries the card's further lines, and the
    // import puts further phones and the like before it: where the note as
    // the import reads it still begins as the base's did before the card's
    // own note, only the rest is the note.
    const std::string& own = pair.card.note;
    // If the base's own note is "own" and its vCard reads as "Fax: 1\nown", the part before is
    // "Fax: 1\n", and a note now read as "Fax: 1\nnew" becomes "new". An empty own note is left
    // out because every text ends with it, which would make the whole base note count as the part
    // before.
    if (view.note != pair.card.note && !own.empty() && base.note.size() > own.size() && base.note.ends_with(own)) {
      std::string_view before = std::string_view(base.note).substr(0, base.note.size() - own.size());
      if (view.note.starts_with(before)) view.note.erase(0, before.size());
    }
    return view;
  }

  std::string Number(int cardIndex) const {
    const CardOut& c = cards_[std::size_t(cardIndex)];
    // Cards are numbered from 1 by their place in the file before the run, so the numbers in
    // messages do not shift when others are deleted.
    return c.oldIndex >= 0 ? "card " + std::to_string(c.oldIndex + 1) : std::string("new card");
  }
  std::string Label(int cardIndex) const {
    return Number(cardIndex) + " (" + cards_[std::size_t(cardIndex)].card.Name() + ")";
  }
  std::string PathOf(const std::string& file) const { return JoinPath(vdir_, file); }

  void Change(std::string line) { outcome_.changes.push_back(std::move(line)); }

  int AddCard(const SyncCard& card) {
    // The new card goes to the end and keeps oldIndex at -1. Growing the vector can move its
    // elements, so a CardOut reference taken earlier must not be used after this call.
    CardOut out;
    out.card = card;
    out.changed = true;
    cards_.push_back(std::move(out));
    cardsChanged_ = true;
    return int(cards_.size()) - 1;
  }
  void SetCard(int index, const SyncCard& card) {
    // Only `card` is replaced. The old record stays, as Files still takes the place of the card's
    // note from it.
    cards_[std::size_t(index)].card = card;
    cards_[std::size_t(index)].changed = true;
    cardsChanged_ = true;
  }
  void KeepPair(SyncPair pair, bool write) {
    // A pair passed with `write` false keeps its state file as it is. One that never comes through
    // here is forgotten: Write deletes its state file because the name is not in keptPairs_.
    if (write) pairWrites_.push_back(pair);
    keptPairs_.insert(PairFileName(pair.uid));
  }

  std::string NewUid(const CardRecord& record) {
    // The UID also becomes the file name, so both the known UIDs and the vdir are asked. If "x" is
    // taken, "x-2" is tried, then "x-3", until one is free.
    std::string base = CardUids({record})[0], uid = base;
    for (int n = 2; usedUids_.count(uid) || ops_.Access(PathOf(uid + ".vcf"), F_OK) == 0; ++n)
      uid = base + "-" + std::to_string(n);
    usedUids_.insert(uid);
    return uid;
  }

  std::string VcardOf(const SyncCard& card, const std::string& uid) {
    CardRecord record = RecordOf(card);
    std::optional<NoteText> note = NoteOf(card);
    // RecordOf gives a record marked as having no note. The number set here only marks that there
    // is one; it is no slot of the note file, and the text is passed beside it.
    if (note) record.noteNumber = kFirstNoteNumber;
    return CardToVcard(record, note ? &*note : nullptr, uid);
  }

  void Plan() {
    // The contacts of the pairs: by file name, else by UID.
    std::map<std::string, int> byFile, byUid;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      byFile.emplace(entries_[i].file, int(i));
      // Unreadable entries can be found by file name only. Where several files share a UID,
      // emplace keeps the first in name order.
      if (entries_[i].contact && !entries_[i].uid.empty()) byUid.emplace(entries_[i].uid, int(i));
      usedUids_.insert(entries_[i].uid);
    }
    std::vector<int> entryOf(pairs_.size(), -1);
    for (std::size_t p = 0; p < pairs_.size(); ++p) {
      usedUids_.insert(pairs_[p].uid);
      auto it = byFile.find(pairs_[p].file);
      if (it == byFile.end() || entries_[std::size_t(it->second)].taken) {
        // A renamed file is found again by its UID. A pair whose UID starts with "file:" was named
        // after its file, because the vCard's UID was missing or already in use, so it is not
        // looked up this way.
        it = pairs_[p].uid.starts_with("file:") ? byUid.end() : byUid.find(pairs_[p].uid);
        if (it != byUid.end() && entries_[std::size_t(it->second)].taken) it = byUid.end();
      }
      if (it == byFile.end() || it == byUid.end()) continue;
      entryOf[p] = it->second;
      entries_[std::size_t(it->second)].taken = true;
    }
    // The cards of the pairs.
    std::vector<SyncCard> images;
    for (const CardOut& c : cards_) images.push_back(c.card);
    std::vector<const SyncCard*> bases;
    // These point into pairs_, which must not grow or be reordered while MatchCards uses them.
    for (const SyncPair& pair : pairs_) bases.push_back(&pair.card);
    std::vector<int> baseOf = MatchCards(images, bases);
    std::vector<int> cardOf(pairs_.size(), -1);
    for (std::size_t c = 0; c < baseOf.size(); ++c)
      if (baseOf[c] >= 0) cardOf[std::size_t(baseOf[c])] = int(c);

    // New cards and new contacts that give the same card are one.
    std::multimap<std::string, int> newContacts;  // by the card they give
    std::map<int, SyncCard> fullCards;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].taken || !entries_[i].contact) continue;
      // Worked out once for each contact that no pair claims, then used both to find an equal new
      // card and to add the card if there is none.
      fullCards[int(i)] = FullCard(*entries_[i].contact);
    }
    auto key = [](const SyncCard& c) {
      std::string k;
      for (const std::string& line : c.lines) k += line;
      return k + '\0' + c.note;
    };
    for (const auto& [i, card] : fullCards) newContacts.emplace(key(card), i);
    std::vector<bool> cardPaired(cards_.size(), false);
    for (std::size_t c = 0; c < baseOf.size(); ++c) cardPaired[c] = baseOf[c] >= 0;
    auto pairNew = [&](int c, int e) {
      Entry& entry = entries_[std::size_t(e)];
      entry.taken = true;
      cardPaired[std::size_t(c)] = true;
      std::string uid = entry.uid.empty() || usedPairUids_.count(entry.uid) ? "file:" + entry.file : entry.uid;
      usedPairUids_.insert(uid);
      // Both sides already agree, so only the pair is saved. This also picks up contacts that a
      // run wrote before it was cut short, ahead of saving their pairs, which would otherwise be
      // doubled.
      KeepPair({uid, entry.file, entry.bytes, cards_[std::size_t(c)].card}, true);
    };
    for (std::size_t c = 0; c < cards_.size(); ++c) {
      if (cardPaired[c]) continue;
      // Equal contacts share a key, and each is used once: two equal new cards and two such
      // contacts make two pairs.
      auto [from, to] = newContacts.equal_range(key(cards_[c].card));
      for (auto it = from; it != to; ++it)
        if (!entries_[std::size_t(it->second)].taken) {
          pairNew(int(c), it->second);
          break;
        }
    }
    for (const SyncPair& pair : pairs_) usedPairUids_.insert(pair.uid);

    for (std::size_t p = 0; p < pairs_.size(); ++p) MergePair(pairs_[p], cardOf[p], entryOf[p], cardPaired);

    // What is new on one side only.
    for (std::size_t c = 0; c < cardPaired.size(); ++c) {
      // The loop runs to the size of cardPaired, which is the number of cards read. Cards that
      // MergePair added lie beyond it and are passed over, since they already have a contact.
      if (cardPaired[c] || cards_[c].deleted) continue;
      std::string uid = NewUid(cards_[c].record);
      std::string file = uid + ".vcf";
      std::string bytes = VcardOf(cards_[c].card, uid);
      vcardWrites_.emplace_back(file, bytes);
      KeepPair({uid, file, bytes, cards_[c].card}, true);
      Change("add contact " + PathOf(file) + " from " + Label(int(c)));
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      Entry& entry = entries_[i];
      if (entry.taken || !entry.contact) continue;
      int c = AddCard(fullCards[int(i)]);
      entry.taken = true;
      // The UID names the state file, so two pairs must not share one. If a.vcf and b.vcf carry
      // the same UID, the second is kept as "file:b.vcf".
      std::string uid = entry.uid.empty() || usedPairUids_.count(entry.uid) ? "file:" + entry.file : entry.uid;
      usedPairUids_.insert(uid);
      KeepPair({uid, entry.file, entry.bytes, cards_[std::size_t(c)].card}, true);
      Change("add " + Label(c) + " from " + PathOf(entry.file));
    }
  }

  // Settles one old pair, where `c` or `e` is -1 if that side is gone. A deletion is carried over
  // only when the other side is unchanged since the base; otherwise the changed side brings the
  // deleted one back.
  void MergePair(const SyncPair& pair, int c, int e, std::vector<bool>& cardPaired) {
    Entry* entry = e >= 0 ? &entries_[std::size_t(e)] : nullptr;
    // A vCard that cannot be read: the pair stays as it is, its card kept.
    if (entry && !entry->contact) {
      KeepPair(pair, false);
      return;
    }
    if (c < 0 && !entry) {
      // The pair is not kept, and that is what makes Write remove its state file.
      Change("forget " + pair.uid + ": deleted on both sides");
      return;
    }
    if (c < 0) {
      if (NormalForm(entry->bytes) == NormalForm(pair.vcard)) {
        vcardDeletes_.push_back(entry->file);
        Change("delete contact " + PathOf(entry->file) + " (its card was deleted)");
        return;
      }
      // Changed there: it comes back (or is already back, from a run
      // cut short).
      SyncCard view = RemoteView(*entry, pair);
      for (std::size_t k = 0; k < cardPaired.size(); ++k)
        if (!cardPaired[k] && !cards_[k].deleted && cards_[k].card == view) {
          // Marking the card as paired stops Plan from making another contact of it afterwards.
          cardPaired[k] = true;
          KeepPair({pair.uid, entry->file, entry->bytes, view}, true);
          return;
        }
      int added = AddCard(view);
      KeepPair({pair.uid, entry->file, entry->bytes, view}, true);
      Change("add " + Label(added) + " from " + PathOf(entry->file) + " (its card was deleted, the contact changed)");
      return;
    }
    CardOut& card = cards_[std::size_t(c)];
    if (!entry) {
      if (card.card == pair.card) {
        card.deleted = true;
        cardsChanged_ = true;
        Change("delete " + Label(c) + " (" + PathOf(pair.file) + " was deleted)");
        return;
      }
      // The contact is made again from the card under the pair's UID and file name, so the same
      // pair goes on.
      std::string bytes = VcardOf(card.card, pair.uid);
      vcardWrites_.emplace_back(pair.file, bytes);
      KeepPair({pair.uid, pair.file, bytes, card.card}, true);
      Change("add contact " + PathOf(pair.file) + " from " + Label(c) + " (the contact was deleted, the card changed)");
      return;
    }
    const SyncCard local = card.card, remote = RemoteView(*entry, pair);
    SyncCard merged = local;
    std::vector<std::string> conflicts;
    for (int f = 1; f <= kNoteField; ++f) {
      const std::string &b = pair.card.Field(f), &l = local.Field(f), &r = remote.Field(f);
      // With base A, card B and vCard A, the card's B stays. With card A and vCard B, B is taken.
      // With card B and vCard C, C wins under Prefer::Remote, B stays under Prefer::Local, and
      // Prefer::None makes a conflict.
      if (l == r || r == b) continue;
      if (l == b || options_.prefer == Prefer::Remote) {
        merged.Field(f) = r;
      } else if (options_.prefer == Prefer::None) {
        conflicts.push_back("conflict: " + Number(c) + ", UID " + pair.uid + ", " + FieldName(f) + ": card " +
                            Quoted(l) + ", vCard " + Quoted(r));
      }
    }
    // One conflicting field holds back the whole pair, including fields that merged cleanly. The
    // old base is kept, so the next run meets the same differences and can still settle them.
    if (!conflicts.empty()) {
      for (std::string& line : conflicts) Change(std::move(line));
      conflicts_ += conflicts.size();
      KeepPair(pair, false);
      return;
    }
    std::string bytes = entry->bytes;
    if (merged != remote) {
      // The contact's present bytes are patched from the remote view to the merged card, where
      // VcardOf would start from the card alone.
      bytes = PatchVcard(entry->bytes, remote, merged, pair.uid);
      vcardWrites_.emplace_back(entry->file, bytes);
      Change("change contact " + PathOf(entry->file) + " from " + Label(c) + ": " + FieldList(remote, merged));
    }
    if (merged != local) {
      Change("change " + Label(c) + " from " + PathOf(entry->file) + ": " + FieldList(local, merged));
      SetCard(c, merged);
    }
    SyncPair next{pair.uid, entry->file, bytes, merged};
    // The pair can need saving with no file changed: when both sides made the same edit, the base
    // still has to move on to it.
    KeepPair(next, PairText(next) != PairText(pair));
  }

  void CheckLimits() {
    std::size_t total = 0, notes = 0;
    for (const CardOut& c : cards_) {
      if (c.deleted) continue;
      ++total;
      // A changed card is judged by its new note, as its record is the old one or blank. Deleted
      // cards are not counted, so they make room for added ones.
      if (c.changed ? !c.card.note.empty() : c.record.HasNote()) ++notes;
    }
    const std::string name = target_.CardPath();
    if (total > std::size_t(kMaxCards))
      throw Refusal{name + " would hold " + std::to_string(total) + " cards, but a card file holds at most " +
                    std::to_string(kMaxCards) + "; nothing changed."};
    if (notes > std::size_t(kMaxNotes))
      throw Refusal{name + " would hold " + std::to_string(notes) + " notes, but a card file holds at most " +
                    std::to_string(kMaxNotes) + "; nothing changed."};
  }

  // The card file and note file as the run leaves them: the cards in
  // their order, the new ones at the end; the notes keep the order of
  // their slots, new ones after them.
  TwoFileStep Files() {
    TwoFileStep step;
    step.cardFile = target_.CardPath();
    step.noteFile = noteFile_;
    step.cardBefore = cardBytes_;
    step.notesBefore = noteBytes_;
    struct Out {
      CardRecord record;
      std::optional<NoteText> note;
      int order;
    };
    std::vector<Out> out;
    for (const CardOut& c : cards_) {
      if (c.deleted) continue;
      Out o;
      if (c.changed) {
        o.record = RecordOf(c.card);
        o.note = NoteOf(c.card);
      } else {
        o.record = c.record;
        o.note = c.record.HasNote() ? c.note : std::nullopt;
      }
      // Note numbers fit in a byte, so 1000 and up sorts behind every old slot. A card that had
      // slot 4 sorts as 4 even if its note changed; a first note on the third card kept sorts as
      // 1002.
      o.order = c.oldIndex >= 0 && c.record.HasNote() ? c.record.NoteIndex() : 1000 + int(out.size());
      out.push_back(std::move(o));
    }
    std::vector<std::size_t> withNotes;
    for (std::size_t i = 0; i < out.size(); ++i)
      if (out[i].note) withNotes.push_back(i);
    // Stable, so cards whose records name the same slot stay in card order, and each then gets a
    // slot of its own.
    std::stable_sort(withNotes.begin(), withNotes.end(), [&](std::size_t a, std::size_t b) { return out[a].order < out[b].order; });
    std::string notes;
    for (std::size_t slot = 0; slot < withNotes.size(); ++slot) {
      Out& o = out[withNotes[slot]];
      // Slots are numbered anew without gaps: with 9 for no note, the first gets 10. The number is
      // narrowed to a byte, so CheckLimits has to come before Write.
      o.record.noteNumber = uint8_t(kNoNoteNumber + slot + 1);
      notes += EncodeNoteSlot(*o.note);
    }
    std::string bytes;
    for (Out& o : out) {
      if (!o.note && o.record.HasNote()) o.record.noteNumber = kNoNoteNumber;
      bytes.append(o.record.Bytes());
    }
    step.cardAfter = bytes;
    // No empty note file is created where there was none, but one that was there is written empty
    // when its last note goes.
    step.notesAfter = notes.empty() && !noteBytes_ ? std::nullopt : std::optional<std::string>(notes);
    return step;
  }

  void Write() {
    // The order matters: card and note files, then vCards, then deletions, and the pairs last. A
    // run that stops in between leaves the old bases, so the next one finds sides that already
    // agree or differ from the base on one side only, and completes them. Pairs saved first would
    // make the side not yet written look freshly edited.
    if (cardsChanged_) {
      TwoFileStep step = Files();
      if (ops_.Mkdir(stateFolder_, 0777) != 0 && errno != EEXIST)
        throw Refusal{"sync failed: " + stateFolder_ + ": mkdir: " + std::strerror(errno) + "; nothing changed."};
      dosfile::FileStatus status = RunTwoFileStep(stateFolder_, step, ops_);
      if (!status) throw Refusal{"sync failed: " + status.detail + "; the card and note files are as they were."};
    }
    std::vector<FileWrite> writes;
    for (const auto& [file, bytes] : vcardWrites_) writes.push_back({PathOf(file), PathOf(kTempPrefix + file + ".tmp"), bytes});
    dosfile::FileStatus status = ReplaceFiles(writes, ops_);
    if (!status) throw Refusal{"sync failed: " + status.detail + "; the next sync finishes the work."};
    for (const std::string& file : vcardDeletes_)
      if (ops_.Unlink(PathOf(file)) != 0 && errno != ENOENT)
        throw Refusal{"sync failed: " + PathOf(file) + ": delete: " + std::strerror(errno) +
                      "; the next sync finishes the work."};
    // Nothing to save and as many pairs kept as were read means that none was added, changed or
    // forgotten, so the state folder is left untouched.
    if (pairWrites_.empty() && keptPairs_.size() == pairs_.size()) return;
    // The folder was made above only if cards changed, so a first sync that merely adds contacts
    // needs it made here.
    if (ops_.Mkdir(stateFolder_, 0777) != 0 && errno != EEXIST)
      throw Refusal{"sync failed: " + stateFolder_ + ": mkdir: " + std::strerror(errno) + "; the next sync finishes the work."};
    writes.clear();
    for (const SyncPair& pair : pairWrites_) {
      std::string path = JoinPath(stateFolder_, PairFileName(pair.uid));
      writes.push_back({path, path + ".$$$", PairText(pair)});
    }
    status = ReplaceFiles(writes, ops_);
    if (!status) throw Refusal{"sync failed: " + status.detail + "; the next sync finishes the work."};
    // New pairs are already in place and protected by keptPairs_. A file that cannot be removed
    // does no harm to the result: its pair is read again next time and dropped once both sides are
    // gone.
    for (const std::string& name : FolderNames(stateFolder_, ops_))
      if (name.ends_with(".pair") && !keptPairs_.count(name)) ops_.Unlink(JoinPath(stateFolder_, name));
  }

  CardTarget target_;
  std::string vdir_;
  SyncOptions options_;
  dosfile::FileOps& ops_;
  SyncOutcome outcome_;
  CardLock lock_;
  std::string stateFolder_, noteFile_;
  // nullopt when the file is not there, which is not the same as an empty file.
  std::optional<std::string> cardBytes_, noteBytes_;
  std::vector<CardOut> cards_;
  std::vector<Entry> entries_;
  std::vector<SyncPair> pairs_;
  // In turn: UIDs a new contact may not take, UIDs that already name a pair, and the state file
  // names to keep.
  std::set<std::string> usedUids_, usedPairUids_, keptPairs_;
  std::vector<SyncPair> pairWrites_;
  std::vector<std::pair<std::string, std::string>> vcardWrites_;
  std::vector<std::string> vcardDeletes_;
  bool cardsChanged_ = false;
  std::size_t conflicts_ = 0;
};

}  // namespace

// Every call needs a SyncRun of its own, since Run moves the outcome out and never resets the
// plan.
SyncOutcome RunSync(const std::string& cardFileArgument, const std::string& vdir, const SyncOptions& options,
                    dosfile::FileOps& ops) {
  return SyncRun(cardFileArgument, vdir, options, ops).Run();
}

}  // namespace tessel::tesport
