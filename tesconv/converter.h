// The card-file converter: asks for a file name and rewrites that file with
// every NUL byte turned into a space, every other byte unchanged. The new
// content goes to "Temp.@@@" in the current directory (beside the file a
// symbolic link points to, which is the file converted), is flushed to
// disk and then renamed over the named file in one step, so a failure at
// any step leaves the named file as it was and removes "Temp.@@@" again.
#pragma once
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

#include "common/file_names.h"
#include "common/safe_writer.h"

namespace tessel::tesconv {

inline constexpr const char* kPrompt = "Enter a file name to convert, ex>ADDRESS.TSL: ";
inline constexpr const char* kTempName = "Temp.@@@";
// Characters of the answer that make the name; the rest of the line is
// ignored.
inline constexpr std::size_t kNameLength = 64;
// The piece read and written at a time.
inline constexpr std::size_t kChunkSize = 64 * 1024;

// The answer at the prompt: the first line of `in` without its line end
// (a CR before the LF included), cut to 64 characters (a UTF-8 sequence
// counts as one character and is never split). Input that ends before any
// character is an empty answer.
std::string ReadAnswer(std::istream& in);

// Converts the file `name` (matched without regard to letter case). The
// failure, if any, carries the system's error code.
dosfile::FileStatus ConvertFile(const std::string& name, dosfile::FileOps& ops);

// `text` with its control bytes made visible: C0 controls as ^@ … ^_
// (ESC is ^[), DEL as ^?, and the 8-bit controls and bytes that are not
// well-formed UTF-8 as \xNN. Other UTF-8 characters are kept.
std::string VisibleText(std::string_view text);

// The line reported for a failure: what failed and the error code, the
// names in it made visible.
std::string FailureMessage(const dosfile::FileStatus& status);
// The exit status of a failure: the error code (1 when it has none that
// fits an exit status).
int FailureExitStatus(const dosfile::FileStatus& status);

// The whole program: the prompt on `out`, the answer from `in`, the
// conversion, a failure reported on `err`. Returns the exit status.
int RunConverter(std::istream& in, std::ostream& out, std::ostream& err, dosfile::FileOps& ops);

}  // namespace tessel::tesconv
