// The print command of the main menu: the print menu, then the steps of
// the chosen job in their fixed order, then the status window removed.
#pragma once

namespace tessel {
struct Program;
}

namespace tessel::print {

// "  Print Menu": PrintMenu, RunPrintJob, status window removed.
void PrintCommand(Program& program);
// The job sequence of print-menu entry `entry` (0-16; 0 and the headings
// do nothing). Every printer failure ends the job through the
// printer-problem message; the status window is left open.
void RunPrintJob(Program& program, int entry);

// One print job on the printer device: attaches the device to the
// channel, and at its end closes the spooler's job (a spooler that failed
// is reported then).
class PrinterJob {
 public:
  explicit PrinterJob(Program& program);
  ~PrinterJob();
  PrinterJob(const PrinterJob&) = delete;
  PrinterJob& operator=(const PrinterJob&) = delete;
  // Ends the job; a spooler's failure shows the printer-problem message.
  void Finish();

 private:
  Program& program_;
  bool finished_ = false;
};

}  // namespace tessel::print
