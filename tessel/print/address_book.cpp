// The address book: landscape pages of two boxes side by side, 16 entries
// a page (records s … s + 7 on the left, s + 8 … s + 15 on the right).
// Each line is 126 characters, two boxes of 63; each page 44 lines and a
// form feed. Line 1 of an entry is marked with "»"; lines 2-5 carry the
// memo lines 6-9 beside them.
#include <string>

#include "tessel/print/job_entries.h"
#include "tessel/print/pcl.h"
#include "tessel/print/printer_channel.h"
#include "tessel/print/whole_file_jobs.h"
#include "tessel/program.h"

namespace tessel::print {
namespace {

constexpr int kEntriesPerPage = 16;
constexpr int kEntriesPerBox = 8;
constexpr int kBoxInside = 59;
// Code page 437 box characters and the entry marker.
constexpr char kTopLeft = char(201), kTopRight = char(187), kBottomLeft = char(200), kBottomRight = char(188);
constexpr char kHorizontal = char(205), kVertical = char(186), kMarker = char(175);

// A CR written as text goes out as CR LF and puts the counter at 0: an end
// of line. Each printed line is handed on in one piece.
constexpr char kLineEnd = '\r';

std::string Border(char left, char right) {
  std::string box = "  ";
  box += left;
  box.append(kBoxInside, kHorizontal);
  box += right;
  return box + box + kLineEnd;
}

std::string EmptyBoxLine() {
  std::string box = "  ";
  box += kVertical;
  box.append(kBoxInside, ' ');
  box += kVertical;
  return box + box + kLineEnd;
}

// Line k (1-5) of an entry in its box.
void AppendEntryLine(std::string& out, const CardRecord& record, int k) {
  out += "  ";
  out += kVertical;
  if (k == 1) {
    out += kMarker;
    out += "   ";
    out += record.Line(1);
    out.append(20, ' ');
  } else {
    out += "    ";
    out += record.Line(k);
    out += record.Line(k + 4);
  }
  out += kVertical;
}

}  // namespace

void PrintAddressBook(Program& program) {
  PrintState& print = program.print;
  PrinterChannel& channel = print.channel;
  const store::RecordTable& table = program.table;
  print.printAborted = false;
  // Clear the buffer, emphasised off, condensed: what a dot-matrix
  // printer needs to fit the laser page.
  if (print.job.promptKey == "D") channel.Text(pcl::DotMatrixAddressBook());

  const std::string top = Border(kTopLeft, kTopRight);
  const std::string bottom = Border(kBottomLeft, kBottomRight);
  const std::string empty = EmptyBoxLine();
  std::string line;
  line.reserve(128);
  const int pages = (table.recordCount + kEntriesPerPage - 1) / kEntriesPerPage;
  for (int page = 0, s = 1; page < pages; ++page, s += kEntriesPerPage) {
    channel.Text(top);
    channel.Text(empty);
    for (int j = 0; j < kEntriesPerBox; ++j) {
      const CardRecord& left = EntryRecord(table, s + j);
      const CardRecord& right = EntryRecord(table, s + j + kEntriesPerBox);
      for (int k = 1; k <= 5; ++k) {
        line.clear();
        AppendEntryLine(line, left, k);
        AppendEntryLine(line, right, k);
        line += kLineEnd;
        channel.Text(line);
      }
    }
    channel.Text(empty);
    channel.Text(bottom);
    channel.Byte(pcl::kFormFeed);
  }
}

}  // namespace tessel::print
