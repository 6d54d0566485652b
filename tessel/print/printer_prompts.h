// What every print job shows: the status window (window 3) with the
// ready-printer prompt and the progress text, and the printer-problem
// message.
#pragma once
#include <string>

#include "tessel/window_numbers.h"

namespace tessel {
struct Program;
}

namespace tessel::print {

inline constexpr int kStatusWindow = windows::kPrintStatus;

inline constexpr const char* kEnvelopePrompt = " Load Envelope & Ready Printer, Strike any key to Continue";
inline constexpr const char* kFormsPrompt = " Load Forms & Ready Printer, Strike any key to Continue";
inline constexpr const char* kProgressText = " Printing in Progress, Resume When Menu or Note Appears";
inline constexpr const char* kPrinterProblemText = "PRINTER PROBLEM/HIT ANY KEY/READY PRINTER THEN RESTART PRINT";

// Waits for one keystroke (mouse clicks do not count) and gives its key
// text: the character, or a zero byte and the scan code for an extended
// key.
std::string WaitForKeystroke(Program& program);
// Opens the status window (columns 3-65, rows 21-23, attribute 0x1F).
void OpenStatusWindow(Program& program);

// The prompt in the status window, worded for an envelope when
// envelopeJob is set, else for forms; the key goes to promptKey; then the
// progress text. The window stays open.
void ReadyPrinterPrompt(Program& program);
// The same prompt with the wording chosen by the caller (note printing
// asks for forms whatever the last job was).
void ReadyPrinterPrompt(Program& program, bool envelope);
// How long a printer wait lasts before an Esc gives it up: an Esc typed
// just before (at the ready-printer prompt) does not end a job that is
// merely slow.
inline constexpr int kPrinterWaitGraceMs = 1500;
// Lets the printer device read keys while it waits for the printer: once
// the wait has lasted the grace, an Esc gives it up (one typed earlier is
// read then) and other keys are passed over. The screen stays shown
// meanwhile.
void WatchPrinterWaits(Program& program);

// Beep, the printer-problem message in the status window (opened first if
// it is not), a keystroke into promptKey; `flag` becomes true.
void ReportPrinterProblem(Program& program, bool& flag);

}  // namespace tessel::print
