// A key monkey for the headless console: keys are made up as the program
// asks for them, from a weighted table and a fixed seed; a check runs before
// every key is handed over; a recorded key list can be replayed. With the
// helpers to run one attempt in a child process under a time limit (so a
// crash or a loop that never asks for a key is caught and reported) and to
// shrink a failing key list to a short one.
#pragma once
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/console/headless.h"
#include "common/console/keys.h"
#include "kit/kit.h"

namespace tessel::testing::monkey {

using console::Key;

// Codes from kActionBase on are no keys but something that happens around
// the program (see MonkeyConsole); from kClickBase on they are mouse clicks,
// kClickBase + row * 100 + column.
constexpr int kActionCodes = 100000;
constexpr int kClickCodes = 200000;

using Emit = std::function<void(std::mt19937&, std::vector<int>&)>;

// Rows of (weight, what to type); Draw picks a row in proportion to its
// weight and lets it type one or more keys.
class KeyTable {
 public:
  void Add(int weight, Emit emit) {
    rows_.push_back({weight, std::move(emit)});
    total_ += weight;
  }
  // One of `codes`, each as likely as the others.
  void AddOneOf(int weight, std::vector<int> codes) {
    Add(weight, [codes](std::mt19937& rng, std::vector<int>& out) {
      out.push_back(codes[std::uniform_int_distribution<std::size_t>(0, codes.size() - 1)(rng)]);
    });
  }
  // A character code in [low, high].
  void AddRange(int weight, int low, int high) {
    Add(weight, [low, high](std::mt19937& rng, std::vector<int>& out) {
      out.push_back(std::uniform_int_distribution<int>(low, high)(rng));
    });
  }
  // One of `codes`, repeated 2 to `most` times.
  void AddBurst(int weight, std::vector<int> codes, int most) {
    Add(weight, [codes, most](std::mt19937& rng, std::vector<int>& out) {
      const int code = codes[std::uniform_int_distribution<std::size_t>(0, codes.size() - 1)(rng)];
      const int times = std::uniform_int_distribution<int>(2, most)(rng);
      for (int i = 0; i < times; ++i) out.push_back(code);
    });
  }
  // One of `texts` (code page 437 bytes), typed character by character.
  void AddText(int weight, std::vector<std::string> texts) {
    Add(weight, [texts](std::mt19937& rng, std::vector<int>& out) {
      const std::string& text = texts[std::uniform_int_distribution<std::size_t>(0, texts.size() - 1)(rng)];
      for (unsigned char c : text) out.push_back(c);
    });
  }
  // A click on a cell of rows top-bottom, columns left-right.
  void AddClick(int weight, int top, int bottom, int left, int right) {
    Add(weight, [=](std::mt19937& rng, std::vector<int>& out) {
      const int row = std::uniform_int_distribution<int>(top, bottom)(rng);
      const int column = std::uniform_int_distribution<int>(left, right)(rng);
      out.push_back(kClickCodes + row * 100 + column);
    });
  }
  void Draw(std::mt19937& rng, std::vector<int>& out) const {
    int pick = std::uniform_int_distribution<int>(0, total_ - 1)(rng);
    for (const Row& row : rows_) {
      if (pick < row.weight) {
        row.emit(rng, out);
        return;
      }
      pick -= row.weight;
    }
  }

 private:
  struct Row {
    int weight;
    Emit emit;
  };
  std::vector<Row> rows_;
  int total_ = 0;
};

// Thrown out of GetKey when a check fails. Not a std::exception, so that a
// handler for those inside the program cannot take it.
struct MonkeyStop {
  std::string reason;
};

class MonkeyConsole : public console::HeadlessConsole {
 public:
  // Makes up `budget` keys from `table` with the seed.
  MonkeyConsole(uint32_t seed, int budget, const KeyTable* table)
      : seed(seed), rng_(seed), budget_(budget), table_(table) {}
  // Hands out exactly these keys (as the run of `seed` did).
  MonkeyConsole(const std::vector<int>& replay, uint32_t seed) : seed(seed), budget_(0) {
    for (int code : replay) script.push_back(KeyFor(code));
  }

