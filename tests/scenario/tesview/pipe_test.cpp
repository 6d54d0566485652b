// A named pipe under the name on the command line: the viewer must not wait
// for someone to write into it, but beep and end as for a file with nothing
// to show, leaving the pipe as it was.
#include <sys/stat.h>
#include <unistd.h>

#include "tesview_fixture.h"

namespace tessel::tesview {
namespace {

TEST_F(TesviewStory, ANamedPipeIsNotWaitedForButEndsTheProgramWithABeep) {
  ASSERT_EQ(::mkfifo("PIPE.TSL", 0644), 0);
  // Opened for reading, a pipe without a writer would wait for ever: the
  // run goes in a child process that an alarm ends if it waits.
  EXPECT_EXIT(
      {
        ::alarm(5);
        const int status = Run("pipe");
        std::exit(status == 0 && con.BeepCount() == 1 && con.keyWaits == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  struct stat st {};
  ASSERT_EQ(::stat("PIPE.TSL", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
}  // namespace tessel::tesview
