/*
 * Checks how a printer setting becomes a target and how a PrinterDevice carries jobs to it, using
 * real files, device nodes and child processes. A setting starting with "|" names a spooler
 * command and another names a path, taken relative to the scratch directory. Send opens the target
 * when needed and passes the bytes on, and EndJob closes the job: a file stays open for the next
 * one, while a spooler sees the end of its input and is waited for. A failure is thrown as
 * PrinterError, and once Send has thrown for a job, a later EndJob adds no second report.
 */
#include "tessel/print/printer_device.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "support/test_support.h"
#include "tessel/print/soft_font.h"

namespace tessel::print {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::ScratchDir;
using testing::WriteFileBytes;

// Blanks and tabs separate words, and runs of them count once. A quote, "|", "~", "$" or even "="
// hands the whole command unsplit to /bin/sh, which is why "media=letter" takes that way. A
// command of blanks gives no words at all.
TEST(SpoolerArgv, APlainCommandIsStartedDirectlyAndShellSyntaxGoesToTheShell) {
  using Words = std::vector<std::string>;
  struct Row {
    const char* command;
    Words argv;
  };
  const Row rows[] = {
      {"lp -d QUEUE -o raw", {"lp", "-d", "QUEUE", "-o", "raw"}},
      {"  lp\t-d  Q  ", {"lp", "-d", "Q"}},
      {"/usr/bin/lpr -P laser", {"/usr/bin/lpr", "-P", "laser"}},
      {"tesprint | lp -d Q", {"/bin/sh", "-c", "tesprint | lp -d Q"}},
      {"tesprint -o ~/envelope.pdf", {"/bin/sh", "-c", "tesprint -o ~/envelope.pdf"}},
      {"lp -d 'My Queue'", {"/bin/sh", "-c", "lp -d 'My Queue'"}},
      {"cat >$HOME/out", {"/bin/sh", "-c", "cat >$HOME/out"}},
      {"lp -o media=letter", {"/bin/sh", "-c", "lp -o media=letter"}},
      {"", {}},
      {"   ", {}},
  };
  for (const Row& row : rows) EXPECT_EQ(SpoolerArgv(row.command), row.argv) << row.command;
}

// A relative path is joined to the given directory and its ".." steps are resolved, so
// "out/../printer.out" needs no "out" directory. A bar with no command behind it sets a problem
// text.
TEST(ParsePrinterTarget, NamesAPathOrASpoolerAndDefaultsToTheFirstParallelPort) {
  EXPECT_EQ(ParsePrinterTarget("", "/home/u").path, "/dev/lp0");
  EXPECT_FALSE(ParsePrinterTarget("", "/home/u").spooler);
  EXPECT_EQ(ParsePrinterTarget("out/../printer.out", "/home/u").path, "/home/u/printer.out");
  EXPECT_EQ(ParsePrinterTarget("/dev/usb/lp1", "/home/u").path, "/dev/usb/lp1");
  const PrinterTarget spooler = ParsePrinterTarget("|lp -d Q -o raw", "/home/u");
  EXPECT_TRUE(spooler.spooler);
  EXPECT_EQ(spooler.argv, (std::vector<std::string>{"lp", "-d", "Q", "-o", "raw"}));
  EXPECT_FALSE(ParsePrinterTarget("|", "/").problem.empty());
}

// The path is normalised before the comparison, and "/dev" must match as a whole component:
// "/tmp/../dev/lp0" counts, "/device/lp0" does not.
TEST(UnderDev, CoversDevAndEverythingBeneathItOnly) {
  EXPECT_TRUE(UnderDev("/dev/lp0"));
  EXPECT_TRUE(UnderDev("/dev/usb/lp9"));
  EXPECT_TRUE(UnderDev("/tmp/../dev/lp0"));
  EXPECT_FALSE(UnderDev("/device/lp0"));
  EXPECT_FALSE(UnderDev("/tmp/dev/lp0"));
}

struct DeviceTest : ::testing::Test {
  ScratchDir scratch;
  PrinterDevice device;
  void Use(const std::string& value) { device.SetTarget(value, scratch.path().string()); }
};

TEST_F(DeviceTest, AFileIsCreatedThenAppendedToAndStaysOpenAcrossJobs) {
  WriteFileBytes(scratch.path() / "kept.out", "before|");
  Use("kept.out");
  device.Send("one");
  device.EndJob();
  EXPECT_TRUE(device.IsOpen());
  device.Send("two");
  device.EndJob();
  EXPECT_EQ(ReadFileBytes(scratch.path() / "kept.out"), "before|onetwo");
  Use("new.out");
  device.Send("x");
  // Read without an EndJob, so the bytes must reach the file during Send rather than wait in a
  // buffer.
  EXPECT_EQ(ReadFileBytes(scratch.path() / "new.out"), "x");
}

TEST_F(DeviceTest, AMissingDeviceIsAFailureAndNeverBecomesAPlainFile) {
  Use("/dev/tessel-test-missing-lp");
  EXPECT_THROW(device.Send("x"), PrinterError);
  EXPECT_FALSE(fs::exists("/dev/tessel-test-missing-lp"));
  // The job's failure was reported by the throw; its end adds nothing.
  EXPECT_NO_THROW(device.EndJob());
}

TEST_F(DeviceTest, AFailedWriteClosesTheDeviceAndTheJobSendsNoMore) {
  // /dev/full can be opened but refuses every write for lack of space, so the failure comes from
  // the write and not from the open.
  Use("/dev/full");
  EXPECT_THROW(device.Send("x"), PrinterError);
  EXPECT_FALSE(device.IsOpen());
  EXPECT_THROW(device.Send("y"), PrinterError);  // no retry within the job
  device.EndJob();
  EXPECT_THROW(device.Send("z"), PrinterError);  // the next job tries again
}

TEST_F(DeviceTest, ASpoolerGetsEachJobOnItsInputAndIsWaitedForAtTheJobsEnd) {
  // The shell writes END only after cat has seen the end of its input, so one END per job shows
  // that each job got its own process and its own closed pipe.
  Use("|sh -c \"cat >>jobs.out; echo END >>jobs.out\"");
  device.Send("first ");
  // CR, 0x1A and LF must arrive unchanged; the device adds no line feed after a CR as the channel
  // does.
  device.Send("job\r\x1a\n");
  EXPECT_NE(device.spoolerPid(), 0);
  device.EndJob();
  EXPECT_EQ(device.spoolerPid(), 0);
  device.Send("second");
  device.EndJob();
  EXPECT_EQ(ReadFileBytes(scratch.path() / "jobs.out"), std::string("first job\r\x1a\nEND\nsecondEND\n"));
}

TEST_F(DeviceTest, AShellPipelineAsTheSpoolerGetsTheJobToo) {
  Use("|tr a-z A-Z | cat >>piped.out");
  device.Send("job one");
  device.EndJob();
  EXPECT_EQ(ReadFileBytes(scratch.path() / "piped.out"), "JOB ONE");
}

TEST_F(DeviceTest, ASpoolerThatFailsIsReportedWhenItsJobEnds) {
  // Three ways to fail: an exit without reading, a death by signal after reading everything, and a
  // nonzero exit status after reading everything.
  const char* spoolers[] = {"|false", "|sh -c \"cat >/dev/null; kill -9 $$\"", "|sh -c \"cat >/dev/null; exit 7\""};
  for (const char* spooler : spoolers) {
    Use(spooler);
    // A spooler that is already gone makes the write fail (EPIPE); one still
    // reading fails when the job ends. Either way the job is a printer problem.
    bool reported = false;
    try {
      device.Send("bytes");
    } catch (const PrinterError&) {
      reported = true;
    }
    try {
      device.EndJob();
    } catch (const PrinterError&) {
      reported = true;
    }
    EXPECT_TRUE(reported) << spooler;
  }
  // This command has no shell syntax, so it is started directly and the failed start surfaces in
  // Send, leaving EndJob nothing to report.
  Use("|/nonexistent/tessel-spooler");
  EXPECT_THROW(device.Send("bytes"), PrinterError);
  EXPECT_NO_THROW(device.EndJob());
}

// A spooler that has stopped reading makes the write fail with EPIPE,
// even with SIGPIPE at its default action (which would end the program).
TEST_F(DeviceTest, AClosedSpoolerInputIsAWriteErrorNotASignal) {
  const auto previous = std::signal(SIGPIPE, SIG_DFL);
  Use("|true");
  // Opened ahead of the write so that the spooler starts now and has the pause below to exit.
  device.Open();
  ::usleep(100000);  // let it end
  // One mebibyte is more than a pipe holds by default, so the write could not finish in the pipe's
  // buffer without a reader.
  const std::string big(1 << 20, 'x');
  try {
    device.Send(big);
    ADD_FAILURE() << "the write went through";
  } catch (const PrinterError& error) {
    EXPECT_EQ(error.error, EPIPE);
  }
  EXPECT_NO_THROW(device.EndJob());
  // A SIGPIPE merely blocked during the write would still be pending here and could strike later,
  // so it must have been consumed as well.
  sigset_t pending;
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));
  std::signal(SIGPIPE, previous);
}

