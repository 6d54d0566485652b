/*
 * Drives the converter from a typed answer to the bytes left on disk: NUL bytes of a card file
 * must become spaces, and its other bytes, name and permissions must stay. RunWith passes an
 * answer through string streams to RunConverter and returns the exit status with both outputs,
 * after which a test reads the files back by relative name, so a ScratchDir has to exist first.
 * The later tests hand in their own file operations to fail one step, watch the lock or raise a
 * signal in mid-run. After a failed step the old bytes must still be there, and after a signal the
 * converted ones.
 */
#include "tesconv/converter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <cstdint>
#include <sstream>
#include <string>

#include "common/card_lock.h"
#include "support/child_process.h"
#include "support/faulty_file_ops.h"
#include "support/lock_watch.h"
#include "support/test_support.h"

namespace tessel::tesconv {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::ScratchDir;
using testing::WriteFileBytes;

// A card is 255 bytes of text and one note byte, so the note byte of the first card sits at offset
// 255 and the second card starts at 256.
constexpr std::size_t kRecord = 256;

// A card of readable text with the given note link byte.
std::string Card(char fill, unsigned char noteNumber) {
  std::string card(kRecord - 1, fill);
  card += char(noteNumber);
  return card;
}

// The expected result, worked out without the converter: same length, each NUL a space, a zero
// note byte included. The argument is a copy, so the caller keeps the original bytes to compare
// with.
std::string Converted(std::string bytes) {
  std::replace(bytes.begin(), bytes.end(), '\0', ' ');
  return bytes;
}

// What one run leaves behind. The status is 0 or the errno value of the failure, which the tests
// also look for in the text of err.
struct RunResult {
  int status;
  std::string out;
  std::string err;
};

// Uses the real file operations unless a test passes its own. Nothing is printed or typed for
// real, so a whole run, prompt included, fits in one call.
RunResult RunWith(const std::string& input, dosfile::FileOps& ops = dosfile::RealFileOps()) {
  std::istringstream in(input);
  std::ostringstream out, err;
  int status = RunConverter(in, out, err, ops);
  return {status, out.str(), err.str()};
}

// A new fixture object is built for each test, so no test sees another's files. The names used are
// relative and some tests count the entries of ".", which relies on the scratch directory being
// the current one.
class ConverterTest : public ::testing::Test {
 protected:
  ScratchDir dir;
};

// --- the answer at the prompt ---

TEST(ReadAnswerTest, TakesTheFirstLineCutTo64Characters) {
  struct Case {
    std::string input;
    std::string answer;
  };
  const std::string a64(64, 'a');
  // The limit counts characters, not bytes: 63 letters and a two-byte é make 65 bytes but 64
  // characters, so the é stays whole and only the b is cut. A NUL ends the answer too, and that
  // case gives its length of 4 because a plain literal would stop at the NUL.
  for (const Case& c : {Case{"ADDRESS.TSL\n", "ADDRESS.TSL"}, Case{"ADDRESS.TSL\r\n", "ADDRESS.TSL"},
                        Case{"", ""}, Case{"\n", ""}, Case{"NAME", "NAME"}, Case{"first\nsecond\n", "first"},
                        Case{a64 + "\n", a64}, Case{a64 + "bcdef\n", a64},
                        Case{std::string(63, 'a') + "\xC3\xA9" + "b\n", std::string(63, 'a') + "\xC3\xA9"},
                        Case{std::string("a\0b\n", 4), "a"}, Case{a64 + std::string(100000, 'z') + "\nnext", a64}}) {
    std::istringstream in(c.input);
    EXPECT_EQ(ReadAnswer(in), c.answer) << c.input;
  }
}

// A control byte is shown as a caret and the byte with bit 0x40 flipped: 0x1B gives [ (0x5B), 0x1F
// gives _ (0x5F) and 0x7F gives ? (0x3F). Bytes that are not valid UTF-8, and the 8-bit control
// characters, come out as \x and two hex digits; other UTF-8 text passes unchanged.
TEST(VisibleTextTest, ControlBytesAreShownNotSent) {
  struct Case {
    std::string text;
    std::string shown;
  };
  for (const Case& c : {
           // Where "31m" follows \x9B the literal is split in two, because a hex escape takes in
           // all the hex digits after it and would swallow the 31.
           Case{"ADDRESS.TSL", "ADDRESS.TSL"},
           Case{"\x1B]0;PWNED\x07", "^[]0;PWNED^G"},
           Case{"\x1B[2J\x1B[31m", "^[[2J^[[31m"},
           Case{std::string("a\0b", 3), "a^@b"},
           Case{"tab\there\r\n", "tab^Ihere^M^J"},
           Case{"del\x7F", "del^?"},
           Case{"\x1F", "^_"},
           Case{"caf\xC3\xA9 \xE2\x94\x80", "caf\xC3\xA9 \xE2\x94\x80"},  // é and ─ stay
           Case{"\xC2\x9B" "31m", "\\xC2\\x9B31m"},                       // U+009B, the 8-bit CSI
           Case{"\x9B" "31m", "\\x9B31m"},                                // a bare 8-bit CSI
           Case{"\xC2\xA0", "\xC2\xA0"},                                   // U+00A0 is printable
           Case{"\xE2\x94", "\\xE2\\x94"},                                 // cut short
           Case{"\xC0\xAF", "\\xC0\\xAF"},                                 // overlong
       }) {
    EXPECT_EQ(VisibleText(c.text), c.shown);
  }
}

TEST_F(ConverterTest, ATypedNameWithControlBytesIsShownVisibleInTheFailure) {
  RunResult run = RunWith("\x1B]0;PWNED\x07\n");
  EXPECT_EQ(run.status, ENOENT) << "the exit status stays the error code";
  EXPECT_EQ(run.err, "tesconv: error 2: ^[]0;PWNED^G: open: No such file or directory\n");
  EXPECT_EQ(run.err.find('\x1B'), std::string::npos);
  EXPECT_EQ(run.err.find('\x07'), std::string::npos);
}

TEST_F(ConverterTest, ALinkLoopIsReportedWithItsReasonAndCode) {
  // The two links point at each other, so no file is ever reached and the open ends with ELOOP,
  // which is 40 on Linux. The check for a link at the end shows that the refused run did not put a
  // file in its place.
  fs::create_symlink("LOOP.TSL", "ADDRESS.TSL");
  fs::create_symlink("ADDRESS.TSL", "LOOP.TSL");
  RunResult run = RunWith("ADDRESS.TSL\n");
  EXPECT_EQ(run.status, ELOOP);
  EXPECT_EQ(run.err, "tesconv: error 40: ADDRESS.TSL: open: Too many levels of symbolic links\n");
  EXPECT_TRUE(fs::is_symlink("ADDRESS.TSL"));
}

TEST_F(ConverterTest, AFileThatARunningTesselHoldsIsRefusedUntouched) {
  const std::string bytes = Card('\0', 10);
  WriteFileBytes("ADDRESS.TSL", bytes);
  HeldLock tessel;  // what a tessel that has ADDRESS.TSL loaded holds
  ASSERT_TRUE(tessel.Take("ADDRESS.$$K"));
  // The answer is in lower case, but the lock and the message carry ADDRESS.TSL: the name is
  // matched to the file on disk first, and the lock belongs to the file found. A lock on the name
  // as typed would miss the one held here.
  RunResult run = RunWith("address.tsl\n");
  EXPECT_EQ(run.status, EBUSY);
  EXPECT_EQ(run.err, "tesconv: error 16: ADDRESS.TSL: open in tessel: Device or resource busy\n");
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), bytes);
  // The same answer works once the lock is let go, so the lock alone caused the refusal.
  tessel.Release();
  EXPECT_EQ(RunWith("address.tsl\n").status, 0);
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), Converted(bytes));
}

