// Reading the contacts of the sources an import names: vCard files, CSV
// files, abook's file, or a vdir (a folder of .vcf files). Without a
// format the content decides: BEGIN:VCARD makes a vCard, a [format]
// section abook's file, a folder a vdir, anything else CSV with a header
// row.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/console/text_stream.h"
#include "common/file_ops.h"
#include "tesport/contact.h"
#include "tesport/vcard_reader.h"

namespace tessel::tesport {

enum class Format { Vcard, Csv, Vdir, Abook };

// "vcard", "csv", "vdir", "abook"; nullopt for another word.
std::optional<Format> FormatFromName(std::string_view name);

struct SourceContacts {
  std::vector<Contact> contacts;
  std::vector<std::string> notices;  // for standard error (CSV columns passed over)
};

// The contacts of every source in order ("-" is standard input). Throws
// InputError for bad content, a source that cannot be read, a named pipe
// or device, or a folder where a file is expected (and the other way
// round).
SourceContacts ReadSources(const std::vector<std::string>& sources, std::optional<Format> format,
                           console::TextIn& standardInput, dosfile::FileOps& ops);

// The same, each contact handed to `take` as soon as it is read instead of
// being kept. Reading stops once more than `maxContacts` were read: `more`
// tells that the sources hold more than that, the rest unread.
struct SourcesRead {
  std::vector<std::string> notices;
  std::size_t contacts = 0;  // handed on
  bool more = false;         // more than maxContacts
};
SourcesRead ReadSources(const std::vector<std::string>& sources, std::optional<Format> format,
                        console::TextIn& standardInput, dosfile::FileOps& ops, const ContactSink& take,
                        std::size_t maxContacts = SIZE_MAX);

// The format of bytes read from a file, from their content.
Format DetectFormat(std::string_view bytes);

}  // namespace tessel::tesport
