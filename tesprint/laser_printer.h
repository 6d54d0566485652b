// A PCL laser printer, as far as Tessel's print jobs drive it: reset, page
// size, orientation and top margin, cursor moves in columns, rows and
// decipoints, left and right margins, pitch, the PC-8 symbol set, the
// default font and a downloaded soft font, and CR, LF and form feed.
//
// Geometry, in decipoints (1/720 inch): the logical page starts 1/4 inch
// from the sheet's left edge in portrait, 1/5 inch in landscape, and spans
// the sheet's full length. Horizontal positions and columns count from its
// left edge; vertical positions from the top margin, to the baseline. Row
// n has its baseline 3/4 of a line below the top of its line, so the
// first line sits wholly below the top margin. A line feed that leaves the
// text length (the lines between the top margin and 1/2 inch from the
// bottom) starts the next page. Characters past the right margin are lost,
// as with line wrap off.
#pragma once
#include <string>

#include "tesprint/page.h"
#include "tesprint/pcl_syntax.h"

namespace tessel::tesprint {

class LaserPrinter : public Interpreter {
 public:
  // softFontPitch: characters per inch of soft font 26 when the job does
  // not download it itself (its font descriptor gives the pitch).
  explicit LaserPrinter(double softFontPitch);

  void Feed(std::string_view bytes) override;
  PrintedJob Finish() override;

 private:
  void Reset();
  void SetSheet(int sizeCode, int orientation);
  void Command(const PclCommand& c);
  void DataByte(uint8_t b);
  void Character(uint8_t b);
  void LineFeed();
  void Eject();
  double Pitch() const { return softFont_ ? softFontPitch_ : pitch_; }
  double Hmi() const { return 720.0 / Pitch(); }
  double FirstLine() const { return top_ + 0.75 * vmi_; }

  PclParser parser_;
  PrintedJob job_;
  Page page_;
  bool marked_ = false;

  int sizeCode_ = 2;
  int orientation_ = 0;
  double sheetWidth_ = 0, sheetHeight_ = 0;  // as the page is seen, decipoints
  double offset_ = 0;                        // logical page's left edge on the sheet
  double logicalWidth_ = 0;
  double top_ = 0;        // top margin
  double textLines_ = 0;  // text length in lines
  double vmi_ = 120;      // line spacing
  double left_ = 0, right_ = 0;
  double x_ = 0, y_ = 0;
  double pitch_ = 10;     // of the default font
  bool softFont_ = false;
  double softFontPitch_;

  // Soft-font download: the font number being defined and its descriptor.
  double fontId_ = 0;
  enum class Data { kNone, kDescriptor, kOther } data_ = Data::kNone;
  std::string descriptor_;
};

}  // namespace tessel::tesprint
