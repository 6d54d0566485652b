// The headless console for tests: keys come from a script, tones are
// recorded, and the screen can be read back as text and attributes. When
// the script runs out, GetKey throws ScriptEnded, so no test can hang.
// GetKey runs deferred work first, where a terminal would have sent the
// frame.
#pragma once
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/console/console.h"

namespace tessel::console {

struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("key script ended") {}
};

struct ToneRecord {
  int hertz;
  double ticks;
  bool operator==(const ToneRecord&) const = default;
};

class HeadlessConsole : public Console {
 public:
  // Queues keys: a code (character or minus scan code) each.
  void Type(std::initializer_list<int> codes);
  // Queues the characters of a UTF-8 text as code page 437 keys.
  void Type(std::string_view utf8Text);
  void Push(const Key& key) { script.push_back(key); }

  Key GetKey() override;
  bool KeyReady() override { return !script.empty(); }
  void Refresh() override { ++refreshes; }
  void Tone(int hertz, double ticks) override { tones.push_back({hertz, ticks}); }
  Date Today() override { return today; }
  std::chrono::system_clock::time_point Now() override { return now; }
  bool HasColour() override { return colour; }
  bool HasMouse() override { return mouse; }
  int RunInteractive(const std::string& command) override;
  void EndKeepingRegion(int top, int left, int bottom, int right) override;

  // A screen row (or part of one) as UTF-8 text.
  std::string RowText(int row) const;
  std::string Text(int row, int column, int length) const;
  Attribute AttrAt(int row, int column) const { return screen().At(row, column).attr; }
  uint8_t CharAt(int row, int column) const { return screen().At(row, column).ch; }
  // Number of error tones (950 Hz) recorded.
  int BeepCount() const;

  std::deque<Key> script;
  std::vector<ToneRecord> tones;
  std::vector<std::string> commandsRun;
  std::vector<Key> keysRead;
  int keyWaits = 0;
  int refreshes = 0;
  Date today{2026, 12, 22, 2};
  std::chrono::system_clock::time_point now{};
  bool colour = true;
  bool mouse = false;
  bool ended = false;
  int keptTop = 0, keptLeft = 0, keptBottom = 0, keptRight = 0;
};

}  // namespace tessel::console
