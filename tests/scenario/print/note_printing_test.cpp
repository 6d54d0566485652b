// The Note Menu's print items: the laser set-up without the font
// question, the ready prompt asking for forms (even right after an
// envelope job), then the note; a printer failure beeps twice and shows
// the message, and the status window is left for the Note Menu to remove.
#include "print_fixture.h"
#include "tessel/print/note_printing.h"

namespace tessel::testing {
namespace {

class NotePrinting : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    ASSERT_EQ(Run(), RunEnd::ScriptEnded);
    program.print.envelopeJob = true;  // the last job was an envelope
    program.print.softFontDownloaded = true;
  }
  NoteText note{};
};

TEST_F(NotePrinting, TheLaserNoteSetsUpPortraitWithoutTheFontQuestionAndAsksForForms) {
  // Ends at the ready prompt.
  EXPECT_THROW(print::PrintNoteFromMenu(program, true, note), console::ScriptEnded);
  EXPECT_EQ(Printed(), "\x1b" "E\x1b(10U\x1b&l1E\x1b&l 2 a 0 O\x1b(s 12 H");
  EXPECT_EQ(StatusText().substr(0, 55), " Load Forms & Ready Printer, Strike any key to Continue");
  EXPECT_TRUE(program.print.envelopeJob);
}

TEST_F(NotePrinting, AFailingPrinterBeepsTwiceAndLeavesTheMessageInTheStatusWindow) {
  program.print.printer.SetTarget("/dev/full", scratch.path().string());
  console.Type({' ', 'q'});  // the prompt, then the message
  print::PrintNoteFromMenu(program, false, note);
  EXPECT_EQ(console.BeepCount(), 2);
  EXPECT_EQ(program.print.job.promptKey, "q");
  EXPECT_TRUE(program.print.printAborted);
  EXPECT_TRUE(kit::WindowOpen(program.kit, 3));
  EXPECT_EQ(StatusText().substr(0, 60), "PRINTER PROBLEM/HIT ANY KEY/READY PRINTER THEN RESTART PRINT");
}

TEST_F(NotePrinting, AFailedLaserSetUpSkipsThePromptAndTheNote) {
  program.print.printer.SetTarget("/dev/full", scratch.path().string());
  console.Type({'q'});  // the set-up's error window
  print::PrintNoteFromMenu(program, true, note);
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_TRUE(program.print.printAborted);
  EXPECT_FALSE(kit::WindowOpen(program.kit, 3));
  EXPECT_FALSE(kit::WindowOpen(program.kit, 4));
}

}  // namespace
}  // namespace tessel::testing
