// The printer fails: it cannot be opened, a write fails at the start or
// part-way, the spooler cannot start or exits non-zero. Each job ends with
// the printer-problem message (the set-up with its own "Error" window),
// and after a key the main menu is back; the next job tries again.
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "print_fixture.h"
#include "tessel/print/print_menu.h"

namespace tessel::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProblem = "PRINTER PROBLEM/HIT ANY KEY/READY PRINTER THEN RESTART PRINT";

class PrinterFailure : public PrintTest {
 protected:
  void UsePrinter(const std::string& value) { program.print.printer.SetTarget(value, scratch.path().string()); }
  // The set-up's window 4, titled "Error", with the message after a blank.
  bool SetupErrorShown() {
    return kit::WindowOpen(program.kit, 4) && console.Text(18, 11, 61) == std::string(" ") + kProblem &&
           console.Text(17, 40, 5) == "Error";
  }
  bool ProblemInStatusWindow() { return kit::WindowOpen(program.kit, 3) && StatusText().substr(0, 60) == kProblem; }
  bool AnyPrintWindowOpen() { return kit::WindowOpen(program.kit, 3) || kit::WindowOpen(program.kit, 4); }

  // Runs the job's keys twice: once ending where the job waits for the
  // keystroke after its failure, so `atWait` sees the screen (the windows
  // are then cleared away), and once with that keystroke ("x"), after
  // which `afterKey` sees how the job ended.
  template <typename Keys, typename AtWait, typename AfterKey>
  void TwoPasses(Keys keys, AtWait atWait, AfterKey afterKey) {
    keys();
    ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
    atWait();
    kit::RemoveWindow(program.kit, 3);
    kit::RemoveWindow(program.kit, 4);
    program.print.printer.EndJob();
    keys();
    console.Type({'x'});
    ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
    afterKey();
  }
};

TEST_F(PrinterFailure, APrinterThatCannotBeOpenedEndsTheSetUpWithItsErrorWindow) {
  const char* printers[] = {"/dev/tessel-no-such-printer", "/dev/full", "|/nonexistent/spooler -o raw",
                            "nodir/printer.out"};
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  for (const char* printer : printers) {
    UsePrinter(printer);
    int beepsBefore = 0;
    TwoPasses(
        [&] {
          beepsBefore = console.BeepCount();
          PrintEntry(7);
          AllFiveLines();
        },
        [&] {
          EXPECT_TRUE(SetupErrorShown()) << printer;
          EXPECT_EQ(console.BeepCount(), beepsBefore + 1) << printer;
        },
        [&] {
          // The window goes, no prompt follows, the main menu is back.
          EXPECT_FALSE(AnyPrintWindowOpen()) << printer;
          EXPECT_TRUE(program.print.printAborted) << printer;
          EXPECT_EQ(program.print.job.promptKey, "x") << printer;
          EXPECT_TRUE(ScreenShows("Print Menu")) << printer;
        });
  }
  // A missing device is never created as a plain file.
  EXPECT_FALSE(fs::exists("/dev/tessel-no-such-printer"));
  EXPECT_FALSE(fs::exists("nodir"));
}

TEST_F(PrinterFailure, TheNextJobTriesThePrinterAgain) {
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  UsePrinter("out/printer.out");
  PrintEntry(1), OnlyFirstThree();
  console.Type({' '});  // at the set-up's error window
  ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_TRUE(program.print.printAborted);
  fs::create_directory("out");  // the printer is ready now
  PrintEntry(1), OnlyFirstThree(), Feed('r'), StrikeAKey();
  ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(ReadFileBytes("out/printer.out"), Golden("laser_envelope_three_lines_feed_r.bin"));
}

// The file may grow only so far: the write that crosses the limit fails
// with EFBIG (SIGXFSZ held off while the object lives).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(PrinterFailure, AWriteErrorPartWayStopsTheJobWithTwoBeepsAndTheMessage) {
  struct Row {
    int entry;
    int beeps;  // the envelope and the label sheet beep once more
    const char* golden;
  };
  const Row rows[] = {
      {1, 2, "laser_envelope_three_lines_feed_r.bin"},
      {7, 2, "laser_label_sheet_five_lines.bin"},
      {3, 1, "laser_deposit_three_lines_feed_c.bin"},
  };
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  for (const Row& row : rows) {
    int beepsBefore = 0;
    const auto keys = [&] {
      fs::remove("printer.out");
      UsePrinter("printer.out");
      beepsBefore = console.BeepCount();
      PrintEntry(row.entry);
      if (row.entry == 7) {
        AllFiveLines();
      } else {
        OnlyFirstThree();
        Feed(row.entry == 1 ? 'r' : 'c');
      }
      StrikeAKey();
    };
    FileSizeLimit limit(100);
    TwoPasses(
        keys,
        [&] {
          EXPECT_TRUE(ProblemInStatusWindow()) << row.entry;
          EXPECT_EQ(console.BeepCount(), beepsBefore + row.beeps) << row.entry;
          // What was sent stays sent; nothing after the failure, no reset.
          EXPECT_EQ(Printed(), Golden(row.golden).substr(0, 100)) << row.entry;
        },
        [&] {
          EXPECT_FALSE(AnyPrintWindowOpen()) << row.entry;
          // The deposit leaves printAborted as it was (false after the
          // set-up); the others set it.
          EXPECT_EQ(program.print.printAborted, row.entry != 3) << row.entry;
        });
  }
}

