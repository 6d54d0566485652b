// The listing: lines 1-5 of every record with its number, 14 records a
// page under a header. The laser and dot-matrix forms differ only in the
// opening code, the lines after a full page and the closing byte: a laser
// page is 60 lines (one spare), a dot-matrix page fills an 11-inch form of
// 66 lines.
#include <cstdio>
#include <string>

#include "tessel/print/job_entries.h"
#include "tessel/print/pcl.h"
#include "tessel/print/printer_channel.h"
#include "tessel/print/whole_file_jobs.h"
#include "tessel/program.h"

namespace tessel::print {
namespace {

constexpr int kRecordsPerPage = 14;

// A record line in a field of 37: its 35 characters and two blanks.
void AppendField37(std::string& out, std::string_view line) {
  out += line;
  out.append(37 - line.size(), ' ');
}

void Header(Program& program) {
  PrintState& print = program.print;
  ++print.job.pageNumber;
  const console::Date today = program.console.Today();
  char date[16];
  std::snprintf(date, sizeof date, "%02d/%02d/%02d", today.month % 100, today.day % 100, today.year % 100);
  std::string line = "    Contents Listing of: " + program.table.cardFileName + "   " + "Printed on: " + date + "   " +
                     " Page_#: " + PrintFormat(print.job.pageNumber);
  print.channel.Text(line);
  for (int i = 0; i < 3; ++i) print.channel.EndLine();
}

// A CR written as text goes out as CR LF and puts the counter at 0, which
// is exactly an end of line; a record's four lines are handed on at once.
constexpr char kLineEnd = '\r';

void AppendRecordLine(std::string& out, std::string_view left, std::string_view right) {
  out.append(4, ' ');
  AppendField37(out, left);
  out += ' ';
  AppendField37(out, right);
  out += kLineEnd;
}

void Record(PrinterChannel& channel, const CardRecord& record, int number, std::string& block) {
  block.clear();
  AppendRecordLine(block, record.Line(1), record.Line(4));
  AppendRecordLine(block, record.Line(2), record.Line(5));
  // Line 3, 19 blanks, the number with a leading blank in a field of 5,
  // two blanks; then the empty line after every record.
  block.append(4, ' ');
  AppendField37(block, record.Line(3));
  block.append(19 + 1, ' ');
  std::string digits = std::to_string(number);
  digits.resize(4, ' ');
  block += digits;
  block += "  ";
  block += kLineEnd;
  block += kLineEnd;
  channel.Text(block);
}

}  // namespace

void PrintListing(Program& program, bool laserForm) {
  PrintState& print = program.print;
  PrinterChannel& channel = print.channel;
  print.printAborted = false;
  if (laserForm)
    channel.Text(pcl::WidestMargins());
  else
    channel.Text(pcl::DotMatrixStart());
  Header(program);

  std::string block;
  block.reserve(4 * 84);
  int onPage = 0;
  for (int r = 1; r <= program.table.recordCount; ++r) {
    Record(channel, EntryRecord(program.table, r), r, block);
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
    channel.Text(pcl::Reset());
  else
    channel.Byte(pcl::kFormFeed);
}

}  // namespace tessel::print
