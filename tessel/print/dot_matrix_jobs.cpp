#include "tessel/print/dot_matrix_jobs.h"

#include <cctype>
#include <string>

#include "tessel/print/address_block.h"
#include "tessel/print/job_entries.h"
#include "tessel/print/pcl.h"
#include "tessel/print/printer_channel.h"
#include "tessel/program.h"
#include "tessel/window_numbers.h"

namespace tessel::print {
namespace {

// Refuses letters, the blank, point, plus and minus with a beep; Ins and
// Del work. Without the show-text bit the blank field is a default answer.
constexpr int kCopiesOptions = 0x018A;
constexpr int kEnvelopeColumn = 40;

// The number the text begins with, leading blanks skipped; 0 when there
// is none. The field holds three characters, so it always fits.
int LeadingNumber(const std::string& text) {
  std::size_t i = text.find_first_not_of(' ');
  int value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) value = value * 10 + (text[i] - '0');
  return value;
}

}  // namespace

void PrintDmAddress(Program& program, const CardRecord& record) {
  PrintState& print = program.print;
  print.printAborted = false;
  PrinterChannel& channel = print.channel;
  if (print.envelopeJob) {
    PrintAddressBlock(channel, record, kEnvelopeColumn, print.printAllFiveLines);
    channel.Byte(pcl::kFormFeed);
    return;
  }
  for (int copy = 0; copy < print.job.labelCopies; ++copy) {
    PrintAddressBlock(channel, record, 0, print.printAllFiveLines);
    channel.EndLine();
  }
}

void AskLabelCopies(Program& program, int entry) {
  std::string field = "   ";
  // Enter and Esc both take the field as it then reads.
  kit::AskInPromptLine(program.kit, windows::kCopiesPrompt,
                       {10, 59, program.view.PopupColour(), entry == 13 ? "(Of This Label)" : "(Of Each Label)",
                        "   How many labels would you like to print: "},
                       field, {kCopiesOptions});
  program.print.job.labelCopies = LeadingNumber(field);
  program.screen().ShowCursor(true);
  program.screen().ShowCursor(false);
}

void PrintDmLabels(Program& program, int entry) {
  if (entry == 13) {
    PrintDmAddress(program, program.table.editRecord);
    return;
  }
  // A failing record throws, which skips the records after it.
  for (int i = 1; i <= program.table.recordCount; ++i) PrintDmAddress(program, EntryRecord(program.table, i));
}

}  // namespace tessel::print
