// A scratch directory holding ADDRESS.TSL with a number of cards, made
// current while a benchmark runs.
#pragma once
#include <string>
#include <vector>

#include "common/card.h"
#include "support/test_support.h"

namespace tessel::bench {

class CardDirectory : public tessel::testing::ScratchDir {
 public:
  explicit CardDirectory(int cards) {
    std::vector<tessel::CardRecord> records;
    for (int i = 1; i <= cards; ++i) {
      tessel::CardRecord card = tessel::BlankRecord();
      card.SetLine(1, "Card number " + std::to_string(i));
      card.SetLine(2, "1428 Willow Creek Road");
      card.SetLine(3, "Maple Falls, WA 98266");
      card.SetLine(5, "(360) 555-0142");
      records.push_back(card);
    }
    tessel::testing::WriteFileBytes("ADDRESS.TSL", tessel::CardFileBytes(records));
  }
};

}  // namespace tessel::bench
