// The printer device: the one place that opens where printer bytes go.
//
// TESSEL_PRINTER names it: a device or file path, opened for appending
// when the first byte goes out and kept open for the run (each byte is
// written at once, nothing is buffered), or "|command", a spooler started
// for each print job, fed the job's bytes on its standard input and closed
// at the job's end so that it prints the job. Unset or empty it is
// /dev/lp0. Paths under /dev are never created; other paths are created
// for appending. A plain command (words separated by blanks) is started
// directly; one that uses the shell's syntax (a pipeline, quotes, "~",
// "$"…) is run by /bin/sh -c, as the user wrote it: nothing of the
// program's own (a name typed in it, a card's text) is ever added to the
// command. Its standard output goes to /dev/null, so it never reaches the
// screen; its standard error is read by the program, and the last lines
// of a spooler that fails are left in tessel-print.log in the directory
// the program started in (rewritten by each failing job).
//
// Nothing here waits without end: a path is opened without blocking (a
// named pipe without a reader is a printer that cannot be opened), and
// while a device or spooler takes no more bytes, or a spooler has not
// ended, the wait check is asked every 50 ms whether to go on. When it
// says no, a spooler is stopped (SIGTERM to its process group, SIGKILL a
// second later) and the job fails. A terminating signal that arrives
// during such a wait stops the spooler the same way and is thrown as
// TerminatingSignal, so the program can end in order.
//
// Every failure is a PrinterError: the path cannot be opened, a write
// fails (a closed pipe included: SIGPIPE is held back while writing), the
// spooler cannot start, exits non-zero or dies, or a wait was given up.
#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "common/file_ops.h"
#include "tessel/print/printer_channel.h"

namespace tessel::print {

inline constexpr const char* kDefaultPrinter = "/dev/lp0";
// Where a failed spooler's last lines of standard error are left.
inline constexpr const char* kPrintLogName = "tessel-print.log";

// Asked about every 50 ms while the printer keeps the program waiting,
// with how long this wait has lasted: false gives the wait up.
using WaitCheck = std::function<bool(std::chrono::milliseconds waited)>;

// Where the bytes go, read from a TESSEL_PRINTER value.
struct PrinterTarget {
  bool spooler = false;
  std::string path;                // a path made absolute, when !spooler
  std::vector<std::string> argv;   // what is started, when spooler
  std::string command;             // the spooler command as written
  std::string problem;             // why the value cannot be used, or empty
};

// What starts the spooler command: its blank-separated words, or, when it
// holds any of the shell's special characters, /bin/sh -c and the command.
// Empty for a command of blanks only.
std::vector<std::string> SpoolerArgv(std::string_view command);
// The target a TESSEL_PRINTER value names; a relative path is taken from
// `directory`.
PrinterTarget ParsePrinterTarget(std::string_view value, const std::string& directory);
// True for /dev and every path beneath it (after resolving what exists).
bool UnderDev(const std::string& path);

class PrinterDevice : public PrinterSink {
 public:
  // The opening, writes and closing of the output, and the print log, go
  // through `ops`; the spooler's pipes are made and read directly.
  explicit PrinterDevice(dosfile::FileOps& ops = dosfile::RealFileOps());
  ~PrinterDevice() override;
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  // Chooses the target (a TESSEL_PRINTER value; empty means /dev/lp0). A
  // file already open stays in use until the next failure or target. A
  // relative path, and the print log, are taken from `directory`.
  void SetTarget(std::string_view value, const std::string& directory);
  // What the waits ask (none: they go on until the printer answers).
  void SetWaitCheck(WaitCheck check) { waitCheck_ = std::move(check); }
  const PrinterTarget& target() const { return target_; }

  // Opens the path, or starts the spooler for this job, if not yet done.
  void Open();
  // Writes the bytes at once, opening first if needed. A failure closes
  // the path (the next job opens it again) or the spooler's input.
  void Send(std::string_view bytes) override;
  // The end of a print job: the spooler's input is closed and the spooler
  // waited for; a path stays open. Throws when the spooler failed and no
  // failure of this job was reported by Open or Send already.
  void EndJob();

  bool IsOpen() const { return fd_ >= 0; }
  // The spooler of the running job, or 0.
  pid_t spoolerPid() const { return child_; }

 private:
  void OpenPath();
  void StartSpooler();
  void CloseOutput();
  // Writes everything, waiting while the output takes no more; 0 or the
  // errno of the failure (ETIMEDOUT: the wait was given up).
  int WriteOut(std::string_view bytes);
  // One step of a wait: up to 50 ms for `fd` to be ready for `events` (-1:
  // just the pause), reading the spooler's standard error meanwhile. False
  // when the wait check gives the wait up; a terminating signal stops the
  // spooler and is thrown.
  bool Pause(int fd, short events, std::chrono::steady_clock::time_point since);
  void ReadErrors();
  // Waits for the spooler; an empty text when it exited with status 0.
  std::string ReapSpooler();
  // SIGTERM to the spooler's process group, SIGKILL if it has not ended a
  // second later; then reaped.
  void StopSpooler();
  void CloseErrors();
  // The log of a failed spooler: what failed and its last lines.
  void WriteLog(const std::string& failure);
  [[noreturn]] void Fail(int error, const std::string& what);

  dosfile::FileOps& ops_;
  PrinterTarget target_;
  std::string directory_;
  WaitCheck waitCheck_;
  int errorFd_ = -1;        // the spooler's standard error, read here
  std::string errorTail_;   // its last bytes
  int fd_ = -1;
  bool pipeLike_ = false;  // writes may meet a closed reader
  pid_t child_ = 0;
  bool jobFailed_ = false;
};

}  // namespace tessel::print
