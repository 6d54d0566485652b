// Reads vCard files, versions 2.1, 3.0 and 4.0: unfolding (and the
// quoted-printable soft line breaks of 2.1), grouped properties, CHARSET
// and ENCODING parameters, escaped values. Properties that no card line
// or note takes (PHOTO, UID, KEY …) are passed over.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tesport/contact.h"

namespace tessel::tesport {

// The contacts of one vCard file's bytes, in file order. Throws
// InputError (with `fileName` and the line) for a line that is no
// property, text outside BEGIN:VCARD … END:VCARD, or a card never ended.
// Reading stops once it has more than `maxContacts`: the caller then knows
// there are too many, without the rest being read.
std::vector<Contact> ReadVcards(std::string_view bytes, const std::string& fileName,
                                std::size_t maxContacts = SIZE_MAX);

// Each contact handed on as soon as it is read, none kept: an import holds
// only what it makes of them. Returns how many were read.
using ContactSink = std::function<void(Contact&&)>;
std::size_t ReadVcards(std::string_view bytes, const std::string& fileName, const ContactSink& take,
                       std::size_t maxContacts = SIZE_MAX);

// Where a reader gets its bytes, piece by piece.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `room` bytes into `into`: how many, 0 at the end. Throws
  // InputError when the source cannot be read.
  virtual std::size_t Read(char* into, std::size_t room) = 0;
};

// The most of a property, unfolded, that a card takes something from:
// the rest of a longer one is passed over (a card and its note hold far
// less, so the value is cut all the same), and memory stays bounded
// whatever a file holds. Properties no card takes (PHOTO, KEY …) are
// passed over, whatever their length, without being held.
inline constexpr std::size_t kMaxPropertyBytes = std::size_t(1) << 20;

// The size of the pieces a source is read in.
inline constexpr std::size_t kReadPiece = 32768;

// The same from a source read in pieces: `start`, bytes already taken
// from it, first (its room is then the reader's buffer). Only the piece in
// hand and the property being read are held.
std::size_t ReadVcards(std::string start, ByteSource& rest, const std::string& fileName,
                       const ContactSink& take, std::size_t maxContacts = SIZE_MAX);

// True when the text (after a byte-order mark and blank lines) begins with
// BEGIN:VCARD.
bool LooksLikeVcard(std::string_view bytes);

// Undoes the escapes of a text value: \n and \N a line end, \\ \, \; \:
// the character itself; any other backslash stays.
std::string UnescapeText(std::string_view value);

}  // namespace tessel::tesport
