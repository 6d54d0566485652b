// The jobs that print the whole card file: the listing, the 2 x 4 phone
// list and the address book. Each writes its bytes through the program's
// printer channel and clears printAborted when it starts; a failing write
// throws PrinterError, which the job sequence turns into the
// printer-problem message.
#pragma once
#include "common/file_ops.h"

namespace tessel {
struct Program;
}

namespace tessel::print {

// Lines 1-5 of every record with its number, 14 records
// a page under a header with the file name, the date and pageNumber.
void PrintListing(Program& program, bool laserForm);
// Two columns of name and phone, 55 rows a page, under the title from
// tessel.dfl (or the default title). A missing tessel.dfl is created
// empty; one that cannot be read throws PrinterError before anything is
// printed. Positions past recordCount print as blank entries.
void PrintTwoByFourList(Program& program, bool laserForm, dosfile::FileOps& ops = dosfile::RealFileOps());
// Boxed pages of 16 entries in two columns, positions past recordCount
// blank; the dot-matrix codes first when promptKey is "D".
void PrintAddressBook(Program& program);

}  // namespace tessel::print
