/*
 * Checks the file-name lookup that ignores letter case, the short texts made from errno values,
 * and the helpers that replace, remove and read whole files. Tests that touch the disk make a
 * ScratchDir first and then use relative names, so it must stand before the first write. Failures
 * are either injected, by handing a FaultyFileOps to the helper, or real, from permission bits.
 * Tests that expect a signal to end the process do their work in a child and judge its wait
 * status. After a replace the target's bytes and any leftover temporary file are what count.
 */
#include "common/file_names.h"
#include "common/safe_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <csignal>
#include <cstring>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "support/child_process.h"
#include "support/faulty_file_ops.h"
#include "support/permissions.h"
#include "support/test_support.h"

namespace tessel::dosfile {
namespace {

namespace fs = std::filesystem;
using testing::FaultyFileOps;
using testing::FileStep;
using testing::ReadFileBytes;
using testing::ScratchDir;
using testing::WriteFileBytes;

// Puts names in plain byte order, so a test need not depend on the order in which a listing gives
// them. Capitals come first: "PHONE.TSL" stands before "address.tsl".
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Looks only at the current directory, not below it. A test whose temporary file could land in a
// subdirectory has to check that place by name.
bool NoTempFilesLeft() {
  for (auto& entry : fs::directory_iterator("."))
    if (entry.path().filename().string().ends_with("$$$")) return false;
  return true;
}

TEST(NamesWithoutCase, FindFileNoCaseGivesTheSpellingOnDisk) {
  ScratchDir dir;
  WriteFileBytes("address.tsl", "a");
  WriteFileBytes("Phone.Tsn", "p");
  struct Row {
    std::string asked;
    std::string found;
  };
  // The file has to match as a whole name: "ADDRESS.TSN" finds nothing although "address.tsl"
  // exists. An empty name gives an empty result.
  const Row rows[] = {{"ADDRESS.TSL", "address.tsl"}, {"address.tsl", "address.tsl"},
                      {"PHONE.TSN", "Phone.Tsn"},     {"phone.tsn", "Phone.Tsn"},
                      {"ADDRESS.TSN", ""},            {"", ""}};
  for (const Row& row : rows) EXPECT_EQ(FindFileNoCase("", row.asked), row.found) << row.asked;
  // With a directory given, the result is still the bare name, without the directory in front.
  EXPECT_EQ(FindFileNoCase(dir.path().string(), "ADDRESS.TSL"), "address.tsl");
  EXPECT_EQ(DiskName("ADDRESS.TSL"), "address.tsl");
  // A name with no file behind it comes back as it was asked for, so it can serve as the name of a
  // new file.
  EXPECT_EQ(DiskName("NEW.TSL"), "NEW.TSL");
  EXPECT_TRUE(FileExistsNoCase("Address.Tsl"));
  EXPECT_FALSE(FileExistsNoCase("NEW.TSL"));
}

// Needs a file system that tells case apart; on one that does not, the second write would go into
// the first file and there would be nothing to choose between.
TEST(NamesWithoutCase, ExactSpellingWinsOverOtherCase) {
  ScratchDir dir;
  WriteFileBytes("address.tsl", "a");
  WriteFileBytes("ADDRESS.TSL", "A");
  EXPECT_EQ(FindFileNoCase("", "ADDRESS.TSL"), "ADDRESS.TSL");
  EXPECT_EQ(FindFileNoCase("", "address.tsl"), "address.tsl");
  EXPECT_EQ(FindFileNoCase("", "Address.tsl"), "ADDRESS.TSL");  // first in byte order
}

TEST(NamesWithoutCase, WildcardTable) {
  struct Row {
    std::string pattern, name;
    bool match;
  };
  // A star may stand for no characters at all, so "*.TSL" matches ".TSL", while a question mark
  // takes exactly one. The pattern must use up the whole name: "ADDRESS.TSL.BAK" fails on its
  // tail, and "AxxBxx" fails because no C follows the B.
  const Row rows[] = {
      {"*.TSL", "ADDRESS.TSL", true}, {"*.TSL", "address.tsl", true}, {"*.TSL", "ADDRESS.TSN", false},
      {"*.TSL", "ADDRESS.TSL.BAK", false}, {"*.TSL", ".TSL", true},   {"*.FNT", "helv.fnt", true},
      {"?.TSL", "A.TSL", true},       {"?.TSL", "AB.TSL", false},     {"*", "anything", true},
      {"A*B*C", "AxxBxxC", true},     {"A*B*C", "AxxBxx", false},     {"*.T?L", "x.tsl", true},
  };
  for (const Row& row : rows) EXPECT_EQ(WildcardMatch(row.pattern, row.name), row.match) << row.pattern << " " << row.name;
}

TEST(NamesWithoutCase, ListMatchingListsFilesOnlyAsSpelledOnDisk) {
  ScratchDir dir;
  WriteFileBytes("address.tsl", "");
  WriteFileBytes("PHONE.TSL", "");
  WriteFileBytes("PHONE.TSN", "");
  // The directory's name fits the pattern, so only its type can keep it out of the list.
  fs::create_directory("DIR.TSL");
  EXPECT_EQ(Sorted(ListMatching("*.TSL")), (std::vector<std::string>{"PHONE.TSL", "address.tsl"}));
  EXPECT_EQ(ListMatching("*.FNT"), std::vector<std::string>{});
}

TEST(FileStatusText, SummaryFitsTheMessageSlot) {
  // 12345 stands for an error number without a reason of its own. "Backup: Error 12345" is 8 + 11
  // = 19 characters, which just fills the limit.
  for (int error : {ENOSPC, EROFS, EACCES, ENOENT, EEXIST, EIO, 12345}) {
    FileStatus status = FileStatus::Failed("Backup", "ADDRESS.$$L", "write", error);
    EXPECT_FALSE(status.ok());
    EXPECT_LE(status.summary.size(), 19u) << status.summary;
    EXPECT_NE(status.detail.find("ADDRESS.$$L"), std::string::npos);
    EXPECT_EQ(status.errorNumber, error);
  }
  EXPECT_EQ(FileStatus::Failed("Save", "X", "write", ENOSPC).summary, "Save: Disk full");
  // Merge keeps the first failure: the EACCES that comes second must not hide the EIO.
  FileStatus first = FileStatus::Ok();
  first.Merge(FileStatus::Failed("Delete", "A", "delete", EIO));
  first.Merge(FileStatus::Failed("Delete", "B", "delete", EACCES));
  EXPECT_EQ(first.errorNumber, EIO);
}

// Every error a user can meet on a file has a reason of its own, and the
// reason shows whole after every action word of the programs.
TEST(FileStatusText, ErrorTable) {
  struct Row {
    int error;
    const char* reason;
  };
  const Row rows[] = {
      {ENOSPC, "Disk full"},   {EDQUOT, "Over quota"},   {EFBIG, "Too large"},   {EROFS, "Read-only"},
      {EACCES, "No access"},   {EPERM, "No access"},     {ENOENT, "Not found"},  {ENOTDIR, "Bad path"},
      {ELOOP, "Link loop"},    {ENAMETOOLONG, "Long name"}, {EEXIST, "Name taken"}, {ENOTEMPTY, "Name taken"},
      {EISDIR, "Directory"},   {EINVAL, "Not a file"},   {ENXIO, "Not a file"},  {ETXTBSY, "File busy"},
      {EBUSY, "File busy"},    {EAGAIN, "Locked"},       {EXDEV, "Other disk"},  {EMFILE, "Open limit"},
      {ENFILE, "Open limit"},  {ENOMEM, "No memory"},    {EIO, "I/O error"},     {ESTALE, "Stale file"},
      {ETIMEDOUT, "No network"}, {EPIPE, "Pipe ended"},  {EINTR, "Interrupt"},   {EBADF, "Bad handle"},
      {EOPNOTSUPP, "No support"}, {12345, "Error 12345"},
  };
  const char* actions[] = {"Save",   "Load",    "Backup", "Copy", "Delete", "Notes", "Setting",
                           "Capture", "Rename", "Append", "Read", "Alt+F",  "Convert"};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    EXPECT_EQ(ShortReason(row.error), row.reason);
    // "Error 12345" has 11 characters, one over the limit that the next check sets for the named
    // reasons.
    if (row.error == 12345) continue;
    // The longest actions have 7 letters, and ": " adds two, so 10 are left of the 19: "Capture:
    // Name taken" fills them all. A longer action or reason added to these tables breaks the sum.
    EXPECT_LE(std::string(row.reason).size(), 10u);
    for (const char* action : actions) {
      FileStatus status = FileStatus::Failed(action, "ADDRESS.TSL", "open", row.error);
      EXPECT_EQ(status.summary, std::string(action) + ": " + row.reason);
      EXPECT_LE(status.summary.size(), 19u);
    }
  }
}

TEST(SafeReplace, CreatesAndReplacesWholeFiles) {
  ScratchDir dir;
  ASSERT_TRUE(ReplaceFile("NEW.BIN", "first", "Save").ok());
  EXPECT_EQ(ReadFileBytes("NEW.BIN"), "first");
  // The old file is far longer than the new content, so any part of it left behind the 5 new bytes
  // would show.
  WriteFileBytes("OLD.BIN", std::string(10000, 'o'));
  ASSERT_TRUE(ReplaceFile("OLD.BIN", "short", "Save").ok());
  EXPECT_EQ(ReadFileBytes("OLD.BIN"), "short");
  EXPECT_TRUE(NoTempFilesLeft());
}

TEST(SafeReplace, PartialWritesAreCarriedOn) {
  ScratchDir dir;
  FaultyFileOps ops;
  // At most 7 bytes go out in one write, so 1000 bytes take 142 full writes and a last one of 6.
  // The E at the very end shows that each write goes on from where the one before stopped;
  // starting again from the front of the buffer would put a z there.
  ops.LimitWrites(7);
  std::string bytes(1000, 'z');
  bytes[999] = 'E';
  ASSERT_TRUE(ReplaceFile("F.BIN", bytes, "Save", ops).ok());
  EXPECT_EQ(ReadFileBytes("F.BIN"), bytes);
}

TEST(SafeReplace, KeepsTheModeOfTheReplacedFile) {
  ScratchDir dir;
  WriteFileBytes("MODE.BIN", "old");
  // Mode 0640 is not what a file created with 0666 gets under the common umask 022, which is 0644,
  // so here it has to be taken over from the old file.
  fs::permissions("MODE.BIN", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(ReplaceFile("MODE.BIN", "new", "Save").ok());
  EXPECT_EQ(fs::status("MODE.BIN").permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(SafeReplace, FailureAtAnyStepLeavesTheTargetAndNoTemp) {
  struct Row {
    FileStep step;
    int nth;
    int error;
    const char* detail;  // the file and the step the failure names, whole
  };
  // The rows follow the steps of a replace in order. The check of the target and the final rename
  // name the target in their message, and the steps between name the temporary file, which is the
  // target's name plus ".$$$". The texts after the step are the system's own wording for the
  // errno, so they depend on the C library and its locale.
  const Row rows[] = {
      {FileStep::Access, 1, EACCES, "T.BIN: open: Permission denied"},
      {FileStep::Unlink, 1, EACCES, "T.BIN.$$$: remove: Permission denied"},
      {FileStep::Open, 1, EACCES, "T.BIN.$$$: create: Permission denied"},
      {FileStep::Write, 1, ENOSPC, "T.BIN.$$$: write: No space left on device"},
      {FileStep::Write, 2, ENOSPC, "T.BIN.$$$: write: No space left on device"},
      {FileStep::Fchmod, 1, EPERM, "T.BIN.$$$: chmod: Operation not permitted"},
      {FileStep::Fsync, 1, EIO, "T.BIN.$$$: fsync: Input/output error"},
      {FileStep::Close, 1, EIO, "T.BIN.$$$: close: Input/output error"},
      {FileStep::Rename, 1, EACCES, "T.BIN: rename: Permission denied"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(testing::StepName(row.step)) + " #" + std::to_string(row.nth));
    // Each row gets its own directory, so a temporary file left by one row cannot fail the next.
    ScratchDir dir;
    WriteFileBytes("T.BIN", "the old content");
    FaultyFileOps ops;
    // The new content has 20 bytes and so needs five writes. When the second fails, 4 bytes are
    // already in the temporary file, which must still be removed.
    ops.LimitWrites(4);  // several writes, so a later one can fail
    ops.FailAt(row.step, row.nth, row.error);
    FileStatus status = ReplaceFile("T.BIN", "entirely new content", "Save", ops);
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.errorNumber, row.error);
    EXPECT_EQ(status.detail, row.detail);
    EXPECT_EQ(ReadFileBytes("T.BIN"), "the old content");
    EXPECT_TRUE(NoTempFilesLeft());
  }
}

// A terminating signal that arrives while a file is replaced waits until
// the replace has finished; then it ends the process as it would have.
struct SignalDuringReplace {
  int signal;
  FileStep step;
  // GoogleTest finds this by its name and prints the case in words when it fails, instead of as
  // raw bytes.
  friend void PrintTo(const SignalDuringReplace& c, std::ostream* os) {
    *os << strsignal(c.signal) << " at " << StepName(c.step);
  }
};

// The leading colons matter: inside tessel, plain testing means tessel::testing, where the helpers
// live, and not GoogleTest's namespace.
class SignalDuringReplaceTest : public ::testing::TestWithParam<SignalDuringReplace> {};

TEST_P(SignalDuringReplaceTest, EndsAfterTheReplaceWithTheFileWholeAndNoTemp) {
  ScratchDir dir;
  WriteFileBytes("CARDS.TSL", std::string(512, 'o'));
  const std::string replacement(768, 'n');
  const int signal = GetParam().signal;
  // The signal has to end a process, so the replace runs in a child and the parent reads its wait
  // status. The child reaches _exit only if the signal did not end it, and then WIFSIGNALED is
  // false. _exit also keeps the child from running the exit handlers it shares with the parent.
  int status = testing::RunInChild([&] {
    FaultyFileOps ops;
    // The child sends itself the signal at the first call of the chosen step, in the middle of the
    // replace.
    ops.PauseAt(GetParam().step, 1, [signal] { ::kill(::getpid(), signal); });
    FileStatus result = ReplaceFile("CARDS.TSL", replacement, "Save", ops, "tempfile.$$$");
    ::_exit(result.ok() ? 0 : 1);
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << "the signal was lost (status " << status << ")";
  EXPECT_EQ(WTERMSIG(status), signal);
  // Old and new content differ in length and in every byte, so a file that is cut short or mixed
  // cannot pass.
  EXPECT_EQ(ReadFileBytes("CARDS.TSL"), replacement);
  EXPECT_FALSE(fs::exists("tempfile.$$$"));
}

// The test relies on each of these signals ending a process by default. One that is ignored by
// default would let the child reach _exit, and SIGKILL cannot be held off at all.
INSTANTIATE_TEST_SUITE_P(
    EachSignal, SignalDuringReplaceTest,
    ::testing::Values(SignalDuringReplace{SIGTERM, FileStep::Write}, SignalDuringReplace{SIGHUP, FileStep::Write},
                      SignalDuringReplace{SIGINT, FileStep::Fsync}, SignalDuringReplace{SIGQUIT, FileStep::Close},
                      SignalDuringReplace{SIGUSR1, FileStep::Write}, SignalDuringReplace{SIGUSR2, FileStep::Fsync},
                      SignalDuringReplace{SIGALRM, FileStep::Rename}, SignalDuringReplace{SIGVTALRM, FileStep::Write},
                      SignalDuringReplace{SIGPROF, FileStep::Write}, SignalDuringReplace{SIGXCPU, FileStep::Close},
                      SignalDuringReplace{SIGTERM, FileStep::Rename}, SignalDuringReplace{SIGHUP, FileStep::Open}));

TEST(SafeReplace, SignalsAreDeliveredAgainAfterAReplace) {
  ScratchDir dir;
  // If the replace left the signal blocked, raise would return and the child would exit with 0,
  // which the WIFSIGNALED check below reports.
  int status = testing::RunInChild([] {
    ASSERT_TRUE(ReplaceFile("A.TSL", "a", "Save"));
    ::raise(SIGUSR1);  // not held off any more: ends the child here
    ::_exit(0);
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGUSR1);
}

TEST(SafeReplace, ThroughALinkTheFileItPointsToIsReplaced) {
  ScratchDir dir;
  fs::create_directory("elsewhere");
  WriteFileBytes("elsewhere/ADDRESS.TSL", "old cards");
  fs::create_symlink("elsewhere/ADDRESS.TSL", "ADDRESS.TSL");
  ASSERT_TRUE(ReplaceFile("ADDRESS.TSL", "new cards", "Save", RealFileOps(), "tempfile.$$$").ok());
  // A rename onto the link's own name would turn it into a plain file and leave the old cards in
  // "elsewhere".
  EXPECT_TRUE(fs::is_symlink("ADDRESS.TSL"));
  EXPECT_EQ(ReadFileBytes("elsewhere/ADDRESS.TSL"), "new cards");
  EXPECT_FALSE(fs::exists("tempfile.$$$"));
  // The temporary file could be made beside the link or beside the real file, so both places are
  // checked.
  EXPECT_FALSE(fs::exists("elsewhere/tempfile.$$$"));
}

TEST(SafeReplace, LeftoverTempIsReplacedNotFollowed) {
  ScratchDir dir;
  WriteFileBytes("precious", "keep me");
  // The link stands where the temporary file goes. Opening it for writing would empty "precious",
  // so it has to be removed before the new file is created.
  fs::create_symlink("precious", "T.BIN.$$$");
  ASSERT_TRUE(ReplaceFile("T.BIN", "data", "Save").ok());
  EXPECT_EQ(ReadFileBytes("precious"), "keep me");
  EXPECT_EQ(ReadFileBytes("T.BIN"), "data");
  // symlink_status looks at the link itself. Plain fs::exists would follow it and say nothing
  // about a link whose target is gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status("T.BIN.$$$")));
}

// Real permission bits (as the user nobody when the tests run as root).
TEST(SafeReplace, ReadOnlyTargetIsRefused) {
  ScratchDir dir;
  WriteFileBytes("RO.BIN", "old");
  // With the directory open to all, a rename over the file would succeed whatever the file's own
  // bits say. The replace must therefore ask for access to the target itself, and that is the
  // refusal tested here.
  fs::permissions(".", fs::perms::all);
  fs::permissions("RO.BIN", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  auto check = [] {
    FileStatus status = ReplaceFile("RO.BIN", "new", "Save");
    EXPECT_EQ(status.errorNumber, EACCES);
    EXPECT_EQ(ReadFileBytes("RO.BIN"), "old");
    EXPECT_TRUE(NoTempFilesLeft());
  };
  EXPECT_TRUE(testing::WithPermissionsEnforced(check));
}

TEST(SafeReplace, UnwritableDirectoryIsReported) {
  ScratchDir dir;
  fs::create_directory("ro");
  WriteFileBytes("ro/F.BIN", "old");
  fs::permissions(".", fs::perms::all);
  // The file itself may be written, so the refusal can come only from its directory, which allows
  // reading and entering but no new names.
  fs::permissions("ro/F.BIN", fs::perms::all);
  fs::permissions("ro", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  auto check = [] {
    FileStatus status = ReplaceFile("ro/F.BIN", "new", "Save");
    EXPECT_EQ(status.errorNumber, EACCES);
    EXPECT_EQ(ReadFileBytes("ro/F.BIN"), "old");
  };
  EXPECT_TRUE(testing::WithPermissionsEnforced(check));
}

TEST(FileHelpers, RemoveIfExistsAndReadWholeFile) {
  ScratchDir dir;
  WriteFileBytes("gone.$$l", "x");
  // Asked for in capitals, the file is found and removed under its spelling on disk.
  EXPECT_TRUE(RemoveIfExists("GONE.$$L", "Delete").ok());
  EXPECT_FALSE(fs::exists("gone.$$l"));
  // A file that does not exist counts as removed, so callers need not check first.
  EXPECT_TRUE(RemoveIfExists("NEVER.$$L", "Delete").ok());

  WriteFileBytes("stay.$$l", "x");
  FaultyFileOps ops;
  ops.FailAt(FileStep::Unlink, 1, EROFS);
  FileStatus status = RemoveIfExists("STAY.$$L", "Delete", ops);
  EXPECT_EQ(status.errorNumber, EROFS);
  EXPECT_TRUE(fs::exists("stay.$$l"));

  // Larger than a read block of even 128 KiB, so a single read into such a block would not bring
  // it all.
  std::string big(200000, 'b');
  WriteFileBytes("big.txt", big);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile("BIG.TXT", bytes, "Read").ok());
  EXPECT_EQ(bytes, big);
  EXPECT_EQ(ReadWholeFile("none.txt", bytes, "Read").errorNumber, ENOENT);
}

}  // namespace
}  // namespace tessel::dosfile
