#include "tessel/print/print_command.h"

#include "kit/kit.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/print/dot_matrix_jobs.h"
#include "tessel/print/laser_jobs.h"
#include "tessel/print/print_menu.h"
#include "tessel/print/printer_prompts.h"
#include "tessel/print/whole_file_jobs.h"
#include "tessel/program.h"

namespace tessel::print {
namespace {

// How a job body ends on a printer failure.
enum class OnFailure {
  Report,          // the printer-problem message; printAborted set
  BeepAndReport,   // one more beep before it (envelope, label sheet)
  ReportOnly,      // the message, printAborted left as it is (deposit)
};

template <typename Body>
void RunBody(Program& program, OnFailure onFailure, Body body) {
  try {
    body();
  } catch (const PrinterError&) {
    if (onFailure == OnFailure::BeepAndReport) editor::Beep(program);
    bool unused = false;
    ReportPrinterProblem(program, onFailure == OnFailure::ReportOnly ? unused : program.print.printAborted);
  }
}

bool Going(const Program& program) { return !program.print.printAborted; }

void LaserLabels(Program& program, LabelStock stock, bool allRecords) {
  PrintState& print = program.print;
  LaserSetup(program, 2, 0, 12, print.softFontDownloaded);
  if (Going(program)) ReadyPrinterPrompt(program);
  SetLabelStock(print, stock);
  if (!Going(program)) return;
  if (allRecords) {
    RunBody(program, OnFailure::Report, [&] { PrintAllLabels(program); });
  } else {
    RunBody(program, OnFailure::BeepAndReport, [&] { PrintLabelSheet(program); });
  }
}

void LaserEnvelopeOrDeposit(Program& program, bool envelope) {
  PrintState& print = program.print;
  LaserSetup(program, 2, envelope ? 1 : 0, 12, print.softFontDownloaded);
  if (Going(program)) AskEnvelopeFeed(program, print.envelopeFeed);
  if (Going(program)) ReadyPrinterPrompt(program);
  if (!Going(program)) return;
  if (envelope) {
    RunBody(program, OnFailure::BeepAndReport, [&] { PrintLaserEnvelope(program, print.envelopeFeed); });
  } else {
    RunBody(program, OnFailure::ReportOnly, [&] { PrintDeposit(program, print.envelopeFeed); });
  }
}

// Set-up, prompt and body of the listing, the 2 x 4 list and the address
// book in laser form.
template <typename Body>
void LaserWholeFile(Program& program, int orientation, bool askFont, Body body) {
  LaserSetup(program, 2, orientation, 12, askFont);
  if (Going(program)) ReadyPrinterPrompt(program);
  if (Going(program)) RunBody(program, OnFailure::Report, body);
}

void JobSteps(Program& program, int entry) {
  PrintState& print = program.print;
  switch (entry) {
    case 1: print.envelopeJob = true; LaserEnvelopeOrDeposit(program, true); break;
    case 2:
      print.pageNumber = 0;
      LaserWholeFile(program, 0, print.softFontDownloaded, [&] { PrintListing(program, true); });
      break;
    case 3: LaserEnvelopeOrDeposit(program, false); break;
    case 4: LaserWholeFile(program, 0, print.softFontDownloaded, [&] { PrintTwoByFourList(program, true); }); break;
    case 5:
      LaserSetup(program, 2, 1, 12, false);
      print.promptKey.clear();
      if (Going(program)) ReadyPrinterPrompt(program);
      if (Going(program)) RunBody(program, OnFailure::Report, [&] { PrintAddressBook(program); });
      break;
    case 7: LaserLabels(program, LabelStock::Laser, false); break;
    case 8: LaserLabels(program, LabelStock::Laser, true); break;
    case 10: LaserLabels(program, LabelStock::Copier, false); break;
    case 11: LaserLabels(program, LabelStock::Copier, true); break;
    case 12:
      print.envelopeJob = true;
      ReadyPrinterPrompt(program);
      RunBody(program, OnFailure::Report, [&] { PrintDmAddress(program, program.table.editRecord); });
      break;
    case 13:
    case 14:
      RunBody(program, OnFailure::Report, [&] {
        AskLabelCopies(program, entry);
        ReadyPrinterPrompt(program);
        PrintDmLabels(program, entry);
      });
      break;
    case 15:
      print.pageNumber = 0;
      ReadyPrinterPrompt(program);
      RunBody(program, OnFailure::Report, [&] { PrintListing(program, false); });
      break;
    case 16:
      ReadyPrinterPrompt(program);
      RunBody(program, OnFailure::Report, [&] { PrintTwoByFourList(program, false); });
      break;
    default: break;
  }
}

}  // namespace

PrinterJob::PrinterJob(Program& program) : program_(program) {
  program_.print.channel.Attach(&program_.print.printer);
}

PrinterJob::~PrinterJob() {
  if (finished_) return;
  // Left by an exception that is not a printer failure: the spooler still
  // gets its end of input, and nothing is shown.
  try {
    program_.print.printer.EndJob();
  } catch (const PrinterError&) {
  }
}

void PrinterJob::Finish() {
  finished_ = true;
  try {
    program_.print.printer.EndJob();
  } catch (const PrinterError&) {
    ReportPrinterProblem(program_, program_.print.printAborted);
  }
}

void RunPrintJob(Program& program, int entry) {
  program.print.envelopeJob = false;
  if (entry <= 0 || entry > 16 || entry == 6 || entry == 9) return;
  PrinterJob job(program);
  JobSteps(program, entry);
  job.Finish();
}

void PrintCommand(Program& program) {
  RunPrintJob(program, PrintMenu(program));
  kit::RemoveWindow(program.kit, kStatusWindow);
}

}  // namespace tessel::print
