// What sync keeps and refuses: a phone's contact goes round through a
// card edit losing nothing but the edited property; a birthday keeps its
// century; an unreadable vCard is left alone with its card; the limits,
// the lock, a dry run and a wrong command line change nothing.
#include <gtest/gtest.h>

#include "common/card_lock.h"
#include "common/file_names.h"
#include "common/file_ops.h"
#include "common/safe_writer.h"
#include "support/faulty_file_ops.h"
#include "sync_fixture.h"
#include "tesport/sync_vcard.h"

namespace tessel::tesport {
namespace {

// A phone's contact: a photo folded over several lines, three e-mails, a
// Cyrillic name, a full birthday, categories and a property of the phone.
const std::string kIvan =
    "BEGIN:VCARD\r\n"
    "VERSION:3.0\r\n"
    "UID:phone-ivan\r\n"
    "FN:\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2\r\n"
    "N:\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2;\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD;;;\r\n"
    "TEL;TYPE=CELL:+7 495 123 4567\r\n"
    "EMAIL;TYPE=HOME:ivan@example.ru\r\n"
    "EMAIL;TYPE=WORK:petrov@work.example\r\n"
    "EMAIL:ivan.third@example.org\r\n"
    "BDAY:1926-03-15\r\n"
    "CATEGORIES:Family,Friends\r\n"
    "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQEASABIAAD/2wBDAP//////////////////////////\r\n"
    " //////////////////////////////////////////////////////////////wgALCAABAAEBAREA\r\n"
    " /8QAFBABAAAAAAAAAAAAAAAAAAAAAP/aAAgBAQABPxA=\r\n"
    "X-PHONE-RINGTONE:bells\r\n"
    "END:VCARD\r\n";

// The entries keep their line ends, which the comparison with "TEL;TYPE=CELL:...\r\n" below relies
// on. Splitting this way lets the test compare property by property and name the one that differs.
std::vector<std::string> LogicalLines(const std::string& bytes) {
  std::vector<std::string> out;
  for (const VcardLines::Line& line : VcardLines::Parse(bytes).lines) out.push_back(line.raw.empty() ? line.text : line.raw);
  return out;
}

TEST_F(SyncTest, AContactGoesRoundThroughACardEditLosingNothingElse) {
  WriteVcard("ivan.vcf", kIvan);
  ASSERT_EQ(Sync().status, 0);
  std::vector<SyncCard> cards = Cards();
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(Trimmed(cards[0].Line(4)), "+7 495 123 4567");
  // A card line has room for a two-digit year, so 1926-03-15 becomes 26-03-15 and the century is
  // known to the vCard alone.
  EXPECT_EQ(Trimmed(cards[0].Line(9)), "26-03-15");
  EXPECT_EQ(ReadVcard("ivan.vcf"), kIvan) << "the first sync only reads the phone's contact";

  // One card line edited in the store: the phone number.
  SyncCard card = cards[0];
  card.lines[3] = Card({{"", "", "", "+7 495 765 4321"}}).lines[3];
  WriteCards({card});
  SyncResult run = Sync();
  ASSERT_EQ(run.status, 0) << run.err;
  // The output is compared whole, so a second field wrongly taken as changed, such as the
  // shortened birthday, would fail here.
  EXPECT_EQ(run.out, "change contact vdir/ivan.vcf from card 1 (" + card.Name() + "): line 4\n");
  // The contact had no X-TESSEL- lines, and the first write from the card adds them. They are left
  // out of after so that both lists have the same length and line up index by index.
  std::vector<std::string> before = LogicalLines(kIvan), after;
  for (const std::string& line : LogicalLines(ReadVcard("ivan.vcf")))
    if (!PropertyName(line).starts_with("X-TESSEL-")) after.push_back(line);
  ASSERT_EQ(after.size(), before.size()) << ReadVcard("ivan.vcf");
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i].starts_with("TEL;"))
      EXPECT_EQ(after[i], "TEL;TYPE=CELL:+7 495 765 4321\r\n");
    else
      EXPECT_EQ(after[i], before[i]) << "only the edited property changes";
  }
  EXPECT_EQ(FullCard(ReadOneContact(ReadVcard("ivan.vcf"), "")), card) << "the copy is written anew";
  ExpectSettled();

  // The day of the birthday: the year stays 1926.
  card.lines[8] = Card({{"", "", "", "", "", "", "", "", "26-03-16"}}).lines[8];
  WriteCards({card});
  ASSERT_EQ(Sync().status, 0);
  std::string now = ReadVcard("ivan.vcf");
  EXPECT_NE(now.find("\r\nBDAY:1926-03-16\r\n"), std::string::npos) << now;
  EXPECT_NE(now.find("\r\nFN:\xD0\x98\xD0\xB2"), std::string::npos) << "the name line did not change";
  EXPECT_NE(now.find("EMAIL:ivan.third@example.org\r\n"), std::string::npos);
  ExpectSettled();
}

