// The printer channel in text mode: the byte stream every print job writes
// through. It never breaks lines; a CR written as text gets an LF after it;
// a column counter, kept for the whole run, tells how far the line has gone
// (escape sequences' printable bytes count too), for tabbing.
#pragma once
#include <string>
#include <string_view>

namespace tessel::print {

// A failure of the printer while a job runs: the device could not be
// opened, a byte could not be written, the spooler failed. Thrown by a
// sink; the job sequence catches it and ends the job with the
// printer-problem message.
struct PrinterError {
  int error = 0;       // errno, or 0
  std::string detail;  // for the record, e.g. "/dev/lp0: open: No such device"
};

// Where the channel's bytes go: the printer device layer, or a buffer in
// tests. Send hands the bytes on at once or throws PrinterError.
class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  virtual void Send(std::string_view bytes) = 0;
};

class PrinterChannel {
 public:
  // The sink may change between jobs (a spooler is started per job); the
  // column counter stays.
  void Attach(PrinterSink* sink) { sink_ = sink; }
  PrinterSink* sink() const { return sink_; }

  // Text: each CR is followed by an LF and sets the counter to 0; bytes
  // 32-255 count one column; a backspace takes one back; other control
  // bytes leave the counter as it is.
  void Text(std::string_view text);
  void Byte(char c) { Text(std::string_view(&c, 1)); }
  // End of line: exactly CR LF, counter 0.
  void EndLine();
  // An integer in the print format: a blank (or "-"), the digits, a blank.
  void Integer(long value);
  // Blanks up to column n (1-based; n < 0 counts as 0, n > 255 as n mod
  // 255); a line already past it is ended first.
  void Tab(int n);

  int column() const { return column_; }

 private:
  void Send(std::string_view bytes);

  PrinterSink* sink_ = nullptr;
  int column_ = 0;
};

// The print format of an integer as text (" 2 ", "-3 ").
std::string PrintFormat(long value);

}  // namespace tessel::print
