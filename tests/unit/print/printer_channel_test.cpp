/*
 * Drives a PrinterChannel into a sink that keeps its bytes in memory, so each check compares exact
 * output and the column the channel tracks. A fresh fixture starts at column 0, and text, tabs and
 * integers advance from there.
 */
#include "tessel/print/printer_channel.h"

#include <gtest/gtest.h>

#include <string>

namespace tessel::print {
namespace {

struct Captured : PrinterSink {
  std::string bytes;
  void Send(std::string_view b) override { bytes += b; }
};

struct ChannelTest : ::testing::Test {
  Captured sink;
  PrinterChannel channel;
  void SetUp() override { channel.Attach(&sink); }
};

TEST_F(ChannelTest, ACrWrittenAsTextGetsAnLfAndEndLineIsExactlyCrLf) {
  channel.Text("A\r\nB");
  EXPECT_EQ(sink.bytes, "A\r\n\nB");
  sink.bytes.clear();
  channel.Text("A");
  channel.EndLine();
  EXPECT_EQ(sink.bytes, "A\r\n");
  EXPECT_EQ(channel.column(), 0);
}

// A tab to column n sends blanks up to n-1, so 40 from an empty line gives 39. Ten characters are
// already past 5, so the line ends first and four blanks follow.
TEST_F(ChannelTest, TabsFillBlanksToTheColumnAndEndALineThatIsPastIt) {
  struct Row {
    std::string before;
    int n;
    std::string sent;
  };
  const Row rows[] = {
      {"", 40, std::string(39, ' ')},
      {"", 0, ""},
      {"", 1, ""},
      {"0123456789", 5, "\r\n" + std::string(4, ' ')},
      {"", -3, ""},
      {"", 260, std::string(4, ' ')},  // 260 mod 255 = 5
  };
  for (const Row& row : rows) {
    PrinterChannel fresh;
    Captured out;
    fresh.Attach(&out);
    fresh.Text(row.before);
    out.bytes.clear();
    fresh.Tab(row.n);
    EXPECT_EQ(out.bytes, row.sent) << "tab " << row.n << " after " << row.before.size() << " bytes";
  }
}

TEST_F(ChannelTest, IntegersHaveASignPlaceAndATrailingBlank) {
  channel.Integer(-3);
  channel.Integer(125);
  channel.Integer(0);
  EXPECT_EQ(sink.bytes, "-3  125  0 ");
}

// ESC adds nothing and "E" adds one. Then "ab" makes 3, the backspace brings it to 2, and the last
// two control bytes leave it there.
TEST_F(ChannelTest, ControlBytesDoNotCountButBackspaceTakesAColumnBack) {
  channel.Text("\x1b" "E");
  EXPECT_EQ(channel.column(), 1);  // what a laser job leaves behind
  channel.Text("ab\b\x0c\x0f");
  EXPECT_EQ(channel.column(), 2);
}

TEST(Channel, WithoutASinkEveryWriteIsAPrinterError) {
  PrinterChannel channel;
  EXPECT_THROW(channel.Text("x"), PrinterError);
  EXPECT_EQ(channel.column(), 0);
}

}  // namespace
}  // namespace tessel::print
