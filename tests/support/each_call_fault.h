// Fails each call of the file layer in turn: an operation is run once on a
// counting file layer, then once for every call k it made, with the k-th
// call failing. What the operation left is then judged by the caller: a
// reported failure must leave the files as they were, an unreported one
// must have done the whole work.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/faulty_file_ops.h"

namespace tessel::testing {

struct EachCallFault {
  int call = 0;          // 1-based; 0 for the fault-free run
  FileStep step{};       // the step of that call in the fault-free run
  std::string where() const { return std::string(StepName(step)) + " (call " + std::to_string(call) + ")"; }
};

// `run(ops, fault)` prepares a fresh state, runs the operation through
// `ops` and checks its outcome. Returns the steps of the fault-free run.
inline std::vector<FileStep> FailEachCallInTurn(const std::function<void(FaultyFileOps&, const EachCallFault&)>& run,
                                                int error = EIO) {
  FaultyFileOps counter;
  run(counter, EachCallFault{});
  const std::vector<FileStep> steps = counter.calls();
  for (int k = 1; k <= int(steps.size()); ++k) {
    FaultyFileOps ops;
    ops.FailCall(k, error);
    run(ops, EachCallFault{k, steps[std::size_t(k - 1)]});
  }
  return steps;
}

inline bool Made(const std::vector<FileStep>& steps, FileStep step) {
  return std::find(steps.begin(), steps.end(), step) != steps.end();
}

}  // namespace tessel::testing