// A tessel that starts while the conversion runs finds the file in use at
// every moment from before the read until after the rename, so it never
// loads the old bytes to save them over the converted ones later.
TEST_F(ConverterTest, ATesselStartedDuringTheConversionFindsTheFileInUse) {
  std::string bytes;
  for (int n = 0; n < 300; ++n) bytes += Card(char('a' + n % 26), n % 2 ? 0 : 10);
  WriteFileBytes("ADDRESS.TSL", bytes);
  testing::LockWatch ops("ADDRESS.TSL");
  RunResult run = RunWith("address.tsl\n", ops);
  ASSERT_EQ(run.status, 0) << run.err;
  // A minimum number of looks is needed, since an empty list of unlocked moments would prove
  // nothing if the watch had hardly looked.
  EXPECT_GT(ops.looks(), 5);
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(ops.unlockedAt().empty()) << "a tessel could load the file at: " << ops.unlockedAt().front();
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), Converted(bytes));
  EXPECT_FALSE(fs::exists("ADDRESS.$$K"));
  CardLock tessel;
  EXPECT_EQ(tessel.Take("ADDRESS.TSL"), CardLockResult::Held) << "free once the conversion is done";
}

TEST_F(ConverterTest, PromptsWithoutALineEnd) {
  EXPECT_EQ(RunWith("\n").out, "Enter a file name to convert, ex>ADDRESS.TSL: ");
}

