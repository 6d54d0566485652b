/*
 * Checks what the vCard reader makes of a text: unfolded and decoded properties sorted into the
 * fields of a Contact, or an InputError with file and line. Most cases wrap a few properties with
 * Card and read them back through One, which expects exactly one contact. Cases about line
 * numbers, several contacts or faults spell out the whole text and call ReadVcards themselves.
 * That call either returns the contacts as a vector or hands them one by one to a sink, and takes
 * an optional limit in both forms.
 */
#include "tesport/vcard_reader.h"

#include <gtest/gtest.h>

namespace tessel::tesport {
namespace {

// The count is checked with EXPECT because gtest's ASSERT macros return without a value and cannot
// stand in a function that returns a Contact. With no contact read, the empty one returned lets
// the caller's checks fail instead of indexing an empty vector.
Contact One(const std::string& text) {
  auto contacts = ReadVcards(text, "test.vcf");
  EXPECT_EQ(contacts.size(), 1u);
  return contacts.empty() ? Contact{} : contacts[0];
}

std::string Card(const std::string& body, const char* version = "3.0") {
  return "BEGIN:VCARD\r\nVERSION:" + std::string(version) + "\r\n" + body + "END:VCARD\r\n";
}

// A fold removes the line end and exactly one blank or tab: "Ma", fold, "rie" joins to "Marie",
// while a tab followed by a blank keeps the blank. Joining comes before decoding, or the two
// halves of ü would each be bad UTF-8. Without FN the name is put together from N, whose order is
// family, given, additional, prefix, suffix.
TEST(ReadVcards, UnfoldsLinesAndUndoesEscapes) {
  const struct {
    const char* what;
    std::string body;
    std::string name, note;
  } cases[] = {
      {"folded with a blank", "FN:Anna Ma\r\n rie Smith\r\n", "Anna Marie Smith", ""},
      {"folded with a tab", "FN:Anna\r\n\t Smith\r\n", "Anna Smith", ""},
      {"folded inside a UTF-8 letter", "FN:J\xC3\r\n \xBCrgen\r\n", "Jürgen", ""},
      {"escaped comma, semicolon, backslash", "FN:Smith\\, Anna\\; Jr\\\\\r\n", "Smith, Anna; Jr\\", ""},
      {"escaped line ends", "FN:A\r\nNOTE:one\\ntwo\\Nthree\r\n", "A", "one\ntwo\nthree"},
      {"grouped properties", "item1.FN:Grouped\r\nitem1.X-ABLABEL:x\r\n", "Grouped", ""},
      {"lower-case names", "fn:lower\r\nnote:n\r\n", "lower", "n"},
      {"no FN: the name from N", "N:Smith;Anna;Marie;Dr.;PhD\r\n", "Dr. Anna Marie Smith PhD", ""},
      {"no name at all", "TEL:555 0101\r\n", "", ""},
  };
  for (const auto& c : cases) {
    Contact contact = One(Card(c.body));
    EXPECT_EQ(contact.name, c.name) << c.what;
    EXPECT_EQ(contact.note, c.note) << c.what;
  }
}

// The charset belongs to each property, so Latin-1 and UTF-8 stand in one card. A soft break, = at
// the line's end, joins the lines without adding a blank, and an encoded =0D=0A stays CR LF in the
// note. ADR names its encoding as a bare parameter and no charset, and is read as UTF-8.
TEST(ReadVcards, DecodesQuotedPrintableAndCharsetsOfVersion21) {
  std::string text = Card(
      "N;CHARSET=ISO-8859-1:M\xFCller;J\xFCrgen\r\n"
      "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Erste Zeile=0D=0AZweite =\r\n"
      "Zeile mit =C3=BC\r\n"
      "ADR;HOME;QUOTED-PRINTABLE:;;Hauptstra=C3=9Fe 1;Stuttgart;;70173;\r\n",
      "2.1");
  Contact c = One(text);
  EXPECT_EQ(c.name, "Jürgen Müller");
  EXPECT_EQ(c.note, "Erste Zeile\r\nZweite Zeile mit ü");
  ASSERT_EQ(c.addresses.size(), 1u);
  EXPECT_EQ(c.addresses[0].street, "Hauptstraße 1");
  EXPECT_EQ(c.addresses[0].locality, "Stuttgart");
  EXPECT_EQ(c.addresses[0].postalCode, "70173");
}

// Both spellings of preference count, TYPE=pref and PREF=1; the other entries keep file order
// behind the preferred one. The fax number goes to the extras under its label, so it never takes a
// phone's place, and the tel: and mailto: prefixes are dropped.
TEST(ReadVcards, KeepsSeveralPhonesAndMailsWithThePreferredFirst) {
  Contact c = One(Card(
      "FN:A\r\nTEL;TYPE=home:111 1111\r\nTEL;TYPE=cell,pref:222 2222\r\nTEL;TYPE=fax:333 3333\r\n"
      "TEL;VALUE=uri:tel:+1-555-0104\r\nEMAIL:a@x.org\r\nEMAIL;PREF=1:b@x.org\r\nEMAIL:mailto:c@x.org\r\n"));
  EXPECT_EQ(c.phones, (std::vector<std::string>{"222 2222", "111 1111", "+1-555-0104"}));
  EXPECT_EQ(c.emails, (std::vector<std::string>{"b@x.org", "a@x.org", "c@x.org"}));
  ASSERT_EQ(c.extras.size(), 1u);
  EXPECT_EQ(c.extras[0], (std::pair<std::string, std::string>{"Fax", "333 3333"}));
}

TEST(ReadVcards, ReadsStructuredValues) {
  Contact c = One(Card(
      "FN:A\r\nADR:PO Box 7;Apt 4;12 Main St;Maple Falls;WA;98266;USA\r\nADR:;;Second\\, Street;;;;\r\n"
      "ORG:Acme;Sales\r\nBDAY:1975-04-12\r\nURL:https://example.org\r\nNICKNAME:Annie,Ann\r\n"));
  ASSERT_EQ(c.addresses.size(), 2u);
  // The street line takes ADR's components in the order 3, 2, 1: street, extended address, post
  // office box. Empty ones leave no stray comma, as the second address shows.
  EXPECT_EQ(c.addresses[0].street, "12 Main St, Apt 4, PO Box 7");
  EXPECT_EQ(c.addresses[0].region, "WA");
  EXPECT_EQ(c.addresses[0].country, "USA");
  EXPECT_EQ(c.addresses[1].street, "Second, Street");
  EXPECT_EQ(c.organisation, "Acme, Sales");
  EXPECT_EQ(c.birthday, "1975-04-12");
  EXPECT_EQ(c.urls, std::vector<std::string>{"https://example.org"});
  ASSERT_EQ(c.extras.size(), 1u);
  EXPECT_EQ(c.extras[0].second, "Annie, Ann");
}

// A component's escapes are undone once: an escaped backslash stays a
// backslash (never the start of another escape), an escaped comma is part
// of its value, an unescaped one parts two values.
TEST(ReadVcards, UndoesTheEscapesOfAComponentOnce) {
  // The C++ literal doubles each backslash, so the file holds C:\\new\\nest and the reader gives
  // C:\new\nest; a second pass would turn \n into a line end. In Town\\,Shire the pair is one
  // backslash and the comma after it is unescaped, so it parts two values, joined again with a
  // comma and a blank.
  Contact c = One(Card("ADR:;;C:\\\\new\\\\nest;Town\\\\,Shire;Apt 5\\,Floor 2;;;\r\nN:Sm\\\\nith;Ann\\,Marie;;;\r\n"));
  ASSERT_EQ(c.addresses.size(), 1u);
  EXPECT_EQ(c.addresses[0].street, "C:\\new\\nest");
  EXPECT_EQ(c.addresses[0].locality, "Town\\, Shire");
  EXPECT_EQ(c.addresses[0].region, "Apt 5,Floor 2");
  EXPECT_EQ(c.name, "Ann,Marie Sm\\nith");
}

TEST(ReadVcards, AcceptsByteOrderMarkLfFilesAndPassesOverUnknownProperties) {
  std::string text =
      "\xEF\xBB\xBF" "BEGIN:VCARD\nVERSION:4.0\nFN:First\nPHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQ\n"
      " AAAQABAAD\nUID:123\nX-CUSTOM:whatever\nEND:VCARD\n\nBEGIN:VCARD\nVERSION:4.0\nFN:Second\n"
      "AGENT:\nBEGIN:VCARD\nFN:Inner\nEND:VCARD\nEND:VCARD\n";
  auto contacts = ReadVcards(text, "t.vcf");
  ASSERT_EQ(contacts.size(), 2u);
  EXPECT_EQ(contacts[0].name, "First");
  EXPECT_EQ(contacts[0].line, 1);
  EXPECT_EQ(contacts[1].name, "Second");  // the inner card is no contact of its own
  EXPECT_EQ(contacts[1].line, 10);
  EXPECT_TRUE(LooksLikeVcard(text));
  EXPECT_FALSE(LooksLikeVcard("Name,Phone\r\n"));
}

// X-TESSEL-LINE1 fills lines[0], so numbers are one higher than indexes, and a line not given
// stays empty. Leading blanks are kept because they are part of the card. The text is still UTF-8
// here: ☺ and ␀ stand for control bytes that RawToBytes gives back.
TEST(ReadVcards, ReadsTheRawCardOfAnExport) {
  Contact c = One(Card("FN:x\r\nX-TESSEL-LINE1:  Ann\\, \\\\ ☺␀\r\nX-TESSEL-LINE9:75-04-12\r\nX-TESSEL-NOTE:a\\n\\nb\r\n"
                       "X-TESSEL-NOTENUMBER:0\r\n"));
  ASSERT_TRUE(c.raw);
  EXPECT_EQ(c.raw->lines[0], "  Ann, \\ ☺␀");
  EXPECT_EQ(c.raw->lines[8], "75-04-12");
  EXPECT_EQ(c.raw->lines[1], "");
  EXPECT_EQ(c.raw->note, std::optional<std::string>("a\n\nb"));
  EXPECT_EQ(c.raw->noNoteNumber, std::optional<int>(0));
}

TEST(ReadVcards, ReportsBadInputWithItsLine) {
  const struct {
    std::string text;
    int line;
    const char* what;
  } cases[] = {
      {"BEGIN:VCARD\r\nFN:A\r\nthis line has no colon\r\nEND:VCARD\r\n", 3, "no name and colon"},
      {"BEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\nstray text:here\r\n", 4, "outside"},
      {"\r\nBEGIN:VCARD\r\nFN:A\r\n", 2, "without END:VCARD"},
      {"END:VCARD\r\n", 1, "without BEGIN"},
  };
  for (const auto& c : cases) {
    try {
      ReadVcards(c.text, "bad.vcf");
      // Reached only when nothing was thrown; it records the failure and lets the loop go on to
      // the remaining cases.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const InputError& e) {
      EXPECT_EQ(e.file, "bad.vcf");
      EXPECT_EQ(e.line, c.line) << c.text;
      EXPECT_NE(e.Message().find(c.what), std::string::npos) << e.Message();
      // A search from position 0 that must give 0 checks that the message begins with file and
      // line.
      EXPECT_EQ(e.Message().rfind("bad.vcf:" + std::to_string(c.line) + ": ", 0), 0u) << e.Message();
    }
  }
}

// Properties no card takes are passed over however they are folded, and
// the line numbers after them still count every physical line (CR LF, LF
// and a lone CR each end one).
TEST(ReadVcards, PassesOverFoldedPropertiesNoCardTakes) {
  const std::string text =
      "BEGIN:VCARD\r\nPHOTO;ENCODING=b:AAAA\r\n BBBB\r\n\t: not a property\r\n CCCC\r\nFN:After\n the photo\r"
      "NOTE;QUOTED-PRINTABLE:soft=\r\nbreak\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:Second\r\nEND:VCARD\r\n";
  const std::vector<Contact> contacts = ReadVcards(text, "p.vcf");
  ASSERT_EQ(contacts.size(), 2u);
  EXPECT_EQ(contacts[0].name, "Afterthe photo");
  EXPECT_EQ(contacts[0].note, "softbreak");
  EXPECT_EQ(contacts[1].name, "Second");
  EXPECT_EQ(contacts[1].line, 11);
}

// A reader can stop after a number of contacts: what follows is never
// read (its faults are not seen), and each contact reaches the sink in
// file order.
TEST(ReadVcards, StopsAfterMoreThanTheContactsAsked) {
  std::string text;
  for (int i = 1; i <= 5; ++i) text += "BEGIN:VCARD\r\nFN:C" + std::to_string(i) + "\r\nEND:VCARD\r\n";
  text += "no colon here\r\n";
  // The reader stops once it has more than the limit, so asking for 3 yields 4, and the caller can
  // tell a longer file from one of exactly 3.
  EXPECT_EQ(ReadVcards(text, "m.vcf", 3).size(), 4u) << "one more than asked: there are more";
  std::vector<std::string> names;
  const std::size_t read = ReadVcards(text, "m.vcf", [&](Contact&& c) { names.push_back(c.name); }, 4);
  EXPECT_EQ(read, 5u);
  EXPECT_EQ(names, (std::vector<std::string>{"C1", "C2", "C3", "C4", "C5"}));
  // Five contacts are not more than five, so reading goes on and meets the bad line; with a limit
  // of 4 the fifth contact ended it before that.
  EXPECT_THROW(ReadVcards(text, "m.vcf", 5), InputError) << "all five read: the bad line is reached";
  EXPECT_THROW(ReadVcards(text, "m.vcf"), InputError);
}

}  // namespace
}  // namespace tessel::tesport
