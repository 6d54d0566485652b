// A dot-matrix printer of the IBM Proprinter kind on continuous forms of
// 8 1/2 by 11 inches, 6 lines per inch, 66 lines a form, as Tessel's
// dot-matrix jobs drive it: text at 10 characters per inch, ESC ":" for 12,
// SI for condensed (17.1), ESC "E" and ESC "F" for emphasised on and off,
// CAN to clear the line not yet printed, CR, LF and form feed.
//
// Column 0 is 1/4 inch from the form's left edge and the print line is 8
// inches long; a line's baseline is 3/4 of a line below its top. A line
// feed past the 66th line, or a form feed, goes to the top of the next
// form. PCL sequences (a laser set-up sent to this printer) are passed
// over whole and counted, so their parameters never print.
#pragma once
#include "tesprint/page.h"
#include "tesprint/pcl_syntax.h"

namespace tessel::tesprint {

class DotMatrixPrinter : public Interpreter {
 public:
  DotMatrixPrinter();
  void Feed(std::string_view bytes) override;
  PrintedJob Finish() override;

 private:
  void Character(uint8_t b);
  void NextForm();
  void CancelLine();
  double Advance() const;

  PclParser parser_;
  PrintedJob job_;
  Page page_;
  bool marked_ = false;
  int line_ = 0;
  double x_ = 0;  // points from column 0
  bool elite_ = false;
  bool condensed_ = false;
  bool bold_ = false;
  // Where the current line began in the page's runs, for CAN.
  size_t lineRuns_ = 0;
  double lineX_ = 0;
};

}  // namespace tessel::tesprint
