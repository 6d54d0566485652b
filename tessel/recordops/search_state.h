// The record search's program-wide state: the held search text. It lives
// for the whole run and survives loading another card file.
#pragma once
#include <string>

namespace tessel::recordops {

struct SearchState {
  // Upper-case, no trailing blanks, at most 20 characters; empty at start.
  std::string searchText;
};

}  // namespace tessel::recordops
