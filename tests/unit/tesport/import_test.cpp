// The import as a user runs it: sources of each kind into a card file,
// the summary, the refusals that write nothing, and the limits of 1201
// cards and 246 notes with --split and --drop-notes.
#include <sys/stat.h>

#include "common/card_lock.h"
#include "common/program_info.h"
#include "tesport_fixture.h"

namespace tessel::tesport {
namespace {

using testing::ReadFileBytes;
using testing::ScratchDir;
using testing::WriteFileBytes;


// The first contact needs three replacements (Ł, ł and ę) and no cut; the second needs one cut and
// no replacement. The number after the file name is the line of BEGIN:VCARD, and the first vCard
// takes five lines, so the second starts at 6.
TEST(Import, AddsAVcardFileAndSaysWhatItChanged) {
  ScratchDir dir;
  WriteFileBytes("phone.vcf",
                 "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Łukasz Wałęsa\r\nTEL:555 0101\r\nEND:VCARD\r\n"
                 "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A name far too long for the thirty-five columns\r\n"
                 "NOTE:A note\r\nEND:VCARD\r\n");
  RunResult run = Tesport({"import", "phone.vcf", "address"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "2 cards added to ADDRESS.TSL; 1 text cut, 3 characters replaced\n"
            "Cut or transliterated: Łukasz Wałęsa (phone.vcf:1), A name far too long for the thirty-five columns "
            "(phone.vcf:6); --report FILE lists every text\n");
  auto cards = ParseCardFile(ReadFileBytes("ADDRESS.TSL"));
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(Trimmed(cards[0].Line(1)), "Lukasz Walesa");
  EXPECT_EQ(Trimmed(cards[0].Line(4)), "555 0101");
  EXPECT_EQ(cards[0].noteNumber, kNoNoteNumber);
  // The cut name needs a note to keep its full text, so this card gets the first slot. The contact
  // before it was only transliterated and has no note, so it uses none.
  EXPECT_EQ(cards[1].noteNumber, kFirstNoteNumber);
  NoteText note = DecodeNoteSlot(ReadFileBytes("ADDRESS.tsn"));
  // The full form of the cut name opens the note, and the contact's own note follows from the
  // third line on.
  EXPECT_EQ(Trimmed(note[0]), "Name: A name far too long for the thirty-five columns");
  EXPECT_EQ(Trimmed(note[2]), "A note");
  EXPECT_EQ(SizeOf("ADDRESS.tsn"), kNoteSlotSize);
}

TEST(Import, NamesTheFirstContactsItChangedAndReportsEveryText) {
  ScratchDir dir;
  std::string vcards;
  for (const char* name : {"山田太郎", "Plain Name", "김민수", "Иванов Иван", "Παπαδόπουλος", "Dvořák"})
    vcards += std::string("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:") + name + "\r\nEND:VCARD\r\n";
  // Both kinds of change in one contact: the organization is too long for a memo line, and the
  // note holds a letter the card cannot show. The report gives each a row, but the summary counts
  // the contact once.
  vcards += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Long\r\nORG:Northern Lights Dental\r\nNOTE:Ж\r\nEND:VCARD\r\n";
  WriteFileBytes("scripts.vcf", vcards);
  RunResult run = Tesport({"import", "--report", "changes.csv", "scripts.vcf", "address"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "7 cards added to ADDRESS.TSL; 1 text cut, 31 characters replaced\n"
            "Cut or transliterated: 山田太郎 (scripts.vcf:1), 김민수 (scripts.vcf:9), Иванов Иван (scripts.vcf:13) "
            "and 3 more; every text is in changes.csv\n");
  // One row for each changed text, in source order. "Northern Lights Dental" has 22 characters and
  // a memo line holds 20, which leaves "Northern Lights Dent".
  EXPECT_EQ(ReadFileBytes("changes.csv"),
            "Contact,Line,Original,On card\r\n"
            "山田太郎 (scripts.vcf:1),line 1,山田太郎,shan tián tài láng\r\n"
            "김민수 (scripts.vcf:9),line 1,김민수,gimminsu\r\n"
            "Иванов Иван (scripts.vcf:13),line 1,Иванов Иван,Ivanov Ivan\r\n"
            "Παπαδόπουλος (scripts.vcf:17),line 1,Παπαδόπουλος,Papadópoulos\r\n"
            "Dvořák (scripts.vcf:21),line 1,Dvořák,Dvorák\r\n"
            "Long (scripts.vcf:25),memo 1,Northern Lights Dental,Northern Lights Dent\r\n"
            "Long (scripts.vcf:25),note,Ж,Z\r\n");
  // Without --report the summary says how to get the list; with a report
  // that cannot be written the cards are in, and the exit says it failed.
  RunResult unwritable = Tesport({"import", "--report", "no/such/dir/r.csv", "scripts.vcf", "other"});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.err.find("tesport: the cards were added, but the report was not written: "), std::string::npos)
      << unwritable.err;
  // The seven cards are on disk in spite of status 1. Running the same import again after such a
  // failure would add them a second time, because import appends.
  EXPECT_EQ(ParseCardFile(ReadFileBytes("OTHER.TSL")).size(), 7u);
}

TEST(Import, ReportsTheLinesOfAnExportEditedElsewhereThatChanged) {
  ScratchDir dir;
  // FN and X-TESSEL-LINE1 differ on purpose: the report below names the contact "Ivanov", which
  // shows that the card lines win over the standard property.
  std::string vcard = "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:x\r\nX-TESSEL-LINE1:Иванов\r\n";
  for (int n = 2; n <= 8; ++n) vcard += "X-TESSEL-LINE" + std::to_string(n) + ":\r\n";
  vcard += "X-TESSEL-LINE9:a memo line far too long\r\nEND:VCARD\r\n";
  WriteFileBytes("edited.vcf", vcard);
  RunResult run = Tesport({"import", "--report=r.csv", "edited.vcf", "address"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFileBytes("r.csv"),
            "Contact,Line,Original,On card\r\n"
            "Ivanov (edited.vcf:1),line 1,Иванов,Ivanov\r\n"
            "Ivanov (edited.vcf:1),memo 4,a memo line far too long,a memo line far too\r\n");
}

// Two kinds of refusal: a first row that names no known column, reported with its line and
// content, and a source that parses but yields no card. The second tells an empty source from one
// whose contacts hold no text and counts the latter; cells with only blanks and a vCard with just
// a UID are without text.
TEST(Import, RefusesASourceWithoutContactsOrACsvWithoutAHeaderRow) {
  const struct {
    const char* what;
    std::string content;
    const char* message;
  } cases[] = {
      {"CSV without a header row", "Jane Doe,jane@example.com,555-0100\r\nJohn Roe,john@example.com,555-0101\r\n",
       "tesport: book.csv:1: the first row names no column that tesport reads (it holds: Jane Doe, jane@example.com, "
       "555-0100); a CSV file needs a header row such as Name,E-mail,Phone; nothing written\n"},
      {"an empty file", "", "tesport: 0 cards: the source holds no contacts; nothing written\n"},
      {"a header row only", "Name;Phone;E-mail\r\n", "tesport: 0 cards: the source holds no contacts; nothing written\n"},
      {"rows without text", "Name;Phone;E-mail\r\n;;\r\n; ;\r\n",
       "tesport: 0 cards: the source holds no contacts with text (2 without); nothing written\n"},
      {"vCards without text", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:\r\nUID:1\r\nEND:VCARD\r\n",
       "tesport: 0 cards: the source holds no contacts with text (1 without); nothing written\n"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    // The name is book.csv for every case, even the vCards, because the format is taken from the
    // content.
    WriteFileBytes("book.csv", c.content);
    RunResult run = Tesport({"import", "book.csv", "address"});
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.err, c.message) << c.what;
    // One remaining entry means that no card file, note file, temp file or lock file was left
    // behind by the refusal.
    EXPECT_EQ(DirectoryFiles().size(), 1u) << c.what << ": nothing but the source";
  }
}

// The blank rows stand between Anna and Bo, so finding Bo on the second card shows that they leave
// no empty card. A row with nothing but a name still counts as a contact.
TEST(Import, SkipsTheRowsASpreadsheetLeavesBlankAndCountsThem) {
  ScratchDir dir;
  WriteFileBytes("sheet.csv", "Name;Phone;E-mail\r\nAnna;555 0101;anna@example.se\r\n;;\r\n;;\r\nBo;;\r\n");
  RunResult run = Tesport({"import", "sheet.csv", "address"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "2 cards added to ADDRESS.TSL; 0 texts cut, 0 characters replaced; 2 contacts without text skipped\n");
  auto cards = ParseCardFile(ReadFileBytes("ADDRESS.TSL"));
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(Trimmed(cards[1].Line(1)), "Bo");
}

// No --from is given, so the content has to decide. The vCard case is the hardest: its file has no
// extension, and a byte order mark and an empty line come before BEGIN:VCARD.
TEST(Import, FindsTheFormatFromTheContent) {
  const struct {
    const char* what;
    const char* name;
    std::string content;
  } cases[] = {
      {"vCard with a BOM and LF", "a", "\xEF\xBB\xBF\nBEGIN:VCARD\nFN:Found\nEND:VCARD\n"},
      {"abook", "addressbook", "# abook addressbook file\n[format]\nprogram=abook\n\n[0]\nname=Found\n"},
      {"CSV with semicolons", "b.csv", "Name;Phone\r\nFound;555 0101\r\n"},
      {"tab-separated", "c.tsv", "Full Name\tE-mail\nFound\tf@example.org\n"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    WriteFileBytes(c.name, c.content);
    RunResult run = Tesport({"import", c.name, "x"});
    ASSERT_EQ(run.status, 0) << c.what << ": " << run.err;
    auto cards = ParseCardFile(ReadFileBytes("X.TSL"));
    ASSERT_EQ(cards.size(), 1u) << c.what;
    EXPECT_EQ(Trimmed(cards[0].Line(1)), "Found") << c.what;
  }
}

// The last argument is the card file and all those before it are sources, taken in the order
// given. Inside the folder the order is by name: b.vcf is written first here, yet a.VCF must come
// out first. The extension counts in either case, and readme.txt is passed over without an error.
TEST(Import, ReadsSeveralSourcesAndAVdirInOrder) {
  ScratchDir dir;
  std::filesystem::create_directory("vdir");
  WriteFileBytes("vdir/b.vcf", "BEGIN:VCARD\r\nFN:Second\r\nEND:VCARD\r\n");
  WriteFileBytes("vdir/a.VCF", "BEGIN:VCARD\r\nFN:First\r\nEND:VCARD\r\n");
  WriteFileBytes("vdir/readme.txt", "not a contact");
  WriteFileBytes("more.csv", "Name\r\nThird\r\n");
  RunResult run = Tesport({"import", "vdir", "more.csv", "x"});
  ASSERT_EQ(run.status, 0) << run.err;
  auto cards = ParseCardFile(ReadFileBytes("X.TSL"));
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(Trimmed(cards[0].Line(1)), "First");
  EXPECT_EQ(Trimmed(cards[1].Line(1)), "Second");
  EXPECT_EQ(Trimmed(cards[2].Line(1)), "Third");
}

TEST(Import, AppendsToTheCardFileAsTheManagerNamesItAndNumbersNewNotesAfterTheOld) {
  ScratchDir dir;
  CardFileOnDisk old = VariedCards();
  // The card file and its note file spelled in lower case on disk; one card
  // points at a slot beyond the end of the note file (an abandoned note).
  old.cards[1].noteNumber = 14;
  WriteFileBytes("address.tsl", old.CardBytes());
  WriteFileBytes("address.tsn", old.NoteBytes());
  WriteFileBytes("new.vcf", GeneratedVcards(2, 2));
  // The argument's spelling matches neither the file on disk nor the usual upper case. Import has
  // to find address.tsl and keep its name, or the cards would end up in a second file.
  RunResult run = Tesport({"import", "new.vcf", "Address.tsl"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "2 cards added to address.tsl; 0 texts cut, 0 characters replaced\n");
  EXPECT_FALSE(std::filesystem::exists("ADDRESS.TSL"));
  std::string cards = ReadFileBytes("address.tsl");
  std::string notes = ReadFileBytes("address.tsn");
  // The old cards must stay byte for byte at the front, including the one that points past the end
  // of the note file; the new cards are appended after them.
  EXPECT_EQ(cards.substr(0, old.CardBytes().size()), old.CardBytes());
  auto added = ParseCardFile(cards.substr(old.CardBytes().size()));
  ASSERT_EQ(added.size(), 2u);
  // A note number is its slot plus 9, so 14 means slot 5. The new notes take slots 6 and 7,
  // numbers 15 and 16, although the file held only three slots. Filling slot 4 or 5 instead could
  // give the card with number 14 a stranger's note.
  EXPECT_EQ(added[0].noteNumber, 15);  // after slot 5, the highest a card points at
  EXPECT_EQ(added[1].noteNumber, 16);
  // Three old slots, two blank ones that fill the gap up to slot 5, and two new ones. Without the
  // blanks the new notes would lie at positions their numbers do not point at.
  ASSERT_EQ(notes.size(), 7 * kNoteSlotSize);
  EXPECT_EQ(notes.substr(0, old.NoteBytes().size()), old.NoteBytes());
  EXPECT_EQ(notes.substr(3 * kNoteSlotSize, 2 * kNoteSlotSize), BlankNoteSlot() + BlankNoteSlot());
  EXPECT_EQ(Trimmed(DecodeNoteSlot(notes.substr(6 * kNoteSlotSize))[0]), "Note of contact 2");
}

// Slots after the last one a card points at belong to no card (an import
// killed between its two renames leaves such): they are room, and the
// rewritten note file drops them. A free slot between linked ones stays.
TEST(Import, SlotsNoCardPointsAtAreRoomAndAreDropped) {
  ScratchDir dir;
  CardFileOnDisk old = VariedCards();  // links slots 1, 2 and 3
  old.cards[5].noteNumber = 9;         // slot 3 now free, slot 2 the last linked
  std::string orphans;
  // With the three slots of the old file these make 246, the most a note file holds. If import
  // counted slots in the file rather than slots that cards link, it would find no room.
  for (int i = 4; i <= 246; ++i) orphans += EncodeNoteSlot(Note({"nobody's " + std::to_string(i)}));
  WriteFileBytes("ADDRESS.TSL", old.CardBytes());
  WriteFileBytes("ADDRESS.tsn", old.NoteBytes() + orphans);
  WriteFileBytes("new.vcf", GeneratedVcards(3, 3));
  RunResult run = Tesport({"import", "new.vcf", "address"});
  ASSERT_EQ(run.status, 0) << run.err;
  auto added = ParseCardFile(ReadFileBytes("ADDRESS.TSL").substr(old.CardBytes().size()));
  ASSERT_EQ(added.size(), 3u);
  // Slots 3, 4 and 5, as number 12 is slot 3. The slot freed above is used again along with those
  // of the orphans.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(added[std::size_t(i)].noteNumber, 12 + i) << "after slot 2";
  const std::string notes = ReadFileBytes("ADDRESS.tsn");
  // Two linked slots and three new ones: the old third note and all 243 orphans are gone.
  ASSERT_EQ(notes.size(), 5 * kNoteSlotSize);
  EXPECT_EQ(notes.substr(0, 2 * kNoteSlotSize), old.NoteBytes().substr(0, 2 * kNoteSlotSize));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Trimmed(DecodeNoteSlot(notes.substr(std::size_t(2 + i) * kNoteSlotSize))[0]),
              "Note of contact " + std::to_string(i + 1));
  // All 246 slots free of cards: room for 246 notes.
  WriteFileBytes("ONE.TSL", std::string(BlankRecord().Bytes()));
  // The 243 orphans plus three of them again give a full file of 246 slots, beside one blank card
  // that links none of them.
  WriteFileBytes("ONE.tsn", orphans + orphans.substr(0, 3 * kNoteSlotSize));
  WriteFileBytes("many.vcf", GeneratedVcards(246, 246));
  run = Tesport({"import", "many.vcf", "one"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The new notes replace every orphan, so the file has the same size as before and not twice as
  // much.
  EXPECT_EQ(SizeOf("ONE.tsn"), 246 * kNoteSlotSize);
}

// A missing note file is the normal state of a card file without notes, so import must not create
// an empty one.
TEST(Import, WithoutNotesLeavesTheNoteFileAlone) {
  ScratchDir dir;
  WriteFileBytes("in.csv", "Name\r\nA\r\n");
  ASSERT_EQ(Tesport({"import", "in.csv", "x"}).status, 0);
  EXPECT_FALSE(std::filesystem::exists("X.tsn"));
  EXPECT_EQ(SizeOf("X.TSL"), kRecordSize);
}

// Each case gives the files to lay out, the command and the exact message. The cases cover a
// target that may not be touched and sources that cannot be read. In the folder with the broken
// b.vcf, a.vcf is valid and comes first, so this also shows that all sources are read before
// anything is written.
TEST(Import, RefusesWholeAndWritesNothing) {
  const struct {
    const char* what;
    std::map<std::string, std::string> files;
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {"the manager has the file open",
       {{"in.vcf", GeneratedVcards(1, 0)}, {"ADDRESS.TSL", std::string(256, 'x')}, {"address.$$l", ""}},
       {"import", "in.vcf", "address"},
       "tesport: ADDRESS.TSL is open in tessel (its backup address.$$l is there); nothing written. Leave the "
       "file in tessel first, or give --force if that backup was left by a crash.\n"},
      {"not a whole number of cards",
       {{"in.vcf", GeneratedVcards(1, 0)}, {"ADDRESS.TSL", std::string(300, 'x')}},
       {"import", "in.vcf", "address"},
       "tesport: ADDRESS.TSL is not a whole number of cards (300 bytes, not a multiple of 256); nothing written.\n"},
      {"a CSV quote that never closes",
       {{"in.csv", "Name,Notes\r\nA,\"open\r\n"}},
       {"import", "in.csv", "address"},
       "tesport: in.csv:2: quoted field not closed (a \" is missing); nothing written\n"},
      {"a broken file in a vdir",
       {{"v/a.vcf", GeneratedVcards(1, 0)}, {"v/b.vcf", "BEGIN:VCARD\r\nFN:x\r\n"}},
       {"import", "v", "address"},
       "tesport: v/b.vcf:1: BEGIN:VCARD without END:VCARD; nothing written\n"},
      {"a folder where a file is expected",
       {{"v/a.vcf", GeneratedVcards(1, 0)}},
       {"import", "--from", "vcard", "v", "address"},
       "tesport: v: is a folder, not a file; nothing written\n"},
      {"a file where a vdir is expected",
       {{"in.vcf", GeneratedVcards(1, 0)}},
       {"import", "--from", "vdir", "in.vcf", "address"},
       "tesport: in.vcf: is not a folder (a vdir is a folder of .vcf files); nothing written\n"},
      {"a missing source",
       {},
       {"import", "gone.vcf", "address"},
       "tesport: gone.vcf: No such file or directory; nothing written\n"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    for (const auto& [name, bytes] : c.files) {
      // A plain name has an empty parent path, which names no folder to create; "." stands in for
      // it.
      std::filesystem::create_directories(std::filesystem::path(name).parent_path().empty()
                                              ? "."
                                              : std::filesystem::path(name).parent_path());
      WriteFileBytes(name, bytes);
    }
    // Taken after the case's files are laid out and before the run, so the comparison at the end
    // shows whatever the refused import added or removed.
    auto before = DirectoryFiles();
    RunResult run = Tesport(c.args);
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.err, c.message) << c.what;
    EXPECT_EQ(DirectoryFiles(), before) << c.what;
  }
}

// Opening a named pipe for reading normally blocks until something opens it for writing. Nothing
// does here, so an import that simply opened its source would hang the test instead of failing it.
TEST(Import, RefusesANamedPipeAtOnce) {
  ScratchDir dir;
  ASSERT_EQ(::mkfifo("pipe.vcf", 0644), 0);
  RunResult run = Tesport({"import", "pipe.vcf", "address"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tesport: pipe.vcf: not a regular file (a named pipe or a device); nothing read from it; "
                     "nothing written\n");
  EXPECT_FALSE(std::filesystem::exists("ADDRESS.TSL"));
}

// The backup alone stops an import, as the refusals above show, but it can outlast the tessel that
// made it. --force is the user's word that it did.
TEST(Import, GoesOnDespiteABackupWithForce) {
  ScratchDir dir;
  WriteFileBytes("in.vcf", GeneratedVcards(1, 0));
  WriteFileBytes("ADDRESS.$$L", "");
  RunResult run = Tesport({"import", "--force", "in.vcf", "address"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(SizeOf("ADDRESS.TSL"), kRecordSize);
}

TEST(Import, ARunningTesselsLockIsNeverPassedNotEvenWithForce) {
  ScratchDir dir;
  WriteFileBytes("in.vcf", GeneratedVcards(1, 0));
  WriteFileBytes("ADDRESS.TSL", std::string(256, 'x'));
  HeldLock tessel;  // what a tessel that has ADDRESS.TSL loaded holds
  // Unlike the backup file, a held lock shows that a process has the file now, so --force does not
  // override it and the message does not offer it.
  ASSERT_TRUE(tessel.Take("ADDRESS.$$K"));
  for (const bool force : {false, true}) {
    RunResult run = force ? Tesport({"import", "--force", "in.vcf", "address"}) : Tesport({"import", "in.vcf", "address"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tesport: ADDRESS.TSL is open in tessel (it holds the file's lock); nothing written. Leave the "
                       "file in tessel first.\n");
    // Still one record: neither attempt appended its card.
    EXPECT_EQ(SizeOf("ADDRESS.TSL"), kRecordSize);
  }
  tessel.Release();
  // Runs without --force, so it is the release alone that lets the import through.
  EXPECT_EQ(Tesport({"import", "in.vcf", "address"}).status, 0) << "a lock file nobody holds means nothing";
}

// 1300 contacts are more than the 1201 one file holds. The refusal comes before any write, and the
// same source then goes through with --split, with 1300 - 1201 = 99 cards in a second file named
// by adding a 2.
TEST(Import, Refuses1300ContactsForOneFileAndSplitsThemInTwo) {
  ScratchDir dir;
  WriteFileBytes("big.vcf", GeneratedVcards(1300, 0));
  RunResult refused = Tesport({"import", "big.vcf", "address"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "tesport: ADDRESS.TSL would hold 1300 cards, but a card file holds at most 1201; nothing "
                         "written. --split spreads the cards over several card files.\n");
  EXPECT_FALSE(std::filesystem::exists("ADDRESS.TSL"));

  RunResult split = Tesport({"import", "--split", "big.vcf", "address"});
  ASSERT_EQ(split.status, 0) << split.err;
  EXPECT_EQ(split.err, "1300 cards added to ADDRESS.TSL (1201) and ADDRESS2.TSL (99); 0 texts cut, 0 characters "
                       "replaced\n");
  EXPECT_EQ(SizeOf("ADDRESS.TSL"), 1201 * kRecordSize);
  EXPECT_EQ(SizeOf("ADDRESS2.TSL"), 99 * kRecordSize);
  // The split keeps the source's order: the second file goes on with the contact after the 1201st.
  EXPECT_EQ(Trimmed(ParseCardFile(ReadFileBytes("ADDRESS2.TSL"))[0].Line(1)), "Contact 1202");
}

// Here the notes are the limit, not the cards: 300 cards fit in one file, but 300 notes do not.
// Both ways out that the message names are then tried, each in a folder of its own.
TEST(Import, Refuses300NotesAndSplitsOrDropsThem) {
  ScratchDir dir;
  WriteFileBytes("notes.vcf", GeneratedVcards(300, 300));
  RunResult refused = Tesport({"import", "notes.vcf", "address"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "tesport: 300 contacts have notes, but ADDRESS.TSL has room for 246 more (a card file holds at most 246 "
            "notes); nothing written. --split spreads the cards over several card files; --drop-notes keeps the "
            "notes of the first 246 and names the others.\n");
  EXPECT_FALSE(std::filesystem::exists("ADDRESS.TSL"));
  EXPECT_FALSE(std::filesystem::exists("ADDRESS.tsn"));

  {
    ScratchDir split;
    // The source is written again because names are relative and the new scratch folder starts
    // empty.
    WriteFileBytes("notes.vcf", GeneratedVcards(300, 300));
    RunResult run = Tesport({"import", "--split", "notes.vcf", "address"});
    ASSERT_EQ(run.status, 0) << run.err;
    // A file is full as soon as either limit is reached, so the first one ends at 246 cards, far
    // below 1201, and the other 54 move on with their notes.
    EXPECT_EQ(run.err, "300 cards added to ADDRESS.TSL (246) and ADDRESS2.TSL (54); 0 texts cut, 0 characters "
                       "replaced\n");
    EXPECT_EQ(SizeOf("ADDRESS.tsn"), 246 * kNoteSlotSize);
    EXPECT_EQ(SizeOf("ADDRESS2.tsn"), 54 * kNoteSlotSize);
    auto second = ParseCardFile(ReadFileBytes("ADDRESS2.TSL"));
    // Note numbers count within one card file, so the second file starts over at the first number
    // and its slot 1 holds the note of contact 247.
    EXPECT_EQ(second.front().noteNumber, kFirstNoteNumber);
    EXPECT_EQ(Trimmed(DecodeNoteSlot(ReadFileBytes("ADDRESS2.tsn"))[0]), "Note of contact 247");
  }
  {
    ScratchDir drop;
    WriteFileBytes("notes.vcf", GeneratedVcards(300, 300));
    RunResult run = Tesport({"import", "--drop-notes", "notes.vcf", "address"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(SizeOf("ADDRESS.TSL"), 300 * kRecordSize);
    EXPECT_EQ(SizeOf("ADDRESS.tsn"), 246 * kNoteSlotSize);
    auto cards = ParseCardFile(ReadFileBytes("ADDRESS.TSL"));
    // Slot 246 has number 246 + 9 = 255, the largest that fits in the card's one-byte note number.
    // The next card keeps its text but links no note.
    EXPECT_EQ(cards[245].noteNumber, 255);
    EXPECT_EQ(cards[246].noteNumber, kNoNoteNumber);
    // Contact 247 is the first without room. Each generated vCard takes six lines, so it begins at
    // 246 * 6 + 1 = 1477.
    EXPECT_TRUE(run.err.starts_with(
        "tesport: note not kept (no room for more than 246 notes): Contact 247 (notes.vcf:1477)\n"));
    EXPECT_NE(run.err.find("Contact 300 (notes.vcf:"), std::string::npos);
    // All 300 cards are added, and a dropped note does not count as a cut text; the lines before
    // the summary are what tells the user of it.
    EXPECT_TRUE(run.err.ends_with("300 cards added to ADDRESS.TSL; 0 texts cut, 0 characters replaced\n"));
  }
}

TEST(Import, SplitRefusesToWriteOverAFileOfTheNextName) {
  ScratchDir dir;
  // One contact more than a file holds, the smallest source that needs a second file. The file in
  // the way is empty and in lower case, and it must still stop the import before ADDRESS.TSL is
  // written.
  WriteFileBytes("big.vcf", GeneratedVcards(1202, 0));
  WriteFileBytes("address2.tsl", "");
  RunResult run = Tesport({"import", "--split", "big.vcf", "address"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tesport: --split would write address2.tsl, but it (or its note file or backup) is there "
                     "already; nothing written.\n");
  EXPECT_FALSE(std::filesystem::exists("ADDRESS.TSL"));
}

// Messages quote names and lines from the source, and escape sequences in them could retitle or
// clear the user's terminal. The sources hold ESC, BEL and U+009B, the one-character form of ESC
// [, which is the bytes C2 9B in UTF-8.
TEST(Import, SendsNoControlCharacterOfASourceToTheTerminal) {
  ScratchDir dir;
  std::string vcards;
  // 247 notes are one more than fit, so --drop-notes has to name the last contact and its text
  // reaches the message.
  for (int i = 1; i <= 247; ++i)
    vcards += "BEGIN:VCARD\r\nFN:Evil \x1B]0;title\x07\xC2\x9B" + std::to_string(i) + "\r\nNOTE:n\r\nEND:VCARD\r\n";
  WriteFileBytes("evil.vcf", vcards);
  WriteFileBytes("bad.vcf", "BEGIN:VCARD\r\n\x1B[2J wipes the screen\r\nEND:VCARD\r\n");
  WriteFileBytes("cols.csv", "Name,\x1B[31mred\r\nA,b\r\n");
  const std::vector<std::string> runs[] = {
      {"import", "--drop-notes", "evil.vcf", "a"}, {"import", "bad.vcf", "b"}, {"import", "cols.csv", "c"}};
  // The status is not checked, because bad.vcf is refused and only the text of the messages
  // matters here.
  for (const auto& args : runs) {
    RunResult run = Tesport(args);
    EXPECT_EQ(run.err.find('\x1B'), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\x07'), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("\xC2\x9B"), std::string::npos) << run.err;
  }
  // A control character becomes a question mark and the rest stays readable, so the user can still
  // find the line.
  EXPECT_NE(Tesport({"import", "bad.vcf", "b"}).err.find("bad.vcf:2: not a vCard property (no name and colon): ?[2J"),
            std::string::npos);
  // Three question marks for three characters: U+009B gives one although it takes two bytes. The
  // target is a new file, so again only the 247th note lacks room.
  EXPECT_NE(Tesport({"import", "--drop-notes", "evil.vcf", "d"}).err.find("Evil ?]0;title??247 (evil.vcf:"),
            std::string::npos);
}

TEST(CommandLine, PrintsTheMappingAndRefusesWrongCommands) {
  RunResult help = Tesport({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* text : {"tesport import [--from vcard|csv|vdir|abook]", "tesport export [--to vcard|csv|vdir]",
                           "line 1  the formatted name", "memo 4  the birthday (yy-mm-dd)", "X-TESSEL-"})
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
  EXPECT_EQ(Tesport({"--version"}).out, "tesport " + std::string(Version()) + "\n");
  // Mistakes in the command itself: no command or an unknown one, too few names, an unknown option
  // or format, and --split together with --drop-notes. abook can be read but not written, and an
  // export to a vdir needs a destination.
  const std::vector<std::string> wrong[] = {
      {}, {"frobnicate"}, {"import", "only-one"}, {"import", "--from", "xml", "a", "b"},
      {"import", "--split", "--drop-notes", "a", "b"}, {"export"}, {"export", "--to", "abook", "a"},
      {"export", "--to", "vdir", "a"}, {"import", "--bogus", "a", "b"},
  };
  for (const auto& args : wrong) {
    RunResult run = Tesport(args);
    // Status 2 sets a wrong command apart from an import that was refused or failed, which gives
    // 1. The first case has no arguments, so args[0] may not be read for it.
    EXPECT_EQ(run.status, 2) << (args.empty() ? "" : args[0]);
    EXPECT_TRUE(run.err.ends_with("Try 'tesport --help'.\n")) << run.err;
  }
}

}  // namespace
}  // namespace tessel::tesport
