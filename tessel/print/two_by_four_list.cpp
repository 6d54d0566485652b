// The 2 x 4 phone list: two columns of name and phone (the first 32
// characters of the name line, the first 12 of line 5), 55 rows a page,
// under a title. A page covers 110 records: the left column s … s + 54,
// the right column s + 55 … s + 109.
#include <string>

#include "common/file_ops.h"
#include "tessel/print/job_entries.h"
#include "tessel/print/pcl.h"
#include "tessel/print/printer_channel.h"
#include "tessel/print/whole_file_jobs.h"
#include "tessel/program.h"
#include "tessel/store/default_setting.h"

namespace tessel::print {
namespace {

constexpr int kRows = 55;
constexpr int kMaxPages = 55;
constexpr std::size_t kNameWidth = 32;
constexpr std::size_t kPhoneWidth = 12;

[[noreturn]] void Fail(const dosfile::FileStatus& status) { throw PrinterError{status.errorNumber, status.detail}; }

// The title from tessel.dfl, or the default title with the card file's
// name. A missing tessel.dfl is created empty; one that cannot be opened
// or read fails the job.
std::string ListTitle(const Program& program, dosfile::FileOps& ops) {
  const store::DefaultSetting setting = store::ReadDefaultSetting(true, ops);
  if (!setting.status) Fail(setting.status);
  if (setting.title) return *setting.title;
  return "Tessel 2 x 4 List: " + program.table.cardFileName + " (Field 1 or 2 & Field 5)";
}

// Line 1 names the records when any of the first five characters of
// record 1's line 1 is above "@" (a letter, say); otherwise line 2 does.
int NameLine(const store::RecordTable& table) {
  const std::string_view line1 = EntryRecord(table, 1).Line(1);
  for (std::size_t i = 0; i < 5; ++i)
    if (static_cast<unsigned char>(line1[i]) > 64) return 1;
  return 2;
}

void AppendEntry(std::string& out, const CardRecord& record, int nameLine) {
  out += record.Line(nameLine).substr(0, kNameWidth);
  out += record.Line(5).substr(0, kPhoneWidth);
}

}  // namespace

void PrintTwoByFourList(Program& program, bool laserForm, dosfile::FileOps& ops) {
  PrintState& print = program.print;
  PrinterChannel& channel = print.channel;
  const store::RecordTable& table = program.table;
  print.printAborted = false;
  const std::string title = ListTitle(program, ops);
  if (!laserForm) channel.Text(pcl::DotMatrixStart());
  const int nameLine = NameLine(table);

  std::string row;
  row.reserve(96);
  int s = 1;
  for (int page = 0; page < kMaxPages; ++page) {
    channel.Text(std::string(20, ' ') + title);
    channel.EndLine();
    channel.EndLine();
    for (int i = s; i < s + kRows; ++i) {
      row.clear();
      AppendEntry(row, EntryRecord(table, i), nameLine);
      row += " | ";
      if (i < table.maxRecords) AppendEntry(row, EntryRecord(table, i + kRows), nameLine);
      // A CR written as text goes out as CR LF, an end of line: the row is
      // handed on in one piece.
      row += '\r';
      channel.Text(row);
      if (i >= table.recordCount) break;
    }
    if (table.recordCount < s + 2 * kRows) break;
    channel.Byte(pcl::kFormFeed);
    s += 2 * kRows;
  }

  if (laserForm)
    channel.Text(pcl::Reset());
  else
    channel.Byte(pcl::kFormFeed);
}

}  // namespace tessel::print
