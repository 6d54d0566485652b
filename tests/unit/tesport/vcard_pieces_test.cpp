// The vCard reader takes a source piece by piece: however the pieces come,
// and wherever a line end, a fold, a soft break or a CR LF falls between
// them, it reads the contacts of the same bytes read whole. A property no
// card takes is passed over at any length; one that a card takes is held
// up to a bound and cut there.
#include <algorithm>

#include "pieces_source.h"
#include "support/test_support.h"
#include "tesport/vcard_reader.h"
#include "tesport_fixture.h"

namespace tessel::tesport {
namespace {

using testing::ReadFileBytes;
using testing::ScratchDir;
using testing::WriteFileBytes;

// Everything the reader gives of a contact, as one text.
std::string Describe(const Contact& c) {
  std::string out = c.source + ":" + std::to_string(c.line) + "|" + c.name + "|" + c.organisation + "|" +
                    c.birthday + "|" + c.note;
  for (const Address& a : c.addresses)
    out += "|adr " + a.street + ";" + a.locality + ";" + a.region + ";" + a.postalCode + ";" + a.country;
  for (std::size_t i = 0; i < c.phones.size(); ++i)
    out += "|tel " + c.phones[i] + " " + (i < c.phoneTypes.size() ? c.phoneTypes[i] : "");
  for (const std::string& e : c.emails) out += "|mail " + e;
  for (const std::string& u : c.urls) out += "|url " + u;
  for (const auto& [label, value] : c.extras) out += "|" + label + "=" + value;
  if (c.raw) {
    for (const std::string& line : c.raw->lines) out += "|raw " + line;
    out += "|rawnote " + c.raw->note.value_or("-");
  }
  return out;
}

std::vector<std::string> Whole(std::string_view bytes) {
  std::vector<std::string> out;
  ReadVcards(bytes, "p.vcf", [&](Contact&& c) { out.push_back(Describe(c)); });
  return out;
}

// `start` bytes given first, as the caller read them, the rest `piece`
// bytes at a time.
std::vector<std::string> InPieces(std::string_view bytes, std::size_t start, std::size_t piece) {
  std::vector<std::string> out;
  PiecesSource rest(bytes.substr(start), piece);
  ReadVcards(std::string(bytes.substr(0, start)), rest, "p.vcf", [&](Contact&& c) { out.push_back(Describe(c)); });
  return out;
}

// Every way a line can end or go on, in one file: a byte-order mark, CR LF,
// LF and CR line ends, folds with a blank and a tab (one inside a UTF-8
// letter), quoted-printable soft breaks, a blank line, a folded photo and
// a card inside a card that are passed over, escapes, a tesport card.
const std::string kEveryLineEnd =
    "\xEF\xBB\xBF"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna Ma\r\n rie\r\n\tSmith\r\nN:Smith;Anna;;;\r\n"
    "ADR;TYPE=home,pref:;;1 Main St;Maple Falls;WA;98266;USA\r\nTEL;TYPE=cell:+1 360 555 0101\r\n"
    "PHOTO;ENCODING=b;TYPE=JPEG:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\r\n BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB\r\n CCCC\r\n"
    "NOTE:one\\ntwo\\, three\r\n\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=\n=C3=BCrgen;;;\n"
    "NOTE;ENCODING=QUOTED-PRINTABLE:first=0D=0Asecond line that goes =\non and =\n\nFN:J\xC3\n \xBCrgen\n"
    "AGENT:BEGIN:VCARD\nBEGIN:VCARD\nFN:inner\nEND:VCARD\nEMAIL;PREF:j@example.com\nEND:VCARD\n"
    "BEGIN:VCARD\rFN:Only CR\rTEL;WORK:555\rX-TESSEL-LINE1:Only CR\rX-TESSEL-NOTE:a\\nb\rEND:VCARD\r"
    "BEGIN:VCARD\r\nFN:Last\r\nEND:VCARD";

TEST(VcardPieces, ReadsTheSameContactsWhereverThePiecesBreak) {
  const std::vector<std::string> whole = Whole(kEveryLineEnd);
  ASSERT_EQ(whole.size(), 4u);
  EXPECT_EQ(whole[0].substr(0, whole[0].find('|', whole[0].find('|') + 1)), "p.vcf:1|Anna MarieSmith");
  for (std::size_t piece : {std::size_t(1), std::size_t(2), std::size_t(5), std::size_t(64)})
    for (std::size_t start = 0; start <= kEveryLineEnd.size(); ++start)
      ASSERT_EQ(InPieces(kEveryLineEnd, start, piece), whole) << "start " << start << ", pieces of " << piece;
}

// Lines longer than the reader's buffer: a photo of 300 KB in
// one line, a note of 200 KB, and then, for each length of a photo before
// them, short lines, a fold, a soft break and a CR LF falling on and
// around the buffer's end.
TEST(VcardPieces, LinesLongerThanTheBufferAndLinesAroundItsEnd) {
  const std::string longNote(200000, 'n');
  const std::string big = "BEGIN:VCARD\r\nFN:Big\r\nPHOTO;ENCODING=b:" + std::string(300000, 'P') + "\r\nNOTE:" +
                          longNote + "\r\nEND:VCARD\r\n";
  const std::vector<std::string> bigWhole = Whole(big);
  ASSERT_EQ(bigWhole.size(), 1u);
  EXPECT_NE(bigWhole[0].find("|" + longNote), std::string::npos);
  for (std::size_t piece : {std::size_t(1000), kReadPiece, std::size_t(1) << 20})
    EXPECT_EQ(InPieces(big, 0, piece), bigWhole) << "pieces of " << piece;

  const std::string tail =
      "\r\nFN:Fol\r\n ded\r\nNOTE;ENCODING=QUOTED-PRINTABLE:a=\r\nb\r\nTEL:1\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:Next\r\n"
      "END:VCARD\r\n";
  for (std::size_t photo = kReadPiece - 90; photo <= kReadPiece + 10; ++photo) {
    const std::string text = "BEGIN:VCARD\r\nPHOTO:" + std::string(photo, 'A') + tail;
    const std::vector<std::string> whole = Whole(text);
    ASSERT_EQ(whole.size(), 2u);
    ASSERT_EQ(whole[0], "p.vcf:1|Folded|||ab|tel 1 ") << "photo of " << photo;
    for (std::size_t piece : {std::size_t(4096), kReadPiece})
      ASSERT_EQ(InPieces(text, std::min(text.size(), kReadPiece), piece), whole)
          << "photo of " << photo << ", pieces of " << piece;
  }
}

TEST(VcardPieces, APropertyACardTakesIsCutAtTheBoundAPassedOverOneIsNotHeld) {
  const std::size_t past = kMaxPropertyBytes + 1000;
  std::string foldedName = "BEGIN:VCARD\r\nFN:";
  for (std::size_t n = 0; n < past; n += 70) foldedName += std::string(70, 'f') + "\r\n ";
  std::string letters;  // "NOTE:" and two-byte letters: the bound falls inside one
  while (letters.size() < past) letters += "\xC3\xA9";
  const struct {
    const char* what;
    std::string text, expected;
  } cut[] = {
      {"a note in one line", "BEGIN:VCARD\r\nFN:x\r\nNOTE:" + std::string(past, 'n') + "\r\nTEL:1\r\nEND:VCARD\r\n",
       "p.vcf:1|x|||" + std::string(kMaxPropertyBytes - 5, 'n') + "|tel 1 "},
      {"a folded name", foldedName + "\r\nTEL:2\r\nEND:VCARD\r\n",
       "p.vcf:1|" + std::string(kMaxPropertyBytes - 3, 'f') + "||||tel 2 "},
      {"a note of letters", "BEGIN:VCARD\r\nFN:y\r\nNOTE:" + letters + "\r\nEND:VCARD\r\n",
       "p.vcf:1|y|||" + letters.substr(0, kMaxPropertyBytes - 6)},
  };
  for (const auto& c : cut) {
    for (const std::vector<std::string>& read : {Whole(c.text), InPieces(c.text, 0, kReadPiece)}) {
      ASSERT_EQ(read.size(), 1u) << c.what;
      // Compared without printing a megabyte when they differ.
      EXPECT_EQ(read[0].size(), c.expected.size()) << c.what;
      EXPECT_TRUE(read[0] == c.expected) << c.what << ": " << read[0].substr(0, 60) << " ... "
                                         << read[0].substr(read[0].size() - std::min<std::size_t>(read[0].size(), 20));
    }
  }
  // A photo of 8 MB, folded and in one line, is passed over unheld.
  std::string folded;
  for (int n = 0; n < 50000; ++n) folded += std::string(75, 'F') + "\r\n ";
  const std::string photos = "BEGIN:VCARD\r\nPHOTO:" + std::string(4 << 20, 'P') + "\r\nFN:After\r\nPHOTO:" + folded +
                             "F\r\nTEL:2\r\nEND:VCARD\r\n";
  const std::vector<std::string> read = InPieces(photos, 0, kReadPiece);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0], "p.vcf:1|After||||tel 2 ");
}

