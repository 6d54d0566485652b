// The user prints each laser job from the print menu to a file named by
// TESSEL_PRINTER; the file holds exactly the golden bytes of the job (see
// golden/README.md for how each follows from the job's rules).
#include <functional>

#include "print_fixture.h"
#include "tessel/shell/TSDESIGN.h"

namespace tessel::testing {
namespace {

struct GoldenCase {
  const char* story;
  int cards;  // 0: the one card of one_card.TSL
  std::function<void(PrintTest&)> keys;
  const char* golden;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.story; }

class LaserJobGoldens : public PrintTest, public ::testing::WithParamInterface<GoldenCase> {
 public:
  // Keys a test case types (the fixture's helpers are protected).
  void Entry(int k) { PrintEntry(k); }
  void Five() { AllFiveLines(); }
  void Three() { OnlyFirstThree(); }
  void FeedWith(char c) { Feed(c); }
  void Key() { StrikeAKey(); }
  void TypeCodes(std::initializer_list<int> codes) { console.Type(codes); }
};

TEST_P(LaserJobGoldens, TheFileHoldsTheJobsBytes) {
  const GoldenCase& c = GetParam();
  if (c.cards > 0) WriteFileBytes("ADDRESS.TSL", CardBytes(NumberedCards(c.cards)));
  shell::StartUp(program, "");
  // The spare slots after the last record hold something; the labels of
  // a last, part-filled row print blank there.
  if (c.cards > 0)
    for (int n = c.cards + 1; n <= c.cards + 2; ++n) program.table.records[n] = MakeCard({"SPARE " + std::to_string(n)});
  c.keys(*this);
  ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(Printed(), Golden(c.golden)) << c.story;
  // Back in the main menu, the status window gone.
  EXPECT_FALSE(kit::WindowOpen(program.kit, 3)) << c.story;
  EXPECT_EQ(console.BeepCount(), 0) << c.story;
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, LaserJobGoldens,
    ::testing::Values(
        GoldenCase{"envelope, Print Only 1st 3, feed r", 0,
                   [](PrintTest& t) {
                     auto& s = static_cast<LaserJobGoldens&>(t);
                     s.Entry(1), s.Three(), s.FeedWith('r'), s.Key();
                   },
                   "laser_envelope_three_lines_feed_r.bin"},
        GoldenCase{"envelope, Esc at the feed question: the set-up only", 0,
                   [](PrintTest& t) {
                     auto& s = static_cast<LaserJobGoldens&>(t);
                     s.Entry(1), s.Five(), s.TypeCodes({Esc});
                   },
                   "laser_setup_envelope_no_font_question.bin"},
        GoldenCase{"deposit, Print Only 1st 3, feed c", 0,
                   [](PrintTest& t) {
                     auto& s = static_cast<LaserJobGoldens&>(t);
                     s.Entry(3), s.Three(), s.FeedWith('c'), s.Key();
                   },
                   "laser_deposit_three_lines_feed_c.bin"},
        GoldenCase{"this label on laser stock, all five lines", 0,
                   [](PrintTest& t) {
                     auto& s = static_cast<LaserJobGoldens&>(t);
                     s.Entry(7), s.Five(), s.Key();
                   },
                   "laser_label_sheet_five_lines.bin"},
        GoldenCase{"this label on copier stock, Print Only 1st 3", 0,
                   [](PrintTest& t) {
                     auto& s = static_cast<LaserJobGoldens&>(t);
                     s.Entry(10), s.Three(), s.Key();
                   },
                   "laser_label_sheet_three_lines_copier_stock.bin"},
        GoldenCase{"all labels, 4 records, Print Only 1st 3", 4,
                   [](PrintTest& t) {
                     auto& s = static_cast<LaserJobGoldens&>(t);
                     s.Entry(8), s.Three(), s.Key();
                   },
                   "laser_all_labels_4_three_lines.bin"},
        GoldenCase{"all labels, 4 records, laser stock", 4,
                   [](PrintTest& t) {
                     auto& s = static_cast<LaserJobGoldens&>(t);
                     s.Entry(8), s.Five(), s.Key();
                   },
                   "laser_all_labels_4_laser_stock.bin"},
        GoldenCase{"all labels, 4 records, copier stock", 4,
                   [](PrintTest& t) {
                     auto& s = static_cast<LaserJobGoldens&>(t);
                     s.Entry(11), s.Five(), s.Key();
                   },
                   "laser_all_labels_4_copier_stock.bin"},
        GoldenCase{"all labels, 31 records, laser stock", 31,
                   [](PrintTest& t) {
                     auto& s = static_cast<LaserJobGoldens&>(t);
                     s.Entry(8), s.Five(), s.Key();
                   },
                   "laser_all_labels_31_laser_stock.bin"},
        GoldenCase{"all labels, 31 records, copier stock", 31,
                   [](PrintTest& t) {
                     auto& s = static_cast<LaserJobGoldens&>(t);
                     s.Entry(11), s.Five(), s.Key();
                   },
                   "laser_all_labels_31_copier_stock.bin"}));

class FontQuestion : public PrintTest {};

// After a download the laser jobs ask which font to use: "y" selects soft
// font 26 and widens the label columns to 35; "N" (the field's default)
// or Esc keeps the resident font and 29.
TEST_F(FontQuestion, TheAnswerChoosesTheFontCommandAndTheLabelWidth) {
  struct Row {
    std::initializer_list<int> answer;
    const char* golden;
    int labelWidth;
  };
  const Row rows[] = {
      {{'y', Enter}, "laser_setup_envelope_soft_font.bin", 35},
      {{Enter}, "laser_setup_envelope_resident_font.bin", 29},
      {{Esc}, "laser_setup_envelope_resident_font.bin", 29},
  };
  shell::StartUp(program, "");
  program.print.softFontDownloaded = true;
  for (const Row& row : rows) {
    std::filesystem::remove("printer.out");
    program.print.printer.SetTarget("printer.out", scratch.path().string());
    PrintEntry(1);
    AllFiveLines();
    console.Type(row.answer);
    console.Type({Esc});  // at the feed question: only the set-up is sent
    ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
    EXPECT_EQ(Printed(), Golden(row.golden)) << row.golden;
    EXPECT_EQ(program.print.job.labelWidth, row.labelWidth) << row.golden;
  }
}

TEST_F(FontQuestion, WithoutADownloadNoQuestionIsAsked) {
  shell::StartUp(program, "");
  PrintEntry(1);
  AllFiveLines();
  console.Type({Esc});
  ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(Printed(), Golden("laser_setup_envelope_no_font_question.bin"));
}

class ColumnCounter : public PrintTest {};

// The channel's column counter is never reset between jobs: a laser job
// ends with ESC "E", which leaves it at 1, and the next job counts on.
TEST_F(ColumnCounter, ALaserJobLeavesOneAndTheNextJobCountsOn) {
  PrintEntry(1), OnlyFirstThree(), Feed('r'), StrikeAKey();
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.print.channel.column(), 1);
  PrintEntry(1), AllFiveLines(), console.Type({Esc});
  ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
  // The set-up's printable bytes: E (10U &l1E &l 2 a 1 O (s 12 H.
  EXPECT_EQ(program.print.channel.column(), 1 + 1 + 4 + 4 + 10 + 7);
}

}  // namespace
}  // namespace tessel::testing
