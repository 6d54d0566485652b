#include "tesport/csv.h"

#include <array>

#include "tesport/contact.h"
#include "tesport/text_trim.h"

namespace tessel::tesport {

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

std::vector<CsvRow> ParseCsv(std::string_view bytes, char delimiter, const std::string& fileName) {
  bytes = SkipBom(bytes);
  std::vector<CsvRow> rows;
  CsvRow row{1, {}};
  std::string field;
  int line = 1;
  int quoteLine = 0;
  bool quoted = false, wasQuoted = false, rowEmpty = true;
  auto endField = [&] {
    row.fields.push_back(std::move(field));
    field.clear();
    wasQuoted = false;
  };
  auto endRow = [&] {
    endField();
    if (!rowEmpty) rows.push_back(std::move(row));
    row = CsvRow{line, {}};
    rowEmpty = true;
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    bool lineEnd = c == '\n' || c == '\r';
    std::size_t endLength = c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1;
    if (quoted) {
      if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else if (lineEnd) {
        field += '\n';
        i += endLength - 1;
        ++line;
      } else {
        field += c;
      }
      continue;
    }
    if (lineEnd) {
      i += endLength - 1;
      ++line;
      endRow();
      row.line = line;
    } else if (c == delimiter) {
      endField();
      rowEmpty = false;
    } else if (c == '"' && field.empty() && !wasQuoted) {
      quoted = wasQuoted = true;
      quoteLine = line;
      rowEmpty = false;
    } else {
      field += c;  // a quote inside an unquoted field is taken as it is
      rowEmpty = false;
    }
  }
  if (quoted) throw InputError(fileName, quoteLine, "quoted field not closed (a \" is missing)");
  if (!rowEmpty || !field.empty()) endRow();
  return rows;
}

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