  // Run before each key is handed over; a non-empty result is a fault.
  std::function<std::string()> check;
  // Asked before the table when keys must be made up; may queue keys that
  // suit the situation on screen and return true.
  std::function<bool(std::mt19937&, std::vector<int>&)> situation;

  // Codes from kActionBase on are no keys: they stand for something that
  // happens around the program between two keys (a file changed by someone
  // else, the disk filling up), carried out by `act` when their turn comes,
  // so that a replay of the recorded codes repeats them too.
  static constexpr int kActionBase = kActionCodes;
  static constexpr int kClickBase = kClickCodes;
  static Key KeyFor(int code) {
    if (code >= kClickBase) return Key::Click((code - kClickBase) / 100, (code - kClickBase) % 100);
    if (code >= kActionBase) return Key{code, ""};
    return Key::Code(code);
  }
  std::function<void(int action)> act;

  Key GetKey() override {
    if (!failure.empty()) Stop(failure);
    // As on the terminal: work deferred until the frame is out (a load's
    // backups) is done before the checks and before anything happens
    // around the program while it waits.
    RunDeferred();
    if (check) {
      const std::string fault = check();
      if (!fault.empty()) Stop("before key " + std::to_string(keysRead.size() + 1) + ": " + fault);
    }
    for (;;) {
      while (script.empty() && made_ < budget_) MakeKeys();
      if (script.empty() || script.front().click || script.front().code < kActionBase) break;
      const Key action = script.front();
      script.pop_front();
      keysRead.push_back(action);
      Log(action);
      if (act) act(action.code - kActionBase);
    }
    if (script.empty() && ++waitsAfterEnd_ > 50)
      Stop("the program keeps asking for keys after the key script ended");
    const Key handed = HeadlessConsole::GetKey();
    Log(handed);
    return handed;
  }

  // Every code handed out is written at once to this descriptor, one a
  // line, so that the keys before a hang or a crash are known.
  int logFd = -1;

  // The codes handed out so far.
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const Key& k : keysRead) codes.push_back(k.click ? kClickBase + k.row * 100 + k.column : k.code);
    return codes;
  }

  std::string failure;
  // The seed also varies what the attempt starts with.
  const uint32_t seed;

 private:
  void Log(const Key& k) {
    if (logFd < 0) return;
    const std::string line = std::to_string(k.click ? kClickBase + k.row * 100 + k.column : k.code) + "\n";
    if (::write(logFd, line.data(), line.size()) < 0) logFd = -1;
  }
  [[noreturn]] void Stop(const std::string& reason) {
    failure = reason;
    throw MonkeyStop{reason};
  }
  void MakeKeys() {
    std::vector<int> codes;
    if (!situation || !situation(rng_, codes)) table_->Draw(rng_, codes);
    for (int code : codes) {
      // A terminal reports clicks only where there is a mouse.
      if (code >= kClickBase && !mouse) continue;
      script.push_back(KeyFor(code));
      ++made_;
    }
  }

  std::mt19937 rng_;
  int budget_;
  const KeyTable* table_ = nullptr;
  int made_ = 0;
  int waitsAfterEnd_ = 0;
};

// Every open window keeps showing the top-left corner of its frame as it
// was at the first key wait it was open for, unless a window opened after
// it covers that cell: a window the program forgot to remove would hand
// stale cells back when it finally goes.
class WindowWatch {
 public:
  std::string Check(const kit::Kit& kit, const console::Screen& screen) {
    for (int n = 1; n <= kit::kMaxWindows; ++n) {
      const kit::Window& w = kit.windows[std::size_t(n)];
      Corner& seen = corners_[std::size_t(n)];
      if (!w.open) {
        seen = {};
        continue;
      }
      bool covered = false;
      for (int m = 1; m <= kit::kMaxWindows; ++m) {
        const kit::Window& later = kit.windows[std::size_t(m)];
        covered = covered || (later.open && later.openOrder > w.openOrder && later.top <= w.top &&
                              w.top <= later.bottom && later.left <= w.left && w.left <= later.right);
      }
      const console::Cell& corner = screen.At(w.top, w.left);
      if (seen.openOrder != w.openOrder) {
        seen = {w.openOrder, corner, !covered};
        continue;
      }
      if (covered) continue;
      if (!seen.known) {
        seen.cell = corner;
        seen.known = true;
      } else if (!(corner == seen.cell)) {
        return "window " + std::to_string(n) + " is open but its frame is gone from the screen (corner (" +
               std::to_string(w.top) + ", " + std::to_string(w.left) + ") holds " + std::to_string(corner.ch) +
               " instead of " + std::to_string(seen.cell.ch) + ")";
      }
    }
    return "";
  }

