// The user downloads a soft font from the File menu: the picked .FNT file
// goes to the printer unchanged between the font commands, with the byte
// counter and the final message in the message slot; later laser jobs
// ask whether to use it.
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "print_fixture.h"
#include "tessel/print/soft_font.h"

namespace tessel::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDownloadProblem = " PRINTER PROBLEM/HIT ANY KEY/READY PRINTER THEN RESTART DOWNLOAD";
const std::string kStart = "\x1b*c0F\x1b*c26D";

class SoftFontDownload : public PrintTest {
 protected:
  // Main menu "   File Menu", then "  Download Font To LaserJet"; the
  // picker opens on the first name.
  void DownloadFontItem() {
    console.Type({Enter});
    for (int i = 1; i < 6; ++i) console.Type({Down});
    console.Type({Enter});
  }
  void PickFirstFont() { console.Type({Enter}); }
  std::string Slot() { return console.Text(23, 3, 19); }
  bool ProblemWindowShown() {
    const std::string text = kDownloadProblem;
    return kit::WindowOpen(program.kit, 2) && console.Text(18, 11, 66) == text + std::string(66 - text.size(), ' ') &&
           console.RowText(17).find("Error") != std::string::npos;
  }
};

TEST_F(SoftFontDownload, TheFontGoesOutUnchangedBetweenTheFontCommands) {
  WriteFileBytes("FONT.FNT", Golden("font_10000.FNT"));
  DownloadFontItem();
  PickFirstFont();
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Printed(), Golden("font_download_10000.bin"));
  // The name without ".FNT" and " Downloaded" over the slot; the last
  // counter's digits stay beyond it (10,000 at columns 14-20).
  EXPECT_EQ(Slot(), "FONT Downloaded000 ");
  EXPECT_EQ(console.AttrAt(23, 3), 0x7F);
  EXPECT_TRUE(program.print.softFontDownloaded);
  EXPECT_EQ(console.BeepCount(), 0);
}

TEST_F(SoftFontDownload, TwoDownloadsEachStartByDeletingTheFontsInThePrinter) {
  WriteFileBytes("FONT.FNT", Golden("font_10000.FNT"));
  DownloadFontItem(), PickFirstFont();
  DownloadFontItem(), PickFirstFont();
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Printed(), Golden("font_download_10000.bin") + Golden("font_download_10000.bin"));
}

TEST_F(SoftFontDownload, PickingNothingSendsNothingYetTheNextLaserJobAsksForTheFont) {
  WriteFileBytes("FONT.FNT", "font");
  DownloadFontItem();
  console.Type({Esc});
  PrintEntry(7);
  AllFiveLines();
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);  // waiting at the font question
  EXPECT_TRUE(program.print.softFontDownloaded);
  EXPECT_TRUE(kit::WindowOpen(program.kit, 7));
  EXPECT_EQ(console.Text(18, 11, 36), " Select Previously Downloaded Font? ");
  // Only the set-up's first two commands have gone out.
  EXPECT_EQ(Printed(), "\x1b" "E\x1b(10U");
}

TEST_F(SoftFontDownload, AnEmptyFontFileIsReportedAfterTheStartCommands) {
  WriteFileBytes("EMPTY.FNT", "");
  DownloadFontItem();
  PickFirstFont();
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Printed(), kStart);
  EXPECT_EQ(Slot(), "File has 0 fonts...");
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_TRUE(program.print.softFontDownloaded);
}

TEST_F(SoftFontDownload, APrinterFailureShowsTheErrorWindowAndClearsTheSlot) {
  WriteFileBytes("FONT.FNT", "font bytes");
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  for (const char* printer : {"/dev/full", "/dev/tessel-no-lp", "|/nonexistent/spooler"}) {
    program.print.printer.SetTarget(printer, scratch.path().string());
    console.tones.clear();
    DownloadFontItem();
    PickFirstFont();
    ASSERT_EQ(Continue(), RunEnd::ScriptEnded) << printer;  // at the window
    EXPECT_TRUE(ProblemWindowShown()) << printer;
    EXPECT_EQ(console.BeepCount(), 1) << printer;
    kit::RemoveWindow(program.kit, 2);

    DownloadFontItem();
    PickFirstFont();
    console.Type({'k'});
    ASSERT_EQ(Continue(), RunEnd::ScriptEnded) << printer;
    EXPECT_FALSE(kit::WindowOpen(program.kit, 2)) << printer;
    EXPECT_EQ(Slot(), std::string(19, ' ')) << printer;
    EXPECT_EQ(program.print.job.promptKey, "k") << printer;
    EXPECT_TRUE(program.print.softFontDownloaded) << printer;
  }
}

// The picker lists only files, but a name can be given that is not one:
// a directory or a named pipe is refused before anything is read from it
// (a pipe would otherwise wait for a writer), and nothing of it is sent.
TEST_F(SoftFontDownload, AFontThatIsNotAPlainFileIsRefused) {
  fs::create_directory("DIR.FNT");
  ASSERT_EQ(::mkfifo("PIPE.FNT", 0600), 0);
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  for (const char* name : {"DIR.FNT", "PIPE.FNT", "GONE.FNT"}) {
    fs::remove("printer.out");
    console.tones.clear();
    console.Type({'k'});
    print::DownloadSoftFont(program, name);
    EXPECT_EQ(console.BeepCount(), 1) << name;
    EXPECT_EQ(Printed(), "") << name;
    EXPECT_EQ(Slot(), std::string(19, ' ')) << name;
    EXPECT_FALSE(kit::WindowOpen(program.kit, 2)) << name;
  }
}

TEST_F(SoftFontDownload, AFontThatShrinksWhileItIsSentEndsTheDownload) {
  // The spooler empties the font file before it reads its input; once the
  // pipe is full the download waits, and its next read finds the end of
  // the file long before the size it started with.
  WriteFileBytes("BIG.FNT", std::string(600000, 'f'));
  EnvironmentSetting printer("TESSEL_PRINTER", "|sh -c \"truncate -s 0 BIG.FNT; cat >/dev/null\"");
  DownloadFontItem();
  PickFirstFont();
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_TRUE(ProblemWindowShown());
}

}  // namespace
}  // namespace tessel::testing

namespace tessel::testing {
namespace {

// A console that notes the message slot each time the screen goes out.
struct SlotRecordingConsole : console::HeadlessConsole {
  std::vector<std::string> slots;
  void Refresh() override {
    HeadlessConsole::Refresh();
    slots.push_back(Text(23, 3, 19));
  }
};

TEST(SoftFontCounter, CountsTheBytesSentAfterEachPieceOf4096) {
  ScratchDir scratch;
  WriteFileBytes("FONT.FNT", Golden("font_10000.FNT"));
  SlotRecordingConsole console;
  Program program(console);
  program.print.printer.SetTarget("printer.out", scratch.path().string());
  print::DownloadSoftFont(program, "FONT.FNT");
  const std::vector<std::string> expected = {"Sending»           ", "Sending»     4,096 ", "Sending»     8,192 ",
                                             "Sending»    10,000 "};
  EXPECT_EQ(console.slots, expected);
  EXPECT_EQ(console.Text(23, 3, 19), "FONT Downloaded000 ");
  EXPECT_EQ(ReadFileBytes("printer.out"), Golden("font_download_10000.bin"));
}

}  // namespace
}  // namespace tessel::testing
