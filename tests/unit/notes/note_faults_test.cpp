// The note file cannot be written when the note window closes: the old
// note file stays whole, the failure is in the message slot with the error
// tone, and the user is back in the note with the text as typed, to try
// again or to abandon. A crash at any step leaves the old file or the new.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <new>

#include "note_window_fixture.h"
#include "support/faulty_file_ops.h"

namespace tessel::testing {
namespace {

class NoteFaults : public NoteWindowTest {
 protected:
  void SetUp() override {
    WriteFileBytes("ADDRESS.tsn", old);
    HoldCards({10, 11});
  }
  // Types over line 1 and keeps the note through the Note Menu.
  void TypeAndKeep() {
    console.Type("typed");
    console.Type({Esc, Enter});
  }
  // No temp file of the note file is left in the directory.
  void ExpectNoTempFile() {
    for (const auto& entry : std::filesystem::directory_iterator("."))
      EXPECT_EQ(entry.path().filename().string().find("$$$"), std::string::npos) << entry.path();
  }
  const std::string old = FirstLineSlot("Note A") + FirstLineSlot("Note B");
  const std::string typed = FirstLineSlot("typedA") + FirstLineSlot("Note B");
};

struct Fault {
  FileStep step;
  int nth;
  int error;
};

// The calls of closing the window where the file system copies nothing
// itself: the note file opened (open 3), the replace: access, temp open 4,
// the old file copied in pieces (read 2, write 1) and sized (ftruncate),
// the slot written over the copy (pwrite), fchmod, fsync, rename.
const Fault kFaults[] = {
    {FileStep::Open, 3, EACCES},      {FileStep::Access, 1, EACCES}, {FileStep::Open, 4, ENOSPC},
    {FileStep::Read, 2, EIO},         {FileStep::Write, 1, ENOSPC},  {FileStep::Ftruncate, 1, EFBIG},
    {FileStep::Pwrite, 1, ENOSPC},    {FileStep::Fchmod, 1, EPERM},  {FileStep::Fsync, 1, EIO},
    {FileStep::Rename, 1, EXDEV},
};

TEST_F(NoteFaults, AFailedStepKeepsTheOldFileAndTheTypedNoteOnScreen) {
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(std::string(StepName(fault.step)) + " #" + std::to_string(fault.nth));
    WriteFileBytes("ADDRESS.tsn", old);
    console.tones.clear();
    FaultyFileOps ops;
    ops.RefuseFastCopy();
    ops.FailAt(fault.step, fault.nth, fault.error);
    TypeAndKeep();
    EXPECT_FALSE(RunNoteWindow(ops)) << "the note window is still open";
    EXPECT_EQ(ReadFileBytes("ADDRESS.tsn"), old);
    ExpectNoTempFile();
    EXPECT_TRUE(kit::WindowOpen(program.kit, 6));
    EXPECT_EQ(NoteRow(1), "typedA");
    EXPECT_EQ(program.notes.noteLines[1].substr(0, 6), "typedA");
    EXPECT_EQ(console.Text(23, 3, 7), "Notes: ");
    EXPECT_EQ(console.BeepCount(), 1);
    kit::RemoveWindow(program.kit, 6);
  }
}

// Memory that runs out while the slot is written (a huge note file on a
// small machine) is a failed write like any other, never the end of the
// program: the typed note stays on screen.
TEST_F(NoteFaults, MemoryRunningOutIsAFailedWrite) {
  struct OutOfMemory : FaultyFileOps {
    ssize_t Pwrite(int, const void*, std::size_t, off_t) override { throw std::bad_alloc(); }
  } ops;
  TypeAndKeep();
  EXPECT_FALSE(RunNoteWindow(ops)) << "the note window is still open";
  EXPECT_EQ(ReadFileBytes("ADDRESS.tsn"), old);
  ExpectNoTempFile();
  EXPECT_EQ(NoteRow(1), "typedA");
  EXPECT_EQ(console.Text(23, 3, 17), "Notes: No memory ");
  EXPECT_EQ(console.BeepCount(), 1);
}

TEST_F(NoteFaults, AfterAFailureTheUserCanSaveAgain) {
  FaultyFileOps ops;
  ops.FailAt(FileStep::Pwrite, 1, ENOSPC);
  TypeAndKeep();
  console.Type({Esc, Enter});
  EXPECT_TRUE(RunNoteWindow(ops));
  EXPECT_EQ(ReadFileBytes("ADDRESS.tsn"), typed);
  EXPECT_FALSE(kit::WindowOpen(program.kit, 6));
}

TEST_F(NoteFaults, AfterAFailureTheUserCanAbandon) {
  FaultyFileOps ops;
  ops.FailAt(FileStep::Fsync, 1, EIO);
  TypeAndKeep();
  console.Type({Esc, Down, Enter});
  EXPECT_TRUE(RunNoteWindow(ops));
  EXPECT_EQ(ReadFileBytes("ADDRESS.tsn"), old);
}

TEST_F(NoteFaults, TheKeyAfterTheMessageBringsLine21Back) {
  NoteText lines;
  lines[20] = "line twenty-one";
  WriteFileBytes("ADDRESS.tsn", EncodeNoteSlot(lines));
  FaultyFileOps ops;
  ops.FailAt(FileStep::Pwrite, 1, ENOSPC);
  console.Type({'x', Esc, Enter, Down});
  EXPECT_FALSE(RunNoteWindow(ops));
  EXPECT_EQ(NoteRow(21), "line twenty-one");
}

TEST_F(NoteFaults, ACrashAtAnyStepLeavesTheOldNoteFileOrTheNewOneWhole) {
  int crashes = 0;
  for (int call = 1;; ++call) {
    SCOPED_TRACE("crash at call " + std::to_string(call));
    WriteFileBytes("ADDRESS.tsn", old);
    HoldCards({10, 11});
    console.script.clear();
    FaultyFileOps ops;
    bool crashed = false;
    ops.CrashAtCall(call, [&] {
      crashed = true;
      const std::string now = ReadFileBytes("ADDRESS.tsn");
      EXPECT_TRUE(now == old || now == typed) << now.size() << " bytes";
    });
    TypeAndKeep();
    try {
      RunNoteWindow(ops);
    } catch (const PowerLoss&) {
    }
    kit::RemoveWindow(program.kit, 6);
    if (!crashed) break;
    ++crashes;
  }
  EXPECT_GT(crashes, 10) << "every call of opening, reading and replacing was tried";
  EXPECT_EQ(ReadFileBytes("ADDRESS.tsn"), typed);
}

}  // namespace
}  // namespace tessel::testing
