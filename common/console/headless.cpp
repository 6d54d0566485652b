/*
 * Plays the terminal's part from queues and logs: keys are queued beforehand, GetKey consumes
 * them, and the requests made are kept for checking afterwards.
 */
#include "common/console/headless.h"

#include "common/cp437.h"

namespace tessel::console {

void HeadlessConsole::Type(std::initializer_list<int> codes) {
  // A negative code becomes an extended key: -72 gets the text zero byte, then 72.
  for (int c : codes) script.push_back(Key::Code(c));
}

void HeadlessConsole::Type(std::string_view utf8Text) {
  for (char c : cp437::FromUtf8(utf8Text)) script.push_back(Key::Char((unsigned char)c));
}

Key HeadlessConsole::GetKey() {
  RunDeferred();
  // Counted before the empty check, so the wait that throws counts too.
  ++keyWaits;
  if (script.empty()) throw ScriptEnded();
  Key k = script.front();
  script.pop_front();
  keysRead.push_back(k);
  return k;
}

int HeadlessConsole::RunInteractive(const std::string& command) {
  commandsRun.push_back(command);
  // The command is only logged, never run, and reports success.
  return 0;
}

void HeadlessConsole::EndKeepingRegion(int top, int left, int bottom, int right) {
  ended = true;
  keptTop = top, keptLeft = left, keptBottom = bottom, keptRight = right;
}

std::string HeadlessConsole::Text(int row, int column, int length) const {
  std::string out;
  // Stops at the right edge: column 78 with length 5 reads 78 to 80.
  for (int c = column; c < column + length && c <= Screen::kColumns; ++c)
    cp437::AppendUtf8(out, cp437::ToUnicode(screen().At(row, c).ch));
  return out;
}

std::string HeadlessConsole::RowText(int row) const { return Text(row, 1, Screen::kColumns); }

int HeadlessConsole::BeepCount() const {
  int n = 0;
  for (const ToneRecord& t : tones) n += t.hertz == 950;
  return n;
}

}  // namespace tessel::console
