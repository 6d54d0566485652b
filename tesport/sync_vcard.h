// One vCard as sync sees it: its content lines, each kept as it came
// (folding included) until sync changes it, and the cards the import
// mapping makes of it. A card that changed is written into the vCard
// property by property: only what its changed fields map to is replaced,
// every other line (PHOTO, further e-mails, categories, what the phone
// added) stays byte for byte.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tesport/contact.h"
#include "tesport/sync_card.h"

namespace tessel::tesport {

struct VcardLines {
  struct Line {
    std::string text;  // unfolded
    std::string raw;   // as in the file, lines ending CRLF; empty once changed
  };
  std::vector<Line> lines;  // BEGIN:VCARD … END:VCARD

  static VcardLines Parse(std::string_view bytes);
  std::string Bytes() const;
  // The unescaped value of the first property of this name ("" when none).
  std::string Value(std::string_view name) const;
};

// A property line's name: upper case, without its group.
std::string PropertyName(std::string_view line);

// The content of a vCard for "unchanged": unfolded, line ends normalised,
// blank lines, REV and PRODID left out.
std::string NormalForm(std::string_view bytes);

// A vCard file's one contact; InputError when it cannot be read or holds
// no vCard or more than one.
Contact ReadOneContact(std::string_view bytes, const std::string& fileName);

// The card the import mapping makes of the standard properties alone.
SyncCard StandardCard(const Contact& contact);
// The card a vCard gives when it is new to sync: its X-TESSEL- copy when
// that agrees with its standard properties, else the standard properties.
SyncCard FullCard(const Contact& contact);
// The X-TESSEL- copy, when the vCard has one that agrees with its
// standard properties.
std::optional<SyncCard> FreshCopy(const Contact& contact);

// The vCard `bytes`, which reads as the card `was`, changed so that it
// reads as `now`: the properties of the fields that differ are replaced,
// the X-TESSEL- copy written anew, REV updated where there is one. `uid`
// for the copy's vCard.
std::string PatchVcard(std::string_view bytes, const SyncCard& was, const SyncCard& now, std::string_view uid);

}  // namespace tessel::tesport
