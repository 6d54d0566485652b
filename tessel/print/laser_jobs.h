// The laser jobs in HP PCL: the set-up preamble every laser job starts
// with (with the soft-font question), the envelope, the deposit form, and
// the label sheets on laser or copier label stock. Each job writes through
// the program's printer channel; a failing write throws PrinterError,
// which the job sequence turns into the printer-problem message. The
// set-up reports its own failures.
#pragma once
#include <string>

#include "common/card.h"

namespace tessel {
struct Program;
}

namespace tessel::print {

struct PrintState;

enum class LabelStock { Laser, Copier };

// The geometry of the stock: top position, label rows, left column.
void SetLabelStock(PrintState& print, LabelStock stock);

// Resets the printer and sets symbol set, font, margin, page and pitch.
// With `askFont` the user chooses the soft font (labels 35 wide) or the
// resident one. A failure shows the "Error" window; printAborted tells.
void LaserSetup(Program& program, int pageSize, int orientation, int pitch, bool askFont);
// The shown record at the envelope's address position; `feed` "C" or "R".
void PrintLaserEnvelope(Program& program, const std::string& feed);
// The shown record's address on a deposit form.
void PrintDeposit(Program& program, const std::string& feed);
// Every label of one sheet with the shown record.
void PrintLabelSheet(Program& program);
// Every record of the table, three to a label row, sheet after sheet.
// The spare slots of the last row print blank.
void PrintAllLabels(Program& program);

}  // namespace tessel::print