// The whole program: a file far longer than a piece whose fault is at its
// end, and the same contacts from standard input.
TEST(VcardPieces, AFaultAtTheEndOfALongFileLeavesNothingAndStandardInputReadsLikeAFile) {
  std::string contacts;
  for (int i = 1; i <= 900; ++i)
    contacts += "BEGIN:VCARD\r\nFN:Person " + std::to_string(i) + "\r\nTEL:555 " + std::to_string(i) +
                "\r\nNOTE:" + std::string(i % 7 == 0 ? 100 : 0, 'x') + "\r\nEND:VCARD\r\n";
  ScratchDir dir;
  CardFileOnDisk old = VariedCards();
  old.Write("ADDRESS");
  WriteFileBytes("bad.vcf", contacts + "BEGIN:VCARD\r\nFN:Unended\r\n");
  RunResult bad = Tesport({"import", "bad.vcf", "address"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "tesport: bad.vcf:" + std::to_string(900 * 5 + 1) +
                         ": BEGIN:VCARD without END:VCARD; nothing written\n");
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), old.CardBytes());
  EXPECT_EQ(ReadFileBytes("ADDRESS.tsn"), old.NoteBytes());
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ADDRESS.TSL", "ADDRESS.tsn", "bad.vcf"}));

  WriteFileBytes("good.vcf", contacts);
  ASSERT_EQ(Tesport({"import", "good.vcf", "fromfile"}).status, 0);
  RunResult piped = Tesport({"import", "-", "piped"}, dosfile::RealFileOps(), contacts);
  ASSERT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(ReadFileBytes("PIPED.TSL"), ReadFileBytes("FROMFILE.TSL"));
  EXPECT_EQ(ReadFileBytes("PIPED.tsn"), ReadFileBytes("FROMFILE.tsn"));
  EXPECT_EQ(ReadFileBytes("PIPED.TSL").size(), 900u * kRecordSize);
}

}  // namespace
}  // namespace tessel::tesport
