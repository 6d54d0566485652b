// The printing subsystem's program-wide state: the flags and answers that
// the print jobs share for the whole run, and the printer channel.
#pragma once
#include <string>

#include "tessel/print/printer_channel.h"
#include "tessel/print/printer_device.h"

namespace tessel::print {

// What one print job works with: made afresh when a job starts, and left
// as the job ended it until the next one.
struct JobState {
  // The character typed at the last ready-printer prompt or problem message.
  std::string promptKey;
  // Characters of a line that fill one label column (29, or 35 with the
  // soft font).
  int labelWidth = 29;
  // Label-stock geometry of the label entry.
  int labelTop = 125, labelRows = 10, labelLeftColumn = 2;
  // The listing's page number.
  int pageNumber = 0;
  // Dot-matrix labels of each record.
  int labelCopies = 0;
};

struct PrintState {
  // The running job was abandoned (a printer problem, or Esc at the feed
  // question); cleared when a job starts.
  bool printAborted = false;
  // "Limit Print?": true prints address lines 1-5, false lines 1-3.
  bool printAllFiveLines = false;
  // The job is an envelope: the ready-printer prompt asks for one.
  bool envelopeJob = false;
  // "C" or "R": the envelope feed.
  std::string envelopeFeed = "C";
  // The running (or last) job's own state.
  JobState job;
  // A downloaded soft font may be chosen at the laser set-up.
  bool softFontDownloaded = false;
  // The text-mode channel; its column counter lives for the whole run.
  PrinterChannel channel;
  // Where the bytes go (TESSEL_PRINTER): the only code that opens the
  // printer. The job sequence attaches it to the channel for each job.
  PrinterDevice printer;
};

}  // namespace tessel::print
