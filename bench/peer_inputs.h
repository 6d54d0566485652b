// The inputs the tesport and tesprint benchmarks share with their peers:
// a phone's export of contacts, and the laser listing of a full card file.
#pragma once
#include <algorithm>
#include <string>

namespace tessel::bench {

// Contacts as a phone exports them: names, an address, two phones, two
// e-mails, an organisation, a birthday, a photo for some and a note for
// every fifth.
inline std::string Contacts(int count) {
  std::string out;
  for (int i = 1; i <= count; ++i) {
    std::string n = std::to_string(i);
    out += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:M\xC3\xBCller " + n + ";J\xC3\xBCrgen;;;\r\nFN:J\xC3\xBCrgen M\xC3\xBCller " + n +
           "\r\nADR;TYPE=home:;;" + n + " Main Street;Maple Falls;WA;98266;USA\r\n"
           "TEL;TYPE=cell:+1 360 555 " + std::to_string(1000 + i % 9000) + "\r\nTEL;TYPE=work:+1 360 555 0100\r\n"
           "EMAIL;TYPE=home:juergen" + n + "@example.com\r\nEMAIL;TYPE=work:jm" + n + "@acme.example\r\n"
           "ORG:Acme Corporation\r\nBDAY:1975-04-12\r\n";
    if (i % 10 == 0) out += "PHOTO;ENCODING=b;TYPE=JPEG:" + std::string(72, 'A') + "\r\n " + std::string(2000, 'B') + "\r\n";
    if (i % 5 == 0)
      out += "NOTE:Met at the fair in Maple Falls\\, likes tea and long walks. Call after six on weekdays\r\n"
             " \\, never on Sundays.\r\n";
    out += "END:VCARD\r\n";
  }
  return out;
}

inline std::string Field(const std::string& text, size_t width) {
  std::string field(width, ' ');
  field.replace(0, std::min(width, text.size()), text, 0, width);
  return field;
}

// The text of the laser listing of `cards` cards (14 a page), lines ended
// with CR LF, as tessel lays it out.
inline std::string ListingText(int cards) {
  std::string text;
  int page = 0;
  auto header = [&] {
    ++page;
    text += "    Contents Listing of: ADDRESS.TSL   Printed on: 12/23/26    Page_#:  " + std::to_string(page) +
            " \r\n\r\n\r\n";
  };
  header();
  for (int r = 1; r <= cards; ++r) {
    const std::string n = std::to_string(r);
    text += "    " + Field("Person " + n, 37) + " " + Field("Country", 37) + "\r\n";
    text += "    " + Field(n + " Long Road", 37) + " " + Field("555-" + n, 37) + "\r\n";
    text += "    " + Field("Town " + n, 37) + std::string(19, ' ') + Field(" " + n, 5) + "  \r\n";
    text += "\r\n";
    if (r % 14 == 0) {
      text += "\r\n";
      header();
    }
  }
  return text + "\r\n\r\n                **** End of Tessel Listing of ADDRESS.TSL ****\r\n";
}

// The laser listing as tessel sends it: the set-up, margins, the text and
// the reset.
inline std::string ListingJob(int cards) {
  const std::string esc = "\x1b";
  return esc + "E" + esc + "(10U" + esc + "&l1E" + esc + "&l 2 a 0 O" + esc + "(s 12 H" + esc + "&a1l&a255M" +
         ListingText(cards) + esc + "E";
}

}  // namespace tessel::bench
