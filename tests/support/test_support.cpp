#include "support/test_support.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tessel::testing {

ScratchDir::ScratchDir() {
  previous_ = std::filesystem::current_path();
  std::string templ = (std::filesystem::temp_directory_path() / "tessel-test-XXXXXX").string();
  // mkdtemp writes the name it chose over the X's, so it needs the string's own buffer, and templ
  // holds the real path afterwards.
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
  std::filesystem::current_path(path_);
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
  // Give back the write permission that a test may have taken from a
  // directory, so its entries can go. Only real directories: permissions()
  // follows a symbolic link, and a test's link may point anywhere (at
  // /dev/null, say).
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ec))
    if (!entry.is_symlink(ec) && entry.is_directory(ec))
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace tessel::testing
