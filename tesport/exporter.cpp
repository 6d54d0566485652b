#include "tesport/exporter.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "tesport/card_target.h"
#include "tesport/csv_contacts.h"
#include "tesport/vcard_writer.h"

namespace tessel::tesport {

namespace {

constexpr std::size_t kCardPiece = 256 * kRecordSize;
constexpr int kWindowSlots = 32;

}  // namespace

CardStream::CardStream(const std::string& cardFileArgument, dosfile::FileOps& ops) : ops_(ops) {
  CardTarget target = FindCardTarget(cardFileArgument);
  cardPath_ = target.CardPath();
  if (!target.exists) throw InputError(cardPath_, 0, "no such card file");
  dosfile::FileStatus status = dosfile::OpenRegularFile(cardPath_, cardFd_, "Read", ops_);
  if (!status) throw FileInputError(cardPath_, status.detail);
  if (std::string noteName = target.FindCompanion(Companion::Notes); !noteName.empty()) {
    notePath_ = target.Path(noteName);
    status = dosfile::OpenRegularFile(notePath_, noteFd_, "Read", ops_);
    if (!status) {
      ops_.Close(cardFd_);
      throw FileInputError(notePath_, status.detail);
    }
  }
}

CardStream::~CardStream() {
  if (cardFd_ >= 0) ops_.Close(cardFd_);
  if (noteFd_ >= 0) ops_.Close(noteFd_);
}

void CardStream::Fail(const std::string& path, int error) const {
  throw InputError(path, 0, std::string("read: ") + std::strerror(error));
}

// The next piece of the card file. A piece is cut short only by the end
// of the file, so every piece but the last holds whole records.
void CardStream::ReadCards() {
  cards_.resize(kCardPiece);
  ssize_t got = dosfile::ReadFully(ops_, cardFd_, cards_.data(), kCardPiece);
  if (got < 0) Fail(cardPath_, errno);
  cards_.resize(std::size_t(got));
  cardsEnd_ = std::size_t(got) < kCardPiece;
  at_ = 0;
}

// Decodes slot `slot` into note_, reading a window of slots around it
// when the one held lacks it: from it on after a slot below it, up to it
// after one above it, so that slots in falling order share windows too.
void CardStream::ReadNote(int slot) {
  if (slot == decoded_) return;
  if (noteFd_ >= 0 && (windowFirst_ == 0 || slot < windowFirst_ || slot >= windowFirst_ + kWindowSlots)) {
    const int first = windowFirst_ != 0 && slot < windowFirst_ ? std::max(1, slot - kWindowSlots + 1) : slot;
    window_.resize(kWindowSlots * kNoteSlotSize);
    ssize_t got = dosfile::PreadFully(ops_, noteFd_, window_.data(), window_.size(), off_t(first - 1) * off_t(kNoteSlotSize));
    if (got < 0) Fail(notePath_, errno);
    window_.resize(std::size_t(got));
    windowFirst_ = first;
  }
  std::size_t at = std::size_t(slot - windowFirst_) * kNoteSlotSize;
  std::string_view bytes = at < window_.size() ? std::string_view(window_).substr(at, kNoteSlotSize) : std::string_view();
  DecodeNoteSlotInto(bytes, note_);
  decoded_ = slot;
}

bool CardStream::Next() {
  if (at_ + kRecordSize > cards_.size()) {
    if (cardsEnd_) return false;
    ReadCards();
    if (cards_.size() < kRecordSize) return false;
  }
  std::memcpy(&card_, cards_.data() + at_, kRecordSize);
  at_ += kRecordSize;
  ++count_;
  if (card_.HasNote()) ReadNote(card_.NoteIndex());
  return true;
}

CardsWithNotes ReadCardsWithNotes(const std::string& cardFileArgument, dosfile::FileOps& ops) {
  CardStream stream(cardFileArgument, ops);
  CardsWithNotes file;
  while (stream.Next()) {
    file.cards.push_back(stream.card());
    file.notes.push_back(stream.note() ? HeldNote(*stream.note()) : HeldNote());
  }
  return file;
}

const std::string& CardUidMaker::Next(const CardRecord& card) {
  // FNV-1a, 64 bits, over the 35 bytes of line 1.
  uint64_t hash = 14695981039346656037ull;
  for (char c : card.Line(1)) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  int n = ++seen_[hash];
  uid_ = "tessel-0000000000000000";
  for (std::size_t i = uid_.size(); hash != 0; hash >>= 4) uid_[--i] = "0123456789abcdef"[hash & 0xF];
  if (n > 1) uid_ += '-' + std::to_string(n);
  return uid_;
}

std::vector<std::string> CardUids(const std::vector<CardRecord>& cards) {
  CardUidMaker maker;
  std::vector<std::string> uids;
  uids.reserve(cards.size());
  for (const CardRecord& card : cards) uids.push_back(maker.Next(card));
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
bool ExportInPieces(std::string out, CardStream& cards, const TextSink& sink, AppendCard append) {
  out.reserve(kPiece + 4096);
  while (cards.Next()) {
    append(out, cards.card(), cards.note());
    if (out.size() >= kPiece) {
      if (!sink(out)) return false;
      out.clear();
    }
  }
  return out.empty() || sink(out);
}

}  // namespace

bool ExportVcards(CardStream& cards, const TextSink& sink) {
  CardUidMaker uids;
  VcardWriter writer;
  return ExportInPieces({}, cards, sink, [&](std::string& out, const CardRecord& card, const NoteText* note) {
    writer.Append(out, card, note, uids.Next(card));
  });
}

bool ExportCsv(CardStream& cards, const TextSink& sink) {
  CsvRowWriter writer;
  return ExportInPieces(CsvExportHeader(), cards, sink, [&](std::string& out, const CardRecord& card, const NoteText* note) {
    writer.Append(out, card, note);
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
