#include "common/console/keys.h"

namespace tessel::console {

int AltLetterScan(char letter) {
  // PC scan codes of the letter keys, A to Z.
  static constexpr int kScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return 0;
  return kScan[letter - 'A'];
}

}  // namespace tessel::console
