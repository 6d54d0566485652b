// Shared by the fuzz targets: a scratch directory of the process's own to
// work in, and a check that stops the run with a message when a property
// fails (libFuzzer and the replay driver both report the abort).
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace tessel::fuzz {

// Makes a fresh temporary directory current, once per process.
inline void EnterScratchDirectory() {
  static std::string dir;
  static const bool entered = [] {
    char pattern[] = "/tmp/tessel-fuzz-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return false;
    dir = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    });
    return ::chdir(dir.c_str()) == 0;
  }();
  if (!entered) std::abort();
}

[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "fuzz property failed: %s\n", what);
  std::abort();
}

inline void Check(bool ok, const char* what) {
  if (!ok) Fail(what);
}

}  // namespace tessel::fuzz
