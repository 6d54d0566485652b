/*
 * Has fontconfig pick a font for kPrintFace, then compares the family names of that pick with the
 * face asked for. Both patterns are owned by smart pointers, so every return path frees them.
 */
#include "tesprint/font_check.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <memory>

namespace tessel::tesprint {

namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

}  // namespace

std::string PrintFaceProblem() {
  const std::string missing = std::string("the font ") + kPrintFace +
                              " is not installed (Debian package fonts-dejavu-core); no PDF written";
  if (!FcInit()) return "fontconfig could not start; no PDF written";
  Pattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>(kPrintFace)));
  if (!wanted) return missing;
  // FcFontMatch expects a pattern that has been through both substitution steps, so they come
  // first.
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(nullptr, wanted.get(), &result));
  if (!match || result != FcResultMatch) return missing;
  // A match of another family is fontconfig's substitute, not the face.
  for (int i = 0;; ++i) {
    // A font can carry several family names, so indexes are tried until one is absent. The string
    // belongs to match and must not be freed.
    FcChar8* family = nullptr;
    if (FcPatternGetString(match.get(), FC_FAMILY, i, &family) != FcResultMatch) break;
    if (strcasecmp(reinterpret_cast<const char*>(family), kPrintFace) == 0) return "";
  }
  return missing;
}

}  // namespace tessel::tesprint