 private:
  struct Corner {
    uint64_t openOrder = 0;
    console::Cell cell{};
    bool known = false;
  };
  std::array<Corner, kit::kMaxWindows + 1> corners_{};
};

// A key code as it would be written in a test: key::Name, 'c' or a number.
inline std::string KeyName(int code) {
  namespace k = console::key;
  static const std::vector<std::pair<int, const char*>> names = {
      {k::Backspace, "Backspace"}, {k::Tab, "Tab"}, {k::Enter, "Enter"}, {k::CtrlY, "CtrlY"},
      {k::Esc, "Esc"}, {k::ShiftTab, "ShiftTab"}, {k::Home, "Home"}, {k::Up, "Up"}, {k::PgUp, "PgUp"},
      {k::Left, "Left"}, {k::Right, "Right"}, {k::End, "End"}, {k::Down, "Down"}, {k::PgDn, "PgDn"},
      {k::Ins, "Ins"}, {k::Del, "Del"}, {k::F1, "F1"}, {k::F2, "F2"}, {k::F3, "F3"}, {k::F4, "F4"},
      {k::F5, "F5"}, {k::F6, "F6"}, {k::F7, "F7"}, {k::F8, "F8"}, {k::F9, "F9"}, {k::F10, "F10"},
      {k::F11, "F11"}, {k::F12, "F12"}, {k::AltF12, "AltF12"}, {k::CtrlEnd, "CtrlEnd"},
      {k::CtrlHome, "CtrlHome"}, {k::AltEquals, "AltEquals"}, {k::AltIns, "AltIns"}, {k::AltDel, "AltDel"},
      {k::AltComma, "AltComma"}, {k::AltU, "AltU"}, {k::AltO, "AltO"}, {k::AltA, "AltA"}, {k::AltD, "AltD"},
      {k::AltF, "AltF"}, {k::AltK, "AltK"}, {k::AltL, "AltL"}, {k::AltC, "AltC"}, {k::AltV, "AltV"},
      {k::AltB, "AltB"}, {k::AltN, "AltN"}, {k::AltM, "AltM"}};
  for (const auto& [value, name] : names)
    if (value == code) return name;
  if (code >= MonkeyConsole::kClickBase)
    return "/* click " + std::to_string((code - MonkeyConsole::kClickBase) / 100) + "," +
           std::to_string((code - MonkeyConsole::kClickBase) % 100) + " */ " + std::to_string(code);
  if (code >= MonkeyConsole::kActionBase) return "/* action */ " + std::to_string(code);
  if (code >= k::AltF10 && code <= k::AltF2) return "AltF" + std::to_string(2 - (code - k::AltF2));
  if (code > 32 && code < 127 && code != '\'' && code != '\\') return std::string("'") + char(code) + "'";
  return std::to_string(code);
}

inline std::string KeyList(const std::vector<int>& codes) {
  std::string text = "{";
  for (std::size_t i = 0; i < codes.size(); ++i) text += (i ? ", " : "") + KeyName(codes[i]);
  return text + "}";
}

// How an attempt in a child process ended.
struct ChildEnd {
  bool ok = false;
  std::string description;  // the child's own report, or how it died
};

