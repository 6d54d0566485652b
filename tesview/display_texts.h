// The texts that the record window prints for one record: the five fields,
// then each memo line followed by a key legend or the record label.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessel::tesview {

constexpr int kRecordBytes = 256;
constexpr int kFieldBytes = 175;  // five fields of 35
constexpr int kMemoBytes = 20;

// (13 - length of " n") spaces, "#", " n": 14 characters for numbers up to
// twelve digits.
std::string RecordLabel(int64_t number);

// The five display texts of a record; "~" ends a line. The texts are
// rebuilt into `texts` so a caller can keep one set for the whole run.
void BuildDisplayTexts(std::string_view record, int64_t number,
                       std::array<std::string, 5>& texts);

}  // namespace tessel::tesview
