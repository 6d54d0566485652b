// Address books as clients write them (a phone's export, khard's vdir, a
// Google and an Outlook CSV, abook's file, a spreadsheet), imported and
// exported again: what a client reading the export finds, property by
// property, and the round trip of each through tesport itself byte for
// byte.
#include "tesport/csv.h"
#include "tesport_fixture.h"

namespace tessel::tesport {
namespace {

using testing::ReadFileBytes;
using testing::ScratchDir;

// Sources are found through the build's TESSEL_TESTS_DIR, not the working folder, because the
// tests name their own files relative to the scratch folder they run in.
std::string AddressBook(const std::string& name) {
  return std::string(TESSEL_TESTS_DIR) + "/unit/tesport/address_books/" + name;
}

// A vCard text with its folded lines joined again.
std::string Unfolded(std::string text) {
  // Each pass drops the CR, the LF and the single blank that marks a continuation, so "wor\r\n ld"
  // becomes "world". A second blank after the fold belongs to the value and stays.
  for (std::size_t at; (at = text.find("\r\n ")) != std::string::npos;) text.erase(at, 3);
  return text;
}

// The vCard whose FN line is `fn` in an unfolded export; "" when none is.
std::string VcardOf(const std::string& all, const std::string& fn) {
  // The line breaks on both sides make this a match of the whole line, so "Sam" does not find "Sam
  // Many-Numbers". `fn` has to be spelled as the export escapes it, for example with "\\," for a
  // comma, and the first match wins.
  std::size_t at = all.find("\r\nFN:" + fn + "\r\n");
  if (at == std::string::npos) return {};
  // Searching back for BEGIN and forward for END keeps the result inside one vCard. It stops just
  // before END:VCARD, so the last property still has its CRLF, which Check needs to match a whole
  // line.
  std::size_t begin = all.rfind("BEGIN:VCARD", at), end = all.find("END:VCARD", at);
  return all.substr(begin, end - begin);
}

// Imports each address book into a card file of its own and exports it as
// vCard 4.0, unfolded.
std::map<std::string, std::string> ExportsOfTheAddressBooks() {
  std::map<std::string, std::string> exports;
  for (const char* book : {"phone.vcf", "khard", "google.csv", "outlook.csv", "addressbook", "sheet.csv"}) {
    // Import appends to a card file that exists, so without these removals each book's export
    // would also hold the contacts of the books before it.
    std::filesystem::remove("BOOK.TSL");
    std::filesystem::remove("BOOK.tsn");
    RunResult imported = Tesport({"import", AddressBook(book), "book"});
    // EXPECT rather than ASSERT: a gtest ASSERT returns without a value and does not compile in a
    // function that returns a map.
    EXPECT_EQ(imported.status, 0) << book << ": " << imported.err;
    RunResult exported = Tesport({"export", "book"});
    EXPECT_EQ(exported.status, 0) << book << ": " << exported.err;
    exports[book] = Unfolded(exported.out);
  }
  return exports;
}

// One contact to look up and what its vCard must and must not say. `book` is a key of the exports
// map, the source's file name, and `fn` is the name in its escaped form. `lines` are matched
// whole, but `without` holds plain substrings, so an entry can end in \r\n to reject a cut value
// while accepting the full one that starts the same way.
struct Expectation {
  const char* book;
  const char* fn;
  std::vector<std::string> lines;    // content lines the contact's vCard has
  std::vector<std::string> without;  // texts its standard properties must not hold
};

// The vCard without its X-TESSEL- lines: what another client reads.
std::string StandardProperties(const std::string& vcard) {
  // Works line by line and expects unfolded text: the continuation of a folded X-TESSEL- line does
  // not start with the prefix and would be kept as if it were standard.
  std::string out;
  for (std::size_t start = 0; start < vcard.size();) {
    std::size_t end = vcard.find("\r\n", start);
    // `end` moves past the CRLF so that a kept line keeps its break. A last line without one ends
    // at the size of the text, which also ends the loop.
    end = end == std::string::npos ? vcard.size() : end + 2;
    if (vcard.compare(start, 9, "X-TESSEL-") != 0) out += vcard.substr(start, end - start);
    start = end;
  }
  return out;
}

// Looks up each row's vCard and tests it both ways. A contact that is not found ends the whole
// call, so the rows after it are not checked, while a wrong line or text is reported and the loop
// goes on. A `book` that is no key of `exports` makes at() throw.
void Check(const std::map<std::string, std::string>& exports, const std::vector<Expectation>& table,
           const char* item) {
  for (const Expectation& e : table) {
    std::string vcard = VcardOf(exports.at(e.book), e.fn);
    ASSERT_FALSE(vcard.empty()) << item << ": no vCard of " << e.fn << " in the export of " << e.book;
    for (const std::string& line : e.lines)
      EXPECT_NE(vcard.find("\r\n" + line + "\r\n"), std::string::npos) << item << ": " << e.fn << " lacks " << line
                                                                      << "\n" << vcard;
    // `lines` may name X-TESSEL- properties, but `without` is tested with these removed. They
    // carry the card's own text, so a label such as "Birthday:" may stand in X-TESSEL-NOTE and
    // must still be absent from what other clients read.
    std::string standard = StandardProperties(vcard);
    for (const std::string& text : e.without)
      EXPECT_EQ(standard.find(text), std::string::npos) << item << ": " << e.fn << " holds " << text << "\n" << vcard;
  }
}

// gtest builds a new fixture for each TEST_F, so every one of these tests imports and exports all
// six address books afresh.
class Fidelity : public ::testing::Test {
 protected:
  // Must stay declared before `exports`: members are initialized in this order, and the imports
  // that fill `exports` write BOOK.TSL into the scratch folder.
  ScratchDir dir;
  std::map<std::string, std::string> exports = ExportsOfTheAddressBooks();
};

// An expected full line shows that the value came back, and the rejected fragments show that the
// cut one is not there as well. Rejecting "\r\nNOTE:" means the note held nothing but recovered
// text; Aoife Byrne has a note of her own, so there only the "E-mail:" label must be gone.
TEST_F(Fidelity, ALineImportCutIsExportedWholeFromTheNoteAndNotRepeatedInIt) {
  Check(exports,
        {
            {"phone.vcf", "Sam Many-Numbers",
             {"EMAIL:sam.many-numbers@world-example.com", "ORG:Northern Lights Dental Practice"},
             {"EMAIL:sam.many-numbers@wor\r\n", "ORG:Northern Lights\r\n", "\r\nNOTE:"}},
            // Name, street and an e-mail longer than a note line, wrapped
            // over three lines of the note.
            {"phone.vcf", "Bartholomaeus-Maximilian Vereinigte-Elektrizitaetswerke-Sued",
             {"ADR:;;Obere Weinsteige an der alten Stadtmauer 144;Stuttgart;;70597;Deutschland",
              "EMAIL:bartholomaeus-maximilian.vereinigte-elektrizitaetswerke-sued@verwaltung.example.de"},
             {"\r\nNOTE:"}},
            {"khard", "Aoife Byrne", {"EMAIL:a.byrne@work.example.ie", "NOTE:Met at the conference."}, {"E-mail:"}},
            {"google.csv", "Larry Page", {"EMAIL:lpage@work.example.com"}, {"\r\nNOTE:"}},
        },
        "cut lines");
}

// ADR has seven parts: box, extension, street, city, region, code and country. A code such as "411
// 38" or "SW1A 1AA" has to land whole in the sixth, with none of it left in the city or region.
// Jana Novak has no country, so her value ends in a semicolon, and 94043 covers a code without a
// blank.
TEST_F(Fidelity, PostalCodesWithABlankAreReadBackAsImportWroteThem) {
  Check(exports,
        {
            {"phone.vcf", "Björn Andersson", {"ADR:;;Kungsgatan 12;Göteborg;;411 38;Sverige"}, {}},
            {"phone.vcf", "Jana Novak", {"ADR:;;Vodickova 7;Praha;;120 00;"}, {}},
            {"khard", "Aoife Byrne", {"ADR:;;14 Merrion Square;Dublin;;D02 XY45;Ireland"}, {}},
            {"khard", "Oliver Windsor", {"ADR:;;10 Downing Street;London;;SW1A 1AA;United Kingdom"}, {}},
            {"khard", "Femke de Vries", {"ADR:;;Damrak 1;Amsterdam;;1012 AB;Nederland"}, {}},
            {"khard", "Élise Tremblay", {"ADR:;;123 Rue Sainte-Catherine;Montréal;QC;H2X 1Y4;Canada"}, {}},
            {"google.csv", "Larry Page", {"ADR:;;1600 Amphitheatre Pkwy;Mountain View;CA;94043;USA"}, {}},
        },
        "postal codes");
}

// Each number must come out as written, with its extension, letters, dots or slash, next to the
// kind it had. VALUE=text allows this, since the value need not be a tel: URI.
TEST_F(Fidelity, PhonesWithExtensionsVanityLettersAndSeparatorsAreTel) {
  Check(exports,
        {
            {"phone.vcf", "Sam Many-Numbers",
             {"TEL;VALUE=text;TYPE=cell:+1 (555) 123-4567 ext. 89", "TEL;VALUE=text;TYPE=work:1-800-FLOWERS",
              "TEL;VALUE=text;TYPE=home:555.123.4567", "TEL;VALUE=text;TYPE=fax:089/1234-567"},
             {}},
            {"outlook.csv", "Maria Castellano", {"TEL;VALUE=text;TYPE=home:+1 (415) 555-0127 x204"}, {}},
        },
        "phones");
}

TEST_F(Fidelity, EveryTelHasATypeAbookKeepsAndTheNotesKindsComeBack) {
  // "TEL;VALUE=text:" with the colon straight after "text" can match only a TEL that has no TYPE,
  // so one search covers every phone of a book.
  for (const auto& [book, text] : exports) {
    EXPECT_EQ(text.find("TEL;VALUE=text:"), std::string::npos) << book << ": a TEL without TYPE";
    EXPECT_EQ(text.find("TYPE=voice"), std::string::npos) << book;
  }
  Check(exports,
        {
            // abook's phone, mobile, workphone and fax come back as they were.
            {"addressbook", "Walter Jankowski",
             {"TEL;VALUE=text;TYPE=home:(607) 555-0120", "TEL;VALUE=text;TYPE=cell:(607) 555-0122",
              "TEL;VALUE=text;TYPE=work:(607) 555-0121", "TEL;VALUE=text;TYPE=fax:(607) 555-0123"},
             {"Fax:"}},
            // Two phones of no kind the card knows: two kinds, not one.
            {"khard", "Aoife Byrne",
             {"TEL;VALUE=text;TYPE=home:+353 87 123 4567", "TEL;VALUE=text;TYPE=cell:+353 1 234 5678"}, {}},
        },
        "phone kinds");
}

// In the expected NOTE values "\\n" is a backslash and an n, the vCard escape for a line break
// inside a value, not the end of the content line.
TEST_F(Fidelity, OnlyALineWhoseLookOrImportSaysSoBecomesATypedProperty) {
  Check(exports,
        {
            {"phone.vcf", "Jana Novak", {"ORG:Acme"}, {}},
            {"outlook.csv", "Maria Castellano", {"ORG:Castellano & Ruiz LLP", "NOTE:Title: Attorney\\n\\nCall before 5 pm"},
             {}},
        },
        "typed properties");
  // A card file typed by hand: memo lines are free text, in card order.
  std::filesystem::copy_file(std::string(TESSEL_TESTS_DIR) + "/../data/ADDRESS.TSL", "SAMPLE.TSL");
  RunResult run = Tesport({"export", "sample"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string sample = Unfolded(run.out);
  // No import wrote this file, so nothing marks "Greenleaf Nursery" as an organization. It has to
  // appear in NOTE, as the table below expects, and "Birthday: Apr 12" likewise must not turn into
  // BDAY.
  EXPECT_EQ(sample.find("\r\nORG:"), std::string::npos);
  Check({{"sample", sample}},
        {
            {"sample", "Abernathy\\, Clara",
             {"ADR:;;1428 Willow Creek Road;Maple Falls;WA;98266;", "TEL;VALUE=text;TYPE=home:(360) 555-0142",
              "NOTE:Greenleaf Nursery\\nBirthday: Apr 12\\nLikes orchids\\nSpouse: Tom"},
             {"BDAY"}},
            // Line 3 of no address form: the lines stay text.
            {"sample", "Dr. Helen Okafor",
             {"TEL;VALUE=text;TYPE=home:(860) 555-0150"}, {"ADR:"}},
        },
        "a hand-made card file");
}

// Google joins several values of one field with ":::". Finding each number and address on a line
// of its own, and no ":::" in the standard properties, shows that the fields were split.
TEST_F(Fidelity, GooglesMultiValuesAreSeparatePhonesAndEmails) {
  Check(exports,
        {{"google.csv", "Larry Page",
          {"TEL;VALUE=text;TYPE=home:+1 650-555-0100", "TEL;VALUE=text;TYPE=cell:+1 650-555-0101",
           "TEL;VALUE=text;TYPE=work:+1 650-555-0102", "TEL;VALUE=text;TYPE=fax:+1 650-555-0199",
           "EMAIL:larry@example.com", "EMAIL:lpage@work.example.com"},
          {":::"}}},
        "multi-values");
}

TEST_F(Fidelity, ABirthdayKeepsItsCentury) {
  Check(exports,
        {
            {"phone.vcf", "Sam Many-Numbers", {"BDAY:19260502", "X-TESSEL-LINE9:26-05-02"}, {"Birthday:"}},
            {"phone.vcf", "Björn Andersson", {"BDAY:18410908"}, {}},
            {"phone.vcf", "Jana Novak", {"BDAY:19750412"}, {}},
            {"outlook.csv", "Maria Castellano", {"BDAY:19610214"}, {}},
        },
        "birthdays");
  // Two digits that read back right need no note.
  EXPECT_EQ(VcardOf(exports.at("phone.vcf"), "Jana Novak").find("X-TESSEL-NOTE"), std::string::npos);
  // The whole date rides in the note, where tessel shows it.
  std::string note = Unfolded(exports.at("phone.vcf"));
  EXPECT_NE(VcardOf(note, "Björn Andersson").find("X-TESSEL-NOTE:Birthday: 1841-09-08"), std::string::npos);
}

TEST(FidelityCsv, TheCsvExportHasTheSameFieldsInItsColumns) {
  ScratchDir dir;
  ASSERT_EQ(Tesport({"import", AddressBook("phone.vcf"), "book"}).status, 0);
  RunResult run = Tesport({"export", "--to", "csv", "book"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<CsvRow> rows = ParseCsv(run.out, ',', "out.csv");
  // Row 0 is the header, and rows 1 and 2 are read below, so fewer than three rows would index
  // past the end.
  ASSERT_GE(rows.size(), 3u);
  std::map<std::string, std::size_t> column;
  // Columns are found by their header text, so the test does not depend on their order. A header
  // that is missing makes at() throw in `field`, which fails the test.
  for (std::size_t i = 0; i < rows[0].fields.size(); ++i) column[rows[0].fields[i]] = i;
  auto field = [&](std::size_t row, const char* name) { return rows[row].fields.at(column.at(name)); };
  EXPECT_EQ(field(1, "Name"), "Sam Many-Numbers");
  EXPECT_EQ(field(1, "E-mail 2"), "sam.many-numbers@world-example.com");
  EXPECT_EQ(field(1, "Organization"), "Northern Lights Dental Practice");
  EXPECT_EQ(field(1, "Phone 4"), "089/1234-567");
  EXPECT_EQ(field(1, "Birthday"), "1926-05-02");
  // The full e-mail address and organization have columns of their own, so the note that carried
  // them leaves nothing for this one.
  EXPECT_EQ(field(1, "Notes"), "");
  EXPECT_EQ(field(2, "City"), "Göteborg");
  EXPECT_EQ(field(2, "Postal Code"), "411 38");
  EXPECT_EQ(field(2, "Country"), "Sverige");
}

TEST(FidelityRoundTrip, EveryAddressBookComesBackByteForByteThroughVcardAndCsv) {
  for (const char* book : {"phone.vcf", "khard", "google.csv", "outlook.csv", "addressbook", "sheet.csv"}) {
    for (const char* dest : {"out.vcf", "out.csv"}) {
      // A new folder for each of the twelve pairs of book and format, so that FIRST and SECOND
      // start out absent and neither import appends to older cards.
      ScratchDir dir;
      ASSERT_EQ(Tesport({"import", AddressBook(book), "first"}).status, 0) << book;
      ASSERT_EQ(Tesport({"export", "first", dest}).status, 0) << book << " " << dest;
      RunResult again = Tesport({"import", dest, "second"});
      ASSERT_EQ(again.status, 0) << book << " " << dest << ": " << again.err;
      // The blank before the 0 keeps "10 texts cut" from matching, and the line end rules out a
      // further clause about skipped contacts. An exported card already fits the card's columns
      // and characters, so its second import has nothing to change.
      EXPECT_NE(again.err.find(" 0 texts cut, 0 characters replaced\n"), std::string::npos) << again.err;
      EXPECT_EQ(ReadFileBytes("SECOND.TSL"), ReadFileBytes("FIRST.TSL")) << book << " " << dest;
      EXPECT_EQ(SizeOf("SECOND.tsn"), SizeOf("FIRST.tsn")) << book << " " << dest;
      // The sizes are compared for every book, but the bytes only where there are notes, since an
      // import without notes creates no note file to read.
      if (SizeOf("FIRST.tsn") > 0) {
        EXPECT_EQ(ReadFileBytes("SECOND.tsn"), ReadFileBytes("FIRST.tsn")) << book << " " << dest;
      }
    }
  }
}

}  // namespace
}  // namespace tessel::tesport
