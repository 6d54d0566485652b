// Comma-separated values as RFC 4180 has them (fields in double quotes may
// hold the delimiter, doubled quotes and line ends), with a comma,
// semicolon or tab as the delimiter.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::tesport {

struct CsvRow {
  int line;  // where the row starts
  std::vector<std::string> fields;
};

// The delimiter of the first row: whichever of comma, semicolon and tab it
// holds most of outside quotes (a comma when none).
char DetectDelimiter(std::string_view bytes);

// The most fields a row may have: a longer row is bad input, so that a
// row of nothing but delimiters cannot fill the memory.
inline constexpr std::size_t kMaxCsvFields = 4096;

// Where the rows go, one by one; false stops the reading.
using CsvRowSink = std::function<bool(CsvRow&&)>;

// The rows of a CSV text read piece by piece (a byte-order mark skipped,
// empty lines passed over, line ends inside quoted fields kept as "\n"),
// each handed on as soon as it ends: only the row being read is held. A
// field is held up to its first MiB (kMaxPropertyBytes), the rest passed
// over. Throws InputError for a quoted field that never closes or a row
// of more than kMaxCsvFields fields.
class CsvRowReader {
 public:
  CsvRowReader(char delimiter, const std::string& fileName);
  // The next piece of the text. False when `take` stopped the reading.
  bool Feed(std::string_view piece, const CsvRowSink& take);
  // The end of the text: its last row, when it has no line end.
  bool Finish(const CsvRowSink& take);

 private:
  bool FeedText(std::string_view piece, const CsvRowSink& take);
  void Add(char c);
  void EndField();
  bool EndRow(const CsvRowSink& take);

  char delimiter_;
  std::string fileName_;
  CsvRow row_{1, {}};
  std::string field_;
  std::string head_;  // the text's first bytes, while they may be part of a byte-order mark
  int line_ = 1;
  int quoteLine_ = 0;
  bool started_ = false, quoted_ = false, wasQuoted_ = false, rowEmpty_ = true, fieldFull_ = false;
  bool afterCr_ = false;     // the last character was a CR: an LF after it is part of its line end
  bool afterQuote_ = false;  // a quote in a quoted field, its meaning told by the next character
};

// All the rows of a text at once.
std::vector<CsvRow> ParseCsv(std::string_view bytes, char delimiter, const std::string& fileName);

// One field as written: in double quotes (inner quotes doubled) when it
// holds the delimiter, a quote, a line end or blanks at either end.
std::string CsvField(std::string_view text, char delimiter = ',');
// The same, appended to `out`.
void AppendCsvField(std::string& out, std::string_view text, char delimiter = ',');
// A row of fields and its CRLF.
std::string CsvLine(const std::vector<std::string>& fields, char delimiter = ',');

}  // namespace tessel::tesport
