// The viewer under a key monkey: made-up keys and clicks on a directory of
// card files with odd contents (NUL and control bytes, "~", short tails,
// files shorter than a record, an empty file) and odd names (escape
// sequences, bad UTF-8, a named pipe, a directory), some of which shrink or
// grow while they are viewed. The viewer is started again whenever it ends.
// Before every key: no file changed or appeared, the record window shows
// the record's bytes as the file holds them, the record number is in range,
// paging and searching went where the key table and a plain scan say, and
// the cursor and the kit's windows are sound.
//
// Longer hunts: MONKEY_SEEDS=1-500 MONKEY_KEYS=20000.
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include "scenario/monkey/key_monkey.h"
#include "tesview/record_search.h"
#include "tesview_fixture.h"

namespace tessel::tesview {
namespace {

namespace fs = std::filesystem;
using testing::monkey::MonkeyConsole;

std::string RandomBytes(std::mt19937& rng, std::size_t size) {
  std::string bytes(size, ' ');
  std::uniform_int_distribution<int> kind(0, 9), any(0, 255), low(0, 31), text(32, 126);
  for (char& c : bytes) {
    const int k = kind(rng);
    c = char(k == 0 ? low(rng) : k == 1 ? any(rng) : k == 2 ? '~' : text(rng));
  }
  return bytes;
}

// Inode, size and modification time: what changes when a file is written.
struct Stamp {
  ino_t inode = 0;
  off_t size = -1;
  long seconds = 0, nanoseconds = 0;
  bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return {info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

// The directory the viewer runs in, and what each file should hold.
struct Shelf {
  explicit Shelf(std::mt19937& rng) {
    Put("ADDRESS.TSL", CardFileBytes(StoryRecords(4)));
    Put("odd.tsl", RandomBytes(rng, 256 * 3));
    Put("Tail.Tsl", CardFileBytes(StoryRecords(2)) + RandomBytes(rng, 100));
    Put("SHORT.TSL", RandomBytes(rng, 100));
    Put("EMPTY.TSL", "");
    Put("BIG.TSL", CardFileBytes(StoryRecords(300)));
    Put("NOTES.TXT", "not a card file\r\n");
    for (const char* odd : {"a-very-long-file-name-indeed.tsl", "sp ace.tsl", "\x1b[31m.tsl", "caf\xc3\xa9.tsl",
                            "\xff\xfe.TSL"})
      Put(odd, CardFileBytes(StoryRecords(2)));
    // Card file names that are no files: a named pipe and a directory.
    ::mkfifo("PIPE.TSL", 0644);
    fs::create_directory("DIR.TSL");
  }
  void Put(const std::string& name, const std::string& bytes) {
    testing::WriteFileBytes(name, bytes);
    files[name] = bytes;
    stamps[name] = StampOf(name);
  }
  // Another program changes a file meanwhile: cut short or grown, as the
  // action number (a seed of its own) says.
  void Disturb(int action) {
    std::mt19937 rng{uint32_t(action)};
    static const std::vector<std::string> names = {"ADDRESS.TSL", "odd.tsl", "Tail.Tsl", "BIG.TSL"};
    const std::string& name = names[std::uniform_int_distribution<std::size_t>(0, names.size() - 1)(rng)];
    std::string bytes = files[name];
    if (std::uniform_int_distribution<int>(0, 1)(rng) == 0)
      bytes.resize(std::uniform_int_distribution<std::size_t>(0, bytes.size())(rng));
    else
      bytes += RandomBytes(rng, std::uniform_int_distribution<std::size_t>(1, 700)(rng));
    Put(name, bytes);
  }
  std::map<std::string, std::string> files;
  std::map<std::string, Stamp> stamps;
};

class Checker {
 public:
  Checker(Viewer& viewer, const Shelf& shelf) : viewer_(viewer), shelf_(shelf) {}

  std::string Check() {
    std::string fault = CheckDirectory();
    if (fault.empty()) fault = CheckRecord();
    if (fault.empty()) fault = CheckWindow();
    if (fault.empty()) {
      const console::Screen& s = viewer_.console.screen();
      if (s.cursorVisible() && !console::Screen::Inside(s.cursorRow(), s.cursorColumn())) fault = "cursor off the screen";
    }
    if (fault.empty()) fault = windows_.Check(viewer_.kit, viewer_.console.screen());
    if (fault.empty()) fault = CheckSearch();
    if (fault.empty()) fault = CheckPaging();
    return fault;
  }

  // The viewer never writes, creates or deletes a file.
  std::string CheckDirectory() const {
    std::size_t count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::current_path())) {
      const std::string name = entry.path().filename().string();
      if (name == "PIPE.TSL" || name == "DIR.TSL") {
        if (entry.is_regular_file()) return name + " became a file";
        continue;
      }
      const auto expected = shelf_.files.find(name);
      if (expected == shelf_.files.end()) return "a file " + name + " appeared";
      // Read again only when the file's stamp moved since it was written.
      if (!(StampOf(entry.path()) == shelf_.stamps.at(name)) &&
          testing::ReadFileBytes(entry.path()) != expected->second)
        return name + " changed";
      ++count;
    }
    return count == shelf_.files.size() ? "" : "a file disappeared";
  }

