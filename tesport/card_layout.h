// How a contact becomes a card and a note:
//   line 1  the formatted name (else the organisation, an e-mail, a phone)
//   line 2  the street of the first address
//   line 3  its locality, region and postal code ("Maple Falls, WA 98266"),
//           and the country when it fits
//   line 4  the first phone          line 5  the first e-mail
//   memo 1  the organisation         memo 2  the second phone
//   memo 3  the second e-mail        memo 4  the birthday as yy-mm-dd
// The rest (further phones, e-mails and addresses, URLs, labelled extras,
// the full text of every value that had to be cut, then the contact's own
// note) goes into the note, wrapped at word boundaries into 21 lines of
// 75 characters. A contact whose data all fits on the card gets no note.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "common/card.h"
#include "common/note_slot.h"
#include "tesport/contact.h"
#include "tesport/held_note.h"
#include "tesport/unicode_text.h"

namespace tessel::tesport {

struct ImportedCard {
  CardRecord record;            // noteNumber 9 (or the raw no-note byte) until a note number is given
  HeldNote note;
  std::string label;            // "Name (FILE:LINE)" for messages
};

// Every text the layout cut or transliterated is counted in `tally` and
// listed in its changes. A birthday whose two-digit year the export would
// read as another century keeps its whole date in the note
// ("Birthday: 1926-05-02"); phones beyond the card's two are labelled by
// their kind ("Mobile: …", "Work phone: …", "Home phone: …", "Phone: …").
ImportedCard LayOutContact(const Contact& contact, ImportTally& tally);

// A card of a contact that had nothing for one: blank lines, no note.
bool HasNoText(const ImportedCard& card);

// "Maple Falls, WA 98266": locality, then region and postal code.
std::string LocalityLine(const Address& address);

// A birthday as Alt+D writes dates (yy-mm-dd), "--mm-dd" without a year;
// a text that reads as no date stays as it is.
std::string BirthdayText(std::string_view birthday);

// Paragraphs (separated by "\n") wrapped at word boundaries into lines of
// at most `width` characters; a word longer than a line is broken.
std::vector<std::string> WrapText(std::string_view text, std::size_t width);

}  // namespace tessel::tesport
