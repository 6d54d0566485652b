// The keys the manager's monkey types, and the whole answers it gives to
// the directory prompt and to the other prompts.
#pragma once
#include <random>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "scenario/monkey/key_monkey.h"
#include "scenario/monkey/playground.h"
#include "tessel/shell/card_loading.h"
#include "tessel/shell/change_directory.h"

namespace tessel::testing::monkey {

namespace k = console::key;

inline const std::vector<std::string> kSums = {"12+30", "7x6", "1/0", "-5*3", ")1(", "())(", "(()", "()", "2^0.5", "(-8)^0.5", "9^999", "0^-1",
                "99999999999999^2", "999999999999999999999", "0.00001*1", "(1/3)*3", "7\\2", "4\\0.4", ".5.5",
                "--5", "((((((1))))))", "1'note", "5=3", "-", "+", "2^-1", "1/3000", "-0.00004", "(1/7)*(1/7)",
                "922337203685477+1", "-922337203685477", "1e5", "2*(3+(4-1)/2)^2"};

// The keys of the manager, weighted so that the monkey spends its time in
// the menus and the editor, with a little of everything else.
inline KeyTable ManagerKeys() {
  KeyTable t;
  t.AddRange(30, 32, 126);
  t.AddOneOf(3, {'Y', 'N', 'y', 'n'});
  t.AddOneOf(3, {0x82 /* é */, 0xC4, 0xCD, 0xDA, 0xDB, 0xB0, 0xA5, 0xF9, 0xFF});
  t.AddRange(1, 128, 255);
  t.AddRange(1, 1, 31);
  t.AddOneOf(25, {k::Enter, k::Esc, k::Tab, k::ShiftTab, k::Up, k::Down, k::Left, k::Right, k::Home, k::End,
                  k::PgUp, k::PgDn, k::Ins, k::Del, k::Backspace});
  t.AddOneOf(12, {k::CtrlY, k::CtrlHome, k::CtrlEnd, k::AltEquals, k::AltIns, k::AltDel, k::AltU, k::AltO,
                  k::AltA, k::AltD, k::AltF, k::AltK, k::AltL, k::AltC, k::AltV, k::AltB, k::AltN, k::AltM,
                  k::AltComma, k::F11, k::F12, k::AltF12});
  t.AddOneOf(9, {k::F1, k::F2, k::F3, k::F4, k::F5, k::F6, k::F7, k::F8, k::F9});
  t.AddOneOf(1, {k::F10});
  t.AddRange(3, k::AltF10, k::AltF2);
  t.Add(3, [](std::mt19937& rng, std::vector<int>& out) {
    out.push_back(-console::AltLetterScan(char(std::uniform_int_distribution<int>('A', 'Z')(rng))));
  });
  t.AddRange(1, -170, -1);
  constexpr int act = MonkeyConsole::kActionBase;
  t.AddOneOf(1, {act + 0});
  t.AddOneOf(1, {act + 1, act + 2, act + 3, act + 4, act + 5, act + 10, act + 11, act + 12, act + 13});
  t.AddOneOf(1, {act + 14, act + 15, act + 16, act + 17, act + 18, act + 19, act + 20, act + 21});
  t.AddOneOf(1, {act + 22, act + 23});
  // The note window: opened on the current card, typed on past the right
  // margin (long words, blanks and cursor keys at the margin), its own
  // keys, and left through the Note Menu (keep, abandon, import) or F5.
  t.AddOneOf(4, {k::F5, k::AltN});
  t.Add(4, [](std::mt19937& rng, std::vector<int>& out) {
    static const std::vector<std::string> words = {"tessellate", "a", "card", "harbour", "x",
                                                   std::string(31, 'w'), std::string(29, 'v'), " ", "  "};
    const int count = std::uniform_int_distribution<int>(5, 30)(rng);
    for (int i = 0; i < count; ++i) {
      for (unsigned char c : words[std::uniform_int_distribution<std::size_t>(0, words.size() - 1)(rng)]) out.push_back(c);
      if (std::uniform_int_distribution<int>(0, 3)(rng) != 0) out.push_back(' ');
    }
    static const std::vector<int> after = {'z', ' ', k::Right, k::Del, k::Ins, k::Enter, k::Tab, k::Backspace,
                                           k::Left, k::Up, k::Esc, k::Home, k::F2, k::F12, k::AltL, k::PgDn};
    out.push_back(after[std::uniform_int_distribution<std::size_t>(0, after.size() - 1)(rng)]);
  });
  t.AddOneOf(3, {k::AltB, k::AltO, k::AltL, k::AltC, k::AltF, k::AltIns, k::AltDel, k::CtrlEnd, k::CtrlHome});
  t.Add(2, [](std::mt19937& rng, std::vector<int>& out) {
    // The Note Menu: keep, abandon, laser, dot matrix, import, or Esc.
    static const std::vector<std::vector<int>> picks = {{k::Esc, k::Enter},         {k::Esc, k::Down, k::Enter},
                                                        {k::Esc, k::Up, k::Up, k::Enter}, {k::Esc, k::Up, k::Enter},
                                                        {k::Esc, k::Up, k::Enter, k::Enter}, {k::Esc, k::F5},
                                                        {k::Esc, k::Esc}};
    const auto& pick = picks[std::uniform_int_distribution<std::size_t>(0, picks.size() - 1)(rng)];
    out.insert(out.end(), pick.begin(), pick.end());
  });
  // Clicks (the console has a mouse for odd seeds): anywhere, and where
  // the menus, lists and prompts stand.
  t.AddClick(1, 1, 25, 1, 80);
  t.AddClick(2, 2, 12, 2, 22);
  t.AddClick(1, 1, 10, 40, 80);
  t.AddClick(1, 15, 22, 10, 70);
  t.AddBurst(2, {k::PgDn, k::Down, k::Enter, k::Del, k::Right, 'w'}, 40);
  t.AddText(2, {"Alder", "OTHER", "capture", "2", "9", "13", "0", "sub", "-1", "1201", "99999", "1.5", "dir", "pipe"});
  // Whole answers for the prompts that take a number or a name.
  t.AddText(2, {"2\r", "3\r", "13\r", "1198\r", "9999\r", "0\r", "-1\r", "1.5\r", "2.5\r", "7\r", "6\r",
                "OTHER\r", "capture\r", "dir\r", "pipe\r", "newname\r"});
  // Lines for the calculator (Alt+=), odd ones above all: typed as they
  // come, and as a whole line (Ctrl+Y, the line, Alt+=, maybe Alt+A).
  t.AddText(1, kSums);
  t.Add(3, [](std::mt19937& rng, std::vector<int>& out) {
    const std::string& sum = kSums[std::uniform_int_distribution<std::size_t>(0, kSums.size() - 1)(rng)];
    out.push_back(k::CtrlY);
    for (unsigned char c : sum) out.push_back(c);
    out.push_back(k::AltEquals);
    if (std::uniform_int_distribution<int>(0, 1)(rng) == 1) out.push_back(k::AltA);
  });
  // A walk down a menu and a pick: reaches the lower items of every menu.
  t.Add(6, [](std::mt19937& rng, std::vector<int>& out) {
    const int steps = std::uniform_int_distribution<int>(0, 9)(rng);
    out.insert(out.end(), std::size_t(steps), k::Down);
    out.push_back(k::Enter);
  });
  return t;
}

// The directory prompt gets a whole answer that keeps the program inside
// the playground: the field emptied, then a directory name, or Esc.
inline bool AnswerDirectoryPrompt(Program& program, const Playground& ground, std::mt19937& rng, std::vector<int>& out) {
  const kit::Window& w = program.kit.windows[4];
  if (!w.open || w.title.find("Directory") == std::string::npos) return false;
  static const std::vector<std::string> answers = {"sub", "..", "nodir", "Q:sub", "q:", "sub\\deep", "~",
                                                   "~\\work", "..\\work", "", "ESC"};
  const std::string& answer = answers[std::uniform_int_distribution<std::size_t>(0, answers.size() - 1)(rng)];
  if (answer == "ESC") {
    out.push_back(k::Esc);
    return true;
  }
  const shell::DirectoryTarget target = shell::MapDirectoryText(answer, ground.root.string());
  if (!target.path.empty() && !ground.Inside(fs::current_path() / target.path)) {
    out.push_back(k::Esc);
    return true;
  }
  const std::size_t width = shell::DisplayDirectory().size() + 20;
  out.insert(out.end(), width, k::Del);
  for (unsigned char c : answer) out.push_back(c);
  out.push_back(k::Enter);
  return true;
}

// Half of the time a prompt gets a whole answer of its kind (a record
// number, a line number, a name, a search text); the other half it gets
// keys from the table like everything else.
inline bool AnswerPrompt(const Program& program, std::mt19937& rng, std::vector<int>& out) {
  if (std::uniform_int_distribution<int>(0, 1)(rng) == 0) return false;
  struct Prompt {
    const char* text;
    std::vector<std::string> answers;
  };
  static const std::vector<Prompt> prompts = {
      {"Find Which Record Number", {"1", "2", "3", "5", "6", "1198", "1199", "1200", "0", "-2", "2.5", "3.5", "1e3", ""}},
      {"Which line should we sort on", {"1", "2", "5", "6", "9", "0", "10", "x", ""}},
      {"Enter text to search for", {"alder", "CEDAR", "memo", "big", "e", "zzz", "", "  ", "Other t"}},
      {"Name to apply to Capture", {"saved", "OTHER", "capture", "address", "newcap", "dir", ""}},
      {"Name of new", {"fresh", "other", "tail", "capture", "dir", "pipe", "huge", "big", "a b", ""}},
      {"Name to save current file as", {"copy", "other", "capture", "tail", "address", "dir", "pipe", ""}}};
  const console::Screen& screen = program.console.screen();
  for (int n = 1; n <= kit::kMaxWindows; ++n) {
    const kit::Window& w = program.kit.windows[std::size_t(n)];
    if (!w.open) continue;
    std::string inside;
    for (int row = w.top; row <= w.bottom; ++row)
      for (int column = w.left; column <= w.right; ++column) inside += char(screen.At(row, column).ch);
    for (const Prompt& prompt : prompts) {
      if (inside.find(prompt.text) == std::string::npos) continue;
      const std::string& answer =
          prompt.answers[std::uniform_int_distribution<std::size_t>(0, prompt.answers.size() - 1)(rng)];
      out.insert(out.end(), 25, k::Del);
      out.insert(out.end(), 25, k::Backspace);
      for (unsigned char c : answer) out.push_back(c);
      out.push_back(k::Enter);
      return true;
    }
  }
  return false;
}

}  // namespace tessel::testing::monkey
