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

// The picker lists plain files, but a listed file may be replaced or
// deleted before it is sent: a directory, a named pipe (which would wait
// for a writer), a link to a device, a file that is gone. The message
// slot names the file and what is wrong with it, with the error tone; the
// printer is not blamed and gets nothing.
TEST_F(SoftFontDownload, AFontFileThatCannotBeSentIsNamedWithTheReason) {
  fs::create_directory("DIR.FNT");
  ASSERT_EQ(::mkfifo("PIPE.FNT", 0600), 0);
  fs::create_symlink("/dev/zero", "ZERO.FNT");
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  struct Row {
    const char* name;
    const char* slot;
  };
  const Row rows[] = {{"DIR.FNT", "DIR: Directory     "},
                      {"PIPE.FNT", "PIPE: Not a file   "},
                      {"ZERO.FNT", "ZERO: Not a file   "},
                      {"GONE.FNT", "GONE: Not found    "},
                      {"HELVETICA.FNT", "HELVETICA:Not found"},
                      {"LONGFONTNAME.FNT", "LONGFONTN:Not found"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove("printer.out");
    console.tones.clear();
    print::DownloadSoftFont(program, row.name);
    EXPECT_EQ(console.BeepCount(), 1);
    EXPECT_EQ(Printed(), "");
    EXPECT_EQ(Slot(), row.slot);
    EXPECT_FALSE(kit::WindowOpen(program.kit, 2)) << "no printer-problem window";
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
  EXPECT_FALSE(ProblemWindowShown());
  EXPECT_EQ(Slot(), "BIG: Cut short     ");
  EXPECT_EQ(console.BeepCount(), 1);
}

}  // namespace
}  // namespace tessel::testing
