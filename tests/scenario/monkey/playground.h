// The directory the manager's monkey plays in, and the trouble it makes on
// the disk between two keys.
#pragma once
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "common/file_names.h"
#include "support/program_fixture.h"

namespace tessel::testing::monkey {

namespace fs = std::filesystem;

constexpr int kNoteSlot = 1617;

inline std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper((unsigned char)c));
  return text;
}

inline std::string NoteSlot(const std::string& firstLine) {
  std::string slot;
  for (int line = 1; line <= 21; ++line) {
    std::string text = line == 1 ? firstLine : "";
    text.resize(75, ' ');
    slot += text + "\r\n";
  }
  return slot;
}

// The directory the monkey plays in: root/work is where the program
// starts, root/work/sub holds a second ADDRESS.TSL; HOME is the root.
struct Playground {
  explicit Playground(const fs::path& root) : root(root) {
    fs::create_directories(root / "work" / "sub");
    Seed("work/ADDRESS.TSL", CardBytes({MakeCard({"Alder", "1 Oak Road"}, 10), MakeCard({"Birch", "", "x"}),
                                        MakeCard({"Cedar", "3 Elm Street", "", "", "", "memo"}, 11),
                                        MakeCard({"Damson"}), MakeCard({"12+30", "7x6"})}));
    Seed("work/ADDRESS.TSN", NoteSlot("Note of Alder") + NoteSlot("Note of Cedar"));
    Seed("work/OTHER.TSL", CardBytes({MakeCard({"Other one"}), MakeCard({"Other two"}), MakeCard({"Other three"})}));
    Seed("work/CAPTURE.TSL", CardBytes({MakeCard({"Captured"}), MakeCard({"Captured too"})}));
    Seed("work/TAIL.TSL", CardBytes({MakeCard({"Tail one"}), MakeCard({"Tail two"})}) + std::string(100, 'T'));
    Seed("work/TAIL.TSN", NoteSlot("Tail note") + std::string(40, 'n'));
    Seed("work/EMPTY.TSL", "");
    // One record short of the limit, and one too many to load.
    Seed("work/BIG.TSL", CardBytes(std::vector<CardRecord>(std::size_t(store::kStartMaxRecords - 3), MakeCard({"Big"}))));
    Seed("work/HUGE.TSL", CardBytes(std::vector<CardRecord>(std::size_t(store::kStartMaxRecords + 2), MakeCard({"Huge"}))));
    // Card files whose names the program cannot take as they are: long,
    // with a blank, an escape sequence, UTF-8 and bytes that are no UTF-8.
    for (const char* odd : {"a-very-long-file-name-indeed.tsl", "sp ace.tsl", "\x1b[31m.tsl", "caf\xc3\xa9.tsl",
                            "\xff\xfe.TSL"})
      Seed(std::string("work/") + odd, CardBytes({MakeCard({odd})}));
    // Names of card files that are no files: a directory and a named pipe.
    fs::create_directory(root / "work" / "DIR.TSL");
    ::mkfifo((root / "work" / "PIPE.TSL").c_str(), 0644);
    // Text files for the note import: a short one, one without Ctrl+Z and
    // a long one; and a directory that the import's picker must not list.
    Seed("work/MEMO.TXT", "Dear Alder,\r\n\tsee you at ten\r\n\x1Aignored");
    Seed("work/LONG.TXT", std::string(5000, 'L') + "\r\n");
    Seed("work/NOEND.TXT", "no end of text");
    fs::create_directory(root / "work" / "FOLDER.TXT");
    Seed("work/sub/ADDRESS.TSL", CardBytes({MakeCard({"Sub one"}), MakeCard({"Sub two"})}));
    fs::current_path(root / "work");
    ::setenv("HOME", root.c_str(), 1);
    // Printer bytes stay in the playground.
    ::setenv("TESSEL_PRINTER", (root / "printer.out").c_str(), 1);
  }
  void Seed(const std::string& name, const std::string& bytes) {
    WriteFileBytes(root / name, bytes);
    seeded[fs::weakly_canonical(root / name)] = bytes;
  }
  bool Inside(const fs::path& path) const {
    const fs::path resolved = fs::weakly_canonical(path);
    auto [end, _] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    return end == root.end();
  }

