// Jobs still to come: each ends as a printer problem, so choosing one
// loses nothing and shows the usual message.
#include <cerrno>

#include "tessel/print/dot_matrix_jobs.h"
#include "tessel/print/note_print_job.h"
#include "tessel/print/printer_channel.h"
#include "tessel/print/whole_file_jobs.h"

namespace tessel::print {
namespace {
[[noreturn]] void NotYet() { throw PrinterError{ENOSYS, "job not available"}; }
}  // namespace

void PrintListing(Program&, bool) { NotYet(); }
void PrintTwoByFourList(Program&, bool) { NotYet(); }
void PrintAddressBook(Program&) { NotYet(); }
void PrintDmAddress(Program&, const CardRecord&) { NotYet(); }
void AskLabelCopies(Program&, int) {}
void PrintDmLabels(Program&, int) { NotYet(); }
void PrintNote(Program&, bool, const NoteText&) { NotYet(); }

}  // namespace tessel::print