TEST_F(SyncTest, AnAddressLineEditedChangesOnlyItsPartsOfTheAddress) {
  WriteVcard("home.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:home\r\nFN:Mo Reed\r\n"
                         "ADR;TYPE=home:PO Box 5;Suite 2;12 Main St;Maple Falls;WA;98266;United Kingdom of Great Britain\r\n"
                         "END:VCARD\r\n");
  ASSERT_EQ(Sync().status, 0);
  SyncCard card = Cards().at(0);
  // ADR lists post office box, extended address and street in that order; the card line turns them
  // round, with the street first. An edit of this line has to be split back into the same three
  // parts.
  EXPECT_EQ(Trimmed(card.Line(2)), "12 Main St, Suite 2, PO Box 5");
  EXPECT_EQ(Trimmed(card.Line(3)), "Maple Falls, WA 98266") << "the country is in the note: it does not fit";
  struct Case {
    int line;
    const char* text;
    const char* adr;
  };
  // The cases build on each other, since card and vCard carry over. The first changes the postal
  // code and keeps the country that the line could not show. The second has no region, so that
  // part becomes empty, and it names a new country. The third empties the box and suite, and still
  // expects Oslo from the second.
  const Case cases[] = {
      {3, "Maple Falls, WA 98999", "ADR;TYPE=home:PO Box 5;Suite 2;12 Main St;Maple Falls;WA;98999;United Kingdom of Great Britain"},
      {3, "Oslo, 0150, Norway", "ADR;TYPE=home:PO Box 5;Suite 2;12 Main St;Oslo;;0150;Norway"},
      {2, "9 Elm Rd", "ADR;TYPE=home:;;9 Elm Rd;Oslo;;0150;Norway"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A blank line is taken and the text is written over its start. As many characters are
    // replaced as are put in, so a padded line keeps its length.
    card.lines[std::size_t(c.line - 1)] = Card({{"", "", "", "", ""}}).lines[0];
    card.lines[std::size_t(c.line - 1)].replace(0, std::string(c.text).size(), c.text);
    WriteCards({card});
    SyncResult run = Sync();
    ASSERT_EQ(run.status, 0) << run.err;
    // The address is looked for in the normal form, where it must stand on one line between two
    // LFs. The first case's line has 94 characters, and a writer may fold a line that long.
    EXPECT_NE(NormalForm(ReadVcard("home.vcf")).find(std::string("\n") + c.adr + "\n"), std::string::npos)
        << ReadVcard("home.vcf");
    ExpectSettled();
  }
}

TEST_F(SyncTest, AnUnreadableVcardIsNamedLeftAloneAndItsCardKept) {
  WriteCards({Card({{"Ann Smith", "", "", "360 555 0101"}}), Card({{"Bob Jones", "", "", "360 555 0200"}})});
  ASSERT_EQ(Sync().status, 0);
  auto files = Vcards();
  ASSERT_EQ(files.size(), 2u);
  // This is either Ann's or Bob's vCard, whichever file name sorts first. The checks hold for
  // both, so the choice does not matter.
  const std::string broken = files.begin()->first;
  WriteVcard(broken, "BEGIN:VCARD\r\nVERSION:4.0\r\nthis is no property\r\nEND:VCARD\r\n");
  WriteVcard("garbage.vcf", "BEGIN:VCARD\r\nFN:Never ended\r\n");
  WriteCards({Card({{"Ann Smith", "", "", "360 555 0101"}}), Card({{"Bob Jones", "", "", "360 555 0200"}}),
              Card({{"Cy Young"}})});
  SyncResult run = Sync();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("vdir/" + broken + ":3: not a vCard property"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("vdir/garbage.vcf:1: BEGIN:VCARD without END:VCARD; left as it is"), std::string::npos)
      << run.err;
  // Ann, Bob and Cy. The card whose vCard cannot be read stays, because a contact that cannot be
  // read is not one that was deleted, and garbage.vcf adds no card.
  EXPECT_EQ(Cards().size(), 3u) << "no card is taken as deleted";
  EXPECT_EQ(ReadVcard(broken), "BEGIN:VCARD\r\nVERSION:4.0\r\nthis is no property\r\nEND:VCARD\r\n");
  // The two synced files, garbage.vcf and the new one for Cy make four.
  EXPECT_EQ(Vcards().size(), 4u) << "the new card went out all the same";
}

TEST_F(SyncTest, AVdirOrStateThatCannotBeReadRefusesTheRunAndDeletesNothing) {
  WriteCards({Card({{"Ann Smith", "", "", "360 555 0101"}}), Card({{"Bob Jones", "", "", "360 555 0200"}})});
  ASSERT_EQ(Sync().status, 0);
  const auto cards = Cards();
  const auto files = Vcards();
  // The vdir and the state folder are each listed twice: to tidy, then to read.
  for (int nth = 1; nth <= 4; ++nth) {
    SCOPED_TRACE("listing #" + std::to_string(nth) + " fails");
    tessel::testing::FaultyFileOps ops;
    // If a failed listing were taken as an empty folder, every contact would look deleted and the
    // cards would go with them. The run must stop before it changes anything.
    ops.FailAt(tessel::testing::FileStep::ListDirectory, nth, EIO);
    SyncResult run = Sync(ops);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("cannot read"), std::string::npos) << run.err;
    // Cards and files are compared with what they were before the loop, so damage done by any of
    // the four runs would show, and the last sync proves that the state is still whole.
    EXPECT_EQ(Cards(), cards) << "no card is taken as deleted";
    EXPECT_EQ(Vcards(), files) << "no contact is taken as deleted";
  }
  ExpectSettled();
}

