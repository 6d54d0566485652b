// The one-line prompt that many commands ask with: a window, a text and a
// field edited until Enter, Esc or an exit key.
#include "kit/kit.h"

namespace tessel::kit {

int EditFieldToEnd(Kit& kit, int number, std::string& field, const FieldKeys& keys) {
  int position = 1;
  int exitCode = fieldexit::NotRun;
  do {
    FieldEditor(kit, number, field, 1, keys.options, keys.exitKeys, keys.accepted, position, exitCode);
  } while (exitCode == fieldexit::Continue);
  return exitCode;
}

int AskInPromptLine(Kit& kit, int number, const PromptLine& prompt, std::string& field, const FieldKeys& keys) {
  int window = number;
  MakeWindow(kit, prompt.left, 17, prompt.right, 19, 1, prompt.attr, prompt.title, window);
  if (window <= 0) return fieldexit::NotRun;
  PrintInWindow(kit, window, prompt.text);
  const int exitCode = EditFieldToEnd(kit, window, field, keys);
  RemoveWindow(kit, window);
  return exitCode;
}

}  // namespace tessel::kit
