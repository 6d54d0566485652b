/*
 * Runs one print job from the command line to a PDF. RunFilter calls Filter, which reads the
 * options, settles the soft font's pitch, feeds the job piece by piece to a dot-matrix or laser
 * Interpreter and writes the finished pages in one go. A failure raised with Fail travels as a
 * FilterFailure to RunFilter, which turns it into a message and an exit status. The pitch of a
 * font downloaded in one job is kept in a file under the state directory and serves later runs
 * that name none.
 */
#include "tesprint/filter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "common/safe_writer.h"
#include "common/console/write_all.h"
#include "common/program_info.h"

#include "tesprint/dot_matrix_printer.h"
#include "tesprint/laser_printer.h"
#include "tesprint/output_file.h"
#include "tesprint/pdf_writer.h"

namespace tessel::tesprint {

const char* const kUsageText =
    "usage: tesprint [-o FILE] [--laser | --dot-matrix] [--soft-font-pitch CPI] [--max-pages N] [JOB]\n"
    "Turns one Tessel print job (from the file JOB, or standard input) into PDF\n"
    "pages (to FILE, never replacing a file, or standard output).\n"
    "  -o FILE, --output FILE  the PDF file (job.pdf; when it exists job-1.pdf ...)\n"
    "  --laser, --dot-matrix   the job's printer (without them: found from the first\n"
    "                          bytes, ESC E for laser, text for dot-matrix)\n"
    "  --soft-font-pitch CPI   the pitch of soft font 26 (without it: that of the\n"
    "                          font last downloaded, else 16.67)\n"
    "  --max-pages N           refuse a job of more than N pages (default 10000)\n"
    "  -h, --help, --version   this text, the version\n"
    "Exit status: 0 printed, 1 an empty job, 2 a bad command line, 3 the job\n"
    "not read, the PDF not written, more pages than --max-pages, the memory\n"
    "run out or the font DejaVu Sans Mono missing.\n";

namespace {

// Any form but kDotMatrix gives a laser printer, so kFoundFromBytes must be settled by FormOfJob
// before the call. The page limit is set before the first byte is fed.
std::unique_ptr<Interpreter> MakePrinter(Form form, double softFontPitch, long maxPages) {
  std::unique_ptr<Interpreter> printer;
  if (form == Form::kDotMatrix) {
    printer = std::make_unique<DotMatrixPrinter>();
  } else {
    printer = std::make_unique<LaserPrinter>(softFontPitch);
  }
  printer->LimitPages(maxPages);
  return printer;
}

}  // namespace

// Returns an empty string when the command line is good, else the message to show; `options` may
// then be partly filled.
std::string ParseFilterOptions(int argc, const char* const* argv, FilterOptions& options) {
  bool formGiven = false;
  bool operands = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes an option's value from the same argument or the next one, moving i on in that case:
    // -ojob.pdf, --output=job.pdf and --output job.pdf all give job.pdf. A long option must be
    // followed by an equals sign or end there, so --outputs is refused as unknown. The next
    // argument is taken whatever it looks like, even with a leading dash.
    auto value = [&](std::string_view option, std::string& out) -> std::string {
      if (arg.size() > option.size() && option.size() > 2 && arg[option.size()] != '=') {
        return "unknown option " + std::string(arg);
      }
      if (arg.size() > option.size()) {
        out = std::string(arg.substr(option.size() + (arg[option.size()] == '=' ? 1 : 0)));
        return "";
      }
      if (i + 1 >= argc) return std::string(option) + " needs a value";
      out = argv[++i];
      return "";
    };
    // A lone dash is an operand, and after -- everything is, so a job whose name begins with a
    // dash can be given.
    if (operands || arg == "-" || arg.empty() || arg[0] != '-') {
      if (!options.input.empty()) return "only one print job at a time";
      options.input = std::string(arg);
    } else if (arg == "--") {
      operands = true;
    } else if (arg == "-h" || arg == "--help") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--laser" || arg == "--dot-matrix") {
      const Form form = arg == "--laser" ? Form::kLaser : Form::kDotMatrix;
      // Naming the same printer twice is allowed; only two different ones clash.
      if (formGiven && options.form != form) return "--laser and --dot-matrix exclude each other";
      options.form = form;
      formGiven = true;
    } else if (arg.substr(0, 2) == "-o" && arg.substr(0, 3) != "-o=") {
      if (std::string e = value("-o", options.output); !e.empty()) return e;
      if (options.output.empty()) return "-o needs a file name";
    } else if (arg.substr(0, 8) == "--output") {
      if (std::string e = value("--output", options.output); !e.empty()) return e;
      if (options.output.empty()) return "--output needs a file name";
    } else if (arg.substr(0, 17) == "--soft-font-pitch") {
      std::string text;
      if (std::string e = value("--soft-font-pitch", text); !e.empty()) return e;
      char* end = nullptr;
      const double pitch = std::strtod(text.c_str(), &end);
      // The whole text must be the number, so 12cpi is refused. strtod also accepts nan, which
      // would pass both range comparisons, hence the test for a finite value.
      if (text.empty() || *end != '\0' || !std::isfinite(pitch) || pitch < 1 || pitch > 100) {
        return "--soft-font-pitch needs characters per inch from 1 to 100, not \"" + text + "\"";
      }
      options.softFontPitch = pitch;
    } else if (arg.substr(0, 11) == "--max-pages") {
      std::string text;
      if (std::string e = value("--max-pages", text); !e.empty()) return e;
      char* end = nullptr;
      // strtoll sets errno on overflow but does not clear it on success, so a value left from an
      // earlier call would make a good number look bad.
      errno = 0;
      const long long pages = std::strtoll(text.c_str(), &end, 10);
      if (text.empty() || text[0] == '-' || text[0] == '+' || *end != '\0' || errno != 0 || pages < 1 ||
          pages > 100000000) {
        return "--max-pages needs a number of pages from 1 to 100000000, not \"" + text + "\"";
      }
      options.maxPages = static_cast<long>(pages);
    } else {
      return "unknown option " + std::string(arg);
    }
  }
  return "";
}

