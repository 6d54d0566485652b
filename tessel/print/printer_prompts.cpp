#include "tessel/print/printer_prompts.h"

#include <chrono>

#include "common/console/keys.h"
#include "kit/kit.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/program.h"

namespace tessel::print {

std::string WaitForKeystroke(Program& program) {
  for (;;) {
    const console::Key key = program.console.GetKey();
    if (!key.click) return key.text;
  }
}

void WatchPrinterWaits(Program& program) {
  // The printer device belongs to the program and lives as long as it, so
  // the check may hold on to the program.
  program.print.printer.SetWaitCheck([&program](std::chrono::milliseconds waited) {
    program.console.Refresh();
    // Keys typed during the grace wait for it to pass: a spooler that is
    // merely slow never eats the keys typed ahead for the next step.
    if (waited.count() < kPrinterWaitGraceMs) return true;
    bool escape = false;
    while (!escape && program.console.KeyReady()) escape = program.console.GetKey().code == console::key::Esc;
    return !escape;
  });
}

void OpenStatusWindow(Program& program) {
  int window = kStatusWindow;
  kit::MakeWindow(program.kit, 3, 21, 65, 23, 1, 0x1F, "", window);
}

void ReadyPrinterPrompt(Program& program) { ReadyPrinterPrompt(program, program.print.envelopeJob); }

void ReadyPrinterPrompt(Program& program, bool envelope) {
  OpenStatusWindow(program);
  kit::PrintInWindow(program.kit, kStatusWindow, envelope ? kEnvelopePrompt : kFormsPrompt);
  program.print.job.promptKey = WaitForKeystroke(program);
  kit::ClearWindow(program.kit, kStatusWindow);
  kit::PrintInWindow(program.kit, kStatusWindow, kProgressText);
  program.console.Refresh();
}

void ReportPrinterProblem(Program& program, bool& flag) {
  editor::Beep(program);
  // A spooler that fails at the end of a job may fail before any prompt.
  if (!kit::WindowOpen(program.kit, kStatusWindow)) OpenStatusWindow(program);
  kit::ClearWindow(program.kit, kStatusWindow);
  kit::PrintInWindow(program.kit, kStatusWindow, kPrinterProblemText);
  program.print.job.promptKey = WaitForKeystroke(program);
  flag = true;
}

}  // namespace tessel::print
