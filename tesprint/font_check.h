// Whether the face tesprint draws in is installed: asked of fontconfig, as
// cairo will ask it, so a missing face is a clear message instead of pages
// drawn in whatever face (or none) fontconfig substitutes.
#pragma once
#include <string>

namespace tessel::tesprint {

// The face every page is drawn in.
constexpr const char* kPrintFace = "DejaVu Sans Mono";

// "" when fontconfig matches kPrintFace to an installed font of that
// family, else the message to give (naming the Debian package).
std::string PrintFaceProblem();

}  // namespace tessel::tesprint
