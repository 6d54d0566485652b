// F1 in the main menu: the help file in window 10, paged with the cursor
// keys and searched with F3, closed with Esc or F1. The file is only read.
#pragma once
#include <string>
#include <vector>

#include "tessel/window_numbers.h"
#include "common/file_names.h"
#include "common/file_ops.h"

namespace tessel {
struct Program;
}

namespace tessel::utilities {

inline constexpr int kHelpWindow = windows::kHelp;

// The help file in the first of `directories` ("" the current directory)
// that holds one, its name matched without regard to case; "" when none
// does.
std::string FindHelpFile(const std::vector<std::string>& directories);

// Shows the help file until Esc or F1; "No Tessel.Hlp File " in the
// message slot when there is none.
void HelpViewer(Program& program, dosfile::FileOps& ops = dosfile::RealFileOps());

}  // namespace tessel::utilities
