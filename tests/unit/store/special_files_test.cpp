// A named pipe, a device or an oversized setting under one of the store's
// file names: loading refuses what is not a regular file at once instead of
// waiting for a writer or reading without end, and the setting is read no
// further than its 8 bytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "store_fixture.h"
#include "support/faulty_file_ops.h"
#include "tessel/store/default_setting.h"

namespace tessel::store {
namespace {

using testing::FaultyFileOps;
using testing::FileStep;
using testing::WriteFileBytes;

// Runs `body` and fails if it is still waiting after a few seconds; a
// writer then opens and closes the pipe, so that a blocked open comes back
// and its reads find the end of the pipe: the test ends either way.
void ExpectNoWaitOnPipe(const std::string& pipe, const std::function<void()>& body) {
  std::future<void> done = std::async(std::launch::async, body);
  if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return done.get();
  ADD_FAILURE() << "still waiting on the named pipe " << pipe;
  int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (writer >= 0) ::close(writer);
  done.wait();
}

using SpecialFilesTest = StoreTest;

TEST_F(SpecialFilesTest, CardFileThatIsNotARegularFileIsRefusedAtOnce) {
  struct Row {
    const char* what;
    std::function<void()> make;
  };
  const Row rows[] = {
      {"named pipe", [] { ASSERT_EQ(::mkfifo("ADDRESS.TSL", 0644), 0); }},
      {"device", [] { std::filesystem::create_symlink("/dev/null", "ADDRESS.TSL"); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::filesystem::remove("ADDRESS.TSL");
    row.make();
    table.cardFileName = "ADDRESS.TSL";
    LoadResult result;
    ExpectNoWaitOnPipe("ADDRESS.TSL", [&] { result = ReadCardFile(table, state); });
    // (Stop here when the load was not refused: the save below would then
    // write through the link to the device.)
    ASSERT_EQ(result.outcome, LoadOutcome::Failed);
    EXPECT_EQ(result.status.errorNumber, EINVAL);
    EXPECT_EQ(result.status.summary, "Load: Not a file");
    EXPECT_EQ(table.recordCount, 0);
    EXPECT_FALSE(Exists("ADDRESS.$$L"));

    // The empty table is never saved in its place.
    InitBlankRecord(table, 1);
    table.recordCount = 1;
    EXPECT_FALSE(SaveCardFile(table, state).ok());
    EXPECT_FALSE(std::filesystem::is_regular_file("ADDRESS.TSL"));
  }
}

TEST_F(SpecialFilesTest, NoteFileThatIsAPipeIsNotBackedUpAndTheCardsStillLoad) {
  ASSERT_EQ(::mkfifo("ADDRESS.TSN", 0644), 0);
  LoadResult result;
  ExpectNoWaitOnPipe("ADDRESS.TSN", [&] { result = Load("ADDRESS.TSL", 3); });
  EXPECT_EQ(result.outcome, LoadOutcome::Loaded);
  EXPECT_EQ(table.recordCount, 3);
  EXPECT_EQ(result.status.summary, "Backup: Not a file");
  EXPECT_TRUE(Exists("ADDRESS.$$L"));
  EXPECT_FALSE(Exists("ADDRESS.$$N"));
}

TEST_F(SpecialFilesTest, SettingThatIsAPipeGivesAddressAtOnce) {
  ASSERT_EQ(::mkfifo("tessel.dfl", 0644), 0);
  DefaultSetting setting;
  ExpectNoWaitOnPipe("tessel.dfl", [&] { setting = ReadDefaultSetting(); });
  EXPECT_EQ(setting.baseName, "ADDRESS");
  EXPECT_EQ(setting.status.summary, "Setting: Not a file");
}

TEST_F(SpecialFilesTest, SettingIsReadNoFurtherThanItsEightBytes) {
  WriteFileBytes("tessel.dfl", "PHONE   " + std::string(1 << 20, 'T'));
  FaultyFileOps ops;
  DefaultSetting setting = ReadDefaultSetting(true, ops);
  EXPECT_EQ(setting.baseName, "PHONE");
  EXPECT_TRUE(setting.status.ok());
  int reads = 0;
  for (FileStep step : ops.calls()) reads += step == FileStep::Read;
  EXPECT_EQ(reads, 1) << "one read of 8 bytes, not the megabyte behind them";
}

}  // namespace
}  // namespace tessel::store
