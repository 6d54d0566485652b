// The filter: a print job's bytes in, its pages as PDF out.
//
//   tesprint [-o FILE] [--laser | --dot-matrix] [--soft-font-pitch CPI] [JOB]
//
// The job comes from JOB or standard input; the PDF goes to FILE (never
// replacing a file: a numbered name is used instead) or standard output.
#pragma once
#include <ostream>
#include <string>
#include <string_view>

#include "tesprint/page.h"

namespace tessel::tesprint {

enum class Form { kFoundFromBytes, kLaser, kDotMatrix };

struct FilterOptions {
  bool help = false;
  Form form = Form::kFoundFromBytes;
  std::string output;  // "" for standard output
  std::string input;   // "" or "-" for standard input
  // Soft font 26 when the job does not download it: 16.67 characters per
  // inch, the line-printer pitch that lets a label column hold 35 of them.
  double softFontPitch = 16.67;
};

// Exit statuses.
enum Status : int {
  kPrinted = 0,  // a PDF of one or more pages was written
  kNothing = 1,  // the job was empty or put nothing on paper: no PDF
  kUsage = 2,    // a bad command line
  kFailed = 3,   // the job could not be read or the PDF not written
};

// "" when the arguments are sound, else what is wrong with them.
std::string ParseFilterOptions(int argc, const char* const* argv, FilterOptions& options);

// Laser jobs begin with the printer reset ESC "E" (and so does any job
// starting with another escape sequence, laser being the default); a job
// that begins with text, a line end, a form feed or the dot-matrix pitch
// code ESC ":" is a dot-matrix job.
Form FormOfJob(std::string_view firstBytes);

// Interprets a whole job in one piece.
PrintedJob PrintJob(Form form, std::string_view bytes, double softFontPitch);

extern const char* const kUsageText;

// The whole program: reads the job from inFd (or the JOB file), writes the
// PDF to outFd (or the -o file), messages to err. Returns the exit status.
int RunFilter(int argc, const char* const* argv, int inFd, int outFd, std::ostream& err);

}  // namespace tessel::tesprint
