// The converter on any file: the result is the input with every NUL
// turned into a space, and no temporary file is left.
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "common/file_ops.h"
#include "fuzz/fuzz_support.h"
#include "tesconv/converter.h"

using tessel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tessel::fuzz::EnterScratchDirectory();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  { std::ofstream("CONV.TSL", std::ios::binary | std::ios::trunc) << bytes; }
  const tessel::dosfile::FileStatus status = tessel::tesconv::ConvertFile("CONV.TSL", tessel::dosfile::RealFileOps());
  Check(status.ok(), "conversion failed");
  std::ifstream in("CONV.TSL", std::ios::binary);
  const std::string converted((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string reference = bytes;
  for (char& c : reference)
    if (c == '\0') c = ' ';
  Check(converted == reference, "converted bytes");
  Check(::access(tessel::tesconv::kTempName, F_OK) != 0, "temporary file left");
  return 0;
}
