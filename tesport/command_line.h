// tesport's command line: import, export, sync, --help and --version.
#pragma once
#include <string>
#include <vector>

#include "common/console/text_stream.h"
#include "common/safe_writer.h"

namespace tessel::tesport {

// The text of --help: the commands and how contacts map onto cards.
extern const char* const kHelpText;

// Runs tesport with `args` (without the program name). Returns the exit
// status: 0 done, 1 refused or failed (nothing written), 2 a wrong command
// line, 3 (sync) conflicts left.
int RunTesport(const std::vector<std::string>& args, console::TextIn& in, console::TextOut& out, console::TextOut& err,
               dosfile::FileOps& ops);

}  // namespace tessel::tesport
