// Writing the PDF to a file that never replaces another: when the name is
// taken, "name-1.pdf", "name-2.pdf" … is used instead.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "common/file_ops.h"

namespace tessel::tesprint {

// The n-th other name for a file: "job.pdf" → "job-2.pdf"; a name without
// an extension gets the number at its end.
std::filesystem::path NumberedName(const std::filesystem::path& name, int n);

// Writes the bytes to a temporary file beside the name, flushes it to disk
// and gives it the first of name, NumberedName(name, 1), … that is free, in
// one step that never replaces an existing file. Returns the name used;
// throws std::system_error on failure, leaving no file behind.
std::filesystem::path WriteNewFile(const std::filesystem::path& name, std::string_view bytes,
                                   dosfile::FileOps& ops = dosfile::RealFileOps());

}  // namespace tessel::tesprint
