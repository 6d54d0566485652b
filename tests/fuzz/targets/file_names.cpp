// Names typed or given on a command line: the manager's base name is 1-8
// of A-Z, 0-9, "-" and "_"; the viewer's file name never leaves the current
// directory.
#include <cstdint>
#include <string>

#include "common/card.h"
#include "fuzz/fuzz_support.h"
#include "tesview/view_name.h"

using tessel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string typed = text;
  const std::string base = tessel::MakeBaseName(typed);
  Check(!base.empty() && base.size() <= 8, "base name length");
  for (const char c : base)
    Check((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_', "base name character");

  const std::string view = tessel::tesview::ViewFileName(text);
  Check(view.size() >= 4 && view.compare(view.size() - 4, 4, ".tsl") == 0, "viewer name extension");
  const std::string stem = view.substr(0, view.size() - 4);
  for (const char c : stem) Check(static_cast<unsigned char>(c) > 47, "viewer name holds a separator or dot");
  return 0;
}