// Runs `body` in a child process with an alarm of `seconds`. The body
// returns 0 when all went well, else fills `report` and returns non-zero.
inline ChildEnd RunInChild(const std::function<int(std::string& report)>& body, unsigned seconds) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {false, "no pipe"};
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return {false, "no fork"};
  if (child == 0) {
    ::close(pipeEnds[0]);
    ::alarm(seconds);
    std::string report;
    int status = 1;
    try {
      status = body(report);
    } catch (const std::exception& error) {
      report = std::string("an exception left the attempt: ") + error.what();
    } catch (...) {
      report = "an exception left the attempt";
    }
    for (std::size_t done = 0; done < report.size();) {
      const ssize_t n = ::write(pipeEnds[1], report.data() + done, report.size() - done);
      if (n <= 0) break;
      done += std::size_t(n);
    }
    std::fflush(nullptr);
    // MONKEY_EXIT lets a coverage build's child write its counters.
    if (std::getenv("MONKEY_EXIT") != nullptr) std::exit(status);
    ::_exit(status);
  }
  ::close(pipeEnds[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, std::size_t(n));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {true, report};
  if (WIFSIGNALED(status))
    return {false, report + (WTERMSIG(status) == SIGALRM ? " [hang: the time limit ran out]"
                                                         : " [killed by signal " + std::to_string(WTERMSIG(status)) + "]")};
  return {false, report + " [exit status " + std::to_string(WEXITSTATUS(status)) + "]"};
}

// Shrinks a failing key list (delta debugging): drops ever smaller pieces
// as long as the list still fails.
inline std::vector<int> ShrinkKeys(std::vector<int> keys, const std::function<bool(const std::vector<int>&)>& fails) {
  std::size_t pieces = 2;
  while (keys.size() >= 2) {
    const std::size_t size = (keys.size() + pieces - 1) / pieces;
    bool dropped = false;
    for (std::size_t start = 0; start < keys.size(); start += size) {
      std::vector<int> rest(keys.begin(), keys.begin() + long(start));
      rest.insert(rest.end(), keys.begin() + long(std::min(keys.size(), start + size)), keys.end());
      if (fails(rest)) {
        keys = rest;
        pieces = std::max<std::size_t>(pieces - 1, 2);
        dropped = true;
        break;
      }
    }
    if (!dropped) {
      if (pieces >= keys.size()) break;
      pieces = std::min(keys.size(), pieces * 2);
    }
  }
  return keys;
}

// A fault description without its numbers, so that a shrunk key list is
// kept only while it fails the same way.
inline std::string FaultKind(const std::string& description) {
  std::string kind;
  for (char c : description)
    if (c < '0' || c > '9') kind += c;
  return kind;
}

// Seeds and key budget, overridable by MONKEY_SEEDS ("first-last") and
// MONKEY_KEYS for longer hunts outside the regular suite.
struct MonkeyPlan {
  std::vector<uint32_t> seeds;
  int keys = 0;
};

inline MonkeyPlan PlanFromEnvironment(std::vector<uint32_t> seeds, int keys) {
  MonkeyPlan plan{std::move(seeds), keys};
  if (const char* range = std::getenv("MONKEY_SEEDS")) {
    unsigned first = 0, last = 0;
    if (std::sscanf(range, "%u-%u", &first, &last) == 2 && first <= last) {
      plan.seeds.clear();
      for (unsigned s = first; s <= last; ++s) plan.seeds.push_back(s);
    } else if (std::sscanf(range, "%u", &first) == 1) {
      plan.seeds = {first};
    }
  }
  if (const char* keys = std::getenv("MONKEY_KEYS")) plan.keys = std::atoi(keys);
  return plan;
}

// Key codes written as numbers separated by commas or blanks (MONKEY_REPLAY).
inline std::vector<int> ParseCodes(const std::string& text) {
  std::vector<int> codes;
  std::string number;
  for (char c : text + ",") {
    if (c == '-' || (c >= '0' && c <= '9')) {
      number += c;
    } else if (!number.empty()) {
      codes.push_back(std::atoi(number.c_str()));
      number.clear();
    }
  }
  return codes;
}

inline bool ShrinkWanted() { return std::getenv("MONKEY_SHRINK") != nullptr; }

}  // namespace tessel::testing::monkey
