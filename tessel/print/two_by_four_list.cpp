// The 2 x 4 phone list: two columns of name and phone (the first 32
// characters of the name line, the first 12 of line 5), 55 rows a page,
// under a title. A page covers 110 records: the left column s … s + 54,
// the right column s + 55 … s + 109.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "common/file_names.h"
#include "common/file_ops.h"
#include "tessel/print/job_entries.h"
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
// tessel.dfl: the 8-byte base name, then up to 50 bytes of title; a file
// of 20 bytes or fewer holds no title.
constexpr std::size_t kBaseNameBytes = 8;
constexpr std::size_t kTitleBytes = 50;
constexpr std::size_t kNoTitleSize = 20;
constexpr char kEsc = 27;
constexpr char kFormFeed = 12;

[[noreturn]] void Fail(const dosfile::FileStatus& status) { throw PrinterError{status.errorNumber, status.detail}; }

// The title from tessel.dfl, or the default title with the card file's
// name. A missing tessel.dfl is created empty; one that cannot be opened
// or read fails the job.
std::string ListTitle(const Program& program) {
  const std::string defaultTitle = "Tessel 2 x 4 List: " + program.table.cardFileName + " (Field 1 or 2 & Field 5)";
  const std::string path = dosfile::FindFileNoCase("", store::kDefaultSettingName);
  if (path.empty()) {
    const int fd = ::open(store::kDefaultSettingName, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0 && errno != EEXIST) Fail(dosfile::FileStatus::Failed("List", store::kDefaultSettingName, "create", errno));
    if (fd >= 0) ::close(fd);
    return defaultTitle;
  }
  std::string bytes;
  const dosfile::FileStatus status = dosfile::ReadFileStart(path, kBaseNameBytes + kTitleBytes, bytes, "List");
  if (!status) Fail(status);
  if (bytes.size() <= kNoTitleSize) return defaultTitle;
  std::string title = bytes.substr(kBaseNameBytes);
  // A line end typed after the title (the title is at least 13 bytes).
  if (title.back() == '\n') title.resize(title.size() - 2);
  return title;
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

void PrintTwoByFourList(Program& program, bool laserForm) {
  PrintState& print = program.print;
  PrinterChannel& channel = print.channel;
  const store::RecordTable& table = program.table;
  print.printAborted = false;
  const std::string title = ListTitle(program);
  if (!laserForm) channel.Text(std::string{kEsc, ':'});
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
    channel.Byte(kFormFeed);
    s += 2 * kRows;
  }

  if (laserForm)
    channel.Text("\x1b" "E");
  else
    channel.Byte(kFormFeed);
}

}  // namespace tessel::print