// The spooler's standard output and error go nowhere near the terminal.
TEST_F(DeviceTest, TheSpoolersOutputNeverReachesTheProgramsOwnOutput) {
  const fs::path captured = scratch.path() / "captured";
  const int sink = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Descriptors 1 and 2 point at the file before the spooler starts, because a child would inherit
  // them. They are restored before the check so that a test failure is still printed in the usual
  // place.
  const int savedOut = ::dup(1), savedErr = ::dup(2);
  ::dup2(sink, 1);
  ::dup2(sink, 2);
  Use("|sh -c \"echo to-stdout; echo to-stderr >&2; cat >/dev/null\"");
  device.Send("job");
  device.EndJob();
  ::dup2(savedOut, 1);
  ::dup2(savedErr, 2);
  ::close(savedOut), ::close(savedErr), ::close(sink);
  EXPECT_EQ(ReadFileBytes(captured), "");
}

// The spooler gets its input and /dev/null, and none of the program's other
// open files (the terminal, the card file).
TEST_F(DeviceTest, TheSpoolerInheritsNoOtherOpenFile) {
  // Opened without O_CLOEXEC, so an ordinary fork and exec would hand this descriptor to the
  // spooler.
  const int held = ::open((scratch.path() / "held").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(held, 3);
  Use("|sh -c \"ls /proc/$$/fd >fds.out; cat >/dev/null\"");
  device.Send("job");
  device.EndJob();
  ::close(held);
  const std::string fds = ReadFileBytes(scratch.path() / "fds.out");
  EXPECT_EQ(fds.find(std::to_string(held) + "\n"), std::string::npos) << fds;
  // Finding descriptor 0 proves that the listing was really written; an empty file would satisfy
  // the check above by itself.
  EXPECT_NE(fds.find("0\n"), std::string::npos) << fds;
}

// Seven is a minimum width: 4096 becomes five characters and gets two blanks, while 1234567 takes
// two commas and runs to nine characters uncut.
TEST(FormatByteCount, RightAlignsInSevenWithAThousandsComma) {
  struct Row {
    std::uint32_t count;
    const char* text;
  };
  const Row rows[] = {{4096, "  4,096"}, {8192, "  8,192"}, {10000, " 10,000"}, {500, "    500"},
                      {999, "    999"}, {1000, "  1,000"}, {999999, "999,999"}, {1234567, "1,234,567"}};
  for (const Row& row : rows) EXPECT_EQ(FormatByteCount(row.count), row.text) << row.count;
}

}  // namespace
}  // namespace tessel::print
