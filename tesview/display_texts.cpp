/*
 * Splits one record into the field text and four memo lines, closing the first three memo lines
 * with a key legend and the last with the record label.
 */
#include "tesview/display_texts.h"

namespace tessel::tesview {
namespace {

// "∙" is code page 437 byte 0xF9.
constexpr std::string_view kLegends[3] = {
    "[\xF9\xF9\xF9\xF9Quit Esc]~",
    "[\xF9\xF9\xF9\xF9" "File  F8]~",
    "[\xF9\xF9Search  F3]~",
};

}  // namespace

std::string RecordLabel(int64_t number) {
  std::string digits = std::to_string(number);
  // Record 7 gets 11 spaces, so 11 + 2 + 1 = 14 characters; from thirteen digits on the padding
  // stays 0 and the label grows.
  int pad = 12 - int(digits.size());  // 13 minus the length of " n"
  std::string label(size_t(pad > 0 ? pad : 0), ' ');
  label += "# ";
  label += digits;
  return label;
}

void BuildDisplayTexts(std::string_view record, int64_t number,
                       std::array<std::string, 5>& texts) {
  texts[0].assign(record.substr(0, kFieldBytes));
  for (int memo = 0; memo < 4; ++memo) {
    std::string& text = texts[memo + 1];
    // The last memo starts at 175 + 3 * 20 = 235; substr throws if the record is shorter than
    // that.
    text.assign(record.substr(kFieldBytes + memo * kMemoBytes, kMemoBytes));
    if (memo < 3)
      text += kLegends[memo];
    else
      text += RecordLabel(number);
  }
}

}  // namespace tessel::tesview
