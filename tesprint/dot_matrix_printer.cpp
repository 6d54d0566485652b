/*
 * Interprets a print job's bytes and lays its characters out on pages. Feed hands each byte to
 * parser_, which lives on between calls, and sends text bytes to Character, which places them at
 * the line and column reached. NextForm moves a marked page into job_; Finish does so for the last
 * form, hands over the job and sets the printer back to its starting state.
 */
#include "tesprint/dot_matrix_printer.h"

#include "common/cp437.h"

namespace tessel::tesprint {

namespace {

constexpr double kFormWidth = 612, kFormHeight = 792;  // 8 1/2 by 11 inches
constexpr double kLeft = 18;                           // column 0
constexpr double kLineLength = 576;                    // 8 inches
constexpr double kLineSpacing = 12;                    // 6 lines per inch
constexpr int kLinesPerForm = 66;
constexpr double kFaceHeight = 10;  // fits the line, accents included
constexpr uint8_t kCr = 13, kLf = 10, kFf = 12, kSi = 15, kCan = 24;

}  // namespace

DotMatrixPrinter::DotMatrixPrinter() = default;

double DotMatrixPrinter::Advance() const {
  // Points per character, 72 divided by the pitch: 7.2 at 10 per inch, 6 at 12, about 4.2
  // condensed. Condensed outranks elite.
  if (condensed_) return 72 / 17.125;
  return elite_ ? 6 : 7.2;
}

void DotMatrixPrinter::NextForm() {
  // A form with no character on it gives no page. x_ is left alone, so a form feed keeps the
  // column.
  if (marked_) {
    page_.width = kFormWidth;
    page_.height = kFormHeight;
    AddPage(job_, std::move(page_));
  }
  page_ = Page{};
  marked_ = false;
  line_ = 0;
  lineRuns_ = 0;
}

// The line not yet ended goes: the printer had not printed it.
void DotMatrixPrinter::CancelLine() {
  page_.runs.resize(lineRuns_);
  x_ = lineX_;
}

void DotMatrixPrinter::Character(uint8_t b) {
  switch (b) {
    case kCr:
      x_ = 0;
      break;
    case kLf:
      // line_ runs from 0 to 65; the line feed that would make it 66 starts a new form.
      if (++line_ >= kLinesPerForm) NextForm();
      break;
    case kFf:
      NextForm();
      break;
    case kSi:
      condensed_ = true;
      return;
    case kCan:
      CancelLine();
      return;
    default:
      if (b < 32 || b == 127) {
        job_.unknown.Count(ByteName(b));
        return;
      }
      // Characters past the line's end are dropped, not wrapped. The small tolerance keeps the
      // 80th character at 7.2 points, as 80 of them fill the 576 exactly and rounding in the sum
      // could push it over.
      if (x_ + Advance() <= kLineLength + 1e-9) {
        // The print head's characters are as tall at every pitch; only
        // their width changes.
        page_.Put(kLeft + x_, (line_ + 0.75) * kLineSpacing, Advance(), kFaceHeight, bold_,
                  cp437::ToUnicode(b));
        marked_ = true;
        x_ += Advance();
      }
      return;
  }
  // Only CR, LF and FF come here; the others have returned. What stands before them is beyond the
  // reach of a later CAN.
  lineRuns_ = page_.runs.size();
  lineX_ = x_;
}

void DotMatrixPrinter::Feed(std::string_view bytes) {
  for (char ch : bytes) {
    const uint8_t b = static_cast<uint8_t>(ch);
    switch (parser_.Take(b)) {
      case PclStep::kConsumed:
      case PclStep::kDataByte:
        break;
      case PclStep::kText:
        Character(b);
        break;
      case PclStep::kTwoCharacter:
        switch (parser_.byte()) {
          case ':':
            elite_ = true;
            condensed_ = false;
            break;
          case 'E':
            bold_ = true;
            break;
          case 'F':
            bold_ = false;
            break;
          default:
            job_.unknown.Count("ESC " + ByteName(parser_.byte()));
        }
        break;
      case PclStep::kCommand:
        job_.unknown.Count(parser_.command().Name());
        if (parser_.command().terminator == 'W') {
          // The value is the number of data bytes that follow; announced to the parser, they come
          // back as kDataByte and do not print.
          parser_.ExpectData(static_cast<long>(parser_.command().value));
        }
        break;
      case PclStep::kBroken:
        job_.unknown.Count(parser_.brokenName());
        break;
    }
  }
}

PrintedJob DotMatrixPrinter::Finish() {
  if (parser_.inSequence()) job_.unknown.Count("ESC (cut off)");
  parser_ = PclParser{};
  NextForm();
  PrintedJob done = std::move(job_);
  job_ = PrintedJob{};
  // The limit is read first because the assignment replaces the whole object, and is then set
  // again for the next job.
  const long limit = maxPages();
  *this = DotMatrixPrinter{};
  LimitPages(limit);
  return done;
}

}  // namespace tessel::tesprint