TEST_F(SyncTest, ACardFileThatIsGoneIsNotTakenAsAllCardsDeleted) {
  WriteCards({Card({{"Ann Smith", "", "", "360 555 0101"}}), Card({{"Bob Jones", "", "", "360 555 0200"}})});
  ASSERT_EQ(Sync().status, 0);
  const auto files = Vcards();
  std::filesystem::rename("ADDRESS.TSL", "MOVED.TSL");
  SyncResult run = Sync();
  EXPECT_EQ(run.status, 1) << run.err;
  // The number comes from what earlier syncs recorded, which is how a card file that has gone is
  // told from one that never was.
  EXPECT_NE(run.err.find("ADDRESS.TSL is not there, but 2 contacts were synced with it"), std::string::npos) << run.err;
  EXPECT_EQ(Vcards(), files) << "no contact is deleted";
  EXPECT_FALSE(std::filesystem::exists("ADDRESS.TSL"));
  // An emptied card file is the user's deletion of every card.
  std::filesystem::rename("MOVED.TSL", "ADDRESS.TSL");
  // The card file is there and holds no cards, so both contacts are deleted, unlike in the run
  // above.
  WriteCards({});
  EXPECT_EQ(Sync().status, 0);
  EXPECT_TRUE(Vcards().empty());
}

