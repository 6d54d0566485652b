// The listing: lines 1-5 of every record with its number, 14 records a
// page under a header. The laser and dot-matrix forms differ only in the
// opening code, the lines after a full page and the closing byte: a laser
// page is 60 lines (one spare), a dot-matrix page fills an 11-inch form of
// 66 lines.
#include <cstdio>
#include <string>

#include "tessel/print/job_entries.h"
#include "tessel/print/printer_channel.h"
#include "tessel/print/whole_file_jobs.h"
#include "tessel/program.h"

namespace tessel::print {
namespace {

constexpr int kRecordsPerPage = 14;
constexpr char kEsc = 27;
constexpr char kFormFeed = 12;

// A record line in a field of 37: its 35 characters and two blanks.
void AppendField37(std::string& out, std::string_view line) {
  out += line;
  out.append(37 - line.size(), ' ');
}

void Header(Program& program) {
  PrintState& print = program.print;
  ++print.pageNumber;
  const console::Date today = program.console.Today();
  char date[16];
  std::snprintf(date, sizeof date, "%02d/%02d/%02d", today.month % 100, today.day % 100, today.year % 100);
  std::string line = "    Contents Listing of: " + program.table.cardFileName + "   " + "Printed on: " + date + "   " +
                     " Page_#: " + PrintFormat(print.pageNumber);
  print.channel.Text(line);
  for (int i = 0; i < 3; ++i) print.channel.EndLine();
}

void Record(PrinterChannel& channel, const CardRecord& record, int number, std::string& line) {
  line.assign(4, ' ');
  AppendField37(line, record.Line(1));
  line += ' ';
  AppendField37(line, record.Line(4));
  channel.Text(line);
  channel.EndLine();

  line.assign(4, ' ');
  AppendField37(line, record.Line(2));
  line += ' ';
  AppendField37(line, record.Line(5));
  channel.Text(line);
  channel.EndLine();

  // The number with a leading blank, in a field of 5, then two blanks.
  line.assign(4, ' ');
  AppendField37(line, record.Line(3));
  line.append(19, ' ');
  std::string numberField = " " + std::to_string(number);
  numberField.resize(5, ' ');
  line += numberField;
  line += "  ";
  channel.Text(line);
  channel.EndLine();

  channel.EndLine();
}

}  // namespace

void PrintListing(Program& program, bool laserForm) {
  PrintState& print = program.print;
  PrinterChannel& channel = print.channel;
  print.printAborted = false;
  if (laserForm)
    channel.Text("\x1b&a1l&a255M");
  else
    channel.Text(std::string{kEsc, ':'});
  Header(program);

  std::string line;
  line.reserve(128);
  int onPage = 0;
  for (int r = 1; r <= program.table.recordCount; ++r) {
    Record(channel, EntryRecord(program.table, r), r, line);
    if (++onPage == kRecordsPerPage) {
      for (int i = 0; i < (laserForm ? 1 : 7); ++i) channel.EndLine();
      onPage = 0;
      Header(program);
    }
  }

  for (int i = 0; i < (laserForm ? 2 : 1); ++i) channel.EndLine();
  channel.Text("                **** End of Tessel Listing of " + program.table.cardFileName + " ****");
  channel.EndLine();
  if (laserForm)
    channel.Text("\x1b" "E");
  else
    channel.Byte(kFormFeed);
}

}  // namespace tessel::print
