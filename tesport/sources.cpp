#include "tesport/sources.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "tesport/abook_reader.h"
#include "tesport/csv_contacts.h"
#include "tesport/vcard_reader.h"

namespace tessel::tesport {
namespace {

// True for a folder, false for anything else or nothing there (a name is
// then looked for without regard to case as the file is read). One that
// cannot be looked at is refused with the system's words.
bool IsFolder(const std::string& path, dosfile::FileOps& ops) {
  struct stat st;
  if (ops.Stat(path, &st) == 0) return S_ISDIR(st.st_mode);
  if (errno == ENOENT || errno == ENOTDIR) return false;
  throw InputError(path, 0, std::strerror(errno));
}

std::string ReadFile(const std::string& path, dosfile::FileOps& ops) {
  std::string bytes;
  dosfile::FileStatus status = dosfile::ReadWholeFile(path, bytes, "Read", ops);
  if (status) return bytes;
  switch (status.errorNumber) {
    case EINVAL: throw InputError(path, 0, "not a regular file (a named pipe or a device); nothing read from it");
    case EISDIR: throw InputError(path, 0, "is a folder, not a file");
    default: throw InputError(path, 0, std::strerror(status.errorNumber));
  }
}

bool IsVcardFileName(std::string_view name) {
  auto ends = [&](std::string_view ext) {
    if (name.size() <= ext.size()) return false;
    std::string_view tail = name.substr(name.size() - ext.size());
    return std::equal(tail.begin(), tail.end(), ext.begin(),
                      [](char a, char b) { return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b; });
  };
  return ends(".vcf") || ends(".vcard");
}

// Where the contacts go, and how many more are wanted.
struct Reading {
  const ContactSink& take;
  std::size_t maxContacts;
  std::size_t count = 0;
  std::vector<std::string>& notices;

  bool Full() const { return count > maxContacts; }
  std::size_t Left() const { return maxContacts - count; }
  void Take(std::vector<Contact>&& contacts) {
    for (Contact& c : contacts) {
      if (Full()) return;
      ++count;
      take(std::move(c));
    }
  }
};

void ReadBytes(const std::string& name, std::string_view bytes, std::optional<Format> format, Reading& out) {
  Format f = format.value_or(DetectFormat(bytes));
  if (f == Format::Vcard) {
    out.count += ReadVcards(bytes, name, out.take, out.Left());
  } else if (f == Format::Abook) {
    out.Take(ReadAbook(bytes, name));
  } else {
    CsvImport csv = ReadCsvContacts(bytes, name);
    if (!csv.unknownColumns.empty()) {
      std::string notice = name + ": columns not imported:";
      for (std::size_t i = 0; i < csv.unknownColumns.size(); ++i)
        notice += (i ? ", " : " ") + csv.unknownColumns[i];
      out.notices.push_back(notice);
    }
    out.Take(std::move(csv.contacts));
  }
}

void ReadVdir(const std::string& folder, dosfile::FileOps& ops, Reading& out) {
  std::vector<std::string> names;
  if (ops.ListDirectory(folder, names) != 0) throw InputError(folder, 0, std::strerror(errno));
  std::erase_if(names, [](const std::string& name) { return name[0] == '.' || !IsVcardFileName(name); });
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (out.Full()) return;
    std::string path = folder + (folder.ends_with("/") ? "" : "/") + name;
    std::string bytes = ReadFile(path, ops);
    std::size_t read = ReadVcards(bytes, path, out.take, out.Left());
    if (read == 0) throw InputError(path, 0, "holds no vCard");
    out.count += read;
  }
}

}  // namespace

std::optional<Format> FormatFromName(std::string_view name) {
  if (name == "vcard") return Format::Vcard;
  if (name == "csv") return Format::Csv;
  if (name == "vdir") return Format::Vdir;
  if (name == "abook") return Format::Abook;
  return std::nullopt;
}

Format DetectFormat(std::string_view bytes) {
  if (LooksLikeVcard(bytes)) return Format::Vcard;
  if (LooksLikeAbook(bytes)) return Format::Abook;
  return Format::Csv;
}

SourceContacts ReadSources(const std::vector<std::string>& sources, std::optional<Format> format,
                           console::TextIn& standardInput, dosfile::FileOps& ops) {
  SourceContacts out;
  out.notices = ReadSources(sources, format, standardInput, ops,
                            [&](Contact&& c) { out.contacts.push_back(std::move(c)); })
                    .notices;
  return out;
}

SourcesRead ReadSources(const std::vector<std::string>& sources, std::optional<Format> format,
                        console::TextIn& standardInput, dosfile::FileOps& ops, const ContactSink& take,
                        std::size_t maxContacts) {
  SourcesRead result;
  Reading out{take, maxContacts, 0, result.notices};
  for (const std::string& source : sources) {
    if (out.Full()) break;
    if (source == "-") {
      if (format == Format::Vdir) throw InputError("-", 0, "standard input cannot be a vdir folder");
      std::string bytes;
      char piece[65536];
      for (long n; (n = standardInput.Read(piece, sizeof piece)) != 0;) {
        if (n < 0) throw InputError("(standard input)", 0, std::strerror(errno));
        bytes.append(piece, std::size_t(n));
      }
      ReadBytes("(standard input)", bytes, format, out);
      continue;
    }
    bool folder = IsFolder(source, ops);
    if (folder && format && format != Format::Vdir) throw InputError(source, 0, "is a folder, not a file");
    if (!folder && format == Format::Vdir) {
      struct stat st;
      throw InputError(source, 0, ops.Stat(source, &st) == 0 ? "is not a folder (a vdir is a folder of .vcf files)"
                                                             : std::strerror(errno));
    }
    if (folder) ReadVdir(source, ops, out);
    else ReadBytes(source, ReadFile(source, ops), format, out);
  }
  result.contacts = out.count;
  result.more = out.Full();
  return result;
}

}  // namespace tessel::tesport