TEST_F(SyncTest, ARunThatWouldPassTheLimitsIsRefusedNamingTotalAndLimit) {
  struct Case {
    int cards, withNotes;
    std::string note;  // of the new contact
    std::string message;
  };
  // Each case starts exactly at a limit and the new contact goes one over: 1201 + 1 cards, or 246
  // + 1 notes. In the second there are 247 cards, far below 1201, so the notes alone cause the
  // refusal. The empty NOTE of the first adds no note.
  const Case cases[] = {
      {1201, 0, "", "ADDRESS.TSL would hold 1202 cards, but a card file holds at most 1201; nothing changed."},
      {246, 246, "A note", "ADDRESS.TSL would hold 247 notes, but a card file holds at most 246; nothing changed."}};
  for (const Case& c : cases) {
    tessel::testing::ScratchDir cell;
    std::filesystem::create_directory("vdir");
    std::vector<SyncCard> cards;
    for (int i = 0; i < c.cards; ++i) cards.push_back(Card({{"Card " + std::to_string(i)}, i < c.withNotes ? "n" : ""}));
    WriteCards(cards);
    WriteVcard("new.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:One Too Many\r\nNOTE:" + c.note + "\r\nEND:VCARD\r\n");
    // The snapshot takes in the vdir and all else in the folder, so a state folder or a
    // half-written file left by the refused run would be found too.
    auto before = Snapshot();
    SyncResult run = Sync();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tesport: " + c.message + "\n");
    EXPECT_EQ(run.out, "") << "no change is told as done";
    EXPECT_EQ(Snapshot(), before);
  }
  // A card file or note file larger than any card file holds is not read.
  tessel::testing::ScratchDir cell;
  std::filesystem::create_directory("vdir");
  // One card too many: 1202 * 256 = 307712 bytes, the size given in the message. The limit is
  // checked here on the file's size and not on a planned result, as in the cases above.
  tessel::testing::WriteFileBytes("ADDRESS.TSL", std::string(1202 * 256, ' '));
  SyncResult run = Sync();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tesport: ADDRESS.TSL holds more than 1201 cards (307712 bytes); nothing done.\n");
  // The card file is first cut to one valid card. Otherwise its size would be refused before the
  // note file's 247 * 1617 = 399399 bytes came into it.
  tessel::testing::WriteFileBytes("ADDRESS.TSL", std::string(256, ' '));
  tessel::testing::WriteFileBytes("ADDRESS.TSN", std::string(247 * 1617, ' '));
  run = Sync();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tesport: ADDRESS.TSN holds more than 246 notes (399399 bytes); nothing done.\n");
}

TEST_F(SyncTest, ACutShortChangeOfTesselsIsLeftForTesselToFinish) {
  WriteCards({Card({{"Ann Smith"}, "A note"})});
  // Either journal alone is enough to stop the run. Sync does not try to finish it, and the
  // snapshot shows that the journal itself is left in place for tessel.
  for (const char* journal : {"ADDRESS.$$D", "ADDRESS.$$P"}) {
    tessel::testing::WriteFileBytes(journal, "journal");
    auto before = Snapshot();
    SyncResult run = Sync();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, std::string("tesport: ") + journal +
                           " says a change of tessel's was cut short; start tessel on ADDRESS.TSL once to finish it. "
                           "Nothing done.\n");
    EXPECT_EQ(Snapshot(), before);
    std::filesystem::remove(journal);
  }
  // Nothing of the refused runs stands in the way once the journals are gone.
  EXPECT_EQ(Sync().status, 0);
}

TEST_F(SyncTest, WhileTesselHoldsTheFileNothingIsDone) {
  WriteCards({Card({{"Ann Smith"}})});
  // The lock as tessel takes it (the sync opens the file anew, so the lock
  // is another holder's to it).
  HeldLock tessel;
  ASSERT_TRUE(tessel.Take("ADDRESS.$$K"));
  // Taken after the lock, so a lock file present in the folder belongs to both snapshots and does
  // not count as a change.
  auto before = Snapshot();
  SyncResult run = Sync();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tesport: ADDRESS.TSL: File In Use (tessel has it open); nothing done. Leave the file in tessel first.\n");
  EXPECT_EQ(Snapshot(), before);
  tessel.Release();
  EXPECT_EQ(Sync().status, 0);
  EXPECT_EQ(Vcards().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists("ADDRESS.$$K")) << "the lock file goes with the lock";
}

