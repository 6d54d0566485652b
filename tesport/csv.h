// Comma-separated values as RFC 4180 has them (fields in double quotes may
// hold the delimiter, doubled quotes and line ends), with a comma,
// semicolon or tab as the delimiter.
#pragma once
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

// The rows of a CSV text (a byte-order mark skipped, empty lines passed
// over, line ends inside quoted fields kept as "\n"). Throws InputError
// for a quoted field that never closes.
std::vector<CsvRow> ParseCsv(std::string_view bytes, char delimiter, const std::string& fileName);

// One field as written: in double quotes (inner quotes doubled) when it
// holds the delimiter, a quote, a line end or blanks at either end.
std::string CsvField(std::string_view text, char delimiter = ',');
// The same, appended to `out`.
void AppendCsvField(std::string& out, std::string_view text, char delimiter = ',');
// A row of fields and its CRLF.
std::string CsvLine(const std::vector<std::string>& fields, char delimiter = ',');

}  // namespace tessel::tesport
