// What the tesprint tests share: the test jobs, running the filter, and
// reading back the PDF with poppler's tools as a person's viewer would.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tessel::tesprint::testing {

// tests/unit/tesprint/jobs/<name>: jobs made by make_jobs.py there.
std::filesystem::path JobPath(const std::string& name);
std::string ReadJob(const std::string& name);
// tests/unit/tesprint/pages/<name>: rendered pages kept for comparison.
std::filesystem::path PagePath(const std::string& name);

struct FilterRun {
  int status = -1;
  std::string out;  // standard output (the PDF when there is no -o)
  std::string err;  // standard error
};
// Runs the filter in this process on the job bytes, with these arguments
// after the program name; the soft font is remembered under stateDir ("":
// nothing is remembered).
FilterRun RunTesprint(const std::string& job, std::vector<std::string> args = {},
                      const std::string& stateDir = "");

// A word as pdftotext -bbox finds it, in points from the page's top-left.
struct Word {
  int page = 0;  // 1-based
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::string text;
};
struct PdfText {
  std::vector<std::pair<double, double>> pageSizes;  // width, height
  std::vector<Word> words;
};
// Runs pdftotext -bbox on the file; fails the test when it fails.
PdfText ReadPdfText(const std::filesystem::path& pdf);

// Runs a command line through the shell; returns its exit status.
int Shell(const std::string& command);

}  // namespace tessel::tesprint::testing
