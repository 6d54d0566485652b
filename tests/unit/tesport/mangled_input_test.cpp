// Sources cut short, with bytes changed, dropped or doubled at random
// (a fixed seed): every reader either gives contacts that lay out as cards
// or reports bad input, and never reads outside its text.
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "tesport/abook_reader.h"
#include "tesport/card_layout.h"
#include "tesport/csv_contacts.h"
#include "tesport/vcard_reader.h"

namespace tessel::tesport {
namespace {

const char* const kVcard =
    "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1:M\xFCller;J\xFCrgen\r\n"
    "NOTE;ENCODING=QUOTED-PRINTABLE:a=0D=0Ab=\r\nc\r\nADR;HOME:;;1 Rd;Town;ST;12345;Land\r\n"
    "TEL;PREF;CELL:555\r\nEMAIL;PREF=1:a@b.c\r\nBDAY:--0412\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:A\\, B\r\n  folded\r\nX-TESSEL-LINE1:␀☺x\r\nX-TESSEL-NOTE:a\\nb\r\n"
    "AGENT:\r\nBEGIN:VCARD\r\nFN:in\r\nEND:VCARD\r\nEND:VCARD\r\n";
const char* const kCsv =
    "First Name;Last Name;E-mail 1 - Value;Address 1 - City;Birth Year;Birth Month;Birth Day;X-TESSEL-LINE1\r\n"
    "A;B;\"x;y\";\"multi\r\nline\";1975;4;12;raw\r\n\"q\"\"q\";;;;;;;\r\n";
const char* const kAbook =
    "# abook\n[format]\nprogram=abook\n\n[0]\nname=A\nemail=a@b,c@d\naddress=1 Rd\nphone=1\ncustom3=x\n[1]\nname=B\n";

// Makes 1 to 6 edits, each at a place drawn from the text as the edits before left it. A cut at 0
// empties the text and ends the loop, since random() % 0 would be undefined.
std::string Mangle(std::string text, std::mt19937& random) {
  int edits = 1 + int(random() % 6);
  for (int e = 0; e < edits && !text.empty(); ++e) {
    std::size_t at = random() % text.size();
    switch (random() % 5) {
      case 0: text[at] = char(random() % 256); break;
      case 1: text.erase(at, 1 + random() % 8); break;
      // substr copies the piece before the insert changes the string, and a length past the end is
      // clipped, as it is for erase.
      case 2: text.insert(at, text.substr(at, 1 + random() % 16)); break;
      case 3: text.resize(at); break;
      // Eleven marks and the literal's closing NUL make 12 characters, so index 11 is in range and
      // inserts a NUL byte.
      default: text.insert(at, 1, "\r\n;:,=\"\\[]-"[random() % 12]); break;
    }
  }
  return text;
}

template <typename Read>
void Trial(const char* original, Read read, int rounds) {
  // Seeded anew on each call, so a failing round comes back on the next run and more rounds only
  // extend the same series.
  std::mt19937 random(20261223);
  int accepted = 0;
  for (int i = 0; i < rounds; ++i) {
    std::string text = Mangle(original, random);
    try {
      ImportTally tally;
      for (const Contact& contact : read(text)) {
        ImportedCard card = LayOutContact(contact, tally);
        // ASSERT_EQ returns from Trial at the first wrong width, so Trial has to return void.
        for (int n = 1; n <= kLineCount; ++n) ASSERT_EQ(card.record.Line(n).size(), LineWidth(n));
      }
      ++accepted;
    } catch (const InputError& e) {
      // Only InputError counts as a refusal; another exception leaves Trial and fails the test.
      EXPECT_FALSE(e.Message().empty());
    }
  }
  // A reader that refused every text would pass the checks above, so at least one text must get
  // through.
  EXPECT_GT(accepted, 0);
}

int Rounds() {
  const char* more = std::getenv("TESSEL_MANGLE_ROUNDS");
  return more ? std::atoi(more) : 3000;
}

TEST(MangledInput, VcardReaderCopes) {
  Trial(kVcard, [](const std::string& t) { return ReadVcards(t, "m.vcf"); }, Rounds());
}

TEST(MangledInput, CsvReaderCopes) {
  Trial(kCsv, [](const std::string& t) { return ReadCsvContacts(t, "m.csv").contacts; }, Rounds());
}

TEST(MangledInput, AbookReaderCopes) {
  Trial(kAbook, [](const std::string& t) { return ReadAbook(t, "m"); }, Rounds());
}

}  // namespace
}  // namespace tessel::tesport
