/*
 * Checks the way back from a card to contact fields: nine lines and a note go in, and names,
 * phones, mail addresses and the rest come out as UTF-8. The first tests cover the rules for
 * single texts: what looks like a phone, mail or web address, how a short date gets its century,
 * and how a locality line splits. The ReadCardFields tests then check whole cards, where a value
 * may sit on a line, in a labelled note entry, or in both. What cannot be placed must survive as
 * another line or as note text.
 */
#include "tesport/card_look.h"

#include <gtest/gtest.h>

#include "common/cp437.h"

namespace tessel::tesport {
namespace {

TEST(CardLook, TellsPhonesMailsWebAddressesAndDatesApart) {
  // Each text goes through all three checks, so a row also proves that the other two refuse it.
  // The near misses matter most: "1-800-FLOWERS" is a phone but "100 USD CASH" is not, and
  // "555-0100 x12" is one but "12345 next" is not.
  const struct {
    const char* text;
    bool phone, mail, url;
  } cases[] = {
      {"+1 (360) 555-0101", true, false, false}, {"0711/123456", true, false, false},
      {"12.34", false, false, false},  // four digits are too few
      {"75-04-12", false, false, false},  // a date, not a phone
      {"anna@example.com", false, true, false},  {"not a@mail", false, false, false},
      {"https://example.org", false, false, true}, {"www.example.org", false, false, true},
      {"12 Main St", false, false, false},
      // Extensions, vanity letters, "/" and "." as separators.
      {"+1 (555) 123-4567 ext. 89", true, false, false}, {"555-0100 x12", true, false, false},
      {"555-0100x12", true, false, false}, {"+44 20 7946 0001 #3", true, false, false},
      {"(555) 123-4567 extension 890", true, false, false}, {"1-800-FLOWERS", true, false, false},
      {"+1 800 GO FEDEX", true, false, false}, {"555.123.4567", true, false, false},
      {"089/1234-567", true, false, false}, {"Room 12-345", false, false, false},
      {"Box 12345", false, false, false}, {"100 USD CASH", false, false, false},
      {"2024 TAX-RETURN DUE", false, false, false}, {"1012 AB", false, false, false},
      {"Tuesdays 4 pm", false, false, false}, {"12345 next", false, false, false},
      // An address cut short: no dot after the @, or cut before it.
      {"sam.many-numbers@wor", false, false, false}, {"sam.many-numbers", false, false, false},
      {"a@b.c", false, true, false}, {"trailing@dot.", false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LooksLikePhone(c.text), c.phone) << c.text;
    EXPECT_EQ(LooksLikeEmail(c.text), c.mail) << c.text;
    EXPECT_EQ(LooksLikeUrl(c.text), c.url) << c.text;
  }
}

// The second argument is the current year, and a two-digit year becomes the latest one not after
// it: with 2026, 26 gives 2026 but 27 gives 1927. A date without a year keeps its leading hyphens,
// and month 13 or plain text gives an empty string.
TEST(CardLook, ReadsTwoDigitYearsAsBirthdaysInThePast) {
  EXPECT_EQ(DateFromCard("75-04-12", 2026), "19750412");
  EXPECT_EQ(DateFromCard("26-01-02", 2026), "20260102");
  EXPECT_EQ(DateFromCard("27-01-02", 2026), "19270102");
  EXPECT_EQ(DateFromCard("--04-12", 2026), "--0412");
  EXPECT_EQ(DateFromCard("75-13-12", 2026), "");
  EXPECT_EQ(DateFromCard("Meeting", 2026), "");
}

// A part with digits after the comma is read as a postal code, with a region before it if there is
// one: "QC H2X 1Y4" splits into "QC" and "H2X 1Y4", while "1012 AB" stays one code. A line in
// another form goes whole into the locality, so no text is lost.
TEST(CardLook, SplitsTheLocalityLine) {
  const struct {
    const char* line;
    Address address;
  } cases[] = {
      {"Maple Falls, WA 98266", {"", "Maple Falls", "WA", "98266", ""}},
      {"Maple Falls, WA 98266, USA", {"", "Maple Falls", "WA", "98266", "USA"}},
      {"London, SW1A 1AA", {"", "London", "", "SW1A 1AA", ""}},
      {"Springfield, Illinois", {"", "Springfield", "Illinois", "", ""}},
      // Postal codes with a blank, as import writes them.
      {"Göteborg, 411 38, Sverige", {"", "Göteborg", "", "411 38", "Sverige"}},
      {"Praha, 120 00", {"", "Praha", "", "120 00", ""}},
      {"Dublin, D02 XY45, Ireland", {"", "Dublin", "", "D02 XY45", "Ireland"}},
      {"Amsterdam, 1012 AB", {"", "Amsterdam", "", "1012 AB", ""}},
      {"Montréal, QC H2X 1Y4", {"", "Montréal", "QC", "H2X 1Y4", ""}},
      {"Sydney, New South Wales 2000, Australia", {"", "Sydney", "New South Wales", "2000", "Australia"}},
      // Other forms: the locality whole.
      {"70173 Stuttgart", {"", "70173 Stuttgart", "", "", ""}},
      {"120 00 Praha", {"", "120 00 Praha", "", "", ""}},
      {"300 River Road, Suite 2", {"", "300 River Road, Suite 2", "", "", ""}},
      {"Kids: Ben, Lucy, Tom, Ann", {"", "Kids: Ben, Lucy, Tom, Ann", "", "", ""}},
      {"Apt 4, 12 Main St, Springfield", {"", "Apt 4, 12 Main St, Springfield", "", "", ""}},
  };
  for (const auto& c : cases) {
    Address a = SplitLocality(c.line);
    EXPECT_EQ(a.locality, c.address.locality) << c.line;
    EXPECT_EQ(a.region, c.address.region) << c.line;
    EXPECT_EQ(a.postalCode, c.address.postalCode) << c.line;
    EXPECT_EQ(a.country, c.address.country) << c.line;
  }
}

TEST(ReadCardFields, MapsTheLinesOfAUsersOwnCardByTheirLook) {
  CardRecord card = BlankRecord();
  const char* lines[] = {"Anna Smith",       "12 Main St", "Maple Falls, WA 98266", "360 555 0101",
                         "anna@example.com", "Acme",       "www.anna.example",      "Call after 6",
                         "75-04-12"};
  for (int n = 1; n <= 9; ++n) card.SetLine(n, lines[n - 1]);
  NoteText note;
  note[0] = "M\x81ller says hi";
  note[2] = "third line";
  CardFields f = ReadCardFields(card, &note);
  EXPECT_EQ(f.name, "Anna Smith");
  EXPECT_EQ(f.address.street, "12 Main St");
  EXPECT_EQ(f.address.locality, "Maple Falls");
  EXPECT_EQ(f.phones, std::vector<std::string>{"360 555 0101"});
  EXPECT_EQ(f.emails, std::vector<std::string>{"anna@example.com"});
  EXPECT_EQ(f.urls, std::vector<std::string>{"www.anna.example"});
  // Not laid out as import lays contacts out (a web address on memo 2, a
  // text on memo 3): memo 1 is a text like the others.
  EXPECT_EQ(f.organisation, "");
  EXPECT_EQ(f.otherLines, (std::vector<std::string>{"Acme", "Call after 6"}));
  EXPECT_EQ(f.note, "Müller says hi\n\nthird line");
  EXPECT_FALSE(f.birthday.empty());
}

}  // namespace
}  // namespace tessel::tesport

