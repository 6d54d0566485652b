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
// command. Its standard output and error go to /dev/null so they never
// reach the screen.
//
// Every failure is a PrinterError: the path cannot be opened, a write
// fails (a closed pipe included: SIGPIPE is held back while writing), the
// spooler cannot start, exits non-zero or dies.
#pragma once
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "tessel/print/printer_channel.h"

namespace tessel::print {

inline constexpr const char* kDefaultPrinter = "/dev/lp0";

// Where the bytes go, read from a TESSEL_PRINTER value.
struct PrinterTarget {
  bool spooler = false;
  std::string path;                // a path made absolute, when !spooler
  std::vector<std::string> argv;   // what is started, when spooler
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
  PrinterDevice();
  ~PrinterDevice() override;
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  // Chooses the target (a TESSEL_PRINTER value; empty means /dev/lp0). A
  // file already open stays in use until the next failure or target.
  void SetTarget(std::string_view value, const std::string& directory);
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
  // Waits for the spooler; an empty text when it exited with status 0.
  std::string ReapSpooler();
  [[noreturn]] void Fail(int error, const std::string& what);

  PrinterTarget target_;
  int fd_ = -1;
  bool pipeLike_ = false;  // writes may meet a closed reader
  pid_t child_ = 0;
  bool jobFailed_ = false;
};

}  // namespace tessel::print