 private:
  std::string CheckRecord() const {
    if (viewer_.file.fd < 0) return "";
    const int64_t count = viewer_.file.recordCount;
    if (viewer_.viewRecord < 1 || viewer_.viewRecord > std::max<int64_t>(count, 1))
      return "viewRecord " + std::to_string(viewer_.viewRecord) + " outside 1-" + std::to_string(count);
    return "";
  }

  // With only the record window open, it shows the bytes of the record as
  // the file holds them now (spaces where the file has become shorter).
  std::string CheckWindow() const {
    const kit::Kit& kit = viewer_.kit;
    if (viewer_.file.fd < 0 || !kit::WindowOpen(kit, kRecordWindow)) return "";
    for (int n = 2; n <= kit::kMaxWindows; ++n)
      if (kit::WindowOpen(kit, n)) return "";
    const auto file = shelf_.files.find(viewer_.file.name);
    if (file == shelf_.files.end()) return "viewing " + viewer_.file.name + ", which is not on the shelf";
    std::string record(256, ' ');
    const std::size_t offset = std::size_t(viewer_.viewRecord - 1) * 256;
    if (offset < file->second.size()) {
      const std::string bytes = file->second.substr(offset, 256);
      record.replace(0, bytes.size(), bytes);
    }
    const kit::Window& w = kit.windows[kRecordWindow];
    const console::Screen& screen = viewer_.console.screen();
    auto shows = [&](int row, int column, std::string_view bytes) {
      for (std::size_t i = 0; i < bytes.size(); ++i)
        if (screen.At(w.top + row, w.left + column + int(i)).ch != (unsigned char)bytes[i]) return false;
      return true;
    };
    for (int row = 1; row <= 5; ++row)
      if (!shows(row, 1, std::string_view(record).substr(std::size_t(row - 1) * 35, 35)))
        return "row " + std::to_string(row) + " of the window is not record " + std::to_string(viewer_.viewRecord);
    for (int memo = 1; memo <= 4; ++memo)
      if (!shows(5 + memo, 1, std::string_view(record).substr(175 + std::size_t(memo - 1) * 20, 20)))
        return "memo " + std::to_string(memo) + " of the window is not record " + std::to_string(viewer_.viewRecord);
    return "";
  }

  // When the search prompt has just closed, the search went to the first
  // record after the one shown (round to record 1, the shown one last)
  // whose bytes, upper-cased, hold the text; or stayed where it was.
  std::string CheckSearch() {
    const bool prompting = kit::WindowOpen(viewer_.kit, kSearchWindow);
    const bool closed = promptBefore_ && !prompting;
    const int64_t from = recordBefore_;
    promptBefore_ = prompting;
    recordBefore_ = viewer_.viewRecord;
    if (!closed || viewer_.file.fd < 0) return "";
    const auto file = shelf_.files.find(viewer_.file.name);
    if (file == shelf_.files.end()) return "";
    std::string upper = file->second;
    FoldToUpper(upper);
    const int64_t count = std::min<int64_t>(viewer_.file.recordCount, int64_t(upper.size() / 256));
    auto holds = [&](int64_t n) {
      return std::string_view(upper).substr(std::size_t(n - 1) * 256, 256).find(viewer_.searchText) !=
             std::string_view::npos;
    };
    int64_t expected = from;
    bool found = false;
    for (int64_t n = from + 1; n <= count && !found; ++n)
      if (holds(n)) expected = n, found = true;
    for (int64_t n = 1; n <= std::min(from, count) && !found; ++n)
      if (holds(n)) expected = n, found = true;
    if (viewer_.viewRecord != expected)
      return "searching for [" + viewer_.searchText + "] from record " + std::to_string(from) + " went to record " +
             std::to_string(viewer_.viewRecord) + ", not " + std::to_string(expected);
    return "";
  }

  // Between two waits of the key loop (only the record window open), a key
  // moves as the key table says: Home to 1, End to the count, PgDn and PgUp
  // by one or with the error tone at the ends, every other key nowhere.
  std::string CheckPaging() {
    const auto& con = static_cast<const console::HeadlessConsole&>(viewer_.console);
    bool inLoop = viewer_.file.fd >= 0 && kit::WindowOpen(viewer_.kit, kRecordWindow);
    for (int n = 2; n <= kit::kMaxWindows; ++n) inLoop = inLoop && !kit::WindowOpen(viewer_.kit, n);
    const bool wasInLoop = loopBefore_;
    const int64_t from = loopRecord_;
    const int beeps = con.BeepCount() - loopBeeps_;
    loopBefore_ = inLoop;
    loopRecord_ = viewer_.viewRecord;
    loopBeeps_ = con.BeepCount();
    if (!wasInLoop || !inLoop || con.keysRead.empty()) return "";
    const console::Key& pressed = con.keysRead.back();
    if (pressed.click || pressed.code >= MonkeyConsole::kActionBase || pressed.code == key::F8) return "";
    const int64_t count = viewer_.file.recordCount;
    int64_t expected = from;
    int expectedBeeps = 0;
    switch (pressed.code) {
      case key::Home: expected = 1; break;
      case key::End: expected = count; break;
      case key::PgDn: from >= count ? (void)++expectedBeeps : (void)++expected; break;
      case key::PgUp: from <= 1 ? (void)++expectedBeeps : (void)--expected; break;
      default: break;
    }
    if (viewer_.viewRecord != expected || beeps != expectedBeeps)
      return "key " + std::to_string(pressed.code) + " on record " + std::to_string(from) + " of " +
             std::to_string(count) + " went to record " + std::to_string(viewer_.viewRecord) + " with " +
             std::to_string(beeps) + " beeps";
    return "";
  }

