/*
 * Sends record lines to the printer channel as blocks of fixed height: five lines for an address
 * and seven for the memo, so that whatever is printed next keeps its distance.
 */
#include "tessel/print/address_block.h"

#include "tessel/print/printer_channel.h"
#include "tessel/program.h"

namespace tessel::print {

void PrintAddressBlock(PrinterChannel& channel, const CardRecord& record, int column, bool allFive) {
  for (int k = 1; k <= (allFive ? 5 : 3); ++k) {
    channel.Tab(column);
    channel.Text(record.Line(k));
    channel.EndLine();
  }
  // Three text lines and these two make five.
  if (!allFive) {
    channel.EndLine();
    channel.EndLine();
  }
}

void PrintMemoBlock(Program& program) {
  PrinterChannel& channel = program.print.channel;
  for (int k = 6; k <= 9; ++k) {
    channel.Tab(10);
    channel.Text(program.table.editRecord.Line(k));
    channel.EndLine();
  }
  for (int i = 0; i < 3; ++i) channel.EndLine();
}

}  // namespace tessel::print
