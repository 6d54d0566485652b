// The file layer reaches every file call of tessel's writing operations:
// a save, a note write, a capture, a 2 x 4 list, a font download and the
// printer's device or file each
// meet a failure at each of their calls in turn. A failure the operation
// reports leaves the files as they were; one it does not report must not
// have changed what it did.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/console/headless.h"
#include "support/each_call_fault.h"
#include "support/program_fixture.h"
#include "support/test_support.h"
#include "tessel/notes/note_file.h"
#include "tessel/print/printer_channel.h"
#include "tessel/print/printer_device.h"
#include "tessel/print/soft_font.h"
#include "tessel/print/whole_file_jobs.h"
#include "tessel/program.h"
#include "tessel/recordops/capture.h"
#include "tessel/store/card_file.h"

namespace tessel::testing {
namespace {

// A fresh manager in a scratch directory of its own, with a table of
// three cards from ADDRESS.TSL.
struct Fresh {
  // The table is reserved before any card is stored in it. Cards use indexes 1 to 3, and the edit
  // buffer is loaded last, once the cards and the current number 2 are in place.
  Fresh() {
    program.table.cardFileName = "ADDRESS.TSL";
    EXPECT_TRUE(store::ReserveRecordTable(program.table));
    for (int n = 1; n <= 3; ++n)
      program.table.records[std::size_t(n)] = MakeCard({"Card " + std::to_string(n), "Street", "", "", "555"});
    program.table.recordCount = 3;
    program.table.currentRecord = 2;
    store::LoadEditBuffer(program.table);
  }
  // The message area of the screen, 19 cells wide. The tests read an operation's outcome here when
  // the call itself returns none.
  std::string Slot() const { return console.Text(23, 3, 19); }

