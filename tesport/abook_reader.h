// Reads abook's address-book file: an INI-like text with a [format]
// section, then one section [0], [1], … per contact of key=value lines
// (name, email as a comma-separated list, address, address2, city, state,
// zip, country, phone, workphone, fax, mobile, nick, url, notes, and
// custom fields). Lines starting with "#" are comments.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "tesport/contact.h"

namespace tessel::tesport {

// True when the first section of the text is [format].
bool LooksLikeAbook(std::string_view bytes);

// The contacts in section order. Throws InputError for a line that is
// neither a section, a key=value pair, a comment nor blank.
std::vector<Contact> ReadAbook(std::string_view bytes, const std::string& fileName);

}  // namespace tessel::tesport
