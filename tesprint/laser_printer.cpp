#include "tesprint/laser_printer.h"

#include <cmath>

#include "common/cp437.h"

namespace tessel::tesprint {

namespace {

struct SheetSize {
  int code;
  double width, height;  // portrait, decipoints
  double portraitOffset, landscapeOffset;
};

// PCL page-size codes: letter, legal, executive, A4 and the envelopes.
// Offsets of the logical page, at 300 dots per inch: 75 and 60 dots for the
// inch-based sizes, 71 and 59 for the metric ones.
constexpr double kDot = 720.0 / 300.0;
constexpr double kMm = 720.0 / 25.4;
const SheetSize kSheets[] = {
    {1, 7.25 * 720, 10.5 * 720, 75 * kDot, 60 * kDot},     // executive
    {2, 8.5 * 720, 11 * 720, 75 * kDot, 60 * kDot},        // letter
    {3, 8.5 * 720, 14 * 720, 75 * kDot, 60 * kDot},        // legal
    {26, 210 * kMm, 297 * kMm, 71 * kDot, 59 * kDot},      // A4
    {80, 3.875 * 720, 7.5 * 720, 75 * kDot, 60 * kDot},    // Monarch envelope
    {81, 4.125 * 720, 9.5 * 720, 75 * kDot, 60 * kDot},    // Commercial 10 envelope
    {90, 110 * kMm, 220 * kMm, 71 * kDot, 59 * kDot},      // DL envelope
    {91, 162 * kMm, 229 * kMm, 71 * kDot, 59 * kDot},      // C5 envelope
    {100, 176 * kMm, 250 * kMm, 71 * kDot, 59 * kDot},     // B5 envelope
};

const SheetSize* FindSheet(int code) {
  for (const SheetSize& s : kSheets) {
    if (s.code == code) return &s;
  }
  return nullptr;
}

constexpr uint8_t kCr = 13, kLf = 10, kFf = 12;
constexpr double kDefaultTop = 360;      // 1/2 inch
constexpr double kBottomReserve = 360;   // 1/2 inch below the text length

}  // namespace

LaserPrinter::LaserPrinter(double softFontPitch) : softFontPitch_(softFontPitch) { Reset(); }

void LaserPrinter::Reset() {
  Eject();
  vmi_ = 120;
  pitch_ = 10;
  softFont_ = false;
  SetSheet(2, 0);
}

// A new page size or orientation: margins, text length and the cursor go
// back to their defaults for it.
void LaserPrinter::SetSheet(int sizeCode, int orientation) {
  const SheetSize* sheet = FindSheet(sizeCode);
  sizeCode_ = sizeCode;
  orientation_ = orientation;
  const bool landscape = orientation == 1;
  sheetWidth_ = landscape ? sheet->height : sheet->width;
  sheetHeight_ = landscape ? sheet->width : sheet->height;
  offset_ = landscape ? sheet->landscapeOffset : sheet->portraitOffset;
  logicalWidth_ = sheetWidth_ - 2 * offset_;
  top_ = kDefaultTop;
  textLines_ = std::floor((sheetHeight_ - top_ - kBottomReserve) / vmi_);
  left_ = 0;
  right_ = logicalWidth_;
  x_ = left_;
  y_ = FirstLine();
}

void LaserPrinter::Eject() {
  if (marked_) {
    page_.width = sheetWidth_ / 10;
    page_.height = sheetHeight_ / 10;
    AddPage(job_, std::move(page_));
  }
  page_ = Page{};
  marked_ = false;
  y_ = FirstLine();
}

void LaserPrinter::LineFeed() {
  y_ += vmi_;
  if (y_ > top_ + textLines_ * vmi_) Eject();  // perforation skip
}

void LaserPrinter::Character(uint8_t b) {
  switch (b) {
    case kCr:
      x_ = left_;
      return;
    case kLf:
      LineFeed();
      return;
    case kFf:
      Eject();
      return;
    default:
      break;
  }
  if (b < 32) {
    job_.unknown.Count(ByteName(b));
    return;
  }
  const double hmi = Hmi();
  if (x_ + 1e-9 >= right_) return;  // past the right margin: lost
  if (y_ >= 0 && y_ <= sheetHeight_) {
    const double height = 120.0 / Pitch();
    page_.Put((offset_ + x_) / 10, y_ / 10, hmi / 10, height, false, cp437::ToUnicode(b));
    marked_ = true;
  }
  x_ += hmi;
}

void LaserPrinter::DataByte(uint8_t b) {
  if (data_ != Data::kDescriptor) return;
  descriptor_ += static_cast<char>(b);
  // The pitch of a font descriptor: bytes 16 and 17, the default spacing
  // in quarter-dots (1/1200 inch).
  if (descriptor_.size() == 18 && fontId_ == 26) {
    const int quarterDots = (static_cast<uint8_t>(descriptor_[16]) << 8) |
                            static_cast<uint8_t>(descriptor_[17]);
    if (quarterDots > 0) {
      softFontPitch_ = 1200.0 / quarterDots;
      job_.downloadedSoftFontPitch = softFontPitch_;
    }
  }
}

void LaserPrinter::Command(const PclCommand& c) {
  const double v = c.value;
  auto unknown = [&] { job_.unknown.Count(c.Name()); };
  const std::string key = std::string{c.parameterized} + (c.group ? std::string{c.group} : "") +
                          c.terminator;
  if (key == "&lE") {  // top margin, in lines
    if (v < 0 || v * vmi_ >= sheetHeight_) return unknown();
    top_ = std::floor(v) * vmi_;
    textLines_ = std::floor((sheetHeight_ - top_ - kBottomReserve) / vmi_);
    if (textLines_ < 1) textLines_ = 1;
  } else if (key == "&lA") {  // page size
    if (!FindSheet(static_cast<int>(v)) || v != std::floor(v)) return unknown();
    Eject();
    SetSheet(static_cast<int>(v), orientation_);
  } else if (key == "&lO") {  // orientation
    if (v != 0 && v != 1) return unknown();
    Eject();
    SetSheet(sizeCode_, static_cast<int>(v));
  } else if (key == "&aH") {  // horizontal position, decipoints
    x_ = std::max(0.0, c.relative ? x_ + v : v);
  } else if (key == "&aC") {  // horizontal position, columns
    x_ = std::max(0.0, c.relative ? x_ + v * Hmi() : v * Hmi());
  } else if (key == "&aV") {  // vertical position, decipoints
    y_ = std::max(0.0, c.relative ? y_ + v : top_ + v);
  } else if (key == "&aR") {  // vertical position, rows
    y_ = std::max(0.0, c.relative ? y_ + v * vmi_ : FirstLine() + v * vmi_);
  } else if (key == "&aL") {  // left margin, column
    const double at = std::floor(v) * Hmi();
    if (v < 0 || at >= right_) return unknown();
    left_ = at;
    if (x_ < left_) x_ = left_;
  } else if (key == "&aM") {  // right margin, column
    const double at = std::min((std::floor(v) + 1) * Hmi(), logicalWidth_);
    if (v < 0 || at <= left_) return unknown();
    right_ = at;
  } else if (key == "(sH") {  // primary pitch
    if (v <= 0) return unknown();
    pitch_ = v;
  } else if (key == "(U") {  // symbol set: only PC-8, which is how every byte is drawn
    if (c.valueText != "10") return unknown();
  } else if (key == "(@") {  // primary font: the printer's default
    if (v != 3) return unknown();
    softFont_ = false;
  } else if (key == "(X") {  // primary font by number: the soft font
    if (v != 26) return unknown();
    softFont_ = true;
  } else if (key == "*cD") {  // font number for the download
    fontId_ = v;
  } else if (key == "*cF" || key == "*cE") {  // font control, character code
  } else if (key == ")sW") {  // font descriptor
    descriptor_.clear();
    data_ = Data::kDescriptor;
    parser_.ExpectData(static_cast<long>(v));
  } else if (c.terminator == 'W') {  // character data, or some other data
    if (key != "(sW") unknown();
    data_ = Data::kOther;
    parser_.ExpectData(static_cast<long>(v));
  } else {
    unknown();
  }
}

void LaserPrinter::Feed(std::string_view bytes) {
  for (char ch : bytes) {
    const uint8_t b = static_cast<uint8_t>(ch);
    switch (parser_.Take(b)) {
      case PclStep::kConsumed:
        break;
      case PclStep::kText:
        Character(b);
        break;
      case PclStep::kTwoCharacter:
        if (parser_.byte() == 'E') {
          Reset();
        } else {
          job_.unknown.Count("ESC " + ByteName(parser_.byte()));
        }
        break;
      case PclStep::kCommand:
        data_ = Data::kNone;
        Command(parser_.command());
        break;
      case PclStep::kDataByte:
        DataByte(parser_.byte());
        break;
      case PclStep::kBroken:
        job_.unknown.Count(parser_.brokenName());
        break;
    }
  }
}

PrintedJob LaserPrinter::Finish() {
  if (parser_.inSequence()) job_.unknown.Count("ESC (cut off)");
  parser_ = PclParser{};
  Eject();
  PrintedJob done = std::move(job_);
  job_ = PrintedJob{};
  Reset();
  ResetPageCount();
  return done;
}

}  // namespace tessel::tesprint