  // The order of these members counts. The setting and the console exist before program, which is
  // built on the console, and destruction runs the other way, so the directory goes last.
  ScratchDir dir;
  EnvironmentSetting printerFile{"TESSEL_PRINTER", "printer.out"};
  console::HeadlessConsole console;
  Program program{console};
};

// Takes the place of the printer and gathers the bytes sent, so that two runs can be compared as
// strings.
struct Sink : print::PrinterSink {
  std::string bytes;
  void Send(std::string_view b) override { bytes += b; }
};

// One card, where the table of Fresh holds three, so the old file and a newly saved one can't be
// mistaken for each other.
const std::string kOldCards = CardBytes({MakeCard({"Old card"})});

// The body runs once for each fault. The run with call 0 supplies the reference in saved, and the
// later runs are measured against it, so it has to come before them.
TEST(TesselFaultReach, ASaveReportsAFailureAtAnyCallAndKeepsTheOldFile) {
  std::string saved;
  int reported = 0;
  const auto steps = FailEachCallInTurn([&](FaultyFileOps& ops, const EachCallFault& fault) {
    // A new manager and directory for each run keep the files and state of one failure out of the
    // next.
    Fresh fresh;
    WriteFileBytes("ADDRESS.TSL", kOldCards);
    const dosfile::FileStatus status = store::SaveCardFile(fresh.program.table, fresh.program.store, ops);
    const std::string cards = ReadFileBytes("ADDRESS.TSL");
    if (fault.call == 0) saved = cards;
    if (!status.ok()) {
      ++reported;
      EXPECT_EQ(cards, kOldCards) << fault.where();
      EXPECT_FALSE(status.summary.empty()) << fault.where();
    } else {
      // Success may be returned in spite of a failed call, but only if the file is byte for byte
      // the one from the reference run.
      EXPECT_EQ(cards, saved) << fault.where() << ": an unreported failure changed nothing";
    }
    EXPECT_FALSE(std::filesystem::exists("tempfile.$$$")) << fault.where();
  });
  // Without this, a save that never replaced the old file would pass the comparisons above.
  EXPECT_NE(saved, kOldCards);
  EXPECT_TRUE(Made(steps, FileStep::Stat)) << "the look at the old file's mode goes through the file layer";
  // Nine calls are named but seven reports are enough, since the lambda lets a failure go
  // unreported when the saved file is still right.
  EXPECT_GE(reported, 7) << "stat, access, unlink, open, write, fchmod, fsync, close, rename";
}

// Two slots are on file and the second is rewritten. A reported failure must leave both as they
// were, not only the one being written.
TEST(TesselFaultReach, ANoteWriteReportsAFailureAtAnyCallAndKeepsTheOldNotes) {
  const std::string oldNotes = EncodeNoteSlot(NoteText{"first note"}) + EncodeNoteSlot(NoteText{"second note"});
  NoteText lines{"a new second note"};
  std::string written;
  int reported = 0;
  const auto steps = FailEachCallInTurn([&](FaultyFileOps& ops, const EachCallFault& fault) {
    Fresh fresh;
    WriteFileBytes("ADDRESS.tsn", oldNotes);
    const dosfile::FileStatus status = notes::WriteNoteSlot("ADDRESS.tsn", 2, lines, ops);
    const std::string notes = ReadFileBytes("ADDRESS.tsn");
    if (fault.call == 0) written = notes;
    if (!status.ok()) {
      ++reported;
      EXPECT_EQ(notes, oldNotes) << fault.where();
    } else {
      EXPECT_EQ(notes, written) << fault.where();
    }
  });
  // Slot 2 is the last of the two, so the final kNoteSlotSize bytes must be the new note.
  EXPECT_EQ(written.substr(written.size() - kNoteSlotSize), EncodeNoteSlot(lines));
  EXPECT_TRUE(Made(steps, FileStep::Fstat)) << "the old note file's size goes through the file layer";
  // Either way of writing will do; what counts is that the write passes through the file layer,
  // where it can be made to fail.
  EXPECT_TRUE(Made(steps, FileStep::Write) || Made(steps, FileStep::Pwrite));
  EXPECT_GE(reported, 6);
}

// CaptureRecord is judged by the screen, as no status is taken from it: 19 blanks in the slot
// count as success, and any text as a failure whose message must begin with "Capture: ".
TEST(TesselFaultReach, ACaptureReportsAFailureAtAnyCallAndCutsTheFileBack) {
  std::string captured;
  int reported = 0;
  const auto steps = FailEachCallInTurn([&](FaultyFileOps& ops, const EachCallFault& fault) {
    Fresh fresh;
    // A short tail after the last whole record: the capture goes over it.
    WriteFileBytes("Capture.tsl", kOldCards + "tail");
    recordops::CaptureRecord(fresh.program, ops);
    const std::string capture = ReadFileBytes("Capture.tsl");
    if (fault.call == 0) captured = capture;
    if (fresh.Slot() != std::string(19, ' ')) {
      ++reported;
      EXPECT_EQ(fresh.Slot().substr(0, 9), "Capture: ") << fault.where();
      EXPECT_EQ(capture.substr(0, kOldCards.size()), kOldCards) << fault.where();
      // The 4 is the length of "tail". After a failure the file may still have that tail or have
      // lost it, but it can't have grown by any part of the new record.
      EXPECT_LE(capture.size(), kOldCards.size() + 4) << fault.where() << ": no half record stays";
    } else {
      EXPECT_EQ(capture, captured) << fault.where();
    }
  });
  // Record 2 is the current one in Fresh, so it follows the old cards directly and the tail is
  // gone. The temporary Fresh lives to the end of this statement, long enough for its bytes to be
  // copied into the string.
  EXPECT_EQ(captured, kOldCards + std::string(Fresh().program.table.records[2].Bytes()));
  for (FileStep step : {FileStep::Fstat, FileStep::Lseek, FileStep::Write, FileStep::Fsync})
    EXPECT_TRUE(Made(steps, step)) << StepName(step);
  EXPECT_GE(reported, 5) << "open, fstat, lseek, write, fsync, close";
}

// The title takes two paths, so the whole series runs twice: once with tessel.dfl holding a title
// for ADDRESS, and once without the file, when the list is headed by the card file's name.
TEST(TesselFaultReach, ATwoByFourListFailsAtAnyCallOfItsTitleOrPrintsTheSameList) {
  for (const bool settingExists : {true, false}) {
    std::string printed;
    int reported = 0;
    const auto steps = FailEachCallInTurn([&](FaultyFileOps& ops, const EachCallFault& fault) {
      Fresh fresh;
      Sink sink;
      // With the sink attached, the list collects in memory and no printer file has to be read
      // back.
      fresh.program.print.channel.Attach(&sink);
      const std::string setting = "ADDRESS A title for the phone list\r\n";
      if (settingExists) WriteFileBytes("tessel.dfl", setting);
      bool failed = false;
      try {
        print::PrintTwoByFourList(fresh.program, true, ops);
      } catch (const print::PrinterError& error) {
        failed = true;
        EXPECT_NE(error.detail.find("tessel.dfl"), std::string::npos) << fault.where();
      }
      if (fault.call == 0) printed = sink.bytes;
      if (failed) {
        ++reported;
        // The title has to be read before the first byte goes out. A failure found later would
        // leave half a list on paper.
        EXPECT_EQ(sink.bytes, "") << fault.where() << ": nothing printed before the title is read";
      } else {
        EXPECT_EQ(sink.bytes, printed) << fault.where();
      }
      // Only a file that was there beforehand has known contents to compare; in the other round
      // the program may create it.
      if (settingExists) {
        EXPECT_EQ(ReadFileBytes("tessel.dfl"), setting) << fault.where();
      }
    });
    EXPECT_TRUE(Made(steps, FileStep::Open)) << "the title's file goes through the file layer";
    EXPECT_NE(printed.find(settingExists ? "A title for the phone list" : "Tessel 2 x 4 List: ADDRESS.TSL"),
              std::string::npos);
    // One report is enough because the round without the file may have a single call, the create,
    // whose failure counts.
    EXPECT_GE(reported, 1) << (settingExists ? "open, fstat, read" : "the create");
  }
}

TEST(TesselFaultReach, AFontDownloadNamesTheFailureAtAnyCallAndLeavesTheFontFile) {
  // The byte 0x1A is the DOS end-of-file mark. It stands in the middle of the 5101 bytes to show
  // that the font is read as binary data and not cut off there.
  const std::string font = std::string(5000, 'F') + "\x1a" + std::string(100, 'G');
  std::string sent;
  int reported = 0;
  const auto steps = FailEachCallInTurn([&](FaultyFileOps& ops, const EachCallFault& fault) {
    Fresh fresh;
    WriteFileBytes("SOFT.FNT", font);
    fresh.program.print.printer.SetTarget("printer.out", fresh.dir.path().string());
    print::DownloadSoftFont(fresh.program, "SOFT.FNT", ops);
    // A failure before anything is sent may leave no printer file, which counts as empty output
    // here.
    const std::string printer = std::filesystem::exists("printer.out") ? ReadFileBytes("printer.out") : "";
    if (fault.call == 0) sent = printer;
    // Success is recognised by its message, the reverse of the capture test, where a blank slot
    // means success. Any other text must name the font and come with one tone.
    if (fresh.Slot().find("Downloaded") == std::string::npos) {
      ++reported;
      EXPECT_NE(fresh.Slot().find("SOFT"), std::string::npos) << fault.where() << ": " << fresh.Slot();
      EXPECT_EQ(fresh.console.BeepCount(), 1) << fault.where();
    } else {
      EXPECT_EQ(printer, sent) << fault.where();
    }
    EXPECT_EQ(ReadFileBytes("SOFT.FNT"), font) << fault.where();
  });
  // The font is searched for and not compared with the whole output, which leaves room for other
  // bytes around it.
  EXPECT_NE(sent.find(font), std::string::npos) << "the font goes out unchanged";
  for (FileStep step : {FileStep::Open, FileStep::Fstat, FileStep::Read}) EXPECT_TRUE(Made(steps, step)) << StepName(step);
  EXPECT_GE(reported, 3) << "open, fstat, the reads";
}

TEST(TesselFaultReach, APrinterFileReportsAFailureAtAnyCallAndKeepsWhatItHeld) {
  const std::string before = "an earlier job\f";
  // The literal is split after \x1b because a hex escape takes in every hex digit that follows,
  // and E is one. The job is 3003 bytes long.
  const std::string job = "\x1b" "E" + std::string(3000, 'j') + "\f";
  int reported = 0;
  const auto steps = FailEachCallInTurn([&](FaultyFileOps& ops, const EachCallFault& fault) {
    ScratchDir dir;
    WriteFileBytes("printer.out", before);
    bool failed = false;
    {
      // The inner block destroys the device before the file is read back, so whatever its
      // destructor does to the file is already done.
      print::PrinterDevice printer(ops);
      printer.SetTarget("printer.out", dir.path().string());
      try {
        // The job goes out in two parts, 2 and 3001 bytes, so that a failure can strike after some
        // of it has been written.
        printer.Send(job.substr(0, 2));
        printer.Send(job.substr(2));
        printer.EndJob();
      } catch (const print::PrinterError& error) {
        failed = true;
        EXPECT_NE(error.detail.find("printer.out"), std::string::npos) << fault.where() << ": " << error.detail;
        EXPECT_EQ(error.error, EIO) << fault.where() << ": " << error.detail;
      }
    }
    const std::string printed = ReadFileBytes("printer.out");
    if (failed) {
      ++reported;
      // What went out before the failure stays; nothing of it is lost or
      // written twice.
      EXPECT_EQ(printed.substr(0, before.size()), before) << fault.where();
      // The bytes after the earlier job must be a beginning of the new one. If the second write
      // fails with nothing of it written, the file holds the 15 old bytes and the first 2 of the
      // job.
      EXPECT_EQ(job.substr(0, printed.size() - before.size()), printed.substr(before.size())) << fault.where();
      // A failure must not be reported once the whole job is in the file, or printing it again
      // would give it twice.
      EXPECT_LT(printed.size(), before.size() + job.size()) << fault.where();
    } else {
      EXPECT_EQ(printed, before + job) << fault.where();
    }
  });
  for (FileStep step : {FileStep::Open, FileStep::Fstat, FileStep::Write, FileStep::Close})
    EXPECT_TRUE(Made(steps, step)) << StepName(step);
  EXPECT_GE(reported, 3) << "the open and both writes";
}

}  // namespace
}  // namespace tessel::testing
