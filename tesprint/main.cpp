// tesprint: a Tessel print job in, PDF pages out (see tesprint/filter.h).
#include <signal.h>
#include <unistd.h>

#include <iostream>

#include "tesprint/filter.h"

int main(int argc, char** argv) {
  // A reader that goes away (lp stopped) is reported, not a silent death.
  signal(SIGPIPE, SIG_IGN);
  return tessel::tesprint::RunFilter(argc, argv, STDIN_FILENO, STDOUT_FILENO, std::cerr,
                                     tessel::tesprint::StateDirectory());
}
