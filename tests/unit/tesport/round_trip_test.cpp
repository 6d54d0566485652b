// Export then import gives the same cards, byte for byte, with the same
// notes: through a vCard file, standard output, a CSV file and a vdir.
#include <algorithm>
#include <set>

#include "tesport_fixture.h"

namespace tessel::tesport {
namespace {

using testing::ReadFileBytes;
using testing::ScratchDir;

TEST(RoundTrip, ThroughEachFormatGivesTheSameCardAndNoteBytes) {
  // Two cases let the file ending choose the format and two name it, once as "--to vcard" and once
  // as "--to=csv". The import is never told a format, so cards.txt and cards.dat must be
  // recognised without a telling ending.
  const struct {
    const char* format;
    std::vector<std::string> exportArgs;
    const char* source;
  } cases[] = {
      {"vCard file", {"export", "orig", "cards.vcf"}, "cards.vcf"},
      {"vCard, format named", {"export", "--to", "vcard", "orig", "cards.txt"}, "cards.txt"},
      {"CSV file", {"export", "orig", "cards.csv"}, "cards.csv"},
      {"CSV, format named", {"export", "--to=csv", "orig", "cards.dat"}, "cards.dat"},
  };
  for (const auto& c : cases) {
    // A fresh directory for each case, so the import's count and the COPY files come from this
    // case alone.
    ScratchDir dir;
    CardFileOnDisk orig = VariedCards();
    orig.Write("ORIG");
    RunResult exported = Tesport(c.exportArgs);
    ASSERT_EQ(exported.status, 0) << c.format << ": " << exported.err;
    EXPECT_EQ(exported.err, "6 cards exported to " + std::string(c.source) + "\n");
    RunResult imported = Tesport({"import", c.source, "copy"});
    ASSERT_EQ(imported.status, 0) << c.format << ": " << imported.err;
    EXPECT_EQ(imported.err, "6 cards added to COPY.TSL; 0 texts cut, 0 characters replaced\n") << c.format;
    EXPECT_EQ(ReadFileBytes("COPY.TSL"), orig.CardBytes()) << c.format;
    EXPECT_EQ(ReadFileBytes("COPY.tsn"), orig.NoteBytes()) << c.format;
  }
}

TEST(RoundTrip, ThroughStandardOutputAndInput) {
  ScratchDir dir;
  CardFileOnDisk orig = VariedCards();
  orig.Write("ORIG");
  RunResult exported = Tesport({"export", "orig"});
  ASSERT_EQ(exported.status, 0);
  EXPECT_EQ(exported.err, "6 cards exported to standard output\n");
  // The third argument is the text fed to standard input, which "-" reads. The export's count went
  // to the error stream, so exported.out holds nothing but cards.
  RunResult imported = Tesport({"import", "-", "copy"}, dosfile::RealFileOps(), exported.out);
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(ReadFileBytes("COPY.TSL"), orig.CardBytes());
  EXPECT_EQ(ReadFileBytes("COPY.tsn"), orig.NoteBytes());
}

// A card with its note text, the note number set aside.
std::multiset<std::string> CardsAsSet(const std::string& cardBytes, const std::string& noteBytes) {
  // A multiset, so that equal cards are counted: losing one of two identical cards still makes the
  // sets differ.
  std::multiset<std::string> set;
  for (CardRecord card : ParseCardFile(cardBytes)) {
    std::string note;
    if (card.HasNote()) {
      // Note slots are of fixed size and NoteIndex counts from 1, so index 3 starts at 2 *
      // kNoteSlotSize.
      note = "note:" + noteBytes.substr(std::size_t(card.NoteIndex() - 1) * kNoteSlotSize, kNoteSlotSize);
      // The loop variable is a copy. Giving every noted card the same number lets cards match by
      // note text alone, while a card without a note keeps its number in the comparison.
      card.noteNumber = 255;
    }
    set.insert(std::string(card.Bytes()) + note);
  }
  return set;
}

TEST(RoundTrip, ThroughAVdirGivesTheSameSetOfCards) {
  ScratchDir dir;
  CardFileOnDisk orig = VariedCards();
  orig.Write("ORIG");
  RunResult exported = Tesport({"export", "--to", "vdir", "orig", "contacts"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  // One file per card; the two blank cards share a name line, so their
  // UIDs differ only in a running number.
  std::set<std::string> names;
  // Directory order is unspecified, which is also why the imported cards are compared below as
  // sets and not byte for byte.
  for (const auto& entry : std::filesystem::directory_iterator("contacts")) names.insert(entry.path().filename());
  EXPECT_EQ(names.size(), 6u);
  for (const std::string& name : names) EXPECT_TRUE(name.ends_with(".vcf")) << name;

  RunResult imported = Tesport({"import", "contacts", "copy"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(CardsAsSet(ReadFileBytes("COPY.TSL"), ReadFileBytes("COPY.tsn")),
            CardsAsSet(orig.CardBytes(), orig.NoteBytes()));
  // Note numbers are given anew, in card order.
  std::vector<int> numbers;
  for (const CardRecord& card : ParseCardFile(ReadFileBytes("COPY.TSL")))
    if (card.HasNote()) numbers.push_back(card.noteNumber);
  // Three cards have notes, so numbering from 10 gives 10, 11, 12 whatever order the files were
  // read in.
  EXPECT_EQ(numbers, (std::vector<int>{10, 11, 12}));
}

TEST(RoundTrip, AVdirFileKeepsItsNameWhileTheNameLineStays) {
  ScratchDir dir;
  CardFileOnDisk orig = VariedCards();
  orig.Write("ORIG");
  // The trailing slash asks for a vdir here, without "--to".
  ASSERT_EQ(Tesport({"export", "orig", "v/"}).status, 0);
  std::set<std::string> before;
  for (const auto& entry : std::filesystem::directory_iterator("v")) before.insert(entry.path().filename());
  orig.cards[0].SetLine(2, "a new street");  // not the name line
  orig.cards[3].SetLine(1, "A New Name");
  orig.Write("ORIG");
  // Cleared so that `after` holds only the names written by the second export.
  std::filesystem::remove_all("v");
  ASSERT_EQ(Tesport({"export", "orig", "v/"}).status, 0);
  std::set<std::string> after;
  for (const auto& entry : std::filesystem::directory_iterator("v")) after.insert(entry.path().filename());
  std::vector<std::string> gone, added;
  // set_difference needs sorted ranges, which std::set gives.
  std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
  // Only card 3 changes its name line, so one name goes and one comes. If names hung on the whole
  // card, the new street of card 0 would make both counts 2.
  EXPECT_EQ(gone.size(), 1u);
  EXPECT_EQ(added.size(), 1u);
}

TEST(Export, WritesVcard40WithFoldedCrlfLinesAndStandardProperties) {
  ScratchDir dir;
  CardFileOnDisk orig = VariedCards();
  orig.Write("ORIG");
  RunResult run = Tesport({"export", "orig"});
  ASSERT_EQ(run.status, 0);
  const std::string& v = run.out;
  EXPECT_TRUE(v.starts_with("BEGIN:VCARD\r\nVERSION:4.0\r\n"));
  std::size_t start = 0;
  while (start < v.size()) {
    std::size_t end = v.find("\r\n", start);
    // Must stop the test here: npos + 2 wraps round to 1, and the loop would start over without
    // end.
    ASSERT_NE(end, std::string::npos) << "every line ends with CRLF";
    // The limit of 75 bytes leaves out the CRLF, as in the vCard standard's folding rule.
    EXPECT_LE(end - start, 75u) << v.substr(start, end - start);
    EXPECT_EQ(v.substr(start, end - start).find('\n'), std::string::npos);
    start = end + 2;
  }
  // Each entry includes its CRLF, so extra text after the value fails the search. The last one
  // shows the escaping: comma, semicolon and backslash get a backslash, the quotation marks do
  // not.
  for (const char* property : {"FN:Look Alike\r\n", "URL:www.example.org\r\n", "TEL;VALUE=text;TYPE=home:360 555 0199\r\n",
                               "EMAIL:mail@example.org\r\n", "NOTE:Org\\n--04-12\r\n", "BDAY:20010203\r\n",
                               "FN:No Note Zero\r\n", "X-TESSEL-NOTENUMBER:0\r\n", "FN:Smith\\, John\\; \"Jack\" \\\\ the 2nd\r\n"})
    EXPECT_NE(v.find(property), std::string::npos) << property;
}

TEST(Export, RefusesAMissingCardFile) {
  ScratchDir dir;
  // The name is given in small letters without an ending, and the message shows the file actually
  // looked for. A refused export must not leave an output file.
  RunResult run = Tesport({"export", "nothing", "out.vcf"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tesport: NOTHING.TSL: no such card file\n");
  EXPECT_FALSE(std::filesystem::exists("out.vcf"));
}

// A card file or note file that cannot be opened is named once, with the
// step and the system's words.
TEST(Export, NamesAFileThatCannotBeOpenedOnce) {
  ScratchDir dir;
  VariedCards().Write("BOOK");
  std::filesystem::remove("BOOK.tsn");
  // A directory in the note file's place fails to open even for root, whom permission bits would
  // not stop. Comparing the whole error text below also catches a file name printed twice.
  std::filesystem::create_directory("BOOK.tsn");
  RunResult run = Tesport({"export", "book", "out.vcf"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tesport: BOOK.tsn: open: Is a directory\n");
  EXPECT_FALSE(std::filesystem::exists("out.vcf"));
}

}  // namespace
}  // namespace tessel::tesport