  fs::path root;
  std::map<fs::path, std::string> seeded;
};

// What a file looked like at the last check.
struct FileStamp {
  ino_t inode = 0;
  off_t size = -1;
  timespec modified{};
  bool operator==(const FileStamp& o) const {
    return inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec;
  }
};

inline FileStamp StampOf(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return {info.st_ino, info.st_size, info.st_mtim};
}

// Trouble on the disk between two keys, as action codes of the key list:
// 0 lifts the file size limit, 1-5 set one (a full disk, as writes past it
// fail), 10/11 put a directory in the way of the save's temp file and take
// it away, 12/13 the same for the open file's card backup, 14-21 named
// pipes in the way, 22/23 a directory in the way of the note file's temp
// file.
inline void DiskTrouble(int action, const Program& program) {
  static constexpr rlim_t kLimits[] = {0, 768, 4096, 65536, 300000};
  std::error_code error;
  const std::string name = program.table.cardFileName;
  const std::string backup = name.size() > 3 ? name.substr(0, name.size() - 3) + "$$L" : "";
  const std::string notes = name.size() > 3 ? name.substr(0, name.size() - 3) + "tsn" : "";
  switch (action) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: {
      const rlim_t limit = action == 0 ? RLIM_INFINITY : kLimits[action - 1];
      const rlimit bounds{limit, RLIM_INFINITY};
      ::setrlimit(RLIMIT_FSIZE, &bounds);
      break;
    }
    case 10: fs::create_directory("tempfile.$$$", error); break;
    case 11:
      if (fs::is_directory("tempfile.$$$")) fs::remove("tempfile.$$$", error);
      break;
    case 12:
      if (!backup.empty() && dosfile::FindFileNoCase("", backup).empty()) fs::create_directory(backup, error);
      break;
    case 13:
      if (!backup.empty() && fs::is_directory(backup)) fs::remove(backup, error);
      break;
    // Named pipes under the names of the temp file, the backup and the
    // capture file (the capture file itself set aside, and put back).
    case 14: ::mkfifo("tempfile.$$$", 0644); break;
    case 15:
      if (fs::is_fifo("tempfile.$$$")) fs::remove("tempfile.$$$", error);
      break;
    case 16:
      if (!backup.empty() && dosfile::FindFileNoCase("", backup).empty()) ::mkfifo(backup.c_str(), 0644);
      break;
    case 17:
      if (!backup.empty() && fs::is_fifo(backup)) fs::remove(backup, error);
      break;
    case 18:
      if (fs::is_regular_file("CAPTURE.TSL")) fs::rename("CAPTURE.TSL", "CAPTURE.SET", error);
      if (dosfile::FindFileNoCase("", "CAPTURE.TSL").empty()) ::mkfifo("CAPTURE.TSL", 0644);
      break;
    case 20:
      if (!notes.empty() && dosfile::FindFileNoCase("", notes).empty()) ::mkfifo(notes.c_str(), 0644);
      break;
    case 21:
      if (!notes.empty() && fs::is_fifo(notes)) fs::remove(notes, error);
      break;
    case 22:
      if (!notes.empty()) fs::create_directory(dosfile::DiskName(notes) + ".$$$", error);
      break;
    case 23:
      if (!notes.empty() && fs::is_directory(dosfile::DiskName(notes) + ".$$$"))
        fs::remove(dosfile::DiskName(notes) + ".$$$", error);
      break;
    case 19:
      if (fs::is_fifo("CAPTURE.TSL")) fs::remove("CAPTURE.TSL", error);
      if (fs::exists("CAPTURE.SET") && !fs::exists("CAPTURE.TSL")) fs::rename("CAPTURE.SET", "CAPTURE.TSL", error);
      break;
    default: break;
  }
}

}  // namespace tessel::testing::monkey