  Viewer& viewer_;
  const Shelf& shelf_;
  bool loopBefore_ = false;
  int64_t loopRecord_ = 1;
  int loopBeeps_ = 0;
  bool promptBefore_ = false;
  int64_t recordBefore_ = 1;
  testing::monkey::WindowWatch windows_;
};

testing::monkey::KeyTable ViewerKeys() {
  testing::monkey::KeyTable t;
  t.AddOneOf(30, {key::PgDn, key::PgUp, key::Home, key::End});
  t.AddOneOf(8, {key::F3, key::Left, key::Right, key::F8});
  t.AddOneOf(2, {key::Esc, key::F7});
  t.AddOneOf(12, {key::Enter, key::Up, key::Down, key::Backspace, key::Del, key::Ins, key::Tab});
  t.AddRange(15, 32, 126);
  t.AddRange(2, 1, 255);
  t.AddRange(2, -170, -1);
  t.AddBurst(3, {key::PgDn, key::PgUp, 'e', key::Down}, 40);
  t.AddText(3, {"name", "STREET 1", "memo 2", "~", "zzz"});
  t.AddRange(2, MonkeyConsole::kActionBase, MonkeyConsole::kActionBase + 99999);
  // Clicks (the console has a mouse for odd seeds), most on the file list.
  t.AddClick(2, 4, 23, 4, 20);
  t.AddClick(1, 1, 25, 1, 80);
  return t;
}

const std::vector<std::string> kCommandLines = {"address", "", "odd",        "tail.tsl", "short", "empty",
                                                "big",     "pipe", "missing", "dir",      "../address", ""};

int PlayViewer(MonkeyConsole& console, uint32_t seed, std::string& report) {
  std::mt19937 contents(seed);
  Shelf shelf(contents);
  console.mouse = seed % 2 == 1;
  console.act = [&](int action) { shelf.Disturb(action); };
  int idleRuns = 0;
  for (std::size_t run = 0;; ++run) {
    Viewer viewer(console);
    Checker checker(viewer, shelf);
    console.check = [&] { return checker.Check(); };
    const std::size_t keysBefore = console.keysRead.size();
    console.screen().MoveCursor(1 + int(run % 25), 1 + int(run % 80));
    try {
      RunTesview(viewer, kCommandLines[run % kCommandLines.size()]);
    } catch (const console::ScriptEnded&) {
      report = console.failure;
      return report.empty() ? 0 : 1;
    } catch (const testing::monkey::MonkeyStop& stop) {
      report = stop.reason;
      return 1;
    } catch (const std::exception& error) {
      report = std::string("an exception left the viewer: ") + error.what();
      return 1;
    }
    const console::Screen& s = console.screen();
    if (s.cursorRow() != 1 + int(run % 25) || s.cursorColumn() != 1 + int(run % 80) || !s.cursorVisible())
      report = "the cursor is not back where it was when the viewer started";
    if (report.empty()) report = checker.CheckDirectory();
    if (!report.empty()) return 1;
    idleRuns = console.keysRead.size() == keysBefore ? idleRuns + 1 : 0;
    if (idleRuns > int(kCommandLines.size())) {
      report = "the viewer ends without asking for a key";
      return 1;
    }
  }
}

TEST(TesviewMonkey, EverySeedShowsTheFilesAsTheyAreAndChangesNone) {
  const testing::monkey::KeyTable table = ViewerKeys();
  const testing::monkey::MonkeyPlan plan = testing::monkey::PlanFromEnvironment({1, 2, 3, 4}, 2500);
  for (uint32_t seed : plan.seeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    testing::ScratchDir scratch;
    const testing::monkey::ChildEnd end = testing::monkey::RunInChild(
        [&](std::string& report) {
          MonkeyConsole console(seed, plan.keys, &table);
          const int status = PlayViewer(console, seed, report);
          if (status != 0) report += "\nkeys: " + testing::monkey::KeyList(console.Codes());
          if (status == 0) report = std::to_string(console.keysRead.size());
          return status;
        },
        60);
    EXPECT_TRUE(end.ok) << end.description;
    // The keys were spent on the viewer, not lost to runs that ask for none.
    if (end.ok) {
      EXPECT_GE(std::stoi(end.description), plan.keys);
    }
  }
}

}  // namespace
}  // namespace tessel::tesview
