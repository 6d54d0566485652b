// The name prompt: an eight-character field for the base name of a card
// file to open, to save as, or to make the default.
#pragma once
#include <string>

namespace tessel {
struct Program;
}

namespace tessel::shell {

enum class NameMode { Open, DefaultFile, SaveAs };

// The prompt's text for the mode.
const char* NamePromptText(NameMode mode);
// The typed base name + ".TSL" (open and save-as modes). In default-file
// mode the base name is written to tessel.dfl and defaultBaseName, and the
// result is empty. Empty too after Esc or a blank field.
std::string NamePrompt(Program& program, NameMode mode);

}  // namespace tessel::shell
