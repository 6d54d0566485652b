// tesport and tesprint against the peers their users would otherwise run,
// each started as a program on the same data in the same scratch
// directory: abook's --convert for the vCard import and export of 1200
// contacts, cups-filters' texttopdf for the 86-page laser listing. The
// rounds are interleaved (ours and the peer's in turn, the order swapped
// every round) so that a busy machine weighs on both alike; the medians of
// wall time and of peak memory (the children's maximum resident set) are
// reported with their ratios, ours over the peer's: below 1 is ahead.
// Peak memory is taken by GNU time in runs of its own: a child started
// straight from this program would count this program's memory as its
// own until it runs the command.
// PEERS_ROUNDS sets the number of rounds (default 21); PEERS_BUILD another
// build directory whose tesport and tesprint to measure (an older build,
// for a before-and-after).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/peer_inputs.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
  double ms = 0;
  double maxRssKb = 0;
  bool ok = false;
};

// Runs the program with standard output to `out` ("" for /dev/null) and
// standard error to /dev/null, in the current directory.
Run Spawn(const std::vector<std::string>& argv, const std::string& out, char** env) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.empty() ? "/dev/null" : out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  Run run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env) == 0) {
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) == pid) {
      run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      run.maxRssKb = static_cast<double>(usage.ru_maxrss);
      run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

struct Side {
  std::vector<std::string> argv;
  std::string out;                 // standard output's file, "" for none
  std::vector<std::string> clear;  // files removed before each run
  char** env = environ;
};

struct Task {
  std::string name;
  Side ours, peer;
  double per = 1;  // figures per unit (pages), 1 for the whole run
  std::string unit = "run";
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

Run RunSide(const Side& side) {
  for (const std::string& f : side.clear) fs::remove(f);
  return Spawn(side.argv, side.out, side.env);
}

// The peak resident set of one run, in kB, as GNU time measures it; 0 when
// it failed.
double PeakKb(const Side& side) {
  Side timed = side;
  timed.argv.insert(timed.argv.begin(), {"/usr/bin/time", "-f", "%M", "-o", "peak.txt"});
  fs::remove("peak.txt");
  if (!RunSide(timed).ok) return 0;
  std::ifstream in("peak.txt");
  double kb = 0;
  in >> kb;
  return kb;
}

void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string Which(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const fs::path candidate = fs::path(dirs.substr(start, end - start)) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return "";
}

// The pages of a PDF as pdfinfo counts them, 0 when it cannot tell.
int PdfPages(const std::string& pdf) {
  const std::string command = "pdfinfo '" + pdf + "' 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return 0;
  char line[512];
  int pages = 0;
  while (fgets(line, sizeof line, p)) {
    if (std::strncmp(line, "Pages:", 6) == 0) pages = std::atoi(line + 6);
  }
  pclose(p);
  return pages;
}

}  // namespace

int main() {
  fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
  if (const char* other = std::getenv("PEERS_BUILD"); other && *other) build = fs::absolute(other);
  const std::string tesport = (build / "tesport").string(), tesprint = (build / "tesprint").string();
  const std::string abook = Which("abook");
  const std::string texttopdf = "/usr/lib/cups/filter/texttopdf";
  if (abook.empty() || access(texttopdf.c_str(), X_OK) != 0 || access("/usr/bin/time", X_OK) != 0) {
    std::fprintf(stderr, "peers_bench: needs abook, cups-filters' texttopdf and GNU time (scripts/bootstrap installs them)\n");
    return 1;
  }
  int rounds = 21;
  if (const char* r = std::getenv("PEERS_ROUNDS"); r && std::atoi(r) > 0) rounds = std::atoi(r);

  char scratch[] = "/tmp/tessel-peers-XXXXXX";
  if (!mkdtemp(scratch)) return 1;
  const fs::path old = fs::current_path();
  fs::current_path(scratch);

  // The data, and the files the exports start from.
  WriteFile("contacts.vcf", tessel::bench::Contacts(1200));
  WriteFile("listing.job", tessel::bench::ListingJob(1201));
  std::string text = tessel::bench::ListingText(1201);
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  WriteFile("listing.txt", text);
  fs::create_directory("export");
  const Side makeCards{{tesport, "import", "--drop-notes", "../contacts.vcf", "address"}};
  const Side makeBook{{abook, "--convert", "--informat", "vcard", "--infile", "../contacts.vcf", "--outformat",
                       "abook", "--outfile", "book.abook"}};
  fs::current_path("export");
  if (!RunSide(makeCards).ok || !RunSide(makeBook).ok) {
    std::fprintf(stderr, "peers_bench: the files to export could not be made\n");
    return 1;
  }
  fs::current_path("..");

  // texttopdf as a CUPS filter run on its own: job id, user, title,
  // copies, options, file; no PPD, UTF-8 text.
  std::vector<std::string> filterEnv;
  for (char** e = environ; *e; ++e) {
    if (std::strncmp(*e, "PPD=", 4) != 0 && std::strncmp(*e, "CHARSET=", 8) != 0) filterEnv.push_back(*e);
  }
  filterEnv.push_back("CHARSET=utf-8");
  std::vector<char*> filterEnvp;
  for (std::string& e : filterEnv) filterEnvp.push_back(e.data());
  filterEnvp.push_back(nullptr);

  std::vector<Task> tasks;
  tasks.push_back({"vCard -> card file (import --drop-notes) | abook --convert vcard -> abook",
                   {{tesport, "import", "--drop-notes", "contacts.vcf", "address"}, "", {"ADDRESS.TSL", "ADDRESS.tsn"}},
                   {{abook, "--convert", "--informat", "vcard", "--infile", "contacts.vcf", "--outformat", "abook",
                     "--outfile", "out.abook"},
                    "",
                    {"out.abook"}}});
  tasks.push_back({"vCard -> card files (import --split) | abook --convert vcard -> abook",
                   {{tesport, "import", "--split", "contacts.vcf", "address"}, "", {"ADDRESS.TSL", "ADDRESS.tsn"}},
                   tasks.back().peer});
  tasks.push_back({"card file -> vCard 4.0 (export) | abook --convert abook -> vcard",
                   {{tesport, "export", "export/address", "out.vcf"}, "", {"out.vcf"}},
                   {{abook, "--convert", "--informat", "abook", "--infile", "export/book.abook", "--outformat", "vcard",
                     "--outfile", "out-abook.vcf"},
                    "",
                    {"out-abook.vcf"}}});
  Task print{"laser listing -> PDF (tesprint) | texttopdf",
             {{tesprint, "listing.job"}, "ours.pdf", {"ours.pdf"}},
             {{texttopdf, "1", "user", "title", "1", "", "listing.txt"}, "peer.pdf", {"peer.pdf"}, filterEnvp.data()}};
  print.unit = "page";
  tasks.push_back(print);

  std::vector<std::vector<Run>> ours(tasks.size()), peers(tasks.size());
  for (int round = 0; round < rounds; ++round) {
    for (size_t t = 0; t < tasks.size(); ++t) {
      const bool oursFirst = round % 2 == 0;
      Run a = RunSide(oursFirst ? tasks[t].ours : tasks[t].peer);
      Run b = RunSide(oursFirst ? tasks[t].peer : tasks[t].ours);
      a.maxRssKb = PeakKb(oursFirst ? tasks[t].ours : tasks[t].peer);
      b.maxRssKb = PeakKb(oursFirst ? tasks[t].peer : tasks[t].ours);
      a.ok &= a.maxRssKb > 0;
      b.ok &= b.maxRssKb > 0;
      ours[t].push_back(oursFirst ? a : b);
      peers[t].push_back(oursFirst ? b : a);
    }
  }
  // Per page: the pages each made.
  const int ourPages = PdfPages("ours.pdf"), peerPages = PdfPages("peer.pdf");

  int status = 0;
  std::printf("%-76s %10s %10s %7s %9s %9s %7s\n", "task (ours | peer), medians of interleaved rounds", "ours ms",
              "peer ms", "ratio", "ours MB", "peer MB", "ratio");
  for (size_t t = 0; t < tasks.size(); ++t) {
    std::vector<double> ourMs, peerMs, ourKb, peerKb;
    bool ok = true;
    for (const Run& r : ours[t]) ok &= r.ok, ourMs.push_back(r.ms), ourKb.push_back(r.maxRssKb);
    for (const Run& r : peers[t]) ok &= r.ok, peerMs.push_back(r.ms), peerKb.push_back(r.maxRssKb);
    if (!ok) {
      std::printf("%-76s  failed: a run did not end well\n", tasks[t].name.c_str());
      status = 1;
      continue;
    }
    double a = Median(ourMs), b = Median(peerMs);
    std::string unit = "";
    if (tasks[t].unit == "page" && ourPages > 0 && peerPages > 0) {
      a /= ourPages;
      b /= peerPages;
      unit = " (per page: " + std::to_string(ourPages) + " | " + std::to_string(peerPages) + " pages)";
    }
    const double ma = Median(ourKb) / 1024, mb = Median(peerKb) / 1024;
    std::printf("%-76s %10.3f %10.3f %6.2fx %9.2f %9.2f %6.2fx%s\n", tasks[t].name.c_str(), a, b, a / b, ma, mb,
                ma / mb, unit.c_str());
  }
  if (ourPages > 0) {
    std::printf("tesprint PDF: %ju bytes, %ju bytes a page\n", static_cast<uintmax_t>(fs::file_size("ours.pdf")),
                static_cast<uintmax_t>(fs::file_size("ours.pdf") / ourPages));
  }
  fs::current_path(old);
  fs::remove_all(scratch);
  return status;
}
