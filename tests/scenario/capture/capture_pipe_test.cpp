// A named pipe where the capture file should be: capturing a card, pulling
// the captured cards in and renaming the capture file must neither wait for
// a reader of the pipe nor send it a card, and F4 says that it failed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/program_fixture.h"

namespace tessel::testing {
namespace {

using namespace console::key;

class CapturePipe : public ProgramTest {
 protected:
  void SetUp() override {
    WriteFileBytes("ADDRESS.TSL", CardBytes({MakeCard({"Ann"}), MakeCard({"Bob"})}));
    ASSERT_EQ(::mkfifo("CAPTURE.TSL", 0644), 0);
  }
  // " Capture Menu" is item 8 of the main menu.
  void CaptureMenuItem(int item) {
    for (int i = 1; i < 8; ++i) console.Type({Down});
    console.Type({Enter});
    for (int i = 1; i < item; ++i) console.Type({Down});
    console.Type({Enter});
  }
};

// With nobody reading the pipe, opening it to write would wait for ever;
// the run goes in a child process that an alarm ends if it waits.
TEST_F(CapturePipe, NoCaptureStepWaitsForAReader) {
  struct Step {
    const char* name;
    std::function<void()> keys;
  };
  const Step steps[] = {{"F4 in the main menu", [&] { console.Type({F4}); }},
                        {"F4 in the record editor", [&] { console.Type({Esc, F4}); }},
                        {"Capture This Record", [&] { CaptureMenuItem(1); }},
                        {"Append Capture Records", [&] { CaptureMenuItem(2); }},
                        {"Rename Capture.Tsl File", [&] {
                           CaptureMenuItem(3);
                           console.Type("saved");
                           console.Type({Enter});
                         }}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_EXIT(
        {
          ::alarm(5);
          step.keys();
          std::exit(Run() == RunEnd::ScriptEnded ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

TEST_F(CapturePipe, F4SendsTheReaderNothingAndReportsTheFailure) {
  const int reader = ::open("CAPTURE.TSL", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  console.Type({F4});
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  char byte;
  EXPECT_LE(::read(reader, &byte, 1), 0) << "a card went into the pipe";
  ::close(reader);
  struct stat st {};
  ASSERT_EQ(::stat("CAPTURE.TSL", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is left as it was";
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_EQ(console.Text(23, 3, 19), "Capture: Not a file");
}

}  // namespace
}  // namespace tessel::testing
