// The merge of tesport sync, pair by pair and field by field, run on real
// files: every cell of unchanged / changed / deleted on each side, new
// cards and contacts, merges and conflicts, renamed and duplicate cards,
// a change of the note alone, a phone's edit that leaves the X-TESSEL-
// copy stale.
#include <gtest/gtest.h>

#include "sync_fixture.h"

namespace tessel::tesport {
namespace {

const TestCard kAnn{{"Ann Smith", "12 Main St", "Maple Falls, WA 98266", "360 555 0101", "ann@example.com",
                     "Acme Corp", "360 555 0102", "", "61-04-12"},
                    "Likes tea."};

// Each test starts from a pair that one sync has already joined, so the next run has a common
// earlier state to compare both sides with. The vCard's file name is looked up after the sync
// because sync chooses it.
class SyncMergeTest : public SyncTest {
 protected:
  // Ann synced once: her card and its vCard, whose file name is returned.
  std::string SyncedAnn(std::vector<SyncCard> others = {}) {
    // Ann goes in front of the others, which makes her card 1, the number the conflict message is
    // checked for.
    others.insert(others.begin(), Card(kAnn));
    WriteCards(others);
    SyncResult first = Sync();
    EXPECT_EQ(first.status, 0) << first.err;
    for (const auto& [file, card] : VcardCards())
      if (card.Line(1) == Card(kAnn).Line(1)) return file;
    ADD_FAILURE() << "no vCard for Ann";
    return "";
  }
  // Finds Ann by her name line, wherever she stands in the file. If no card has that name the
  // result is an empty SyncCard, so a renamed Ann has to be read through Cards() instead.
  SyncCard AnnCard() {
    for (const SyncCard& card : Cards())
      if (Trimmed(card.Line(1)) == "Ann Smith") return card;
    return {};
  }
};

// The values serve as indexes into names[] in the test below, so the two must keep the same order.
enum class Side { Unchanged, Changed, Deleted };

TEST_F(SyncMergeTest, EveryCellOfUnchangedChangedDeletedOnBothSides) {
  const Side sides[] = {Side::Unchanged, Side::Changed, Side::Deleted};
  const char* names[] = {"unchanged", "changed", "deleted"};
  for (Side local : sides) {
    for (Side remote : sides) {
      SCOPED_TRACE(std::string("card ") + names[int(local)] + ", vCard " + names[int(remote)]);
      // A fresh folder for each cell.
      tessel::testing::ScratchDir cell;
      std::filesystem::create_directory("vdir");
      std::string file = SyncedAnn();
      SyncCard card = Card(kAnn);
      if (local == Side::Changed) {
        card.lines[3] = Card({{"", "", "", "360 555 0199"}}).lines[3];
        WriteCards({card});
      } else if (local == Side::Deleted) {
        // This leaves a card file with no cards, not a missing one. A missing card file makes sync
        // refuse the run, so it could not stand for a deletion.
        WriteCards({});
      }
      if (remote == Side::Changed) EditVcard(file, "ann@example.com", "ann@new.example");
      if (remote == Side::Deleted) std::filesystem::remove(Vdir() / file);

      SyncResult run = Sync();
      EXPECT_EQ(run.status, 0) << run.err;
      std::vector<SyncCard> cards = Cards();
      auto vcards = VcardCards();
      bool bothGone = local == Side::Deleted && remote == Side::Deleted;
      // A deletion wins over an unchanged side, but a change wins over a deletion. Three of the
      // nine cells end empty: card deleted, vCard deleted, and both deleted. In the other six the
      // contact survives on both sides.
      bool deleted = (local == Side::Deleted && remote != Side::Changed) ||
                     (remote == Side::Deleted && local != Side::Changed);
      if (deleted || bothGone) {
        EXPECT_TRUE(cards.empty());
        EXPECT_TRUE(vcards.empty());
      } else {
        ASSERT_EQ(cards.size(), 1u);
        ASSERT_EQ(vcards.size(), 1u);
        const SyncCard& onCard = cards[0];
        const SyncCard& onVcard = vcards.begin()->second;
        // With the card deleted and the vCard changed, the card comes back with the old phone and
        // the new e-mail. With the card changed and the vCard deleted, the vCard is made again
        // from the card, with the new phone and the old e-mail.
        EXPECT_EQ(Trimmed(onCard.Line(4)), local == Side::Changed ? "360 555 0199" : "360 555 0101");
        EXPECT_EQ(Trimmed(onCard.Line(5)), remote == Side::Changed ? "ann@new.example" : "ann@example.com");
        EXPECT_EQ(onVcard.Line(4), onCard.Line(4));
        EXPECT_EQ(onVcard.Line(5), onCard.Line(5));
        EXPECT_EQ(Trimmed(onCard.Line(7)), "360 555 0102");
        EXPECT_EQ(onCard.note, "Likes tea.");
        // The vCard's own copy of the card agrees again.
        EXPECT_EQ(FullCard(ReadOneContact(Vcards().begin()->second, "")), onCard);
      }
      ExpectSettled();
    }
  }
}

TEST_F(SyncMergeTest, NewOnEitherSideIsCreatedOnTheOther) {
  SyncedAnn();
  WriteCards({Card(kAnn), Card({{"Bob Jones", "", "", "360 555 0200"}})});
  WriteVcard("phone-1.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:phone-1\r\nFN:Carol King\r\nTEL:360 555 0300\r\n"
                            "NOTE:From the phone\r\nEND:VCARD\r\n");
  SyncResult run = Sync();
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<SyncCard> cards = Cards();
  // The contact from the phone is added after the cards already there, so Ann and Bob keep places
  // 0 and 1 and Carol is at 2.
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(Trimmed(cards[2].Line(1)), "Carol King");
  EXPECT_EQ(Trimmed(cards[2].Line(4)), "360 555 0300");
  EXPECT_EQ(cards[2].note, "From the phone");
  // Bob's vCard is counted by its name line, as its file name is chosen by sync. Exactly one shows
  // that he was neither missed nor exported twice.
  int bobs = 0;
  for (const auto& [file, card] : VcardCards()) bobs += Trimmed(card.Line(1)) == "Bob Jones";
  EXPECT_EQ(bobs, 1);
  EXPECT_EQ(Vcards().size(), 3u);
  ExpectSettled();
}

TEST_F(SyncMergeTest, NewOnBothSidesMatchWhenTheyGiveTheSameCardElseBothAreKept) {
  // The same contact: a card and an export of it made elsewhere.
  WriteCards({Card(kAnn), Card({{"Dan Brown", "", "", "360 555 0400"}})});
  console::StringOut out, err;
  console::StringIn in;
  // The export fills the vdir without a sync having run, so every card and contact counts as new
  // on the next sync. Ann and Dan can then be paired by nothing but what they hold.
  ASSERT_EQ(RunTesport({"export", "ADDRESS", "vdir"}, in, out, err, dosfile::RealFileOps()), 0) << err.str();
  // And a different one on each side with the same name.
  WriteCards({Card(kAnn), Card({{"Dan Brown", "", "", "360 555 0400"}}), Card({{"Eve Adams", "", "", "360 555 0500"}})});
  WriteVcard("phone-eve.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:phone-eve\r\nFN:Eve Adams\r\nTEL:360 555 0501\r\nEND:VCARD\r\n");
  auto before = Vcards();
  SyncResult run = Sync();
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<SyncCard> cards = Cards();
  // Ann and Dan are matched and add nothing. The two Eves differ in the phone, 0500 against 0501,
  // so each is copied to the other side: 3 + 1 cards and 3 + 1 vCards.
  ASSERT_EQ(cards.size(), 4u);
  EXPECT_EQ(Trimmed(cards[3].Line(4)), "360 555 0501");
  auto after = Vcards();
  EXPECT_EQ(after.size(), 4u);
  // The vCard made for the card's Eve is not in before, so it is not compared. A file that went
  // missing would read as an empty string through after[file] and fail here.
  for (const auto& [file, bytes] : before) EXPECT_EQ(after[file], bytes) << file << " should be matched, not rewritten";
  ExpectSettled();
}

TEST_F(SyncMergeTest, ChangesInDifferentFieldsAreMergedAndTheSameChangeIsNoConflict) {
  std::string file = SyncedAnn();
  SyncCard card = Card(kAnn);
  card.lines[1] = Card({{"", "14 Oak Ave"}}).lines[1];  // street, on the card
  card.lines[4] = Card({{"", "", "", "", "ann@same.example"}}).lines[4];
  WriteCards({card});
  EditVcard(file, "360 555 0102", "360 555 0777");  // memo 2, on the phone
  EditVcard(file, "ann@example.com", "ann@same.example");          // line 5 both the same way
  SyncResult run = Sync();
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  SyncCard now = AnnCard();
  EXPECT_EQ(Trimmed(now.Line(2)), "14 Oak Ave");
  EXPECT_EQ(Trimmed(now.Line(5)), "ann@same.example");
  EXPECT_EQ(Trimmed(now.Line(7)), "360 555 0777");
  SyncCard remote = VcardCards()[file];
  EXPECT_EQ(remote.Line(2), now.Line(2));
  EXPECT_EQ(remote.Line(7), now.Line(7));
  const std::string vcard = ReadVcard(file);
  std::size_t emails = 0;
  // The line break in front of EMAIL ties the match to the start of a line, so the address in the
  // X-TESSEL- copy is not counted.
  for (std::size_t at = vcard.find("\r\nEMAIL"); at != std::string::npos; at = vcard.find("\r\nEMAIL", at + 1)) ++emails;
  EXPECT_EQ(emails, 1u) << "the same change is not written twice: " << vcard;
  ExpectSettled();
}

TEST_F(SyncMergeTest, TheSameFieldChangedDifferentlyIsAConflictUnlessASideIsPreferred) {
  struct Case {
    std::vector<std::string> options;
    int status;
    const char* phone;  // on both sides afterwards ("" = left as each side had it)
  };
  // Status 3 means that conflicts are left. The two ways to write the option, as two arguments and
  // with an equals sign, are each used once.
  const Case cases[] = {{{}, 3, ""}, {{"--prefer", "local"}, 0, "360 555 0111"}, {{"--prefer=remote"}, 0, "360 555 0222"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.empty() ? "default" : c.options.back());
    tessel::testing::ScratchDir cell;
    std::filesystem::create_directory("vdir");
    // Bob is there to be a synced pair that nobody touches. With Fay added later, three vCards are
    // expected whatever becomes of Ann.
    std::string file = SyncedAnn({Card({{"Bob Jones"}})});
    SyncCard card = Card(kAnn);
    card.lines[3] = Card({{"", "", "", "360 555 0111"}}).lines[3];
    card.lines[1] = Card({{"", "14 Oak Ave"}}).lines[1];
    WriteCards({card, Card({{"Bob Jones"}}), Card({{"Fay Wong"}})});  // and a new card: done despite the conflict
    EditVcard(file, "360 555 0101", "360 555 0222");
    std::string vcardBefore = ReadVcard(file);
    SyncResult run = Sync(c.options);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(Vcards().size(), 3u) << "the new card is exported in any case";
    if (c.status == 3) {
      EXPECT_NE(run.out.find("conflict: card 1, UID "), std::string::npos) << run.out;
      EXPECT_NE(run.out.find(", line 4: card \"360 555 0111\", vCard \"360 555 0222\""), std::string::npos) << run.out;
      EXPECT_NE(run.err.find("1 conflict left"), std::string::npos) << run.err;
      EXPECT_EQ(ReadVcard(file), vcardBefore) << "nothing of the pair is touched";
      EXPECT_EQ(Trimmed(AnnCard().Line(4)), "360 555 0111");
      EXPECT_EQ(Trimmed(AnnCard().Line(2)), "14 Oak Ave");
      // The unsettled pair must not be recorded as synced. If it were, this second run would see
      // no change on either side and return 0.
      EXPECT_EQ(Sync().status, 3) << "the conflict stays until settled";
    } else {
      EXPECT_EQ(Trimmed(AnnCard().Line(4)), c.phone);
      EXPECT_EQ(Trimmed(VcardCards()[file].Line(4)), c.phone);
      EXPECT_EQ(Trimmed(VcardCards()[file].Line(2)), "14 Oak Ave") << "the other field merged";
      ExpectSettled();
    }
  }
}

TEST_F(SyncMergeTest, ARenamedCardKeepsItsContactOnlyWhenHalfItsOtherLinesStay) {
  struct Case {
    const char* what;
    std::vector<int> changedLines;  // besides line 1
    bool sameContact;
  };
  const Case cases[] = {{"name alone", {}, true}, {"name and 2 of 7 lines", {2, 4}, true},
                        {"name and 4 of 7 lines", {2, 3, 4, 5}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tessel::testing::ScratchDir cell;
    std::filesystem::create_directory("vdir");
    std::string file = SyncedAnn();
    SyncCard card = Card(kAnn);
    card.lines[0] = Card({{"Ann Jones"}}).lines[0];
    for (int n : c.changedLines) card.lines[std::size_t(n - 1)] = Card({{"", "", "", "1" + std::to_string(n) + " 555 0000"}}).lines[3].substr(0, LineWidth(n));
    WriteCards({card});
    SyncResult run = Sync();
    ASSERT_EQ(run.status, 0) << run.err;
    auto vcards = VcardCards();
    ASSERT_EQ(vcards.size(), 1u);
    // One vCard is left in either case, so the count alone proves nothing. What tells the cases
    // apart is whether it is still under the old file name.
    EXPECT_EQ(vcards.count(file), c.sameContact ? 1u : 0u) << run.out;
    EXPECT_EQ(Trimmed(vcards.begin()->second.Line(1)), "Ann Jones");
    EXPECT_EQ(Cards().size(), 1u);
    ExpectSettled();
  }
}

TEST_F(SyncMergeTest, CardsWithTheSameNameLineKeepTheirOwnContacts) {
  WriteCards({Card({{"John Smith", "", "", "360 555 1111", "john1@example.com"}}),
              Card({{"John Smith", "", "", "360 555 2222", "john2@example.com"}})});
  ASSERT_EQ(Sync().status, 0);
  // The names are equal, so the e-mail, which no edit here touches, is the key that tells which
  // file belongs to which John.
  std::map<std::string, std::string> byMail;
  for (const auto& [file, card] : VcardCards()) byMail[Trimmed(card.Line(5))] = file;
  ASSERT_EQ(byMail.size(), 2u);
  // The second one changes its phone; the card order also changes.
  WriteCards({Card({{"John Smith", "", "", "360 555 2999", "john2@example.com"}}),
              Card({{"John Smith", "", "", "360 555 1111", "john1@example.com"}})});
  SyncResult run = Sync();
  ASSERT_EQ(run.status, 0) << run.err;
  auto vcards = VcardCards();
  // Pairing by place in the file would give john2's contact the data of john1. Both files are
  // looked up by the names they had after the first sync, so a swap or a new file would show.
  EXPECT_EQ(Trimmed(vcards[byMail["john2@example.com"]].Line(4)), "360 555 2999");
  EXPECT_EQ(Trimmed(vcards[byMail["john1@example.com"]].Line(4)), "360 555 1111");
  EXPECT_EQ(vcards.size(), 2u);
  ExpectSettled();
}

TEST_F(SyncMergeTest, ANoteAloneChangesOnEitherSide) {
  std::string file = SyncedAnn();
  SyncCard card = Card(kAnn);
  // The line break inside the note must go out as a backslash and an n, since a real one would end
  // the NOTE property.
  card.note = "Likes tea.\nAnd cake.";
  WriteCards({card});
  SyncResult run = Sync();
  ASSERT_EQ(run.status, 0) << run.err;
  // The report names the note as the changed field, where an edit of a card line gives "line" and
  // its number.
  EXPECT_NE(run.out.find(": note"), std::string::npos) << run.out;
  EXPECT_NE(ReadVcard(file).find("NOTE:Likes tea.\\nAnd cake."), std::string::npos) << ReadVcard(file);
  ExpectSettled();
  // Now on the phone, the copy left as it was.
  EditVcard(file, "NOTE:Likes tea.\\nAnd cake.", "NOTE:Likes coffee.");
  run = Sync();
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(AnnCard().note, "Likes coffee.");
  EXPECT_EQ(Trimmed(AnnCard().Line(4)), "360 555 0101");
  ExpectSettled();
}

TEST_F(SyncMergeTest, APhonesEditOfTheNoteLeavesTheCardsFurtherLinesOnTheCard) {
  // Memo 3 is no phone, e-mail or date: the export writes it into NOTE
  // before the card's note.
  SyncCard card = Card(kAnn);
  card.lines[7] = Card({{"", "", "", "", "", "", "", "Met at the fair"}}).lines[7];
  WriteCards({card});
  ASSERT_EQ(Sync().status, 0);
  std::string file = Vcards().begin()->first;
  EditVcard(file, "Met at the fair\\n\\nLikes tea.", "Met at the fair\\n\\nLikes coffee.");
  SyncResult run = Sync();
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<SyncCard> cards = Cards();
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].note, "Likes coffee.");
  EXPECT_EQ(Trimmed(cards[0].Line(8)), "Met at the fair");
  ExpectSettled();
}

TEST_F(SyncMergeTest, LineEndsFoldingRevAndProdidOfAServerAreNoChange) {
  std::string file = SyncedAnn();
  std::string bytes = ReadVcard(file), lf;
  // Drops each CR that stands before an LF; the LF itself is copied on the next turn.
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes.compare(i, 2, "\r\n") != 0) lf += bytes[i];
  std::size_t fn = lf.find("FN:Ann Smith\n");
  ASSERT_NE(fn, std::string::npos);
  // The 13 replaced characters are "FN:Ann Smith" and its LF. In the new text the line break and
  // the one space after it are a fold, so the name still reads "Ann Smith". REV goes in as a line
  // of its own.
  lf.replace(fn, 13, "FN:Ann \n Smith\nREV:20270101T000000Z\n");
  // The old PRODID value gets a name of its own and becomes an added property, while a new PRODID
  // line stands before it. The stand-by name is 17 characters long, which is the count the next
  // replace uses.
  lf.replace(lf.find("PRODID:"), 7, "PRODID:-//Server//x//EN\nX-IGNORED-PRODID:");
  WriteVcard(file, lf.replace(lf.find("X-IGNORED-PRODID:"), 17, "X-SERVER:"));
  // A property the server added is a change of the vCard, but of no field.
  SyncResult run = Sync();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  // The bytes differ from what the last sync left, but no card field does, so the server's form
  // has to stay exactly as it wrote it.
  EXPECT_EQ(ReadVcard(file), lf) << "nothing is written back";
  EXPECT_EQ(Cards()[0], Card(kAnn));
  ExpectSettled();
}