TEST_F(ConverterTest, AnEmptyAnswerTouchesNoFile) {
  WriteFileBytes("ADDRESS.TSL", std::string("a\0b", 3));
  // Three ways to answer nothing: a bare line end, the end of the input and a DOS line end. All of
  // them count as success with status 0.
  for (const char* input : {"\n", "", "\r\n"}) {
    RunResult run = RunWith(input);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), std::string("a\0b", 3));
    // The distance between the iterators is the number of directory entries. One means that only
    // the card file is there, with no work file or lock file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
  }
}

// --- card files ---

TEST_F(ConverterTest, LineOfNulBytesBecomesSpaces) {
  // Three cards make 768 bytes. The NULs fill offsets 35 to 69, so the checks below cover 0 to 34,
  // the changed 35 bytes, and everything from 70 on.
  std::string file = Card('A', 9) + Card('B', 9) + Card('C', 9);
  std::fill_n(file.begin() + 35, 35, '\0');  // line 2 of record 1
  WriteFileBytes("ADDRESS.TSL", file);
  ASSERT_EQ(RunWith("ADDRESS.TSL\n").status, 0);
  std::string result = ReadFileBytes("ADDRESS.TSL");
  ASSERT_EQ(result.size(), 768u);
  EXPECT_EQ(result.substr(35, 35), std::string(35, ' '));
  EXPECT_EQ(result.substr(0, 35), std::string(35, 'A'));
  EXPECT_EQ(result.substr(70), file.substr(70));
  EXPECT_FALSE(fs::exists("Temp.@@@"));
}

TEST_F(ConverterTest, NoteNumberBytesAreKeptExceptZero) {
  struct Case {
    unsigned char noteNumber;
    unsigned char expected;
  };
  // 0x1A marks the end of a text file under DOS, and the other two cards are full of carriage
  // returns and line feeds. Reading or writing in any text mode would cut or change them; here
  // only the zero byte may change, to 0x20.
  for (const Case& c : {Case{0x1A, 0x1A}, Case{0x00, 0x20}, Case{0xFF, 0xFF}, Case{9, 9}}) {
    std::string file = Card('A', c.noteNumber) + Card('\r', 10) + Card('\n', 0x1A);
    WriteFileBytes("CARDS.TSL", file);
    ASSERT_EQ(ConvertFile("CARDS.TSL", dosfile::RealFileOps()).errorNumber, 0);
    std::string result = ReadFileBytes("CARDS.TSL");
    std::string expected = file;
    expected[255] = char(c.expected);
    EXPECT_EQ(result, expected) << int(c.noteNumber);
  }
}

TEST_F(ConverterTest, FileWithoutNulComesOutTheSame) {
  std::string file;
  // Three rounds of the values 1 to 255 give 765 bytes, and the line end and 0x1A added after them
  // make 768. With no NUL among them, any difference is damage.
  for (int round = 0; round < 3; ++round)
    for (int b = 1; b < 256; ++b) file += char(b);
  file += "\r\n\x1A";
  WriteFileBytes("PLAIN.TSL", file);
  ASSERT_EQ(RunWith("PLAIN.TSL\n").status, 0);
  EXPECT_EQ(ReadFileBytes("PLAIN.TSL"), file);
}

TEST_F(ConverterTest, EmptyFileStaysEmpty) {
  WriteFileBytes("EMPTY.TSL", "");
  ASSERT_EQ(RunWith("EMPTY.TSL\n").status, 0);
  EXPECT_EQ(ReadFileBytes("EMPTY.TSL"), "");
}

TEST_F(ConverterTest, LargeFileIsConvertedWhole) {
  std::string file(24u << 20, '\0');
  // A fixed seed gives the same 24 MiB on every run. The top byte of each value is used, as the
  // low bits of such a generator repeat quickly; 32 of its 256 values divide by 8, so about one
  // byte in eight is a NUL.
  std::uint32_t seed = 7;
  for (char& c : file) {
    seed = seed * 1664525u + 1013904223u;
    std::uint32_t high = seed >> 24;
    c = char(high % 8 == 0 ? 0 : 'A' + high % 26);
  }
  WriteFileBytes("BIG.TSL", file);
  ASSERT_EQ(RunWith("BIG.TSL\n").status, 0);
  std::string result = ReadFileBytes("BIG.TSL");
  ASSERT_EQ(result.size(), file.size());
  // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of data.
  EXPECT_TRUE(result == Converted(file));
}

