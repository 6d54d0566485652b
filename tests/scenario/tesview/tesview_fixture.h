// A fresh viewer on the headless console in a scratch directory, with card
// files made to order.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/card.h"
#include "common/console/headless.h"
#include "support/test_support.h"
#include "tesview/viewer.h"

namespace tessel::tesview {

namespace key = console::key;

// Record k of a made-up file: "Name k" on line 1, "Street k" on line 2 …,
// "Memo k.m" on the memo lines.
inline CardRecord StoryRecord(int k) {
  CardRecord r = BlankRecord();
  const char* lines[5] = {"Name ", "Street ", "Town ", "Phone ", "Mail "};
  for (int line = 1; line <= 5; ++line) r.SetLine(line, lines[line - 1] + std::to_string(k));
  for (int memo = 1; memo <= 4; ++memo)
    r.SetLine(5 + memo, "Memo " + std::to_string(k) + "." + std::to_string(memo));
  return r;
}

inline std::vector<CardRecord> StoryRecords(int count) {
  std::vector<CardRecord> records;
  for (int k = 1; k <= count; ++k) records.push_back(StoryRecord(k));
  return records;
}

struct TesviewStory : ::testing::Test {
  testing::ScratchDir dir;
  console::HeadlessConsole con;
  Viewer viewer{con};

  void WriteCards(const std::string& name, const std::vector<CardRecord>& records) {
    testing::WriteFileBytes(name, CardFileBytes(records));
  }
  int Run(std::string_view commandLine) { return RunTesview(viewer, commandLine); }

  // Row `row` (1-9) of the record window's interior, as UTF-8.
  std::string WindowRow(int row, bool atCorner = false) const {
    return atCorner ? con.Text(15 + row, 45, 35) : con.Text(8 + row, 24, 35);
  }
  // The record window's label: the last 14 characters of its 9th row.
  std::string Label(bool atCorner = false) const { return WindowRow(9, atCorner).substr(20, 14); }
  // The screen as it stands, for comparing before and after.
  std::vector<console::Cell> Cells() const {
    return {con.screen().cells().begin(), con.screen().cells().end()};
  }
  // Something to stand for the shell's screen beneath the viewer.
  void PaintShellScreen() {
    for (int row = 1; row <= 25; ++row)
      con.screen().Put(row, 1, std::string(80, char('a' + row % 26)), console::Attribute(0x07 + row % 3));
    con.screen().MoveCursor(20, 5);
  }
};

}  // namespace tessel::tesview
