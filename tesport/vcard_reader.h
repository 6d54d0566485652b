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

#include "tesport/byte_source.h"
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
std::size_t ReadVcards(std::string_view bytes, const std::string& fileName, const ContactSink& take,
                       std::size_t maxContacts = SIZE_MAX);

// Of a property a card takes something from, kMaxPropertyBytes are held
// (byte_source.h); properties no card takes (PHOTO, KEY …) are passed
// over, whatever their length, without being held.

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
