/*
 * Steps a view past one leading byte-order mark, copying nothing.
 */
#include "tesport/text_trim.h"

namespace tessel::tesport {

std::string_view SkipBom(std::string_view bytes) {
  // substr clamps, so input under three bytes simply compares unequal.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return bytes;
}

}  // namespace tessel::tesport
