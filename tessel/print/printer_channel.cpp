/*
 * Turns text, integers and tabs into printer bytes while tracking the column; everything leaves
 * through Send, which throws when no sink is attached.
 */
#include "tessel/print/printer_channel.h"

#include <cerrno>
#include <cstdlib>

namespace tessel::print {

std::string PrintFormat(long value) {
  std::string text = value < 0 ? "-" : " ";
  text += std::to_string(value < 0 ? -value : value);
  text += ' ';
  return text;
}

void PrinterChannel::Send(std::string_view bytes) {
  if (sink_ == nullptr) throw PrinterError{ENODEV, "no printer"};
  sink_->Send(bytes);
}

void PrinterChannel::Text(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 4);
  int column = column_;
  for (const char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    out += c;
    if (b == '\r') {
      out += '\n';
      column = 0;
    } else if (b >= 32) {
      ++column;
    } else if (b == 8 && column > 0) {
      --column;
    }
  }
  Send(out);
  // Stored only after Send returns, so a throwing sink leaves the counter unchanged.
  column_ = column;
}

void PrinterChannel::EndLine() {
  // Bypasses Text, which would put a second LF after the CR.
  Send("\r\n");
  column_ = 0;
}

void PrinterChannel::Integer(long value) { Text(PrintFormat(value)); }

void PrinterChannel::Tab(int n) {
  if (n < 0) n = 0;
  if (n > 255) n %= 255;
  const int target = n > 0 ? n - 1 : 0;
  // With the counter at 10, Tab(5) has target 4: the line is ended, then four blanks follow.
  if (column_ > target) EndLine();
  if (column_ < target) Text(std::string(std::size_t(target - column_), ' '));
}

}  // namespace tessel::print