// ESC and a colon is the dot-matrix command for 12 characters per inch; any other job that begins
// with ESC counts as laser, even a lone ESC. Two bytes are therefore needed for a sure answer, and
// an empty job counts as dot-matrix.
Form FormOfJob(std::string_view firstBytes) {
  if (firstBytes.empty() || firstBytes[0] != 27) return Form::kDotMatrix;
  if (firstBytes.size() > 1 && firstBytes[1] == ':') return Form::kDotMatrix;
  return Form::kLaser;
}

PrintedJob PrintJob(Form form, std::string_view bytes, double softFontPitch, long maxPages) {
  if (form == Form::kFoundFromBytes) form = FormOfJob(bytes.substr(0, 2));
  std::unique_ptr<Interpreter> printer = MakePrinter(form, softFontPitch, maxPages);
  printer->Feed(bytes);
  return printer->Finish();
}

// A variable that is set but empty counts as not set. An empty result means there is no place to
// keep state, which both pitch functions below check for.
std::string StateDirectory() {
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state) return state;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/state";
  return "";
}

namespace {

std::filesystem::path SoftFontFile(const std::string& stateDir) {
  return std::filesystem::path(stateDir) / "tesprint" / "soft-font-26";
}

// Makes `folder` and the folders above it where missing; "" when they are
// all there, else what went wrong.
std::string MakeFolders(const std::filesystem::path& folder, dosfile::FileOps& ops) {
  // Grows by one part each round: for /home/x/state it tries /, /home, /home/x and then the whole,
  // making a folder only where none stands.
  std::filesystem::path made;
  for (const std::filesystem::path& part : folder) {
    made /= part;
    struct stat info;
    if (ops.Stat(made.string(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    if (ops.Mkdir(made.string(), 0777) == 0) continue;
    // Kept at once, because the Stat that follows may change errno.
    const int error = errno;
    // Made by another program just now.
    if (error == EEXIST && ops.Stat(made.string(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    // EEXIST here means that something other than a folder has the name, so the message says it is
    // not a directory rather than that it exists.
    return made.string() + ": " + std::strerror(error == EEXIST ? ENOTDIR : error);
  }
  return "";
}

}  // namespace

// Returns 0 when there is no usable pitch: no state directory, an unreadable file, or a number
// outside the 1 to 100 that the command line also demands. The caller then falls back on the
// default.
double RememberedSoftFontPitch(const std::string& stateDir, dosfile::FileOps& ops) {
  if (stateDir.empty()) return 0;
  // The file holds one number: more than a line of it is no pitch.
  constexpr std::size_t kLongestPitch = 4096;
  std::string bytes;
  if (!dosfile::ReadFileStart(SoftFontFile(stateDir).string(), kLongestPitch, bytes, "Font", ops)) return 0;
  std::istringstream file(bytes);
  double pitch = 0;
  if (!(file >> pitch) || !std::isfinite(pitch) || pitch < 1 || pitch > 100) return 0;
  return pitch;
}

// Returns an empty string on success, else the reason. The folders must be made first, as a first
// run may find none of them.
std::string RememberSoftFontPitch(const std::string& stateDir, double pitch, dosfile::FileOps& ops) {
  if (stateDir.empty()) return "no state directory (neither XDG_STATE_HOME nor HOME is set)";
  const std::filesystem::path file = SoftFontFile(stateDir);
  if (std::string problem = MakeFolders(file.parent_path(), ops); !problem.empty()) return problem;
  std::ostringstream text;
  text << pitch << "\n";
  const dosfile::FileStatus status = dosfile::ReplaceFile(file.string(), text.str(), "Font", ops);
  return status.ok() ? "" : status.detail;
}

namespace {

// How the filter fails: the words after "tesprint: ", the exit status, and
// whether the usage follows. Every error of a run is thrown as one and told
// in RunFilter; notices that do not end the run go to the error stream as
// they come.
struct FilterFailure {
  std::string message;
  int status = kFailed;
  bool withUsage = false;
};

// Does not return, so code after a call may rely on the condition it tested. Whatever needs
// closing must be closed before the call.
[[noreturn]] void Fail(std::string message, int status = kFailed, bool withUsage = false) {
  throw FilterFailure{std::move(message), status, withUsage};
}

void Notice(std::ostream& err, std::string_view text) { err << "tesprint: " << text << "\n"; }

int Filter(int argc, const char* const* argv, int inFd, int outFd, std::ostream& err,
           const std::string& stateDir, dosfile::FileOps& ops) {
  FilterOptions options;
  if (std::string problem = ParseFilterOptions(argc, argv, options); !problem.empty())
    Fail(std::move(problem), kUsage, true);
  // The answers to --help and --version go to standard output, as every
  // program of the family gives them.
  if (options.help || options.version) {
    const std::string text = options.help ? std::string(kUsageText) : "tesprint " + std::string(Version()) + "\n";
    return console::WriteAll(outFd, text.data(), text.size()) ? kPrinted : kFailed;
  }
  // Only standard output is tested; with -o the PDF never goes there. The status is that of a bad
  // command line, but without the usage text.
  if (options.output.empty() && isatty(outFd)) Fail("will not write PDF to a terminal; use -o FILE or a pipe", kUsage);
  // The pitch given on the command line comes first, then the remembered one, then the default. 0
  // can stand for not given because accepted pitches begin at 1.
  if (options.softFontPitch == 0) options.softFontPitch = RememberedSoftFontPitch(stateDir, ops);
  if (options.softFontPitch == 0) options.softFontPitch = kDefaultSoftFontPitch;

  int fd = inFd;
  // Without a job name, or with a lone dash, the job comes from inFd, which belongs to the caller
  // and is not closed here.
  const bool ownInput = !options.input.empty() && options.input != "-";
  if (ownInput) {
    // Any file the user names: a named pipe or /dev/stdin is a job too.
    fd = ops.Open(options.input, O_RDONLY, 0);
    if (fd < 0) Fail(options.input + ": " + std::strerror(errno));
  }

  // The job is read and interpreted piece by piece; its form is found from
  // its first two bytes.
  std::unique_ptr<Interpreter> printer;
  std::string start;
  long long total = 0;
  char buffer[65536];
  int readError = 0;
  for (bool end = false; !end;) {
    const ssize_t n = dosfile::ReadFully(ops, fd, buffer, sizeof buffer);
    if (n < 0) {
      // Saved before the file is closed, since Close may change errno.
      readError = errno;
      break;
    }
    if (n == 0) break;
    // A short count ends the loop without another read. A job of exactly 65536 bytes fills the
    // buffer, so it takes one more round, which reads 0 bytes and stops.
    end = std::size_t(n) < sizeof buffer;  // fewer only at the end
    total += n;
    std::string_view piece(buffer, static_cast<size_t>(n));
    if (!printer) {
      start.append(piece);
      // One byte cannot settle the form. A job that short leaves the loop without a printer and
      // gets one further down.
      if (start.size() < 2) continue;
      const Form form = options.form == Form::kFoundFromBytes ? FormOfJob(start) : options.form;
      printer = MakePrinter(form, options.softFontPitch, options.maxPages);
      // `start` holds everything read so far, so the printer's first piece begins at the job's
      // first byte.
      piece = start;
    }
    printer->Feed(piece);
    if (printer->tooManyPages()) break;  // the rest cannot change the answer
  }
  // Closed before the checks below, each of which may throw.
  if (ownInput) ops.Close(fd);
  // Tested before the empty job, so a read that fails at once is told as a read error. A failure
  // halfway also ends the run: the part already interpreted is not written.
  if (readError != 0) Fail((ownInput ? options.input : "standard input") + ": " + std::strerror(readError));
  if (total == 0) Fail("the print job is empty; no PDF written", kEmpty);
  if (!printer) {
    const Form form = options.form == Form::kFoundFromBytes ? FormOfJob(start) : options.form;
    printer = MakePrinter(form, options.softFontPitch, options.maxPages);
    printer->Feed(start);
  }

  PrintedJob job = printer->Finish();
  // Checked after Finish, as the last form becomes a page only there and may be the one over the
  // limit.
  if (job.tooManyPages) {
    Fail("the print job has more than " + std::to_string(options.maxPages) +
         (options.maxPages == 1 ? " page" : " pages") + " (--max-pages); no PDF written");
  }
  if (std::string unknown = job.unknown.Summary(); !unknown.empty()) Notice(err, unknown);
  // Failing to remember the pitch costs only a notice; this job already has its pages and still
  // prints.
  if (job.downloadedSoftFontPitch > 0) {
    if (std::string problem = RememberSoftFontPitch(stateDir, job.downloadedSoftFontPitch, ops); !problem.empty())
      Notice(err, "the soft font's pitch is not remembered: " + problem);
  }
  // A job of nothing but commands or blank forms is no failure: the status is kPrinted although no
  // PDF is made. A job of no bytes at all has already ended above with kEmpty.
  if (job.pages.empty()) {
    Notice(err, "the print job (" + std::to_string(total) + " bytes) puts nothing on paper; no PDF written");
    return kPrinted;
  }
  std::string pdf;
  try {
    pdf = WritePdf(job.pages);
  } catch (const std::bad_alloc&) {
    throw;  // told as every full memory is
  } catch (const std::exception& e) {
    Fail(e.what());
  }
  if (options.output.empty()) {
    if (!console::WriteAll(outFd, pdf.data(), pdf.size())) Fail(std::string("standard output: ") + std::strerror(errno));
    return kPrinted;
  }
  try {
    WriteNewFile(options.output, pdf, ops);
  } catch (const std::system_error& e) {
    Fail(e.what());
  }
  return kPrinted;
}

}  // namespace

// Turns the two expected kinds of exception into an exit status; any other passes on to the
// caller. Filter's own return value is used when nothing is thrown.
int RunFilter(int argc, const char* const* argv, int inFd, int outFd, std::ostream& err,
              const std::string& stateDir, dosfile::FileOps& ops) {
  try {
    return Filter(argc, argv, inFd, outFd, err, stateDir, ops);
  } catch (const FilterFailure& failure) {
    Notice(err, failure.message);
    if (failure.withUsage) err << kUsageText;
    return failure.status;
  } catch (const std::bad_alloc&) {
    // Memory that runs out anywhere ends the job as a failure: nothing has
    // been written then, as the PDF is written only once it is whole.
    Notice(err, "out of memory; no PDF written");
    return kFailed;
  }
}

}  // namespace tessel::tesprint
