// The manager with ADDRESS.TSL of three cards open, and the keys that
// reach the main menu's items, the file menu's items and the quit menu's.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_fixture.h"

namespace tessel::testing {

using namespace console::key;

inline std::vector<CardRecord> ThreeCards(const std::string& tag) {
  return {MakeCard({tag + " one"}), MakeCard({tag + " two"}), MakeCard({tag + " three"})};
}

// Three cards, the second linking note 1.
inline std::vector<CardRecord> CardsWithNote() {
  std::vector<CardRecord> cards = ThreeCards("Address");
  cards[1].noteNumber = kFirstNoteNumber;
  return cards;
}

class FileMenuTest : public ProgramTest {
 protected:
  void SetUp() override {
    WriteFileBytes("ADDRESS.TSL", CardBytes(ThreeCards("Address")));
    addressBytes = ReadFileBytes("ADDRESS.TSL");
  }

  // Highlight moves down from the first item, then Enter.
  void Item(int n) {
    for (int i = 1; i < n; ++i) console.Type({Down});
    console.Type({Enter});
  }
  // From the main menu: "   File Menu", then file menu item n.
  void FileMenuItem(int n) {
    Item(1);
    Item(n);
  }
  // From the main menu: "   Quit Menu" (the highlight wraps up to item 9).
  void QuitMenuFromMainMenu() { console.Type({Up, Enter}); }
  // Clears a field of `width` characters from its first position.
  void ClearField(std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) console.Type({Del});
  }
  // The program started and waits in the main menu; the user has changed
  // record 1 in the table without saving.
  void StartWithAnEdit() {
    ASSERT_EQ(Run(), RunEnd::ScriptEnded);
    program.table.records[1].SetLine(1, "Edited");
  }
  std::string ShownName() { return console.Text(12, 68, 12); }
  std::string ShownLine(int line) { return console.Text(7 + line, 28, 35); }

  std::string addressBytes;
};

}  // namespace tessel::testing
