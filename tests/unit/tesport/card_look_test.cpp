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
      {"London, SW1A 1AA", {"", "London", "SW1A", "1AA", ""}},
      {"Springfield, Illinois", {"", "Springfield", "Illinois", "", ""}},
      {"70173 Stuttgart", {"", "70173 Stuttgart", "", "", ""}},
  };
  for (const auto& c : cases) {
    Address a = SplitLocality(c.line);
    EXPECT_EQ(a.locality, c.address.locality) << c.line;
    EXPECT_EQ(a.region, c.address.region) << c.line;
    EXPECT_EQ(a.postalCode, c.address.postalCode) << c.line;
    EXPECT_EQ(a.country, c.address.country) << c.line;
  }
}

TEST(ReadCardFields, MapsTheLinesByTheirLook) {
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
  EXPECT_EQ(f.organisation, "Acme");
  EXPECT_EQ(f.otherLines, std::vector<std::string>{"Call after 6"});
  EXPECT_EQ(f.note, "Müller says hi\n\nthird line");
  EXPECT_FALSE(f.birthday.empty());
}

}  // namespace
}  // namespace tessel::tesport
