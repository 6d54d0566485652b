/*
 * Runs a note print from set-up to end of job: the laser branch stops if LaserSetup fails, and
 * both branches end through PrinterJob::Finish.
 */
#include "tessel/print/note_printing.h"

#include "tessel/editor/screen_primitives.h"
#include "tessel/print/laser_jobs.h"
#include "tessel/print/note_print_job.h"
#include "tessel/print/print_command.h"
#include "tessel/print/printer_prompts.h"
#include "tessel/program.h"

namespace tessel::print {

void PrintNoteFromMenu(Program& program, bool laser, const NoteText& noteLines) {
  PrintState& print = program.print;
  PrinterJob job(program);
  if (laser) {
    LaserSetup(program, 2, 0, 12, false);
    if (print.printAborted) {
      // Ended explicitly here too, because the destructor would swallow a spooler failure that
      // Finish reports.
      job.Finish();
      return;
    }
  }
  // A note goes on forms, whatever the last print job was.
  ReadyPrinterPrompt(program, false);
  if (!laser || !print.printAborted) {
    try {
      PrintNote(program, laser, noteLines);
    } catch (const PrinterError&) {
      editor::Beep(program);
      ReportPrinterProblem(program, print.printAborted);
    }
  }
  job.Finish();
}

}  // namespace tessel::print
