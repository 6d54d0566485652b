/*
 * Reads abook address book text into contacts and checks their fields, their line numbers and the
 * errors for malformed lines. ReadAbook is used in two forms: one takes the whole text and returns
 * a list, the other takes the beginning of the text and a source for the rest and hands each
 * contact to a callback. Described turns contacts into plain strings so that the results of both
 * forms can be compared.
 */
#include "tesport/abook_reader.h"

#include <gtest/gtest.h>

#include "pieces_source.h"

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
  // The line of the [0] heading, counted from 1 with the comment and blank lines included.
  EXPECT_EQ(a.line, 7);
  EXPECT_EQ(a.emails, (std::vector<std::string>{"anna@example.com", "anna.smith@work.example", "third@example.com"}));
  ASSERT_EQ(a.addresses.size(), 1u);
  EXPECT_EQ(a.addresses[0].street, "12 Main St, Apt 4");
  EXPECT_EQ(a.addresses[0].locality, "Maple Falls");
  EXPECT_EQ(a.addresses[0].region, "WA");
  EXPECT_EQ(a.addresses[0].postalCode, "98266");
  EXPECT_EQ(a.addresses[0].country, "USA");
  // The order is fixed as phone, mobile, workphone, although the file lists workphone first.
  EXPECT_EQ(a.phones, (std::vector<std::string>{"555 0101", "555 0102", "555 0103"}));
  EXPECT_EQ(a.urls, std::vector<std::string>{"https://anna.example"});
  EXPECT_EQ(a.note, "Likes tea");
  using Extras = std::vector<std::pair<std::string, std::string>>;
  // Fax and nick get readable labels, while a key the reader does not know keeps its own name.
  EXPECT_EQ(a.extras, (Extras{{"Fax", "555 0104"}, {"Nickname", "Annie"}, {"custom1", "Blue"}}));
  EXPECT_EQ(contacts[1].name, "Bob");
  EXPECT_TRUE(contacts[1].addresses.empty());
}

TEST(ReadAbook, ReportsALineThatIsNoField) {
  EXPECT_FALSE(LooksLikeAbook("[0]\nname=x\n"));
  EXPECT_FALSE(LooksLikeAbook("Name,Phone\n"));
  // Each text is paired with the line the error must name: words without an equals sign, a heading
  // that is not closed, and a value without a key.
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

// Each contact's name, line, e-mails and note, as one text.
std::vector<std::string> Described(const std::vector<Contact>& contacts) {
  std::vector<std::string> out;
  for (const Contact& c : contacts) {
    std::string text = std::to_string(c.line) + "|" + c.name + "|" + c.note;
    for (const std::string& e : c.emails) text += "|" + e;
    out.push_back(text);
  }
  return out;
}

// The first `start` bytes are passed as already read and the rest comes from the source in pieces
// of `size`. The default for `most` sets no limit.
std::vector<std::string> InPieces(std::string_view text, std::size_t start, std::size_t size,
                                  std::size_t most = SIZE_MAX) {
  std::vector<Contact> contacts;
  PiecesSource rest(text.substr(start), size);
  ReadAbook(std::string(text.substr(0, start)), rest, "addressbook",
            [&](Contact&& c) { contacts.push_back(std::move(c)); }, most);
  return Described(contacts);
}

// Read in pieces, however they break, the file gives the contacts it
// gives read whole; a line longer than the bound is cut there; reading
// stops once more contacts than asked were read.
TEST(ReadAbook, InPiecesGivesWhatTheWholeFileGives) {
  const std::string text = std::string("\xEF\xBB\xBF") + kAbook + "\r\n[2]\r\nname=Carol\r\nnotes=last line";
  const std::vector<std::string> whole = Described(ReadAbook(text, "addressbook"));
  ASSERT_EQ(whole.size(), 3u);
  EXPECT_EQ(whole[2], "28|Carol|last line");
  for (std::size_t size : {std::size_t(1), std::size_t(2), std::size_t(7)})
    for (std::size_t start = 3; start <= text.size(); ++start)
      ASSERT_EQ(InPieces(text, start, size), whole) << "start " << start << ", pieces of " << size;
  // Asked for at most 1, the reader delivers 2, and the extra contact tells the caller that there
  // are more.
  EXPECT_EQ(InPieces(text, 3, 5, 1).size(), 2u);

  const std::string longNote(kMaxPropertyBytes + 5000, 'n');
  const std::string withLong = "[format]\n[0]\nname=A\nnotes=" + longNote + "\nemail=a@example.com\n[1]\nname=B\n";
  const std::vector<std::string> cut = InPieces(withLong, 0, kReadPiece);
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_EQ(cut[0], "2|A|" + longNote.substr(0, kMaxPropertyBytes - 6) + "|a@example.com");
  EXPECT_EQ(cut[1], "6|B|");
}

}  // namespace
}  // namespace tessel::tesport
