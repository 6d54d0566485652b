// The print menu's entries as a table of jobs: the entry's number, its line
// in the menu, whether it asks "Limit Print?", and the function that runs
// it. A heading has no function.
#pragma once
#include <string_view>
#include <vector>

namespace tessel {
struct Program;
}

namespace tessel::print {

struct PrintJob {
  int number;
  std::string_view heading;
  bool asksLimitPrint;
  // The job's steps in their fixed order; `number` is passed on for the
  // jobs that title a window with it.
  void (*run)(Program& program, int number);
};

// Entries 1-16 in menu order.
const std::vector<PrintJob>& PrintJobs();
// The entry `number`, or null for any number the menu does not have.
const PrintJob* FindPrintJob(int number);

}  // namespace tessel::print