TEST_F(ConverterTest, NameIsMatchedWithoutRegardToCase) {
  WriteFileBytes("address.tsl", std::string("x\0", 2));
  ASSERT_EQ(RunWith("ADDRESS.TSL\n").status, 0);
  EXPECT_EQ(ReadFileBytes("address.tsl"), "x ");
  // A single entry shows that the result went back under the name on disk and not into a second
  // file spelled as typed.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST_F(ConverterTest, NameOf64CharactersIsUsedAndLongerOnesAreCut) {
  // 60 letters and .TSL make exactly 64 characters, and the longer name has 67. Both files exist,
  // so the cut answer must convert the first and leave the second with its NUL.
  const std::string name64 = std::string(60, 'n') + ".TSL";
  const std::string longer = name64 + "XYZ";
  WriteFileBytes(name64, std::string("\0", 1));
  WriteFileBytes(longer, std::string("\0", 1));
  ASSERT_EQ(RunWith(longer + "\n").status, 0);
  EXPECT_EQ(ReadFileBytes(name64), " ");
  EXPECT_EQ(ReadFileBytes(longer), std::string("\0", 1));
  ASSERT_EQ(RunWith(name64 + "\n").status, 0);
}

TEST_F(ConverterTest, LeftoverWorkFileIsReplaced) {
  // The leftover is far longer than the 3 new bytes. If it were written over without being
  // emptied, its J bytes would follow "ab " into the card file.
  WriteFileBytes("Temp.@@@", std::string(5000, 'J'));
  WriteFileBytes("ADDRESS.TSL", std::string("ab\0", 3));
  ASSERT_EQ(RunWith("ADDRESS.TSL\n").status, 0);
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), "ab ");
  EXPECT_FALSE(fs::exists("Temp.@@@"));
}

