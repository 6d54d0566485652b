#include "tessel/print/note_print_job.h"

#include <string>

#include "tessel/print/address_block.h"
#include "tessel/print/pcl.h"
#include "tessel/print/printer_channel.h"
#include "tessel/program.h"

namespace tessel::print {
namespace {
}  // namespace

void PrintNote(Program& program, bool laser, const NoteText& noteLines) {
  PrintState& print = program.print;
  PrinterChannel& channel = print.channel;
  print.printAborted = false;
  // Laser: left margin column 1, right margin 255, the note at column 10;
  // dot matrix: the printer's own settings, the note at column 5.
  if (laser)
    channel.Text(pcl::WidestMargins());
  else
    channel.Text(pcl::DotMatrixStart());
  const int noteColumn = laser ? 10 : 5;
  for (int i = 0; i < 4; ++i) channel.EndLine();
  PrintAddressBlock(channel, program.table.editRecord, 10, true);
  channel.EndLine();
  channel.EndLine();
  PrintMemoBlock(program);
  // Each line at its full 75 characters, however the editor left it.
  std::string line;
  for (const std::string& text : noteLines) {
    line.assign(text, 0, kNoteLineWidth);
    line.resize(kNoteLineWidth, ' ');
    channel.Tab(noteColumn);
    channel.Text(line);
    channel.EndLine();
  }
  channel.Byte(pcl::kFormFeed);
}

}  // namespace tessel::print
