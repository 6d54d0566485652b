/*
 * Builds the laser jobs as PCL text sent through the program's printer channel, after LaserSetup
 * has reset the printer and set symbol set, page and pitch. LaserSetup also stores the column
 * width that the label jobs read, and SetLabelStock stores their rows and margins, so both must
 * run before PrintLabelSheet or PrintAllLabels. LaserSetup catches its own PrinterError and leaves
 * the outcome in printAborted, while the other jobs let the exception reach their caller. A job
 * body closes with a second reset, which also undoes its margins.
 */
#include "tessel/print/laser_jobs.h"

#include <cerrno>
#include <string_view>

#include "kit/kit.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/print/address_block.h"
#include "tessel/print/pcl.h"
#include "tessel/print/printer_prompts.h"
#include "tessel/program.h"
#include "tessel/window_numbers.h"

namespace tessel::print {
namespace {

constexpr int kFontOptions = 0x0569;
constexpr int kLaserFontWidth = 29;
constexpr int kSoftFontWidth = 35;

// "Y" in the one-character field chooses soft font 26.
bool AskForSoftFont(Program& program) {
  // Only the final text counts, not the key that ended the field: Y or y picks the soft font, and
  // N, an empty field or anything else picks the resident one.
  std::string field = "N";
  kit::AskInPromptLine(program.kit, windows::kFontPrompt,
                       {10, 59, 31, "Y for SoftFont N for Resident", " Select Previously Downloaded Font? "}, field,
                       {kFontOptions});
  program.screen().ShowCursor(true);
  program.screen().ShowCursor(false);
  return field == "Y" || field == "y";
}

void ShowSetupProblem(Program& program) {
  editor::Beep(program);
  int window = windows::kSetupError;
  kit::MakeWindow(program.kit, 10, 17, 74, 19, 1, 31, "Error", window);
  kit::PrintInWindow(program.kit, windows::kSetupError, std::string(" ") + kPrinterProblemText);
  program.print.job.promptKey = WaitForKeystroke(program);
  kit::RemoveWindow(program.kit, windows::kSetupError);
  program.print.printAborted = true;
}

// The first `width` characters of line k of each record, the third
// column cut to `lastWidth`, then the end of the line unless not wanted.
// The line goes to the channel as one text.
void LabelLine(PrinterChannel& channel, const CardRecord* const (&records)[3], int k, int width,
               std::size_t lastWidth, bool endLine) {
  std::string text;
  // Each position command is 8 bytes, as in ESC &a2100H, so the extra 16 hold both and the text
  // grows without reallocating.
  text.reserve(2 * std::size_t(width) + lastWidth + 16);
  text += records[0]->Line(k).substr(0, std::size_t(width));
  // An absolute position, so a short first column cannot shift the second: 2100 decipoints is
  // about 2.9 inches at 720 to the inch, and 4100 about 5.7.
  text += pcl::HorizontalPosition(2100);
  text += records[1]->Line(k).substr(0, std::size_t(width));
  text += pcl::HorizontalPosition(4100);
  text += records[2]->Line(k).substr(0, lastWidth);
  channel.Text(text);
  if (endLine) channel.EndLine();
}

// A label line with nothing on it: `width` blanks in each column.
void BlankLabelLine(PrinterChannel& channel, int width, bool endLine) {
  const std::string blanks(std::size_t(width), ' ');
  channel.Text(blanks + pcl::HorizontalPosition(2100) + blanks + pcl::HorizontalPosition(4100) + blanks);
  if (endLine) channel.EndLine();
}

// Record n of the table for a label; slots past the file's last record
// print blank.
const CardRecord& LabelRecord(const Program& program, int n, const CardRecord& blank) {
  const store::RecordTable& table = program.table;
  // Tested first, so the spare slots of a last row never reach the throw: with 4 records, the row
  // starting at 4 gets record 4 and two blanks.
  if (n > table.recordCount) return blank;
  if (n < 1 || n > table.Capacity()) throw PrinterError{ERANGE, "record " + std::to_string(n) + " is beyond the table"};
  return table.records[std::size_t(n)];
}

CardRecord AllBlankRecord() {
  CardRecord record = BlankRecord();
  for (int k = 1; k <= kLineCount; ++k) record.SetLine(k, "");
  return record;
}

}  // namespace

// Three labels go in each row, so laser stock holds 10 x 3 = 30 and copier stock 9 x 3 = 27;
// PrintAllLabels recognises copier stock by that 27, so changing the rows affects when it ejects.
void SetLabelStock(PrintState& print, LabelStock stock) {
  if (stock == LabelStock::Laser) {
    print.job.labelTop = 125;
    print.job.labelRows = 10;
    print.job.labelLeftColumn = 2;
  } else {
    print.job.labelTop = 468;
    print.job.labelRows = 9;
    print.job.labelLeftColumn = 1;
  }
}

void LaserSetup(Program& program, int pageSize, int orientation, int pitch, bool askFont) {
  PrintState& print = program.print;
  PrinterChannel& channel = print.channel;
  print.printAborted = false;
  try {
    // Must come first: a reset later on would throw away the settings sent before it.
    channel.Text(pcl::Reset());
    channel.Text(pcl::SymbolSetPc8());
    // The width that stays when the question is not asked or is answered with anything but Y.
    print.job.labelWidth = kLaserFontWidth;
    if (askFont) {
      if (AskForSoftFont(program)) {
        channel.Text(pcl::SoftFont26());
        print.job.labelWidth = kSoftFontWidth;
      } else {
        channel.Text(pcl::DefaultFont());
      }
    }
    channel.Text(pcl::TopMarginOneLine());
    channel.Text(pcl::PageSizeAndOrientation(pageSize, orientation));
    channel.Text(pcl::Pitch(pitch));
  } catch (const PrinterError&) {
    ShowSetupProblem(program);
  }
}

void PrintLaserEnvelope(Program& program, const std::string& feed) {
  PrintState& print = program.print;
  PrinterChannel& channel = print.channel;
  const CardRecord& record = program.table.editRecord;
  print.printAborted = false;
  channel.Text(pcl::Home());
  channel.Text(pcl::Row(feed == "C" ? 25 : 10));
  const int lines = print.printAllFiveLines ? 5 : 3;
  for (int k = 1; k <= lines; ++k) {
    channel.Text(pcl::HorizontalPosition(3400));
    channel.Text(record.Line(k));
    channel.EndLine();
  }
  // Keeps the count of line ends at five, 3 + 2, as when all five lines are printed.
  if (!print.printAllFiveLines) {
    channel.EndLine();
    channel.Text(pcl::HorizontalPosition(3400));
    channel.EndLine();
  }
  channel.Text(pcl::Reset());
}

void PrintDeposit(Program& program, const std::string& feed) {
  PrinterChannel& channel = program.print.channel;
  channel.Text(pcl::TopMarginOneLine());
  channel.Text(pcl::HalfRow());
  channel.EndLine();
  PrintAddressBlock(channel, program.table.editRecord, feed == "C" ? 30 : 4, program.print.printAllFiveLines);
  channel.Text(pcl::Reset());
}

void PrintLabelSheet(Program& program) {
  PrintState& print = program.print;
  PrinterChannel& channel = print.channel;
  const CardRecord* const records[3] = {&program.table.editRecord, &program.table.editRecord,
                                        &program.table.editRecord};
  const std::size_t width = std::size_t(print.job.labelWidth);
  print.printAborted = false;
  channel.Text(pcl::LeftMargin(print.job.labelLeftColumn));
  channel.Text(pcl::VerticalPosition(print.job.labelTop));
  for (int r = 1; r <= print.job.labelRows; ++r) {
    for (int k = 1; k <= 3; ++k) LabelLine(channel, records, k, print.job.labelWidth, width, true);
    if (print.printAllFiveLines) {
      LabelLine(channel, records, 4, print.job.labelWidth, width, true);
      // Left open because the CR LF text below ends it; in the tenth row of laser stock nothing
      // follows but the reset.
      LabelLine(channel, records, 5, print.job.labelWidth, width, false);
    } else {
      BlankLabelLine(channel, print.job.labelWidth, true);
      BlankLabelLine(channel, print.job.labelWidth, false);
    }
    // Written as text: the channel turns this CR LF into CR LF LF, which
    // ends line 5 and leaves the empty line between label rows.
    if (r < 10) channel.Text("\r\n");
  }
  channel.Text(pcl::Reset());
}

void PrintAllLabels(Program& program) {
  PrintState& print = program.print;
  PrinterChannel& channel = print.channel;
  const CardRecord blank = AllBlankRecord();
  print.printAborted = false;
  channel.Text(pcl::LeftMargin(print.job.labelLeftColumn));
  channel.Text(pcl::VerticalPosition(print.job.labelTop));
  int sheetCount = 0;
  for (int i = 1; i <= program.table.recordCount; i += 3) {
    const CardRecord* const records[3] = {&LabelRecord(program, i, blank), &LabelRecord(program, i + 1, blank),
                                          &LabelRecord(program, i + 2, blank)};
    sheetCount += 3;
    // The third column may use the whole kFieldWidth, since no column follows it to be
    // overprinted; the first two stop at labelWidth.
    for (int k = 1; k <= 3; ++k) LabelLine(channel, records, k, print.job.labelWidth, kFieldWidth, true);
    if (print.printAllFiveLines) {
      for (int k = 4; k <= 5; ++k) LabelLine(channel, records, k, print.job.labelWidth, kFieldWidth, true);
    } else {
      channel.EndLine();
      channel.EndLine();
    }
    channel.EndLine();
    if (sheetCount == 3 * print.job.labelRows) {
      // Copier stock (27 labels) is ejected; on laser stock the next
      // labels are only positioned at the top again.
      if (sheetCount == 27) channel.Byte(pcl::kFormFeed);
      sheetCount = 0;
      channel.Text(pcl::VerticalPositionAndColumn(print.job.labelTop, print.job.labelLeftColumn));
    }
  }
  channel.Text(pcl::Reset());
}

}  // namespace tessel::print
