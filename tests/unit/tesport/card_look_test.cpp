#include "tesport/card_look.h"

#include <gtest/gtest.h>

#include "common/cp437.h"

namespace tessel::tesport {
namespace {

TEST(CardLook, TellsPhonesMailsWebAddressesAndDatesApart) {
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
      {"Box 12345", false, false, false}, {"1012 AB", false, false, false},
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

TEST(CardLook, ReadsTwoDigitYearsAsBirthdaysInThePast) {
  EXPECT_EQ(DateFromCard("75-04-12", 2026), "19750412");
  EXPECT_EQ(DateFromCard("26-01-02", 2026), "20260102");
  EXPECT_EQ(DateFromCard("27-01-02", 2026), "19270102");
  EXPECT_EQ(DateFromCard("--04-12", 2026), "--0412");
  EXPECT_EQ(DateFromCard("75-13-12", 2026), "");
  EXPECT_EQ(DateFromCard("Meeting", 2026), "");
}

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
