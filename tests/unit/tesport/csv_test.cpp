/*
 * Checks the path from CSV text to contacts, and the quoting used when writing CSV. CsvRowReader
 * takes text in pieces and hands finished rows to a sink, while ParseCsv returns the rows of a
 * whole text; both record the line on which a row starts. ClassifyHeader gives a column its role
 * and group, and ReadCsvContacts builds contacts from such columns. Bad input ends in an
 * InputError whose message names the file and line, so the line counts tested here are what a user
 * sees.
 */
#include "tesport/csv.h"
#include "tesport/csv_contacts.h"
#include "tesport/byte_source.h"

#include <gtest/gtest.h>

namespace tessel::tesport {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Leaves out the line numbers, which have tests of their own.
Rows Fields(const std::vector<CsvRow>& rows) {
  Rows out;
  for (const CsvRow& row : rows) out.push_back(row.fields);
  return out;
}

// A line end inside quotes becomes a single \n, and a quote counts as an ordinary character unless
// it opens the field. An empty line gives no row, but ",," gives one of three empty fields. Text
// without a delimiter is detected as comma.
TEST(ParseCsv, ReadsQuotedFieldsLineEndsAndEveryDelimiter) {
  const struct {
    const char* what;
    std::string text;
    char delimiter;
    Rows rows;
  } cases[] = {
      {"comma, CRLF", "a,b\r\n1,2\r\n", ',', {{"a", "b"}, {"1", "2"}}},
      {"LF and no final line end", "a,b\n1,2", ',', {{"a", "b"}, {"1", "2"}}},
      {"semicolon", "a;b\r\n\"x;y\";2\r\n", ';', {{"a", "b"}, {"x;y", "2"}}},
      {"tab", "a\tb\r\n1\t2\r\n", '\t', {{"a", "b"}, {"1", "2"}}},
      {"embedded newline and quotes", "n,note\r\n1,\"line one\r\nsay \"\"hi\"\"\"\r\n", ',',
       {{"n", "note"}, {"1", "line one\nsay \"hi\""}}},
      {"empty fields and an empty line", "a,b,c\r\n\r\n,,\r\n", ',', {{"a", "b", "c"}, {"", "", ""}}},
      {"byte-order mark", "\xEF\xBB\xBFName\r\nA\r\n", ',', {{"Name"}, {"A"}}},
      {"a quote inside an unquoted field", "a\r\n5\" disk\r\n", ',', {{"a"}, {"5\" disk"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DetectDelimiter(c.text), c.delimiter) << c.what;
    EXPECT_EQ(Fields(ParseCsv(c.text, c.delimiter, "t.csv")), c.rows) << c.what;
  }
}

TEST(ParseCsv, CountsLinesAcrossQuotedLineEnds) {
  auto rows = ParseCsv("h1,h2\r\n\"a\r\nb\",c\r\nd,e\r\n", ',', "t.csv");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].line, 2);
  EXPECT_EQ(rows[2].line, 4);
}

TEST(ParseCsv, ReportsAQuoteThatNeverCloses) {
  try {
    ParseCsv("Name,Notes\r\nA,ok\r\nB,\"open\r\nstill\r\n", ',', "open.csv");
    FAIL() << "accepted";
  } catch (const InputError& e) {
    EXPECT_EQ(e.Message(), "open.csv:3: quoted field not closed (a \" is missing)");
  }
}

// Rows read from pieces of `size` bytes after a first one of `start`,
// each with the line it starts on.
std::vector<std::pair<int, std::vector<std::string>>> InPieces(std::string_view text, std::size_t start,
                                                               std::size_t size) {
  std::vector<std::pair<int, std::vector<std::string>>> rows;
  const CsvRowSink keep = [&](CsvRow&& row) {
    rows.emplace_back(row.line, std::move(row.fields));
    return true;
  };
  // One reader must take all the pieces, since it carries an unfinished row from one Feed to the
  // next. With start 0 the first piece is empty, which must do no harm.
  CsvRowReader reader(',', "p.csv");
  reader.Feed(text.substr(0, start), keep);
  for (std::size_t at = start; at < text.size(); at += size) reader.Feed(text.substr(at, size), keep);
  // A last row without a line end comes out only here, so Finish must follow the last Feed.
  reader.Finish(keep);
  return rows;
}

// However the text comes in pieces, and wherever a CR LF, a doubled quote,
// a closing quote or a byte-order mark falls between them, the rows and
// their lines are those of the text read whole.
TEST(CsvRowReader, ReadsTheSameRowsWhereverThePiecesBreak) {
  // The lines run so: the header is 1, A covers 2 and 3, 4 is empty, B is 5 and ends in a lone CR,
  // C is 6 and ends in a lone LF, and D is 7 and ends with the text.
  const std::string text =
      "\xEF\xBB\xBFName,Notes\r\nA,\"say \"\"hi\"\"\r\nthere\"\r\n\r\nB,\"\"\rC,\"x\"\"\"\nD,\"end\"";
  // With start at the end of the text, the loop in InPieces does not run and everything goes in as
  // one piece.
  const auto whole = InPieces(text, text.size(), 1);
  ASSERT_EQ(whole.size(), 5u);
  EXPECT_EQ(whole[1], (std::pair<int, std::vector<std::string>>{2, {"A", "say \"hi\"\nthere"}}));
  EXPECT_EQ(whole[2], (std::pair<int, std::vector<std::string>>{5, {"B", ""}}));
  EXPECT_EQ(whole[3], (std::pair<int, std::vector<std::string>>{6, {"C", "x\""}}));
  EXPECT_EQ(whole[4], (std::pair<int, std::vector<std::string>>{7, {"D", "end"}}));
  for (std::size_t size : {std::size_t(1), std::size_t(2), std::size_t(3)})
    for (std::size_t start = 0; start <= text.size(); ++start)
      ASSERT_EQ(InPieces(text, start, size), whole) << "start " << start << ", pieces of " << size;
}

// A field is held up to its first MiB, cut before a letter the cut would
// leave unfinished; a row of more fields than a row may have is bad input.
TEST(CsvRowReader, BoundsAFieldAndTheFieldsOfARow) {
  std::string letters;
  while (letters.size() < kMaxPropertyBytes + 100) letters += "\xC3\xA9";
  // The single "x" puts each two-byte letter at an odd offset, so the last one within reach would
  // begin at the limit minus 1 and end past it. It is dropped whole, which leaves one byte less
  // than the limit.
  for (const std::string& field : {std::string(kMaxPropertyBytes + 100, 'n'), "x" + letters}) {
    const auto rows = InPieces("Notes,Name\r\n\"" + field + "\",Z\r\n", 0, kReadPiece);
    ASSERT_EQ(rows.size(), 2u);
    const std::string& kept = rows[1].second[0];
    EXPECT_EQ(kept.size(), field[0] == 'n' ? kMaxPropertyBytes : kMaxPropertyBytes - 1);
    EXPECT_TRUE(field.starts_with(kept));
    // The excess of a long field is skipped, but the row goes on: the next field must still
    // arrive.
    EXPECT_EQ(rows[1].second[1], "Z");
  }
  try {
    // So many commas separate one field more than their number, which is the smallest row over the
    // limit.
    InPieces("Name\r\n" + std::string(kMaxCsvFields, ',') + "\r\n", 0, kReadPiece);
    FAIL() << "a row of " << kMaxCsvFields + 1 << " fields was read";
  } catch (const InputError& e) {
    EXPECT_EQ(e.Message(), "p.csv:2: a row of more than 4096 fields");
  }
}

TEST(CsvField, QuotesOnlyWhereNeeded) {
  EXPECT_EQ(CsvField("plain"), "plain");
  EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
  EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(CsvField("two\nlines"), "\"two\nlines\"");
  EXPECT_EQ(CsvField(" padded"), "\" padded\"");
  // Only the delimiter in use forces quotes: here the semicolon does.
  EXPECT_EQ(CsvLine({"a", "b;c"}, ';'), "a;\"b;c\"\r\n");
}

// The meaning of group depends on the role. For addresses it is 0 for home or no prefix, 1 for
// business and 2 for other, and numbered ones count from 0, so "Address 2 - City" is 1. For phones
// it ties "Phone 1 - Type" to "Phone 1 - Value", and for a raw line it is the line number. Skip
// marks a known column without use, Unknown one to report.
TEST(ClassifyHeader, KnowsTheHeadersOfCommonExports) {
  using R = ColumnRole;
  const struct {
    const char* header;
    R role;
    int group;
  } cases[] = {
      {"Name", R::FullName, 0},           {"Display Name", R::FullName, 0},   {"First Name", R::Given, 0},
      {"Last Name", R::Family, 0},        {"Given Name", R::Given, 0},        {"E-mail Address", R::Email, 0},
      {"E-mail 2 Address", R::Email, 0},  {"E-mail 1 - Value", R::Email, 0},  {"Primary Email", R::Email, 0},
      {"Phone 1 - Value", R::Phone, 1},   {"Mobile Phone", R::Phone, 0},      {"Business Phone", R::Phone, 0},
      {"Home Phone 2", R::Phone, 0},      {"Business Fax", R::Fax, 0},        {"Phone 1 - Type", R::PhoneType, 1},
      {"E-mail 1 - Type", R::Skip, 0},
      {"Home Street", R::Street, 0},      {"Business City", R::Locality, 1},  {"Work ZipCode", R::PostalCode, 1},
      {"Home Country/Region", R::Country, 0}, {"Other State", R::Region, 2},  {"Home Address 2", R::Street2, 0},
      {"Address 1 - Street", R::Street, 0},   {"Address 2 - City", R::Locality, 1},
      {"Address 1 - Formatted", R::AddressText, 0}, {"Zip", R::PostalCode, 0}, {"City", R::Locality, 0},
      {"Company", R::Organisation, 0},    {"Organization 1 - Name", R::Organisation, 0},
      {"Job Title", R::JobTitle, 0},      {"Birthday", R::Birthday, 0},       {"Notes", R::Note, 0},
      {"Web Page 2", R::Url, 0},          {"Website 1 - Value", R::Url, 0},   {"Custom 3", R::Custom, 0},
      {"X-TESSEL-LINE7", R::RawLine, 7},  {"X-TESSEL-NOTE", R::RawNote, 0},   {"Sensitivity", R::Unknown, 0},
  };
  for (const auto& c : cases) {
    Column column = ClassifyHeader(c.header);
    EXPECT_EQ(int(column.role), int(c.role)) << c.header;
    EXPECT_EQ(column.group, c.group) << c.header;
  }
}

TEST(ReadCsvContacts, ReadsAMailProgramsExport) {
  std::string text =
      "First Name,Last Name,Company,Business Street,Business City,Business State,Business Postal Code,"
      "Home Street,Home City,Mobile Phone,Business Phone,E-mail Address,E-mail 2 Address,Notes,Priority\r\n"
      "Anna,Smith,Acme,1 Work Rd,Seattle,WA,98101,12 Main St,Maple Falls,555 0101,555 0102,"
      "anna@example.com,a.smith@acme.example,\"Met at the fair,\r\nlikes tea\",Normal\r\n";
  CsvImport csv = ReadCsvContacts(text, "outlook.csv");
  ASSERT_EQ(csv.contacts.size(), 1u);
  const Contact& c = csv.contacts[0];
  EXPECT_EQ(c.name, "Anna Smith");
  EXPECT_EQ(c.organisation, "Acme");
  ASSERT_EQ(c.addresses.size(), 2u);
  // The business columns come first in the header, so this order is not simply that of the
  // columns.
  EXPECT_EQ(c.addresses[0].street, "12 Main St");  // home before business
  EXPECT_EQ(c.addresses[1].locality, "Seattle");
  EXPECT_EQ(c.phones, (std::vector<std::string>{"555 0101", "555 0102"}));
  EXPECT_EQ(c.emails, (std::vector<std::string>{"anna@example.com", "a.smith@acme.example"}));
  EXPECT_EQ(c.note, "Met at the fair,\nlikes tea");
  EXPECT_EQ(c.line, 2);
  EXPECT_EQ(csv.unknownColumns, std::vector<std::string>{"Priority"});
}

TEST(ReadCsvContacts, ReadsASpreadsheetWithSemicolonsAndBirthParts) {
  // Byte 0xFC alone is not valid UTF-8 and must be read as ü of a Western single-byte encoding.
  // The caller names no delimiter, so the semicolon has to be detected, and month 4 and day 2 are
  // padded to 0402.
  std::string text = "Name;Phone;Birth Year;Birth Month;Birth Day\r\nJ\xFCrgen;0711 1;1975;4;2\r\nNobody\r\n";
  CsvImport csv = ReadCsvContacts(text, "sheet.csv");
  ASSERT_EQ(csv.contacts.size(), 2u);
  EXPECT_EQ(csv.contacts[0].name, "Jürgen");
  EXPECT_EQ(csv.contacts[0].birthday, "19750402");
  EXPECT_EQ(csv.contacts[1].name, "Nobody");  // a short row: the rest is empty
  EXPECT_TRUE(csv.contacts[1].phones.empty());
}

// A short row is filled up with empty fields, but a surplus field has no header to say what it is,
// so the import stops.
TEST(ReadCsvContacts, RefusesARowLongerThanTheHeader) {
  try {
    ReadCsvContacts("Name,Phone\r\nA,1\r\nB,2,3\r\n", "long.csv");
    FAIL() << "accepted";
  } catch (const InputError& e) {
    EXPECT_EQ(e.Message(), "long.csv:3: 3 fields, but the header row names 2");
  }
}

}  // namespace
}  // namespace tessel::tesport
