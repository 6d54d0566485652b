// The manager with a card file open and TESSEL_PRINTER pointing at a file
// in the scratch directory (as for every program test), the keys that reach the print menu's entries
// and answer its questions, and the golden outputs of the jobs.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_fixture.h"

namespace tessel::testing {

using namespace console::key;

inline const std::string kGoldenDir = std::string(TESSEL_TESTS_DIR) + "/scenario/print/golden/";

inline std::string Golden(const std::string& name) { return ReadFileBytes(kGoldenDir + name); }

// Record n of the all-labels tables of the golden files.
inline CardRecord NumberedCard(int n) {
  char two[3];
  std::snprintf(two, sizeof two, "%02d", n);
  const std::string nn = two;
  return MakeCard({"Name " + nn, nn + " Long Street Name That Runs Past", "Town " + nn, "Region " + nn,
                   "Phone 555-01" + nn});
}

inline std::vector<CardRecord> NumberedCards(int count) {
  std::vector<CardRecord> cards;
  for (int n = 1; n <= count; ++n) cards.push_back(NumberedCard(n));
  return cards;
}

class PrintTest : public ProgramTest {
 protected:
  // The card file of the single-record jobs is the golden fixture.
  void SetUp() override { WriteFileBytes("ADDRESS.TSL", Golden("one_card.TSL")); }

  // From the main menu: "  Print Menu", then entry k (the highlight starts
  // on entry 1 and passes the headings like any entry).
  void PrintEntry(int k) {
    console.Type({Down, Enter});
    for (int i = 1; i < k; ++i) console.Type({Down});
    console.Type({Enter});
  }
  void AllFiveLines() { console.Type({Enter}); }
  void OnlyFirstThree() { console.Type({Down, Enter}); }
  // The feed field shows "C"; a letter typed over it, then Enter.
  void Feed(char letter) {
    console.Type(std::string(1, letter));
    console.Type({Enter});
  }
  void StrikeAKey() { console.Type({' '}); }

  std::string Printed() const {
    return Exists("printer.out") ? ReadFileBytes(scratch.path() / "printer.out") : std::string();
  }
  bool ScreenShows(const std::string& text) {
    for (int row = 1; row <= 25; ++row)
      if (console.RowText(row).find(text) != std::string::npos) return true;
    return false;
  }
  // A row of the status window's interior (columns 4-64).
  std::string StatusText() { return console.Text(22, 4, 61); }
};

}  // namespace tessel::testing
