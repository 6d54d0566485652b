// The filter: a print job's bytes in, its pages as PDF out.
//
//   tesprint [-o FILE] [--laser | --dot-matrix] [--soft-font-pitch CPI]
//            [--max-pages N] [JOB]
//
// The job comes from JOB or standard input; the PDF goes to FILE (never
// replacing a file: a numbered name is used instead) or standard output.
#pragma once
#include <ostream>
#include <string>
#include <string_view>

#include "common/file_ops.h"
#include "tesprint/page.h"

namespace tessel::tesprint {

enum class Form { kFoundFromBytes, kLaser, kDotMatrix };

struct FilterOptions {
  bool help = false;
  bool version = false;
  Form form = Form::kFoundFromBytes;
  std::string output;  // "" for standard output
  std::string input;   // "" or "-" for standard input
  // Soft font 26 when the job does not download it: the pitch given here,
  // else the pitch of the font last downloaded through the filter, else
  // 16.67 characters per inch, the line-printer pitch that lets a label
  // column hold 35 of them.
  double softFontPitch = 0;
  // A job that prints more pages than this is refused: no PDF.
  long maxPages = kDefaultMaxPages;
};

constexpr double kDefaultSoftFontPitch = 16.67;

// Exit statuses.
enum Status : int {
  kPrinted = 0,  // the job was printed: a PDF of its pages, or no PDF when
                 // it puts nothing on paper (a soft-font download)
  kEmpty = 1,    // the job had no bytes at all: no PDF
  kUsage = 2,    // a bad command line
  kFailed = 3,   // the job could not be read, has more pages than
                 // --max-pages allows, or the PDF could not be made (memory
                 // included) or written: no PDF
};

// "" when the arguments are sound, else what is wrong with them.
std::string ParseFilterOptions(int argc, const char* const* argv, FilterOptions& options);

// Laser jobs begin with the printer reset ESC "E" (and so does any job
// starting with another escape sequence, laser being the default); a job
// that begins with text, a line end, a form feed or the dot-matrix pitch
// code ESC ":" is a dot-matrix job.
Form FormOfJob(std::string_view firstBytes);

// Interprets a whole job in one piece.
PrintedJob PrintJob(Form form, std::string_view bytes, double softFontPitch,
                    long maxPages = kDefaultMaxPages);

extern const char* const kUsageText;

// The printer's memory of soft font 26 across jobs, as a printer keeps a
// permanent font: its pitch in the file tesprint/soft-font-26 under the
// state directory ($XDG_STATE_HOME, else ~/.local/state). 0 when none is
// remembered or the directory is "".
double RememberedSoftFontPitch(const std::string& stateDir, dosfile::FileOps& ops = dosfile::RealFileOps());
// Records the pitch; "" on success, else what went wrong.
std::string RememberSoftFontPitch(const std::string& stateDir, double pitch,
                                  dosfile::FileOps& ops = dosfile::RealFileOps());
std::string StateDirectory();

// The whole program: reads the job from inFd (or the JOB file), writes the
// PDF to outFd (or the -o file), messages to err; the soft font is
// remembered under stateDir. Every file call goes through `ops`. Returns
// the exit status.
int RunFilter(int argc, const char* const* argv, int inFd, int outFd, std::ostream& err,
              const std::string& stateDir, dosfile::FileOps& ops = dosfile::RealFileOps());

}  // namespace tessel::tesprint