TEST_F(ConverterTest, FileKeepsItsPermissions) {
  WriteFileBytes("ADDRESS.TSL", std::string("\0", 1));
  // The result is a new file renamed over the old one, so it has mode 0640 only if the converter
  // copies that mode to the work file.
  fs::permissions("ADDRESS.TSL", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(RunWith("ADDRESS.TSL\n").status, 0);
  EXPECT_EQ(fs::status("ADDRESS.TSL").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// --- refusals of the named file ---

TEST_F(ConverterTest, RefusesWhatCannotBeConverted) {
  fs::create_directory("CARDS");
  WriteFileBytes("Temp.@@@", std::string("w\0", 2));
  struct Case {
    const char* answer;
    int status;
  };
  // The third answer names the converter's own work file in another case, which would make one
  // file both input and output. The last is a device, not a regular file. Temp.@@@ keeps its NUL
  // throughout, so the refusal comes before the work file is replaced.
  for (const Case& c : {Case{"MISSING.TSL\n", ENOENT}, Case{"CARDS\n", EISDIR}, Case{"temp.@@@\n", EINVAL},
                        Case{"/dev/null\n", EINVAL}}) {
    RunResult run = RunWith(c.answer);
    EXPECT_EQ(run.status, c.status) << c.answer;
    EXPECT_NE(run.err.find("error " + std::to_string(c.status) + ":"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFileBytes("Temp.@@@"), std::string("w\0", 2)) << c.answer;
    EXPECT_FALSE(fs::exists("MISSING.TSL"));
  }
}

TEST_F(ConverterTest, LinkedFileIsConvertedWhereItIs) {
  fs::create_directory("sub");
  WriteFileBytes("sub/CARDS.TSL", std::string("a\0", 2));
  fs::create_symlink("sub/CARDS.TSL", "LINK.TSL");
  // Renaming over LINK.TSL itself would turn the link into a file and leave the target
  // unconverted, so the link has to be resolved first.
  ASSERT_EQ(RunWith("LINK.TSL\n").status, 0);
  EXPECT_EQ(ReadFileBytes("sub/CARDS.TSL"), "a ");
  EXPECT_TRUE(fs::is_symlink("LINK.TSL"));
  EXPECT_FALSE(fs::exists("Temp.@@@"));
  EXPECT_FALSE(fs::exists("sub/Temp.@@@"));
}

TEST_F(ConverterTest, LinkToAWorkFileIsRefused) {
  fs::create_directory("sub");
  WriteFileBytes("sub/Temp.@@@", std::string("w\0", 2));
  // Nothing in the link's own name hints at a work file, so EINVAL here shows that the name it
  // leads to is what counts.
  fs::create_symlink("sub/Temp.@@@", "LINK.TSL");
  EXPECT_EQ(RunWith("LINK.TSL\n").status, EINVAL);
  EXPECT_EQ(ReadFileBytes("sub/Temp.@@@"), std::string("w\0", 2));
}

TEST_F(ConverterTest, UnreadableFileIsRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads any file; the injected open failure covers this case";
  WriteFileBytes("ADDRESS.TSL", std::string("\0", 1));
  fs::permissions("ADDRESS.TSL", fs::perms::none);
  EXPECT_EQ(RunWith("ADDRESS.TSL\n").status, EACCES);
  EXPECT_FALSE(fs::exists("Temp.@@@"));
}

TEST_F(ConverterTest, UnwritableDirectoryIsRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes any directory; the injected create failure covers this case";
  WriteFileBytes("ADDRESS.TSL", std::string("\0", 1));
  // Read and search permission remain, so the card file can still be opened and only creating an
  // entry fails. Write permission comes back afterwards so that the directory's entries can be
  // deleted again.
  fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(RunWith("ADDRESS.TSL\n").status, EACCES);
  fs::permissions(".", fs::perms::owner_all);
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), std::string("\0", 1));
}

// --- failures of the file system at each step ---

enum class Step { kOpenInput, kAccess, kCreateTemp, kRead, kWrite, kFsync, kCloseTemp, kRename };

// The real file operations, one of which fails with `error`. Reads and
// writes fail only on their second call, after some data has moved.
class FaultyOps : public dosfile::FileOps {
 public:
  FaultyOps(Step step, int error) : step_(step), error_(error) {}

  // The flags tell the opens apart: one with O_CREAT counts as the work file, one with O_DIRECTORY
  // is passed through, and any other is the input. tempFd_ keeps the descriptor of the latest
  // O_CREAT open for Fsync and Close to recognise.
  int Open(const std::string& path, int flags, mode_t mode) override {
    bool temp = (flags & O_CREAT) != 0;
    if ((temp && step_ == Step::kCreateTemp) || (!temp && !(flags & O_DIRECTORY) && step_ == Step::kOpenInput))
      return Fail();
    int fd = FileOps::Open(path, flags, mode);
    if (temp) tempFd_ = fd;
    return fd;
  }
  // The counter moves only when this step is the one to fail, because && stops early. Only call
  // number two fails; a third would go through.
  ssize_t Read(int fd, void* data, std::size_t size) override {
    if (step_ == Step::kRead && ++reads_ == 2) return Fail();
    return FileOps::Read(fd, data, size);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    if (step_ == Step::kWrite && ++writes_ == 2) return Fail();
    return FileOps::Write(fd, data, size);
  }
  // Limited to the work file's descriptor, so a sync of anything else still succeeds.
  int Fsync(int fd) override { return step_ == Step::kFsync && fd == tempFd_ ? Fail() : FileOps::Fsync(fd); }
  // The real close comes first, so the descriptor is released even when a failure is reported, and
  // Fail sets errno last, where the real call cannot overwrite it.
  int Close(int fd) override {
    int result = FileOps::Close(fd);
    return step_ == Step::kCloseTemp && fd == tempFd_ ? Fail() : result;
  }
  int Rename(const std::string& from, const std::string& to) override {
    if (step_ != Step::kRename) return FileOps::Rename(from, to);
    // Copied now because the converter removes the work file after a failed rename. Fail follows
    // the read so that errno still holds the chosen error on return.
    tempAtRename = ReadFileBytes(from);
    return Fail();
  }
  int Access(const std::string& path, int mode) override {
    return step_ == Step::kAccess ? Fail() : FileOps::Access(path, mode);
  }

  std::string tempAtRename;  // what "Temp.@@@" held when the rename failed

 private:
  int Fail() {
    errno = error_;
    return -1;
  }
  Step step_;
  int error_;
  int tempFd_ = -1;
  int reads_ = 0;
  int writes_ = 0;
};

// One row per failing step. The name becomes part of the test's name, so it may hold only letters,
// digits and underscores.
struct FaultCase {
  const char* name;
  Step step;
  int error;
  const char* message;  // what the converter says, the file names whole
};

class ConverterFaultTest : public ::testing::TestWithParam<FaultCase> {
 protected:
  ScratchDir dir;
};

TEST_P(ConverterFaultTest, LeavesTheFileWholeAndEndsWithTheErrorCode) {
  const FaultCase& c = GetParam();
  std::string file;
  // 1000 cards are 256,000 bytes, enough for a second write. With a single write the kWrite fault
  // would never fire and the run would end with 0.
  for (int n = 0; n < 1000; ++n) file += Card(char('A' + n % 26), n % 3 == 0 ? 0 : 10);  // several pieces
  WriteFileBytes("ADDRESS.TSL", file);
  FaultyOps ops(c.step, c.error);
  RunResult run = RunWith("ADDRESS.TSL\n", ops);
  EXPECT_EQ(run.status, c.error);
  EXPECT_EQ(run.err, std::string("tesconv: error ") + std::to_string(c.error) + ": " + c.message + "\n");
  EXPECT_TRUE(ReadFileBytes("ADDRESS.TSL") == file);
  EXPECT_FALSE(fs::exists("Temp.@@@"));
}

// The message names the file the step worked on: Temp.@@@ for create, write, fsync and close, the
// card file for open, read and rename. A refused access check is reported as a failed open.
INSTANTIATE_TEST_SUITE_P(EachStep, ConverterFaultTest, ::testing::Values(
    FaultCase{"UnreadableFile", Step::kOpenInput, EACCES, "ADDRESS.TSL: open: Permission denied"},
    FaultCase{"ReadOnlyFile", Step::kAccess, EACCES, "ADDRESS.TSL: open: Permission denied"},
    FaultCase{"UnwritableDirectory", Step::kCreateTemp, EACCES, "Temp.@@@: create: Permission denied"},
    FaultCase{"ReadError", Step::kRead, EIO, "ADDRESS.TSL: read: Input/output error"},
    FaultCase{"DiskFull", Step::kWrite, ENOSPC, "Temp.@@@: write: No space left on device"},
    FaultCase{"FlushError", Step::kFsync, EIO, "Temp.@@@: fsync: Input/output error"},
    FaultCase{"CloseError", Step::kCloseTemp, EIO, "Temp.@@@: close: Input/output error"},
    FaultCase{"RenameRefused", Step::kRename, EXDEV, "ADDRESS.TSL: rename: Invalid cross-device link"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// A terminating signal while the converter writes or renames its work
// file: the conversion finishes first, and no Temp.@@@ is left.
TEST(ConverterSignalTest, ASignalDuringTheConversionWaitsForItsEnd) {
  ScratchDir dir;
  for (testing::FileStep step : {testing::FileStep::Write, testing::FileStep::Rename}) {
    WriteFileBytes("ADDRESS.TSL", std::string("a\0b", 3));
    // The signal ends the process that gets it, so the conversion runs in a child and only its
    // wait status and files can be checked.
    int status = testing::RunInChild([&] {
      testing::FaultyFileOps ops;
      ops.PauseAt(step, 1, [] { ::kill(::getpid(), SIGTERM); });
      RunWith("ADDRESS.TSL\n", ops);
    });
    // The child must still die of SIGTERM: the signal is delayed, not swallowed. Together with the
    // converted "a b" this shows that the conversion ended first.
    ASSERT_TRUE(WIFSIGNALED(status)) << testing::StepName(step);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), "a b") << testing::StepName(step);
    EXPECT_FALSE(fs::exists("Temp.@@@")) << testing::StepName(step);
  }
}

TEST(ConverterFaultAfterWriteTest, FailedRenameOfTheWrittenWorkFileKeepsTheOriginal) {
  ScratchDir dir;
  std::string file = Card('A', 0) + Card('B', 0x1A);
  WriteFileBytes("ADDRESS.TSL", file);
  FaultyOps ops(Step::kRename, EIO);
  dosfile::FileStatus status = ConvertFile("ADDRESS.TSL", ops);
  EXPECT_EQ(status.errorNumber, EIO);
  // All the converted bytes were in the work file before the rename was tried, so a reader of
  // ADDRESS.TSL can meet the old or the new content but no half of it.
  EXPECT_EQ(ops.tempAtRename, Converted(file));  // the work file was complete
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), file);
}

}  // namespace
}  // namespace tessel::tesconv
