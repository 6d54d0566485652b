#include "tesview/view_name.h"

#include "common/text_fold.h"

namespace tessel::tesview {

std::string ViewFileName(std::string_view commandLine) {
  std::string name;
  int characters = 0;
  for (char c : commandLine) {
    if (static_cast<unsigned char>(c) <= 47) break;
    // The terminal hands over UTF-8: a character's continuation bytes
    // (10xxxxxx) belong to it, so a name is never cut inside a character.
    bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    if (!continuation && ++characters > 8) break;
    name += FoldLetter(c);
  }
  return name + ".tsl";
}

std::string CommandLineText(int argc, const char* const argv[]) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  text.erase(0, text.find_first_not_of(" \t"));
  return text;
}

bool IsBareExtension(std::string_view fileName) {
  std::size_t dot = fileName.rfind('.');
  return dot == std::string_view::npos ? fileName.empty() : dot == 0;
}

}  // namespace tessel::tesview