TEST_F(SyncMergeTest, APhonesEditWinsOverTheStaleTesselCopy) {
  std::string file = SyncedAnn();
  // The phone rewrites FN and TEL but keeps the X-TESSEL- lines as they were.
  EditVcard(file, "FN:Ann Smith", "FN:Ann Smith-Lee");
  // The whole TEL line is swapped, parameters included. The last part of the test checks that this
  // form outlives a later write from the card.
  ReplaceLine(file, "360 555 0101", "TEL;TYPE=cell:+1 360 555 0101");
  // Makes sure the copy really is out of date. Without that the test would pass even if sync read
  // the copy in place of the standard properties.
  ASSERT_NE(ReadVcard(file).find("X-TESSEL-LINE1:Ann Smith\r\n"), std::string::npos);
  SyncResult run = Sync();
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<SyncCard> cards = Cards();
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(Trimmed(cards[0].Line(1)), "Ann Smith-Lee");
  EXPECT_EQ(Trimmed(cards[0].Line(4)), "+1 360 555 0101");
  EXPECT_EQ(Trimmed(cards[0].Line(6)), "Acme Corp");
  ExpectSettled();
  // The card changed later: the vCard is written, its copy anew.
  SyncCard card = cards[0];
  card.lines[5] = Card({{"", "", "", "", "", "Acme Ltd"}}).lines[5];
  WriteCards({card});
  ASSERT_EQ(Sync().status, 0);
  EXPECT_NE(ReadVcard(file).find("X-TESSEL-LINE1:Ann Smith-Lee\r\n"), std::string::npos) << ReadVcard(file);
  EXPECT_NE(ReadVcard(file).find("TEL;TYPE=cell:+1 360 555 0101\r\n"), std::string::npos);
  EXPECT_EQ(FullCard(ReadOneContact(ReadVcard(file), "")), card);
}

}  // namespace
}  // namespace tessel::tesport
