/*
 * Drives printing from the menu choice to the end of the spooler's job. PrintCommand passes the
 * chosen entry to RunPrintJob, which looks it up in the PrintJobs table, resets the per-job state,
 * attaches the printer and calls the entry's function. Those functions run set-up, questions and
 * prompt in order and put the job body inside RunBody, which turns a PrinterError into a message.
 * printAborted is the shared stop signal: the laser steps test it through Going before moving on.
 * PrinterJob::Finish then closes the job, whether or not the body printed.
 */
#include "tessel/print/print_command.h"

#include "kit/kit.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/print/dot_matrix_jobs.h"
#include "tessel/print/laser_jobs.h"
#include "tessel/print/print_jobs.h"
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

// Catches PrinterError alone; another exception passes through to RunPrintJob, where PrinterJob's
// destructor still ends the spooler's job.
template <typename Body>
void RunBody(Program& program, OnFailure onFailure, Body body) {
  try {
    body();
  } catch (const PrinterError&) {
    if (onFailure == OnFailure::BeepAndReport) editor::Beep(program);
    // Handed to ReportPrinterProblem in the ReportOnly case in place of printAborted.
    bool unused = false;
    ReportPrinterProblem(program, onFailure == OnFailure::ReportOnly ? unused : program.print.printAborted);
  }
}

bool Going(const Program& program) { return !program.print.printAborted; }

void LaserLabels(Program& program, LabelStock stock, bool allRecords) {
  PrintState& print = program.print;
  // Clears printAborted before anything else, so the Going tests below see only this job's
  // outcome.
  LaserSetup(program, 2, 0, 12, print.softFontDownloaded);
  if (Going(program)) ReadyPrinterPrompt(program);
  // Has to precede the bodies, which read the top, rows and left column from the job state.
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
  // Leaving this question with anything but Enter sets printAborted, which skips both the ready
  // prompt and the body.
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

void LaserEnvelope(Program& program, int) {
  // RunPrintJob has cleared this flag, so the deposit, which shares the same steps, runs with it
  // false.
  program.print.envelopeJob = true;
  LaserEnvelopeOrDeposit(program, true);
}

void LaserDeposit(Program& program, int) { LaserEnvelopeOrDeposit(program, false); }

void LaserListing(Program& program, int) {
  LaserWholeFile(program, 0, program.print.softFontDownloaded, [&] { PrintListing(program, true); });
}

void LaserTwoByFourList(Program& program, int) {
  LaserWholeFile(program, 0, program.print.softFontDownloaded, [&] { PrintTwoByFourList(program, true); });
}

void LaserAddressBook(Program& program, int) {
  // Not LaserWholeFile, because the key must be cleared between set-up and prompt: the set-up's
  // error window stores one there.
  LaserSetup(program, 2, 1, 12, false);
  // The address book reads the key typed at its own prompt only.
  program.print.job.promptKey.clear();
  if (Going(program)) ReadyPrinterPrompt(program);
  if (Going(program)) RunBody(program, OnFailure::Report, [&] { PrintAddressBook(program); });
}

void LaserThisLabel(Program& program, int) { LaserLabels(program, LabelStock::Laser, false); }
void LaserAllLabels(Program& program, int) { LaserLabels(program, LabelStock::Laser, true); }
void CopierThisLabel(Program& program, int) { LaserLabels(program, LabelStock::Copier, false); }
void CopierAllLabels(Program& program, int) { LaserLabels(program, LabelStock::Copier, true); }

void DmEnvelope(Program& program, int) {
  program.print.envelopeJob = true;
  ReadyPrinterPrompt(program);
  RunBody(program, OnFailure::Report, [&] { PrintDmAddress(program, program.table.editRecord); });
}

void DmLabels(Program& program, int entry) {
  // The question and the prompt are inside the body too, so a PrinterError from either is reported
  // like one from the labels.
  RunBody(program, OnFailure::Report, [&] {
    AskLabelCopies(program, entry);
    ReadyPrinterPrompt(program);
    PrintDmLabels(program, entry);
  });
}

void DmListing(Program& program, int) {
  ReadyPrinterPrompt(program);
  RunBody(program, OnFailure::Report, [&] { PrintListing(program, false); });
}

void DmTwoByFourList(Program& program, int) {
  ReadyPrinterPrompt(program);
  RunBody(program, OnFailure::Report, [&] { PrintTwoByFourList(program, false); });
}

}  // namespace

