/*
 * Checks how LayOutContact spreads a Contact over the nine fixed-width lines of a card and moves
 * what finds no room there to the note. Its tests pass in a Contact and an ImportTally, then read
 * the record, the optional note and the label of the card returned. The tally belongs to the
 * caller and adds up over calls, so one check at the end can speak for several layouts. WrapText
 * and BirthdayText, which shape single texts, are also tested alone.
 */
#include "tesport/card_layout.h"

#include <gtest/gtest.h>

namespace tessel::tesport {
namespace {

// Lines come padded with blanks to their full width. The result is a copy because callers may pass
// a temporary card, whose bytes are gone once the statement ends.
std::string Line(const ImportedCard& card, int n) {
  std::string_view line = card.record.Line(n);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return std::string(line);
}

// Drops empty lines at the end only; one between two texts stays, since it separates the entries
// from the contact's own note.
std::vector<std::string> NoteLines(const ImportedCard& card) {
  std::vector<std::string> lines;
  if (!card.note) return lines;
  for (const std::string& line : *card.note) lines.push_back(line);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Fills all nine lines: the phones take 4 and 7, the mail addresses 5 and 8, so a third of either
// must go to the note.
Contact Full() {
  Contact c;
  c.source = "in.vcf";
  c.line = 3;
  c.name = "Anna Smith";
  c.addresses = {{"12 Main St", "Maple Falls", "WA", "98266", ""}};
  c.phones = {"360 555 0101", "360 555 0102"};
  c.emails = {"anna@example.com", "a@x.org"};
  c.organisation = "Acme";
  c.birthday = "1975-04-12";
  return c;
}

TEST(LayOutContact, PutsEachPieceOnItsLine) {
  ImportTally tally;
  ImportedCard card = LayOutContact(Full(), tally);
  const char* expected[] = {"Anna Smith",       "12 Main St", "Maple Falls, WA 98266", "360 555 0101",
                            "anna@example.com", "Acme",       "360 555 0102",          "a@x.org",
                            "75-04-12"};
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(Line(card, n), expected[n - 1]) << "line " << n;
  EXPECT_EQ(card.record.noteNumber, kNoNoteNumber);
  EXPECT_FALSE(card.note) << "everything fits on the card";
  EXPECT_EQ(tally.textsCut, 0);
  EXPECT_EQ(card.label, "Anna Smith (in.vcf:3)");
}

TEST(LayOutContact, PutsTheRestIntoTheNote) {
  Contact c = Full();
  c.phones.push_back("360 555 0103");
  c.emails.push_back("third@example.com");
  c.addresses.push_back({"1 Work Rd", "Seattle", "WA", "98101", "USA"});
  c.urls = {"https://anna.example"};
  c.extras = {{"Nickname", "Annie"}};
  c.note = "Met at the fair.\nLikes tea.";
  ImportTally tally;
  ImportedCard card = LayOutContact(c, tally);
  EXPECT_EQ(NoteLines(card), (std::vector<std::string>{
                                 "Phone: 360 555 0103", "E-mail: third@example.com",
                                 "Address: 1 Work Rd, Seattle, WA 98101, USA", "URL: https://anna.example",
                                 "Nickname: Annie", "", "Met at the fair.", "Likes tea."}));
}

TEST(LayOutContact, CutsLongTextsCountsThemAndKeepsThemWholeInTheNote) {
  Contact c;
  c.name = "Maximiliane Alexandra von Hohenberg-Weissenfels";  // 47 characters
  c.organisation = "International Business Machines";      // 31 for a memo line of 20
  ImportTally tally;
  ImportedCard card = LayOutContact(c, tally);
  EXPECT_EQ(Line(card, 1), "Maximiliane Alexandra von Hohenberg");
  EXPECT_EQ(Line(card, 6), "International Busine");
  EXPECT_EQ(tally.textsCut, 2);
  EXPECT_EQ(NoteLines(card), (std::vector<std::string>{"Name: Maximiliane Alexandra von Hohenberg-Weissenfels",
                                                        "Organisation: International Business Machines"}));
}

TEST(LayOutContact, FindsANameForAContactWithoutOne) {
  Contact organisation, mail, phone, nothing;
  organisation.organisation = "Acme";
  mail.emails = {"who@example.com"};
  phone.phones = {"555 0101"};
  const std::pair<const Contact*, const char*> cases[] = {
      {&organisation, "Acme"}, {&mail, "who@example.com"}, {&phone, "555 0101"}, {&nothing, ""}};
  for (const auto& [contact, line1] : cases) {
    ImportTally tally;
    EXPECT_EQ(Line(LayOutContact(*contact, tally), 1), line1);
  }
}

TEST(LayOutContact, AddsTheCountryToLine3WhenItFits) {
  Contact c;
  c.addresses = {{"1 Rd", "Maple Falls", "WA", "98266", "USA"}};
  ImportTally tally;
  EXPECT_EQ(Line(LayOutContact(c, tally), 3), "Maple Falls, WA 98266, USA");
  // The 21 characters of the place, a comma and blank, and these 24 would make 47, so the country
  // moves whole to the note. Moving is not cutting: textsCut stays 0.
  c.addresses[0].country = "United States of America";
  ImportedCard card = LayOutContact(c, tally);
  EXPECT_EQ(Line(card, 3), "Maple Falls, WA 98266");
  EXPECT_EQ(NoteLines(card), std::vector<std::string>{"Country: United States of America"});
  EXPECT_EQ(tally.textsCut, 0);
}

TEST(LayOutContact, WrapsALongNoteAndCutsItAt21Lines) {
  Contact c;
  c.name = "N";
  std::string word = "word ";
  for (int i = 0; i < 400; ++i) c.note += word;  // 2000 characters
  ImportTally tally;
  ImportedCard card = LayOutContact(c, tally);
  ASSERT_TRUE(card.note);
  // front() and back() need a non-empty string, so the text must be long enough to fill every line
  // of the note.
  for (const std::string& line : *card.note) {
    EXPECT_LE(line.size(), kNoteLineWidth);
    EXPECT_EQ(line.front(), 'w') << "wrapped at a word boundary: [" << line << "]";
    EXPECT_EQ(line.back(), 'd');
  }
  EXPECT_EQ(tally.textsCut, 1);
}

TEST(LayOutContact, TakesTheRawCardOfAnExportAsItIs) {
  Contact c;
  c.name = "ignored";
  c.raw.emplace();
  c.raw->lines[0] = "  Ann ☺␀";
  c.raw->lines[8] = "memo";
  c.raw->noNoteNumber = 0;
  ImportTally tally;
  ImportedCard card = LayOutContact(c, tally);
  // The symbols become the bytes 1 and 0, and blanks fill the line to 35: 7 + 1 + 27.
  EXPECT_EQ(card.record.Line(1), std::string("  Ann \x01", 7) + std::string(1, '\0') + std::string(27, ' '));
  EXPECT_EQ(Line(card, 9), "memo");
  EXPECT_EQ(card.record.noteNumber, 0);
  EXPECT_FALSE(card.note);
  c.raw->note = "first\n\n   third";
  card = LayOutContact(c, tally);
  ASSERT_TRUE(card.note);
  EXPECT_EQ(NoteLines(card), (std::vector<std::string>{"first", "", "   third"}));
  EXPECT_EQ(tally.textsCut, 0);
}

TEST(WrapText, BreaksAtBlanksAndBreaksAWordLongerThanTheLine) {
  EXPECT_EQ(WrapText("aaa bbb ccc", 7), (std::vector<std::string>{"aaa bbb", "ccc"}));
  // The last piece of a broken word shares its line with the next word: "aa", a blank and "b" make
  // exactly 4.
  EXPECT_EQ(WrapText("aaaaaaaaaa b", 4), (std::vector<std::string>{"aaaa", "aaaa", "aa b"}));
  EXPECT_EQ(WrapText("one\n\ntwo", 10), (std::vector<std::string>{"one", "", "two"}));
  EXPECT_EQ(WrapText("exactly75", 9), std::vector<std::string>{"exactly75"});
}

// The century and a time of day are dropped, a date without a year gets its missing hyphen, and
// text that is no date passes unchanged.
TEST(BirthdayText, WritesDatesAsAltDDoes) {
  const std::pair<const char*, const char*> cases[] = {
      {"1975-04-12", "75-04-12"}, {"19750412", "75-04-12"}, {"2001-12-31T00:00:00Z", "01-12-31"},
      {"--0412", "--04-12"},      {"--04-12", "--04-12"},   {"April 12", "April 12"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(BirthdayText(in), out) << in;
}

}  // namespace
}  // namespace tessel::tesport
