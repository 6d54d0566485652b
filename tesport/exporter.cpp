#include "tesport/exporter.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "tesport/card_target.h"
#include "tesport/csv_contacts.h"
#include "tesport/vcard_writer.h"

namespace tessel::tesport {

CardsWithNotes ReadCardsWithNotes(const std::string& cardFileArgument, dosfile::FileOps& ops) {
  CardTarget target = FindCardTarget(cardFileArgument);
  if (!target.exists) throw InputError(target.CardPath(), 0, "no such card file");
  std::string bytes;
  dosfile::FileStatus status = dosfile::ReadWholeFile(target.CardPath(), bytes, "Read", ops);
  if (!status) throw InputError(target.CardPath(), 0, status.detail);
  CardsWithNotes file;
  file.cards = ParseCardFile(bytes);
  std::string notes;
  if (std::string noteName = target.FindCompanion(Companion::Notes); !noteName.empty()) {
    status = dosfile::ReadWholeFile(target.Path(noteName), notes, "Read", ops);
    if (!status) throw InputError(target.Path(noteName), 0, status.detail);
  }
  file.notes.reserve(file.cards.size());
  NoteText lines;  // each note's lines in turn, packed as it is held
  for (const CardRecord& card : file.cards) {
    if (!card.HasNote()) {
      file.notes.emplace_back();
      continue;
    }
    std::size_t at = std::size_t(card.NoteIndex() - 1) * kNoteSlotSize;
    DecodeNoteSlotInto(at < notes.size() ? std::string_view(notes).substr(at, kNoteSlotSize) : std::string_view(), lines);
    file.notes.push_back(lines);
  }
  return file;
}

std::vector<std::string> CardUids(const std::vector<CardRecord>& cards) {
  std::vector<std::string> uids;
  std::unordered_map<std::string, int> seen;
  for (const CardRecord& card : cards) {
    // FNV-1a, 64 bits, over the 35 bytes of line 1.
    uint64_t hash = 14695981039346656037ull;
    for (char c : card.Line(1)) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 1099511628211ull;
    }
    std::string uid = "tessel-0000000000000000";
    for (std::size_t i = uid.size(); hash != 0; hash >>= 4) uid[--i] = "0123456789abcdef"[hash & 0xF];
    int n = ++seen[uid];
    if (n > 1) uid += '-' + std::to_string(n);
    uids.push_back(uid);
  }
  return uids;
}

namespace {

// Card i's note unpacked into `scratch` (one note at a time, its room
// reused card after card), or null.
const NoteText* NoteOf(const CardsWithNotes& file, std::size_t i, NoteText& scratch) {
  if (!file.notes[i]) return nullptr;
  file.notes[i].UnpackInto(scratch);
  return &scratch;
}

}  // namespace

namespace {

constexpr std::size_t kPiece = 64 * 1024;

// Appends each card's text to one buffer, handing it to the sink whenever
// it holds a piece.
template <typename AppendCard>
bool ExportInPieces(std::string out, std::size_t cards, const TextSink& sink, AppendCard append) {
  out.reserve(kPiece + 4096);
  for (std::size_t i = 0; i < cards; ++i) {
    append(out, i);
    if (out.size() >= kPiece) {
      if (!sink(out)) return false;
      out.clear();
    }
  }
  return out.empty() || sink(out);
}

}  // namespace

bool ExportVcards(const CardsWithNotes& file, const TextSink& sink) {
  const std::vector<std::string> uids = CardUids(file.cards);
  NoteText scratch;
  return ExportInPieces({}, file.cards.size(), sink, [&](std::string& out, std::size_t i) {
    AppendVcard(out, file.cards[i], NoteOf(file, i, scratch), uids[i]);
  });
}

bool ExportCsv(const CardsWithNotes& file, const TextSink& sink) {
  NoteText scratch;
  return ExportInPieces(CsvExportHeader(), file.cards.size(), sink, [&](std::string& out, std::size_t i) {
    out += CardToCsvRow(file.cards[i], NoteOf(file, i, scratch));
  });
}

dosfile::FileStatus ExportVdir(const CardsWithNotes& file, const std::string& folder, dosfile::FileOps& ops) {
  struct stat st;
  if (ops.Stat(folder, &st) != 0) {
    if (ops.Mkdir(folder, 0777) != 0) return dosfile::FileStatus::Failed("Export", folder, "mkdir", errno);
  } else if (!S_ISDIR(st.st_mode)) {
    return dosfile::FileStatus::Failed("Export", folder, "open", ENOTDIR);
  }
  std::vector<std::string> uids = CardUids(file.cards);
  NoteText scratch;
  for (std::size_t i = 0; i < file.cards.size(); ++i) {
    std::string path = folder + (folder.ends_with("/") ? "" : "/") + uids[i] + ".vcf";
    dosfile::FileStatus status =
        dosfile::ReplaceFile(path, CardToVcard(file.cards[i], NoteOf(file, i, scratch), uids[i]), "Export", ops);
    if (!status) return status;
  }
  return dosfile::FileStatus::Ok();
}

}  // namespace tessel::tesport
