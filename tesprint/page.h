// What a print job puts on paper: sheets with runs of monospace text, and
// the printer codes that were drawn as nothing.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::tesprint {

// Characters printed side by side on one baseline in one face. Positions
// are in points (1/72 inch) from the top-left corner of the sheet.
struct TextRun {
  double x = 0;        // left edge of the first character cell
  double y = 0;        // baseline
  double advance = 0;  // distance from one character to the next
  double height = 0;   // size of the face
  bool bold = false;
  int count = 0;       // characters in the run
  std::string text;    // UTF-8
};

struct Page {
  double width = 0;   // points
  double height = 0;  // points
  std::vector<TextRun> runs;

  // Puts one character at (x, y), joining the last run when it continues it.
  void Put(double x, double y, double advance, double height, bool bold, char32_t glyph);
};

// Printer codes the filter does not act on, by name ("ESC F", "SI",
// "ESC &k2G"), for the one line on standard error.
class UnknownCodes {
 public:
  void Count(std::string_view name);
  long total() const { return total_; }
  // "3 printer codes drawn as nothing: CAN, ESC F, SI" (the names sorted,
  // at most eight of them), or "" when there were none.
  std::string Summary() const;

 private:
  long total_ = 0;
  std::map<std::string, long, std::less<>> byName_;
};

// The most pages one job prints unless told otherwise: a job that would
// print more is refused, so that a runaway job cannot fill memory or disk.
constexpr long kDefaultMaxPages = 10000;

// Everything a job printed.
struct PrintedJob {
  std::vector<Page> pages;
  // The job went on past the page limit; its pages are only the first ones.
  bool tooManyPages = false;
  UnknownCodes unknown;
  // Characters per inch of soft font 26 when the job downloaded it, else 0.
  double downloadedSoftFontPitch = 0;
};

// An interpreter of one printer's codes. Bytes may come in any pieces;
// Finish ends the job: a page that has marks on it is printed, as the
// printer prints what it holds when the data stops.
class Interpreter {
 public:
  virtual ~Interpreter() = default;
  virtual void Feed(std::string_view bytes) = 0;
  virtual PrintedJob Finish() = 0;

  // The most pages the job may print; the pages past them are dropped and
  // the job is marked as having too many.
  void LimitPages(long maxPages) { maxPages_ = maxPages; }
  long maxPages() const { return maxPages_; }
  // The job has gone past the limit: the rest of it need not be fed.
  bool tooManyPages() const { return tooManyPages_; }

 protected:
  // Ejects a finished page into the job, within the limit.
  void AddPage(PrintedJob& job, Page&& page);
  // Starts the next job's count.
  void ResetPageCount() { tooManyPages_ = false; }

 private:
  long maxPages_ = kDefaultMaxPages;
  bool tooManyPages_ = false;
};

}  // namespace tessel::tesprint

namespace tessel::tesprint {

// A byte as it is named among printer codes: "CAN", "SI", "ESC", "0xB3".
std::string ByteName(unsigned char byte);

}  // namespace tessel::tesprint
