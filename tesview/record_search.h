// Searching the viewed file for a text, record by record.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "tesview/viewed_file.h"

namespace tessel::tesview {

// Folds a-z to A-Z in place; other bytes stay.
void FoldToUpper(std::string& text);

// The first record after `current` (going on from the last to record 1,
// `current` itself last) whose 256 bytes, upper-cased, hold `upperText`
// anywhere, across line ends too; 0 when none does. An empty text matches
// the next record. `scratch` is reused between calls.
int64_t SearchRecords(const ViewedFile& file, int64_t current, std::string_view upperText,
                      std::string& scratch);

}  // namespace tessel::tesview
