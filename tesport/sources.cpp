#include "tesport/sources.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "common/file_names.h"
#include "tesport/abook_reader.h"
#include "tesport/csv_contacts.h"
#include "tesport/text_trim.h"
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

// A file opened for reading (its name found without regard to case) and
// closed once ReadThenClose is done with it.
class FileSource : public ByteSource {
 public:
  FileSource(const std::string& path, dosfile::FileOps& ops) : path_(path), ops_(ops) {
    std::string found;
    if (LookUpNoCase("", path, found, ops) < 0) throw InputError(path, 0, std::strerror(errno));
    dosfile::FileStatus status = dosfile::OpenRegularFile(found.empty() ? path : found, fd_, "Read", ops);
    if (status) return;
    switch (status.errorNumber) {
      case EINVAL: throw InputError(path, 0, "not a regular file (a named pipe or a device); nothing read from it");
      case EISDIR: throw InputError(path, 0, "is a folder, not a file");
      default: throw InputError(path, 0, std::strerror(status.errorNumber));
    }
  }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  // Reads the file with `read`, then closes it, whatever the reading
  // ends with.
  template <typename Read>
  void ReadThenClose(Read read) {
    try {
      read(*this);
    } catch (...) {
      ops_.Close(fd_);
      throw;
    }
    ops_.Close(fd_);
  }

  std::size_t Read(char* into, std::size_t room) override {
    const ssize_t got = dosfile::ReadFully(ops_, fd_, into, room);
    if (got < 0) throw InputError(path_, 0, std::strerror(errno));
    return std::size_t(got);
  }

 private:
  const std::string& path_;
  dosfile::FileOps& ops_;
  int fd_ = -1;
};

// Standard input.
class StandardInput : public ByteSource {
 public:
  explicit StandardInput(console::TextIn& in) : in_(in) {}
  std::size_t Read(char* into, std::size_t room) override {
    const long got = in_.Read(into, room);
    if (got < 0) throw InputError("(standard input)", 0, std::strerror(errno));
    return std::size_t(got);
  }

 private:
  console::TextIn& in_;
};

// The first piece of a source, enough to tell its format.
std::string FirstPiece(ByteSource& source) {
  std::string piece(kReadPiece, '\0');
  std::size_t got = 0;
  for (std::size_t n; got < piece.size() && (n = source.Read(piece.data() + got, piece.size() - got)) > 0;) got += n;
  piece.resize(got);
  return piece;
}

// The rest of a source after `start`, all of it.
std::string AllOf(std::string start, ByteSource& source) {
  char piece[kReadPiece];
  for (std::size_t n; (n = source.Read(piece, sizeof piece)) > 0;) start.append(piece, n);
  return start;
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

// The notice of a CSV file's columns that no card takes.
void NoteUnknownColumns(const std::string& name, const std::vector<std::string>& columns, Reading& out) {
  if (columns.empty()) return;
  std::string notice = name + ": columns not imported:";
  for (std::size_t i = 0; i < columns.size(); ++i) notice += (i ? ", " : " ") + columns[i];
  out.notices.push_back(notice);
}

void ReadBytes(const std::string& name, std::string_view bytes, std::optional<Format> format, Reading& out) {
  Format f = format.value_or(DetectFormat(bytes));
  if (f == Format::Vcard) {
    out.count += ReadVcards(bytes, name, out.take, out.Left());
  } else if (f == Format::Abook) {
    out.Take(ReadAbook(bytes, name));
  } else {
    CsvImport csv = ReadCsvContacts(bytes, name);
    NoteUnknownColumns(name, csv.unknownColumns, out);
    out.Take(std::move(csv.contacts));
  }
}

// Whether `start` holds all of the line that tells abook's file from CSV:
// its first line that is neither empty nor a comment.
bool TellsAbookFromCsv(std::string_view start) {
  start = SkipBom(start);
  for (std::size_t end; (end = start.find_first_of("\r\n")) != std::string_view::npos; start.remove_prefix(end + 1))
    if (end > 0 && start[0] != '#') return true;
  return false;
}

// A source whose content decides its format when none is given, read
// piece by piece; one that ends before its start tells anything is read
// whole, and the whole decides.
void ReadSource(const std::string& name, ByteSource& source, std::optional<Format> format, Reading& out) {
  std::string start = FirstPiece(source);
  // A start that tells nothing yet (blank lines and comments only, or no
  // line end) grows until it does, up to a bound past which it is CSV.
  while (!format && !start.empty() && start.size() % kReadPiece == 0 && start.size() < kMaxPropertyBytes &&
         !LooksLikeVcard(start) && !TellsAbookFromCsv(start)) {
    const std::string more = FirstPiece(source);
    if (more.empty()) break;
    start += more;
  }
  if (format == Format::Vcard || (!format && LooksLikeVcard(start))) {
    out.count += ReadVcards(std::move(start), source, name, out.take, out.Left());
    return;
  }
  if (format == Format::Abook || (!format && TellsAbookFromCsv(start) && LooksLikeAbook(start))) {
    out.count += ReadAbook(std::move(start), source, name, out.take, out.Left());
    return;
  }
  if (format == Format::Csv || (!format && (TellsAbookFromCsv(start) || start.size() >= kMaxPropertyBytes))) {
    std::vector<std::string> unknownColumns;
    out.count += ReadCsvContacts(std::move(start), source, name, out.take, out.Left(), unknownColumns);
    NoteUnknownColumns(name, unknownColumns, out);
    return;
  }
  ReadBytes(name, AllOf(std::move(start), source), format, out);
}

void ReadVdir(const std::string& folder, dosfile::FileOps& ops, Reading& out) {
  std::vector<std::string> names;
  if (ops.ListDirectory(folder, names) != 0) throw InputError(folder, 0, std::strerror(errno));
  std::erase_if(names, [](const std::string& name) { return name[0] == '.' || !IsVcardFileName(name); });
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (out.Full()) return;
    std::string path = folder + (folder.ends_with("/") ? "" : "/") + name;
    std::size_t read = 0;
    FileSource(path, ops).ReadThenClose(
        [&](FileSource& source) { read = ReadVcards(FirstPiece(source), source, path, out.take, out.Left()); });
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
      StandardInput source(standardInput);
      ReadSource("(standard input)", source, format, out);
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
    else {
      FileSource(source, ops).ReadThenClose([&](FileSource& file) { ReadSource(source, file, format, out); });
    }
  }
  result.contacts = out.count;
  result.more = out.Full();
  return result;
}

}  // namespace tessel::tesport
