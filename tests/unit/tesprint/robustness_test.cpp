// Bytes no print job sends: random ones, and every test job cut off at
// every 97th byte (a spooler stopped). The filter never crashes, and ends
// with status 0 and either a whole PDF or, for a job that puts nothing on
// paper, no output and a message.
// TESPRINT_RANDOM_JOBS sets how many random jobs to try (default 150).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "support/test_support.h"
#include "tesprint/filter.h"
#include "tesprint_test_support.h"

namespace tessel::tesprint::testing {
namespace {

void ExpectClearEnd(const std::string& job, const std::vector<std::string>& args, const std::string& what) {
  const FilterRun run = RunTesprint(job, args);
  ASSERT_EQ(run.status, kPrinted) << what << ": " << run.err;
  if (!run.out.empty()) {
    EXPECT_EQ(run.out.rfind("%PDF-", 0), 0u) << what;
    EXPECT_NE(run.out.find("%%EOF", run.out.size() - 8), std::string::npos) << what;
  } else {
    EXPECT_NE(run.err.find("puts nothing on paper; no PDF written"), std::string::npos) << what;
  }
}

TEST(Robustness, EveryJobCutAtEvery97thByte) {
  for (const auto& entry : std::filesystem::directory_iterator(JobPath(""))) {
    if (entry.path().extension() != ".bin") continue;
    const std::string name = entry.path().filename().string();
    const std::string job = ReadJob(name);
    for (size_t cut = 97; cut < job.size(); cut += 97) {
      ExpectClearEnd(job.substr(0, cut), {}, name + " cut at " + std::to_string(cut));
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST(Robustness, RandomBytes) {
  const char* count = std::getenv("TESPRINT_RANDOM_JOBS");
  const int jobs = count ? std::atoi(count) : 150;
  std::mt19937 random(16);
  // Half the jobs are plain random bytes; the other half are drawn mostly
  // from the bytes of PCL sequences, so the parser meets broken ones.
  const std::string pclBytes = "\x1b\x1b&&(()*s l a c C R H V L M E W X U @ 0123456789.+-\r\n\f\x0f\x18:";
  for (int i = 0; i < jobs; ++i) {
    const size_t size = 1 + random() % 3000;
    std::string job(size, '\0');
    for (char& c : job) {
      c = (i % 2) ? pclBytes[random() % pclBytes.size()] : static_cast<char>(random());
    }
    const std::vector<std::string> args =
        i % 3 == 0 ? std::vector<std::string>{"--dot-matrix"} : std::vector<std::string>{};
    ExpectClearEnd(job, args, "random job " + std::to_string(i));
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace tessel::tesprint::testing