TEST_F(PrinterFailure, ADeviceThatRefusesEveryWriteEndsEveryKindOfJob) {
  struct Row {
    int entry;
    bool setupError;  // laser jobs fail in their set-up, the rest in the job
  };
  const Row rows[] = {{2, true}, {4, true}, {5, true}, {8, true}, {11, true}, {12, false}, {15, false}, {16, false}};
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  UsePrinter("/dev/full");
  for (const Row& row : rows) {
    TwoPasses(
        [&] {
          PrintEntry(row.entry);
          if (print::AsksLimitPrint(row.entry)) AllFiveLines();
          if (!row.setupError) StrikeAKey();
        },
        [&] {
          if (row.setupError) {
            EXPECT_TRUE(SetupErrorShown()) << row.entry;
          } else {
            EXPECT_TRUE(ProblemInStatusWindow()) << row.entry;
          }
        },
        [&] {
          EXPECT_FALSE(AnyPrintWindowOpen()) << row.entry;
          EXPECT_TRUE(program.print.printAborted) << row.entry;
        });
  }
}

TEST_F(PrinterFailure, ASpoolerThatExitsNonZeroIsReportedWhenTheJobEnds) {
  // The spooler takes the whole job, then fails; its output never shows.
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  UsePrinter("|sh -c \"echo spooler noise; echo spooler error >&2; cat >>spooled.out; exit 3\"");
  const std::size_t jobSize = Golden("laser_label_sheet_five_lines.bin").size();
  TwoPasses(
      [&] {
        PrintEntry(7);
        AllFiveLines();
        StrikeAKey();
      },
      [&] {
        EXPECT_TRUE(ProblemInStatusWindow());
        EXPECT_EQ(ReadFileBytes("spooled.out").size(), jobSize);
        EXPECT_FALSE(ScreenShows("spooler"));
      },
      [&] {
        // The next job started the spooler again and fed it the job.
        EXPECT_EQ(ReadFileBytes("spooled.out").size(), 2 * jobSize);
        EXPECT_FALSE(AnyPrintWindowOpen());
        EXPECT_TRUE(program.print.printAborted);
      });
}

// A failing spooler's standard error is kept small: its last lines (of
// a long output too), after what failed, in tessel-print.log of the start
// directory; each failing job writes the log afresh.
TEST_F(PrinterFailure, AFailingSpoolerLeavesItsLastLinesInThePrintLog) {
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  struct Row {
    const char* spooler;
    const char* last;    // the last line of its output
    const char* gone;    // a line the log no longer holds, or ""
    const char* status;
  };
  const Row rows[] = {
      {"|sh -c 'cat >/dev/null; echo first; echo cannot print >&2; exit 2'", "cannot print", "", "exit status 2"},
      {"|sh -c 'cat >/dev/null; seq 1 100000 >&2; echo the very last >&2; exit 5'", "the very last",
       "cannot print", "exit status 5"},
      // Not on PATH (tesprint from a build tree): nothing started, said so.
      {"|tessel-no-such-spooler -o job.pdf", "(nothing on its standard error)", "the very last",
       "start: No such file or directory"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.spooler);
    UsePrinter(row.spooler);
    PrintEntry(7), AllFiveLines(), StrikeAKey();
    console.Type({'x'});
    ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
    const std::string log = ReadFileBytes("tessel-print.log");
    EXPECT_NE(log.find(std::string(row.spooler) + ": " + row.status + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find(std::string("\n") + row.last + "\n"), std::string::npos) << log;
    if (*row.gone) {
      EXPECT_EQ(log.find(row.gone), std::string::npos) << log;
    }
    EXPECT_EQ(log.find("\nfirst\n"), std::string::npos) << "standard output is not the log's";
    EXPECT_LT(log.size(), 1000u);
    EXPECT_EQ(log.find("\n99979\n"), std::string::npos) << "at most 20 lines of the spooler's";
    kit::RemoveWindow(program.kit, 3);
    kit::RemoveWindow(program.kit, 4);
  }
}

TEST_F(PrinterFailure, ASpoolerGetsEachJobAndPrintsItAtTheJobsEnd) {
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  UsePrinter("|sh -c 'cat >job.$$; mv job.$$ printed.$(ls printed.* 2>/dev/null | wc -l)'");
  PrintEntry(1), OnlyFirstThree(), Feed('r'), StrikeAKey();
  PrintEntry(7), AllFiveLines(), StrikeAKey();
  ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.BeepCount(), 0);
  EXPECT_EQ(ReadFileBytes("printed.0"), Golden("laser_envelope_three_lines_feed_r.bin"));
  EXPECT_EQ(ReadFileBytes("printed.1").size(), Golden("laser_label_sheet_five_lines.bin").size());
  EXPECT_EQ(program.print.printer.spoolerPid(), 0);
}

TEST_F(PrinterFailure, ARecordBeyondTheTableIsAPrinterProblemNotACrash) {
  WriteFileBytes("ADDRESS.TSL", CardBytes(NumberedCards(4)));
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  program.table.recordCount = program.table.Capacity() + 3;
  PrintEntry(8), AllFiveLines(), StrikeAKey();
  ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_TRUE(ProblemInStatusWindow());
  program.table.recordCount = 4;
}

}  // namespace
}  // namespace tessel::testing
