// The card and note backups of a load are made once the first frame of the
// file is shown and before the first key is acted on: the user never waits
// for them, and no save can come first. A backup that cannot be made shows
// in the message slot with the error tone, and the file can still be used.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/program_fixture.h"
#include "tessel/editor/screen_primitives.h"

namespace tessel::testing {
namespace {

namespace fs = std::filesystem;
using namespace console::key;

// Notes, at the first key wait (where the terminal sends the first frame)
// and when the first key is handed over, what the disk holds.
class FrameWatchConsole : public console::HeadlessConsole {
 public:
  console::Key GetKey() override {
    if (keyWaits == 0) backupAtFirstFrame = fs::exists("ADDRESS.$$L");
    console::Key key = HeadlessConsole::GetKey();
    if (keysRead.size() == 1) {
      cardBackupAtFirstKey = fs::exists("ADDRESS.$$L") ? ReadFileBytes("ADDRESS.$$L") : "";
      noteBackupAtFirstKey = fs::exists("ADDRESS.$$N") ? ReadFileBytes("ADDRESS.$$N") : "";
      slotAtFirstKey = Text(23, 3, 19);
      beepsAtFirstKey = BeepCount();
    }
    return key;
  }
  bool backupAtFirstFrame = true;
  std::string cardBackupAtFirstKey, noteBackupAtFirstKey, slotAtFirstKey;
  int beepsAtFirstKey = -1;
};

class LoadBackupsTest : public ::testing::Test {
 protected:
  LoadBackupsTest() { program.shell.exitPauseMilliseconds = 0; }
  void Run() {
    try {
      shell::StartUp(program, "");
      shell::MainLoop(program);
    } catch (const console::ScriptEnded&) {
    } catch (const ProgramEnd&) {
    }
  }

  ScratchDir scratch;
  FrameWatchConsole console;
  Program program{console};
  const std::string cards = CardBytes({MakeCard({"Abernathy, Clara"}), MakeCard({"Baptiste, Henri"}),
                                       MakeCard({"Castellano, Maria"})});
  const std::string notes = std::string(1617, 'n');
};

TEST_F(LoadBackupsTest, BackupsAreOnDiskBeforeTheFirstKeyIsActedOn) {
  WriteFileBytes("ADDRESS.TSL", cards);
  WriteFileBytes("ADDRESS.TSN", notes);
  // F7 at once: the quick save is the first thing the user does.
  console.Type({F7});
  Run();
  EXPECT_FALSE(console.backupAtFirstFrame) << "the first frame does not wait for the backups";
  EXPECT_EQ(console.cardBackupAtFirstKey, cards);
  EXPECT_EQ(console.noteBackupAtFirstKey, notes);
  EXPECT_EQ(console.beepsAtFirstKey, 0);
  EXPECT_NE(console.Text(23, 3, 19).find("Quick Saved"), std::string::npos) << console.Text(23, 3, 19);
  EXPECT_EQ(ReadFileBytes("ADDRESS.$$L"), cards) << "the backup keeps the file as it was loaded";
  EXPECT_FALSE(fs::exists("ADDRESS.$$L.$$$"));
}

TEST_F(LoadBackupsTest, ABackupThatCannotBeMadeShowsInTheSlotAndTheFileStaysUsable) {
  WriteFileBytes("ADDRESS.TSL", cards);
  // Something the backup's temp file cannot replace.
  fs::create_directory("ADDRESS.$$L.$$$");
  console.Type({Esc});
  console.Type("Z");
  Run();
  EXPECT_NE(console.slotAtFirstKey.find("Backup"), std::string::npos) << console.slotAtFirstKey;
  EXPECT_EQ(console.AttrAt(23, 3), editor::kLabelColour);
  EXPECT_EQ(console.beepsAtFirstKey, 1);
  EXPECT_FALSE(fs::exists("ADDRESS.$$L"));
  EXPECT_EQ(program.table.recordCount, 3);
  EXPECT_EQ(console.Text(8, 28, 1), "Z") << "the keys after it are acted on";
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), cards);
}

TEST_F(LoadBackupsTest, EveryReloadMakesItsOwnBackupsFirst) {
  WriteFileBytes("ADDRESS.TSL", cards);
  WriteFileBytes("THINGS.TSL", CardBytes({MakeCard({"Hammer"})}));
  // F8 saves ADDRESS.TSL, deletes its backups and loads THINGS.TSL.
  console.Type({F8});
  Run();
  EXPECT_FALSE(fs::exists("ADDRESS.$$L"));
  EXPECT_EQ(program.table.cardFileName, "THINGS.TSL");
  EXPECT_EQ(ReadFileBytes("THINGS.$$L"), CardBytes({MakeCard({"Hammer"})}));
}

}  // namespace
}  // namespace tessel::testing