namespace tessel::tesport {
namespace {

// A card of nine lines (cp437 from UTF-8) and its note.
CardRecord CardOf(const std::vector<std::string>& lines) {
  CardRecord card = BlankRecord();
  // Emptied explicitly, so that a list of fewer than three lines does not depend on what
  // BlankRecord puts here.
  card.SetLine(3, "");
  for (std::size_t i = 0; i < lines.size(); ++i) card.SetLine(int(i) + 1, cp437::FromUtf8(lines[i]));
  return card;
}

// The loop sets no bound of its own, so the list must not be longer than a NoteText; lines it does
// not name stay empty.
NoteText NoteOf(const std::vector<std::string>& lines) {
  NoteText note;
  for (std::size_t i = 0; i < lines.size(); ++i) note[i] = cp437::FromUtf8(lines[i]);
  return note;
}

TEST(ReadCardFields, TakesTheNotesLabelledValuesOnlyWhereTheImportWroteThem) {
  // The address has 82 characters. Its card line keeps the first 20, "bartholomaeus-maximi", and
  // the note breaks it after 75, which leaves "mple.de" for the next line. Reading must join the
  // two note lines without a blank and drop the cut form.
  const std::string longMail = "bartholomaeus-maximilian.vereinigte-elektrizitaetswerke-sued@verwaltung.example.de";
  const struct {
    const char* what;
    std::vector<std::string> lines, note;
    std::vector<std::string> emails, phones, otherLines;
    std::string organisation, birthday, country, noteText;
  } cases[] = {
      {"a cut e-mail whole again, wrapped over the note's lines",
       {"B", "", "", "+49 711 1234567", "b@example.de", "", "", longMail.substr(0, 20)},
       {"E-mail:", longMail.substr(0, 75), longMail.substr(75), "", "Own note"},
       {"b@example.de", longMail}, {"+49 711 1234567"}, {}, "", "", "", "Own note"},
      {"an entry the user changed: the cut line is no e-mail and stays text",
       {"Sam", "", "", "555 0100", "sam@example.com", "", "", "sam.many-numbers@wor"},
       {"E-mail: sam@elsewhere.example"},
       {"sam@example.com", "sam@elsewhere.example"}, {"555 0100"}, {"sam.many-numbers@wor"}, "", "", "", ""},
      {"a note of the user's own: no entry at its top is a phone unless it reads as one",
       {"Ann", "", "", "555 0100"},
       {"Phone: after six only", "Fax: 555 0199", "", "Mobile: 555 0111"},
       {}, {"555 0100", "555 0199"}, {}, "", "", "", "Phone: after six only\n\nMobile: 555 0111"},
      {"the country that did not fit on line 3, and a whole birthday",
       {"Ann", "1 Long Street Name", "Sainte-Julie, QC J3E 1A1", "555 0100", "", "Acme", "", "", "26-05-02"},
       {"Country: Canada", "Birthday: 1926-05-02"},
       {}, {"555 0100"}, {}, "Acme", "19260502", "Canada", ""},
      {"a whole birthday of another date is the note's",
       {"Ann", "", "", "555 0100", "", "", "", "", "75-04-12"}, {"Birthday: 1926-05-02"},
       {}, {"555 0100"}, {}, "", "19750412", "", "Birthday: 1926-05-02"},
      {"a labelled memo 1 on a card laid out as import does is no organisation",
       {"Clara", "", "", "(360) 555-0142", "", "Birthday: Apr 12"}, {},
       {}, {"(360) 555-0142"}, {"Birthday: Apr 12"}, "", "", "", ""},
      {"a cut organisation whole again on a card of the user's",
       {"Clara", "", "", "Greenleaf Nursery", "(360) 555-0142", "Northern Lights Dent"},
       {"Organisation: Northern Lights Dental Practice"},
       {}, {"(360) 555-0142"}, {"Greenleaf Nursery"}, "Northern Lights Dental Practice", "", "", ""},
  };
  for (const auto& c : cases) {
    NoteText note = NoteOf(c.note);
    // An empty list stands for a card without a note, passed as a null pointer rather than as a
    // blank note.
    CardFields f = ReadCardFields(CardOf(c.lines), c.note.empty() ? nullptr : &note);
    EXPECT_EQ(f.emails, c.emails) << c.what;
    EXPECT_EQ(f.phones, c.phones) << c.what;
    EXPECT_EQ(f.otherLines, c.otherLines) << c.what;
    EXPECT_EQ(f.organisation, c.organisation) << c.what;
    EXPECT_EQ(f.birthday, c.birthday) << c.what;
    EXPECT_EQ(f.address.country, c.country) << c.what;
    EXPECT_EQ(f.note, c.noteText) << c.what;
    // The two lists run in parallel, so every phone needs a type at the same index.
    EXPECT_EQ(f.phoneTypes.size(), f.phones.size()) << c.what;
  }
}

// Labels settle their kinds first: Mobile is cell and Fax is fax. The other four then share what
// is left of home, cell and work in that order. As cell is taken, 0120 gets home, 0121 gets work,
// and 0124 and 0125 fall back to voice.
TEST(ReadCardFields, GivesPhonesTheirKindsAndTheOthersOneEachOfHomeCellWork) {
  CardRecord card = CardOf({"Walter", "", "", "(607) 555-0120", "", "", "(607) 555-0121"});
  NoteText note = NoteOf({"Mobile: (607) 555-0122", "Fax: (607) 555-0123", "Phone: (607) 555-0124",
                          "Phone: (607) 555-0125"});
  CardFields f = ReadCardFields(card, &note);
  EXPECT_EQ(f.phones, (std::vector<std::string>{"(607) 555-0120", "(607) 555-0121", "(607) 555-0122",
                                                "(607) 555-0123", "(607) 555-0124", "(607) 555-0125"}));
  EXPECT_EQ(f.phoneTypes, (std::vector<std::string>{"home", "work", "cell", "fax", "voice", "voice"}));
  EXPECT_EQ(f.note, "");
}

}  // namespace
}  // namespace tessel::tesport
