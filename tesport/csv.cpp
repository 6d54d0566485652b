/*
 * Reads CSV text row by row from pieces of any size, and writes fields back with quotes where they
 * need them. Feed drops a byte-order mark and passes the text to FeedText, whose state (open
 * quote, pending CR, half-read field) lives in members, so a piece may end anywhere in a row. Rows
 * go to the sink, which stops the reading by returning false. Finish has to follow the last piece,
 * or a last row without a line end is lost.
 */
#include "tesport/csv.h"

#include <array>

#include "tesport/byte_source.h"
#include "tesport/contact.h"
#include "tesport/text_trim.h"
#include "tesport/unicode_text.h"

namespace tessel::tesport {

// Counts the candidates in the first line, outside quotes. For "a,b";c;d that is no comma and two
// semicolons, so the semicolon is chosen. A tie goes to the earlier candidate, and a line with
// none gives the comma.
char DetectDelimiter(std::string_view bytes) {
  bytes = SkipBom(bytes);
  std::array<int, 3> counts{};
  constexpr std::array<char, 3> kDelimiters = {',', ';', '\t'};
  bool quoted = false;
  for (char c : bytes) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    for (std::size_t i = 0; i < kDelimiters.size(); ++i)
      if (c == kDelimiters[i]) ++counts[i];
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < counts.size(); ++i)
    if (counts[i] > counts[best]) best = i;
  return kDelimiters[best];
}

CsvRowReader::CsvRowReader(char delimiter, const std::string& fileName)
    : delimiter_(delimiter), fileName_(fileName) {}

void CsvRowReader::EndField() {
  row_.fields.push_back(std::move(field_));
  // A moved-from string has unspecified content, so it must be cleared before the next field.
  field_.clear();
  wasQuoted_ = false;
  fieldFull_ = false;
  if (row_.fields.size() > kMaxCsvFields) [[unlikely]]
    throw InputError(fileName_, row_.line, "a row of more than " + std::to_string(kMaxCsvFields) + " fields");
}

void CsvRowReader::Add(char c) {
  if (field_.size() < kMaxPropertyBytes && !fieldFull_) [[likely]] {
    field_ += c;
    return;
  }
  // Past the bound the field is cut, before a UTF-8 letter the cut would
  // leave unfinished, and the rest passed over.
  if (fieldFull_) return;
  fieldFull_ = true;
  field_.resize(field_.size() - UnfinishedLetter(field_));
}

bool CsvRowReader::EndRow(const CsvRowSink& take) {
  EndField();
  const bool empty = rowEmpty_;
  CsvRow row = std::move(row_);
  // The next row starts at line_, which FeedText has already moved past the line end. A blank line
  // is not handed on, but counts as success so that reading continues.
  row_ = CsvRow{line_, {}};
  rowEmpty_ = true;
  return empty || take(std::move(row));
}

bool CsvRowReader::Feed(std::string_view piece, const CsvRowSink& take) {
  if (started_) [[likely]]
    return FeedText(piece, take);
  // A byte-order mark may come split over pieces: the start is held until
  // it tells whether it begins with one.
  static constexpr std::string_view kBom = "\xEF\xBB\xBF";
  head_.append(piece);
  if (head_.size() < kBom.size() && kBom.starts_with(head_)) return true;
  started_ = true;
  const std::string head = std::move(head_);
  head_ = {};
  return FeedText(SkipBom(head), take);
}

bool CsvRowReader::FeedText(std::string_view piece, const CsvRowSink& take) {
  for (std::size_t i = 0; i < piece.size(); ++i) {
    const char c = piece[i];
    if (afterCr_) {
      afterCr_ = false;
      if (c == '\n') continue;  // the LF of a CR LF
    }
    if (afterQuote_) {
      // A quote inside a quoted field: a doubled one is a quote, any other
      // character goes on after the field's closing quote.
      afterQuote_ = false;
      // In "a""b" the second quote sets afterQuote_, the third adds one quote to the field, and
      // the last waits for what follows.
      if (c == '"') {
        Add('"');
        continue;
      }
      quoted_ = false;
    }
    const bool lineEnd = c == '\n' || c == '\r';
    // Noted inside quotes too, so a CR LF there adds one "\n" and counts as one line.
    if (lineEnd) afterCr_ = c == '\r';
    if (quoted_) {
      if (c == '"') {
        afterQuote_ = true;
      } else if (lineEnd) {
        Add('\n');
        ++line_;
      } else {
        Add(c);
      }
      continue;
    }
    if (lineEnd) {
      ++line_;
      if (!EndRow(take)) return false;
    } else if (c == delimiter_) {
      EndField();
      rowEmpty_ = false;
    } else if (c == '"' && field_.empty() && !wasQuoted_) {
      quoted_ = wasQuoted_ = true;
      quoteLine_ = line_;
      rowEmpty_ = false;
    } else {
      Add(c);  // a quote inside an unquoted field is taken as it is
      rowEmpty_ = false;
    }
  }
  return true;
}

bool CsvRowReader::Finish(const CsvRowSink& take) {
  if (!started_) {
    started_ = true;
    if (!FeedText(head_, take)) return false;
  }
  if (afterQuote_) quoted_ = false;  // the text ends with the field's closing quote
  // Names the line where the quote opened, as line_ may have run on to the end of the text.
  if (quoted_) throw InputError(fileName_, quoteLine_, "quoted field not closed (a \" is missing)");
  if (!rowEmpty_ || !field_.empty()) return EndRow(take);
  return true;
}

std::vector<CsvRow> ParseCsv(std::string_view bytes, char delimiter, const std::string& fileName) {
  std::vector<CsvRow> rows;
  const CsvRowSink keep = [&](CsvRow&& row) {
    rows.push_back(std::move(row));
    return true;
  };
  CsvRowReader reader(delimiter, fileName);
  reader.Feed(bytes, keep);
  reader.Finish(keep);
  return rows;
}

// Blanks at either end force quotes too, which keeps them from readers that trim. Inner quotes are
// doubled, as FeedText expects.
void AppendCsvField(std::string& out, std::string_view text, char delimiter) {
  bool quote = !text.empty() && (text.front() == ' ' || text.back() == ' ');
  for (char c : text)
    if (c == delimiter || c == '"' || c == '\n' || c == '\r') quote = true;
  if (!quote) {
    out.append(text);
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string CsvField(std::string_view text, char delimiter) {
  std::string out;
  AppendCsvField(out, text, delimiter);
  return out;
}

std::string CsvLine(const std::vector<std::string>& fields, char delimiter) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += delimiter;
    AppendCsvField(out, fields[i], delimiter);
  }
  out += "\r\n";
  return out;
}

}  // namespace tessel::tesport
