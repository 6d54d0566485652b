// Printed pages as a PDF document, drawn with cairo in DejaVu Sans Mono.
#pragma once
#include <string>
#include <vector>

#include "tesprint/page.h"

namespace tessel::tesprint {

// The PDF bytes of the pages (at least one), or throws std::runtime_error
// with cairo's reason, or with PrintFaceProblem's when the face is missing.
std::string WritePdf(const std::vector<Page>& pages);

}  // namespace tessel::tesprint
