/*
 * Turns card records into the bytes of a card file and back, fills and blanks single cards, and
 * derives card file names. Records are copied as raw memory both ways, so the layout of CardRecord
 * is the file format and any change to the struct changes the files. Whole-file reads and writes
 * pass through ParseCardFile and CardFileBytes, while dosfile does the disk work and supplies the
 * status returned to the caller.
 */
#include "common/card.h"

#include <algorithm>
#include <cstring>

#include "common/text_fold.h"

namespace tessel {

void CardRecord::SetLine(int n, std::string_view value) {
  std::size_t width = LineWidth(n);
  std::size_t kept = std::min(width, value.size());
  char* line = LineData(n);
  std::memcpy(line, value.data(), kept);
  std::memset(line + kept, ' ', width - kept);
}

void MakeBlank(CardRecord& record) {
  std::memset(record.text, ' ', sizeof record.text);
  record.SetLine(3, kBlankRecordText);
  record.noteNumber = kNoNoteNumber;
}

CardRecord BlankRecord() {
  CardRecord record;
  MakeBlank(record);
  return record;
}

CardRecord RecordFromBytes(std::string_view bytes) {
  CardRecord record;
  std::memcpy(&record, bytes.data(), std::min(bytes.size(), kRecordSize));
  if (bytes.size() < kRecordSize)
    std::memset(reinterpret_cast<char*>(&record) + bytes.size(), ' ', kRecordSize - bytes.size());
  return record;
}

std::string MakeBaseName(std::string& text) {
  FoldInPlace(text);
  // Only the first eight typed characters count, dropped ones included:
  // C:\DATA\PHONE.TSL gives CDATA, Phone-List gives PHONE-LI.
  std::string base;
  for (std::size_t i = 0; i < text.size() && i < 8; ++i) {
    char c = text[i];
    if (c == '.') break;
    bool kept = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (kept) base += c;
  }
  // Empty text or a leading dot ends here too: ".TSL" stops at its first character.
  return base.empty() ? "ADDRESS" : base;
}

std::string CardFileNameFor(std::string_view baseName) { return std::string(baseName) + ".TSL"; }

std::string BaseNameOf(std::string_view cardFileName) {
  auto dot = cardFileName.rfind('.');
  // Without a dot, rfind gives npos and substr keeps the whole name.
  return std::string(cardFileName.substr(0, dot));
}

// Note bytes 9, 12 and 10 give 3: the 9 links nothing, the others link slots 3 and 1.
int LastLinkedSlot(std::span<const CardRecord> cards) {
  int last = 0;
  for (const CardRecord& card : cards)
    if (card.HasNote()) last = std::max(last, card.NoteIndex());
  return last;
}

std::vector<CardRecord> ParseCardFile(std::string_view bytes) {
  // Division rounds down: 600 bytes make two records, and the last 88 are left out.
  std::vector<CardRecord> records(CardRecordCount(bytes.size()));
  if (!records.empty()) std::memcpy(records.data(), bytes.data(), records.size() * kRecordSize);
  return records;
}

std::string CardFileBytes(std::span<const CardRecord> records) {
  std::string bytes(records.size() * kRecordSize, '\0');
  if (!records.empty()) std::memcpy(bytes.data(), records.data(), bytes.size());
  return bytes;
}

dosfile::FileStatus ReadWholeCardFile(const std::string& name, std::vector<CardRecord>& records,
                                      dosfile::FileOps& ops) {
  std::string bytes;
  dosfile::FileStatus status = dosfile::ReadWholeFile(name, bytes, "Read", ops);
  // On a failed read the caller's records stay as they were.
  if (status) records = ParseCardFile(bytes);
  return status;
}

dosfile::FileStatus WriteWholeCardFile(const std::string& name, std::span<const CardRecord> records,
                                       dosfile::FileOps& ops) {
  std::string path;
  const dosfile::FileStatus status = dosfile::DiskNameToWrite(name, path, "Save", ops);
  if (!status) return status;
  return dosfile::ReplaceFile(path, CardFileBytes(records), "Save", ops);
}

}  // namespace tessel
