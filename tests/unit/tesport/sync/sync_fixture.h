// A scratch folder with a card file, its note file and a vdir, and tesport
// sync run on them in this process.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/card.h"
#include "common/note_slot.h"
#include "support/test_support.h"
#include "tesport/command_line.h"
#include "tesport/exporter.h"
#include "tesport/sync_card.h"
#include "tesport/sync_vcard.h"

namespace tessel::tesport {

struct TestCard {
  std::vector<std::string> lines;  // lines 1-9, missing ones blank
  std::string note = "";           // lines joined by "\n"
};

struct SyncResult {
  int status;
  std::string out, err;
};

class SyncTest : public ::testing::Test {
 protected:
  // The current folder: the fixture's scratch folder, or one that a test
  // made for a case of its own.
  static std::filesystem::path Root() { return std::filesystem::current_path(); }
  static std::filesystem::path Vdir() { return Root() / "vdir"; }

  void SetUp() override { std::filesystem::create_directory(Vdir()); }

  static SyncCard Card(const TestCard& t) {
    CardRecord record = BlankRecord();
    for (int n = 1; n <= kLineCount; ++n) record.SetLine(n, std::size_t(n) <= t.lines.size() ? t.lines[std::size_t(n - 1)] : "");
    SyncCard card = SyncCardOf(record, nullptr);
    card.note = t.note;
    return card;
  }

  void WriteCards(const std::vector<SyncCard>& cards) {
    std::string bytes, notes;
    int slot = 0;
    for (const SyncCard& card : cards) {
      CardRecord record = RecordOf(card);
      if (auto note = NoteOf(card)) {
        record.noteNumber = uint8_t(kNoNoteNumber + ++slot);
        notes += EncodeNoteSlot(*note);
      }
      bytes.append(record.Bytes());
    }
    tessel::testing::WriteFileBytes(Root() / "ADDRESS.TSL", bytes);
    if (slot > 0) tessel::testing::WriteFileBytes(Root() / "ADDRESS.TSN", notes);
    else std::filesystem::remove(Root() / "ADDRESS.TSN");
  }

  std::vector<SyncCard> Cards() {
    std::vector<SyncCard> out;
    if (!std::filesystem::exists(Root() / "ADDRESS.TSL")) return out;
    CardsWithNotes file = ReadCardsWithNotes("ADDRESS", dosfile::RealFileOps());
    for (std::size_t i = 0; i < file.cards.size(); ++i)
      out.push_back(SyncCardOf(file.cards[i], file.notes[i] ? &*file.notes[i] : nullptr));
    return out;
  }

  // The vdir's files and their bytes.
  std::map<std::string, std::string> Vcards() {
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(Vdir()))
      out[entry.path().filename().string()] = tessel::testing::ReadFileBytes(entry.path());
    return out;
  }
  // The card each vCard gives by its standard properties.
  std::map<std::string, SyncCard> VcardCards() {
    std::map<std::string, SyncCard> out;
    for (const auto& [file, bytes] : Vcards()) out[file] = StandardCard(ReadOneContact(bytes, file));
    return out;
  }
  void WriteVcard(const std::string& file, const std::string& bytes) {
    tessel::testing::WriteFileBytes(Vdir() / file, bytes);
  }
  std::string ReadVcard(const std::string& file) { return tessel::testing::ReadFileBytes(Vdir() / file); }
  // Replaces the first `from` in a vCard file by `to`.
  void EditVcard(const std::string& file, const std::string& from, const std::string& to) {
    std::string bytes = ReadVcard(file);
    std::size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << bytes;
    bytes.replace(at, from.size(), to);
    WriteVcard(file, bytes);
  }

  // Replaces the first content line that holds `text` by `line`.
  void ReplaceLine(const std::string& file, const std::string& text, const std::string& line) {
    std::string bytes = ReadVcard(file);
    std::size_t at = bytes.find(text);
    ASSERT_NE(at, std::string::npos) << text << " in " << bytes;
    std::size_t start = bytes.rfind('\n', at) + 1, end = bytes.find("\r\n", at);
    bytes.replace(start, end - start, line);
    WriteVcard(file, bytes);
  }

  SyncResult Sync(std::vector<std::string> options = {}) { return Sync(dosfile::RealFileOps(), std::move(options)); }
  SyncResult Sync(dosfile::FileOps& ops, std::vector<std::string> options = {}) {
    std::vector<std::string> args{"sync"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("ADDRESS");
    args.push_back("vdir");
    console::StringIn in;
    console::StringOut out, err;
    int status = RunTesport(args, in, out, err, ops);
    return {status, out.str(), err.str()};
  }

  // A sync that must find nothing more to do.
  void ExpectSettled() {
    SyncResult again = Sync();
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "") << "a second sync should have nothing to do";
  }

  // Every file under the scratch folder with its bytes.
  std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Root()))
      if (entry.is_regular_file())
        out[std::filesystem::relative(entry.path(), Root()).string()] =
            tessel::testing::ReadFileBytes(entry.path());
    return out;
  }

  tessel::testing::ScratchDir scratch_;
};

inline std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace tessel::tesport
