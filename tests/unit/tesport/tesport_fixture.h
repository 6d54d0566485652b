// What the tests of the whole program share: a scratch directory, a card
// file of varied cards with their notes, generated address books, and a
// run of tesport with its exit status and output.
#pragma once
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/card.h"
#include "common/cp437.h"
#include "common/note_slot.h"
#include "support/test_support.h"
#include "tesport/command_line.h"

namespace tessel::tesport {

struct RunResult {
  int status;
  std::string out, err;
};

inline RunResult Tesport(std::vector<std::string> args, dosfile::FileOps& ops = dosfile::RealFileOps(),
                   const std::string& input = "") {
  console::StringIn in(input);
  console::StringOut out, err;
  int status = RunTesport(args, in, out, err, ops);
  return {status, out.str(), err.str()};
}

// A fixed-width line without its trailing blanks.
inline std::string Trimmed(std::string_view line) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return std::string(line);
}

inline NoteText Note(std::initializer_list<std::string> lines) {
  NoteText note;
  std::size_t i = 0;
  for (const std::string& line : lines) note[i++] = line;
  return note;
}

struct CardFileOnDisk {
  std::vector<CardRecord> cards;
  std::vector<NoteText> notes;  // slot k is notes[k - 1]
  std::string CardBytes() const { return CardFileBytes(cards); }
  std::string NoteBytes() const {
    std::string bytes;
    for (const NoteText& note : notes) bytes += EncodeNoteSlot(note);
    return bytes;
  }
  void Write(const std::string& base) const {
    testing::WriteFileBytes(base + ".TSL", CardBytes());
    if (!notes.empty()) testing::WriteFileBytes(base + ".tsn", NoteBytes());
  }
};

// Cards of every kind: all nine lines full, code page 437 letters and box
// characters, empty lines, the blank record, characters that formats
// escape, control bytes and NUL, a no-note byte of 0, notes full to the
// last column and line, a note with gaps, a blank note; notes numbered in
// card order.
inline CardFileOnDisk VariedCards() {
  CardFileOnDisk file;
  auto card = [&](std::vector<std::string> lines, int noteNumber) {
    CardRecord record = BlankRecord();
    record.SetLine(3, "");
    for (std::size_t i = 0; i < lines.size(); ++i) record.SetLine(int(i) + 1, lines[i]);
    record.noteNumber = uint8_t(noteNumber);
    file.cards.push_back(record);
  };
  card({"Jürgen Müller-Lüdenscheidt ╔═╗ Ñoño"_cp, "┌───┐ Straße 1 │ café ½ ¼ ░▒▓█"_cp,
        "Maple Falls, WA 98266 ±≤≥÷°∙·√ⁿ²■"_cp, "+1 (360) 555-0101 ext 1234 ÇüéâäàåçÉ"_cp,
        "juergen@example.com ßΓπΣσµτΦΘΩδ∞φεΩ"_cp, "Acme ╬╬╬ Ümlaut ÿÖÜ¢"_cp, "+49 711 123456 ╚═╝"_cp,
        "j.m@acme.example ¥₧ƒ"_cp, "75-04-12 Ñ ª º ¿ ⌐ ¬"_cp},
       10);
  NoteText full;
  for (int j = 0; j < kNoteLineCount; ++j) {
    std::string line = "Line " + std::to_string(j + 1) + " ║ Größe ½ — ";
    line = cp437::FromUtf8(line);
    while (line.size() < kNoteLineWidth) line += char('a' + (line.size() % 26));
    full[std::size_t(j)] = line;
  }
  file.notes.push_back(full);
  card({"", "", "", "", "", "", "", "", ""}, 9);
  file.cards.push_back(BlankRecord());
  card({"  Smith, John; \"Jack\" \\ the 2nd", "a,b;c:d\\e", std::string("tab\x09" "nl\x0A" "cr\x0D" "esc\x1B", 15),
        std::string("nul\0here", 8), "\xFF\xFE trailing nbsp \xFF", "   ", "x", "", "y"},
       11);
  file.notes.push_back(Note({"First line, with comma; and semicolon", "", "  indented \"quoted\" \\ back",
                             "", "", "after two blank lines", "", ""}));
  card({"No Note Zero", "", "", "555 0101"}, 0);
  card({"Look Alike", "www.example.org", "360 555 0199", "mail@example.org", "https://x.example/a?b=c",
        "Org", "--04-12", "a@b.c", "01-02-03"},
       12);
  file.notes.push_back(NoteText{});
  return file;
}

// A vCard file of `count` contacts, the first `withNotes` of them with a note.
inline std::string GeneratedVcards(int count, int withNotes) {
  std::string out;
  for (int i = 1; i <= count; ++i) {
    out += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Contact " + std::to_string(i) + "\r\n";
    out += "TEL:+1 360 555 " + std::to_string(1000 + i) + "\r\n";
    if (i <= withNotes) out += "NOTE:Note of contact " + std::to_string(i) + "\r\n";
    out += "END:VCARD\r\n";
  }
  return out;
}

inline std::uintmax_t SizeOf(const std::string& name) {
  return std::filesystem::exists(name) ? std::filesystem::file_size(name) : 0;
}

// The files of the current directory and their bytes.
inline std::map<std::string, std::string> DirectoryFiles() {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = testing::ReadFileBytes(entry.path());
  return files;
}

}  // namespace tessel::tesport
