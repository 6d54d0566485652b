// Reads abook's address-book file: an INI-like text with a [format]
// section, then one section [0], [1], … per contact of key=value lines
// (name, email as a comma-separated list, address, address2, city, state,
// zip, country, phone, workphone, fax, mobile, nick, url, notes, and
// custom fields). Lines starting with "#" are comments.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "tesport/byte_source.h"
#include "tesport/contact.h"

namespace tessel::tesport {

// True when the first section of the text is [format].
bool LooksLikeAbook(std::string_view bytes);

// The contacts in section order. Throws InputError for a line that is
// neither a section, a key=value pair, a comment nor blank.
std::vector<Contact> ReadAbook(std::string_view bytes, const std::string& fileName);

// The same from a source read in pieces: `start`, bytes already taken
// from it, first. Each contact is handed to `take` once its section ends,
// and reading stops once more than `maxContacts` were: only the section
// being read is held (a line up to its first MiB, a contact up to 4096
// key=value lines). Returns how many were handed on.
std::size_t ReadAbook(std::string start, ByteSource& rest, const std::string& fileName, const ContactSink& take,
                      std::size_t maxContacts);

}  // namespace tessel::tesport
