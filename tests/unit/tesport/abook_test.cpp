#include "tesport/abook_reader.h"

#include <gtest/gtest.h>

namespace tessel::tesport {
namespace {

const char* const kAbook =
    "# abook addressbook file\n"
    "\n"
    "[format]\n"
    "program=abook\n"
    "version=0.6.1\n"
    "\n"
    "[0]\n"
    "name=Anna Smith\n"
    "email=anna@example.com,anna.smith@work.example, third@example.com\n"
    "address=12 Main St\n"
    "address2=Apt 4\n"
    "city=Maple Falls\n"
    "state=WA\n"
    "zip=98266\n"
    "country=USA\n"
    "workphone=555 0103\n"
    "fax=555 0104\n"
    "mobile=555 0102\n"
    "phone=555 0101\n"
    "nick=Annie\n"
    "url=https://anna.example\n"
    "notes=Likes tea\n"
    "custom1=Blue\n"
    "\n"
    "[1]\n"
    "name=Bob\n";

TEST(ReadAbook, ReadsEveryFieldOfAContact) {
  EXPECT_TRUE(LooksLikeAbook(kAbook));
  auto contacts = ReadAbook(kAbook, "addressbook");
  ASSERT_EQ(contacts.size(), 2u);
  const Contact& a = contacts[0];
  EXPECT_EQ(a.name, "Anna Smith");
  EXPECT_EQ(a.line, 7);
  EXPECT_EQ(a.emails, (std::vector<std::string>{"anna@example.com", "anna.smith@work.example", "third@example.com"}));
  ASSERT_EQ(a.addresses.size(), 1u);
  EXPECT_EQ(a.addresses[0].street, "12 Main St, Apt 4");
  EXPECT_EQ(a.addresses[0].locality, "Maple Falls");
  EXPECT_EQ(a.addresses[0].region, "WA");
  EXPECT_EQ(a.addresses[0].postalCode, "98266");
  EXPECT_EQ(a.addresses[0].country, "USA");
  EXPECT_EQ(a.phones, (std::vector<std::string>{"555 0101", "555 0102", "555 0103"}));
  EXPECT_EQ(a.urls, std::vector<std::string>{"https://anna.example"});
  EXPECT_EQ(a.note, "Likes tea");
  using Extras = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(a.extras, (Extras{{"Fax", "555 0104"}, {"Nickname", "Annie"}, {"custom1", "Blue"}}));
  EXPECT_EQ(contacts[1].name, "Bob");
  EXPECT_TRUE(contacts[1].addresses.empty());
}

TEST(ReadAbook, ReportsALineThatIsNoField) {
  EXPECT_FALSE(LooksLikeAbook("[0]\nname=x\n"));
  EXPECT_FALSE(LooksLikeAbook("Name,Phone\n"));
  const std::pair<std::string, int> cases[] = {
      {"[format]\n[0]\nname=A\njust words\n", 4},
      {"[format]\n[0\n", 2},
      {"[format]\n[0]\n=value\n", 3},
  };
  for (const auto& [text, line] : cases) {
    try {
      ReadAbook(text, "addressbook");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const InputError& e) {
      EXPECT_EQ(e.line, line) << text;
      EXPECT_EQ(e.file, "addressbook");
    }
  }
}

}  // namespace
}  // namespace tessel::tesport