// Entries must stand in number order without gaps, because FindPrintJob takes entry n from index n
// - 1. In entry 9 the literal is split after \xDA, since the C of COPYING is a hex digit and would
// be read as part of the escape.
const std::vector<PrintJob>& PrintJobs() {
  // The box characters group the entries: laser jobs, the two label
  // stocks beneath them, and the dot-matrix jobs.
  static const std::vector<PrintJob> jobs = {
      {1, "\xB3      Envelope", true, LaserEnvelope},
      {2, "\xB3      Listing", false, LaserListing},
      {3, "\xB3      Deposit", true, LaserDeposit},
      {4, "\xB3      2 x 4 List (phone#)", false, LaserTwoByFourList},
      {5, "\xB3      Address Book", false, LaserAddressBook},
      {6, "\xB3\xDALASER PRINTER LABEL STOCK", false, nullptr},
      {7, "\xB3\xB3     This Label", true, LaserThisLabel},
      {8, "\xB3\xB3     All Labels", true, LaserAllLabels},
      {9, "\xB3\xDA" "COPYING MACHINE LABEL STOCK", false, nullptr},
      {10, "\xB3\xB3     This Label", true, CopierThisLabel},
      {11, "\xB3\xB3     All Labels", true, CopierAllLabels},
      {12, "\xDA D M \xBF  Envelope", true, DmEnvelope},
      {13, "\xB3 O A \xB3  This Label", true, DmLabels},
      {14, "\xB3 T T \xB3  All Labels", true, DmLabels},
      {15, "\xB3   R \xB3  Listing", false, DmListing},
      {16, "\xB3   X \xB3  2 x 4 List (phone#)", false, DmTwoByFourList},
  };
  return jobs;
}

const PrintJob* FindPrintJob(int number) {
  const std::vector<PrintJob>& jobs = PrintJobs();
  if (number < 1 || number > int(jobs.size())) return nullptr;
  return &jobs[std::size_t(number - 1)];
}

PrinterJob::PrinterJob(Program& program) : program_(program) {
  program_.print.channel.Attach(&program_.print.printer);
}

PrinterJob::~PrinterJob() {
  if (finished_) return;
  // Left by an exception that is not a printer failure: the spooler still
  // gets its end of input, and nothing is shown.
  try {
    // Caught because an exception leaving a destructor ends the program.
    program_.print.printer.EndJob();
  } catch (const PrinterError&) {
  }
}

void PrinterJob::Finish() {
  // Set before EndJob, so the destructor does not end the job a second time even if EndJob throws.
  finished_ = true;
  try {
    program_.print.printer.EndJob();
  } catch (const PrinterError&) {
    ReportPrinterProblem(program_, program_.print.printAborted);
  }
}

void RunPrintJob(Program& program, int entry) {
  program.print.envelopeJob = false;
  const PrintJob* chosen = FindPrintJob(entry);
  if (!chosen || !chosen->run) return;
  // Drops the last job's page number, prompt key and label geometry; the listing's page count, for
  // one, goes up from the value found here.
  program.print.job = JobState{};
  PrinterJob job(program);
  chosen->run(program, entry);
  job.Finish();
}

void PrintCommand(Program& program) {
  RunPrintJob(program, PrintMenu(program));
  kit::RemoveWindow(program.kit, kStatusWindow);
}

}  // namespace tessel::print