TEST_F(SyncTest, ADryRunPrintsOneLinePerChangeAndWritesNothing) {
  WriteCards({Card({{"Ann Smith", "", "", "360 555 0101"}}), Card({{"Bob Jones", "", "", "360 555 0200"}})});
  ASSERT_EQ(Sync().status, 0);
  // Against the last sync this is one edit to Ann, the deletion of Bob and a new card for Cy. With
  // Di's vCard that makes the four changes expected below.
  WriteCards({Card({{"Ann Smith", "", "", "360 555 0199"}}), Card({{"Cy Young"}})});
  WriteVcard("new.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Di Lane\r\nEND:VCARD\r\n");
  auto before = Snapshot();
  SyncResult run = Sync({"--dry-run"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Snapshot(), before);
  std::vector<std::string> lines;
  std::istringstream text(run.out);
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  // The order is part of the check: changed pair, deleted contact, new contact, new card. Cy is
  // called card 2 because that is the place in the new card file, where Bob is gone.
  ASSERT_EQ(lines.size(), 4u) << run.out;
  EXPECT_TRUE(lines[0].starts_with("change contact vdir/tessel-")) << lines[0];
  EXPECT_TRUE(lines[0].ends_with(" from card 1 (Ann Smith): line 4")) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("delete contact vdir/tessel-") && lines[1].ends_with(" (its card was deleted)"))
      << lines[1];
  EXPECT_TRUE(lines[2].starts_with("add contact vdir/tessel-") && lines[2].ends_with(" from card 2 (Cy Young)"))
      << lines[2];
  EXPECT_EQ(lines[3], "add new card (Di Lane) from vdir/new.vcf");
  // The summary goes to the error output, so the standard output holds the changes and nothing
  // else and can be compared with that of a real run.
  EXPECT_EQ(run.err, "dry run: 4 changes and 0 conflicts; nothing written\n");
  // The real run does what the dry run said.
  SyncResult real = Sync();
  // The line for Cy names a vCard that does not exist yet, so the two runs must arrive at the same
  // new file name for the texts to be equal.
  EXPECT_EQ(real.out, run.out);
}

TEST_F(SyncTest, AWrongCommandLineIsAUsageError) {
  // In order: the folder is missing, the value is not a known one, the value is missing, the
  // option is unknown, and an option is given twice.
  const std::vector<std::vector<std::string>> cases = {
      {"sync", "ADDRESS"}, {"sync", "--prefer", "both", "ADDRESS", "vdir"}, {"sync", "--prefer"},
      {"sync", "--force", "ADDRESS", "vdir"}, {"sync", "--prefer=local", "--prefer=remote", "ADDRESS", "vdir"}};
  for (const auto& args : cases) {
    console::StringIn in;
    console::StringOut out, err;
    // A wrong command line gives 2, which sets it apart from the 1 of a run that was refused and
    // the 3 of conflicts left.
    EXPECT_EQ(RunTesport(args, in, out, err, dosfile::RealFileOps()), 2) << args.back();
    EXPECT_NE(err.str().find("Try 'tesport --help'."), std::string::npos);
  }
  console::StringIn in;
  console::StringOut out, err;
  // The command line is well formed here but the folder does not exist, so this is a refused run
  // with status 1. It must not leave a new card file behind.
  EXPECT_EQ(RunTesport({"sync", "ADDRESS", "no-such-folder"}, in, out, err, dosfile::RealFileOps()), 1);
  EXPECT_FALSE(std::filesystem::exists("ADDRESS.TSL"));
}

}  // namespace
}  // namespace tessel::tesport
