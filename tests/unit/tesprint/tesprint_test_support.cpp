/*
 * Runs the filter inside the test process and turns its results into values that tests can
 * compare. A job goes in through one temp file and the PDF comes back through another, while
 * messages are collected in a string. To check a PDF's layout, pdftotext writes its words and
 * their boxes as HTML, which is then read line by line with regular expressions.
 */
#include "tesprint_test_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "tesprint/filter.h"
#include "support/test_support.h"

namespace tessel::tesprint::testing {

namespace {

// __FILE__ is fixed when this is compiled, so the jobs and pages are looked up in the source tree,
// which must still be there when the tests run.
std::filesystem::path Here() { return std::filesystem::path(__FILE__).parent_path(); }

std::string Unescape(std::string text) {
  // &amp; must come last: "&amp;lt;" stands for the text "&lt;", and undoing &amp; first would
  // turn it into "<".
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [from, to] : entities) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1)) {
      text.replace(at, std::strlen(from), to);
    }
  }
  return text;
}

}  // namespace

std::filesystem::path JobPath(const std::string& name) { return Here() / "jobs" / name; }
std::filesystem::path PagePath(const std::string& name) { return Here() / "pages" / name; }

std::string ReadJob(const std::string& name) {
  const std::filesystem::path path = JobPath(name);
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
  return tessel::testing::ReadFileBytes(path);
}

FilterRun RunTesprint(const std::string& job, std::vector<std::string> args, const std::string& stateDir) {
  FilterRun run;
  char inName[] = "/tmp/tesprint-in-XXXXXX";
  char outName[] = "/tmp/tesprint-out-XXXXXX";
  const int in = mkstemp(inName);
  const int out = mkstemp(outName);
  EXPECT_TRUE(in >= 0 && out >= 0);
  EXPECT_EQ(write(in, job.data(), job.size()), static_cast<ssize_t>(job.size()));
  // The write left the offset at the end of the file, and without this the filter would read an
  // empty job.
  lseek(in, 0, SEEK_SET);
  std::vector<const char*> argv{"tesprint"};
  // These pointers lead into the strings of args, which must stay unchanged until RunFilter
  // returns.
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream err;
  run.status = RunFilter(static_cast<int>(argv.size()), argv.data(), in, out, err, stateDir);
  run.err = err.str();
  close(in);
  close(out);
  run.out = tessel::testing::ReadFileBytes(outName);
  unlink(inName);
  unlink(outName);
  return run;
}

int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  // A shell ended by a signal gives -1, which no exit status can equal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

PdfText ReadPdfText(const std::filesystem::path& pdf) {
  PdfText text;
  const std::filesystem::path html = pdf.string() + ".bbox.html";
  EXPECT_EQ(Shell("pdftotext -bbox '" + pdf.string() + "' '" + html.string() + "' 2>/dev/null"), 0)
      << "pdftotext failed on " << pdf;
  std::ifstream file(html);
  const std::regex pageTag(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
  const std::regex wordTag(
      R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">(.*)</word>)re");
  std::string line;
  std::smatch m;
  while (std::getline(file, line)) {
    if (std::regex_search(line, m, pageTag)) {
      text.pageSizes.emplace_back(std::stod(m[1]), std::stod(m[2]));
    } else if (std::regex_search(line, m, wordTag)) {
      // The page tag comes before its words, so the number of sizes read so far is the word's
      // page, counted from 1.
      text.words.push_back(Word{static_cast<int>(text.pageSizes.size()), std::stod(m[1]),
                                std::stod(m[2]), std::stod(m[3]), std::stod(m[4]),
                                Unescape(m[5])});
    }
  }
  std::filesystem::remove(html);
  return text;
}

}  // namespace tessel::tesprint::testing
