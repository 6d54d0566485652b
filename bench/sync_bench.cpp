// tesport sync of a card file of 1200 cards and its vdir, against
// `vdirsyncer sync` of the same vdir with a private Radicale server on
// 127.0.0.1: with no change, with 10 changes on each side (cards and
// vCards for tesport; the vdir and the server for vdirsyncer), and the
// first sync (tesport: 1200 cards into an empty vdir; vdirsyncer: 1200
// vCards to an empty server). Both run as programs started from a shell.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& name, const std::string& bytes) {
  // The temporary stream is closed at the end of the statement, so a program started next reads
  // the whole file.
  std::ofstream(name, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Contacts(int count) {
  std::string out;
  for (int i = 1; i <= count; ++i) {
    std::string n = std::to_string(i);
    // The number makes name, street, phone and e-mail differ from card to card. Phones end in 1000
    // + i, so 1 to 1200 give 1001 to 2200, four digits throughout.
    out += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jurgen Muller " + n + "\r\nADR;TYPE=home:;;" + n +
           " Main Street;Maple Falls;WA;98266;\r\nTEL;TYPE=cell:+1 360 555 " + std::to_string(1000 + i) +
           "\r\nEMAIL:juergen" + n + "@example.com\r\nORG:Acme\r\n";
    // 240 of 1200 cards carry a note. Its comma is escaped with a backslash, as vCard text
    // requires.
    if (i % 5 == 0) out += "NOTE:Met at the fair in Maple Falls\\, likes tea.\r\n";
    out += "END:VCARD\r\n";
  }
  return out;
}

std::string Binary(const std::string& name) {
  // Goes up two levels from the running executable, whatever the current directory: from
  // /build/bench/sync_bench the name is looked for in /build.
  return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / name).string();
}

int FreePort() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  // The port stays 0 in the address, so bind lets the kernel pick a free one; getsockname then
  // tells which.
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(s);
  return ntohs(a.sin_port);
}

bool Listening(int port) {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The connection itself is the test: on loopback it is refused at once while no one listens on
  // the port.
  bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

// Waits for the shell and is true only for exit status 0, so a program that is not installed
// (status 127) counts as a failure.
bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

// A scratch folder with the card file, its vdir, a Radicale server and a
// vdirsyncer configuration pairing the vdir with it.
class Setting {
 public:
  Setting() {
    root_ = dir_.path();
    port_ = FreePort();
    fs::create_directories(root_ / "vdir");
    fs::create_directories(root_ / "status");
    WriteFile(root_ / "radicale.conf", "[server]\nhosts = 127.0.0.1:" + std::to_string(port_) +
                                           "\n[auth]\ntype = none\n[storage]\nfilesystem_folder = " +
                                           (root_ / "collections").string() + "\n[logging]\nlevel = warning\n");
    // The server runs in the background and the shell returns at once with the status of echo,
    // which says nothing about the server. The loop below therefore polls the port, with up to 100
    // pauses of 100 ms, about 10 seconds. The process id is kept for the destructor.
    Run("radicale --config " + (root_ / "radicale.conf").string() + " > radicale.log 2>&1 & echo $! > radicale.pid");
    for (int i = 0; i < 100 && !Listening(port_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Asked once more, because the loop ends both when the server answers and when the tries run
    // out.
    ok_ = Listening(port_);
    fs::create_directories(Collection());
    // An address book, as MKCOL makes one.
    WriteFile(Collection() / ".Radicale.props", "{\"tag\": \"VADDRESSBOOK\"}");
    WriteFile(root_ / "vdirsyncer.conf",
              "[general]\nstatus_path = \"" + (root_ / "status").string() + "/\"\n\n[pair bench]\na = \"cards\"\n"
              "b = \"server\"\ncollections = null\n\n[storage cards]\ntype = \"filesystem\"\npath = \"" +
                  (root_ / "vdir").string() + "/\"\nfileext = \".vcf\"\n\n[storage server]\ntype = \"carddav\"\n"
                  "url = \"http://127.0.0.1:" + std::to_string(port_) + "/bench/contacts/\"\nusername = \"bench\"\n"
                  "password = \"x\"\n");
    WriteFile(root_ / "contacts.vcf", Contacts(1200));
    // The import and the discovery are tried only if the server answers. vdirsyncer needs discover
    // before its first sync, and the relative file names need the scratch folder to be the current
    // directory.
    ok_ = ok_ && Run(Binary("tesport") + " import contacts.vcf address 2>/dev/null") &&
          Run(Vdirsyncer("discover"));
  }
  // Runs before the members are destroyed, so the scratch folder with the process id file is still
  // there.
  ~Setting() { Run("kill $(cat " + (root_ / "radicale.pid").string() + ") 2>/dev/null"); }

  bool ok() const { return ok_; }
  fs::path root() const { return root_; }
  // The folder that the server maps to /bench/contacts/, the address in the vdirsyncer
  // configuration; the two must change together.
  fs::path Collection() const { return root_ / "collections" / "collection-root" / "bench" / "contacts"; }
  std::string Vdirsyncer(const std::string& what) const {
    return "vdirsyncer -c " + (root_ / "vdirsyncer.conf").string() + " " + what + " > /dev/null 2>&1";
  }
  std::string Sync() const { return Binary("tesport") + " sync address vdir > /dev/null 2>&1"; }

  // Saves and restores the files a sync changes.
  void Save(const std::string& name) {
    // An older copy goes first, since fs::copy reports an error for a file that already exists.
    fs::remove_all(root_ / name);
    fs::create_directories(root_ / name);
    for (const char* f : {"ADDRESS.TSL", "ADDRESS.tsn", "ADDRESS.$$S", "vdir", "status", "collections"})
      if (fs::exists(root_ / f)) fs::copy(root_ / f, root_ / name / f, fs::copy_options::recursive);
  }
  void Restore(const std::string& name) {
    for (const char* f : {"ADDRESS.TSL", "ADDRESS.tsn", "ADDRESS.$$S", "vdir", "status", "collections"}) {
      // Removed even when the saved state has no such file, so that nothing made since the save
      // survives the restore.
      fs::remove_all(root_ / f);
      if (fs::exists(root_ / name / f)) fs::copy(root_ / name / f, root_ / f, fs::copy_options::recursive);
    }
  }

  // Ten cards' phones (lines 4) changed in the card file.
  void ChangeTenCards() {
    std::string bytes = ReadFile(root_ / "ADDRESS.TSL");
    for (int i = 0; i < 10; ++i) {
      std::string phone = "+1 360 555 9" + std::to_string(100 + i);
      phone.resize(35, ' ');
      bytes.replace(std::size_t(i * 100) * 256 + 105, 35, phone);
    }
    WriteFile(root_ / "ADDRESS.TSL", bytes);
  }
  // Ten vCards' e-mails changed in a folder of them, spread over it from
  // the `first` (other ones on the server than in the vdir: the same one
  // changed on both sides would be a conflict to vdirsyncer).
  static void ChangeTenVcards(const fs::path& folder, std::size_t first = 5) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".vcf") files.push_back(entry.path());
    // A directory is listed in no fixed order; sorting makes the choice of files repeatable.
    std::sort(files.begin(), files.end());
    // From 5 this takes the indexes 5, 102 and so on to 878, from 50 those from 50 to 923. A
    // folder with fewer files gets fewer changes.
    for (std::size_t i = first; i < files.size() && i < first + 10 * 97; i += 97) {
      std::string bytes = ReadFile(files[i]);
      std::size_t at = bytes.find("EMAIL:");
      if (at != std::string::npos) bytes.insert(at + 6, "new.");
      WriteFile(files[i], bytes);
    }
  }

 private:
  tessel::testing::ScratchDir dir_;
  fs::path root_;
  int port_ = 0;
  bool ok_ = false;
};

Setting& Shared() {
  // Built by the first benchmark that asks for it, so the server start and the import are paid
  // once. The benchmarks share its files, and each must bring them to the state it needs.
  static Setting setting;
  return setting;
}

bool Check(benchmark::State& state, bool ok, const char* what) {
  // SkipWithError does not leave the benchmark function; the caller has to return or break on
  // false.
  if (!ok) state.SkipWithError(what);
  return ok;
}

// The state after a first sync of both: tesport's, then vdirsyncer's.
void Synced(Setting& s) {
  // The first call syncs and saves the result; later calls copy it back, which spares them two
  // full syncs.
  static bool done = false;
  if (done) return s.Restore("synced");
  // An earlier benchmark may have left this file; without it tesport starts as for a first sync.
  // tesport goes first because vdirsyncer uploads what it puts into the vdir.
  fs::remove_all(s.root() / "ADDRESS.$$S");
  Run(s.Sync());
  Run(s.Vdirsyncer("sync"));
  s.Save("synced");
  done = true;
}

void BM_TesportSyncFirst1200(benchmark::State& state) {
  Setting& s = Shared();
  if (!Check(state, s.ok(), "radicale, vdirsyncer or the import did not start")) return;
  for (auto _ : state) {
    state.PauseTiming();
    // Both the sync file and the vdir must go, or the second round would measure a sync without
    // changes.
    fs::remove_all(s.root() / "ADDRESS.$$S");
    fs::remove_all(s.root() / "vdir");
    fs::create_directories(s.root() / "vdir");
    state.ResumeTiming();
    if (!Check(state, Run(s.Sync()), "tesport sync")) break;
  }
}

void BM_VdirsyncerSyncFirst1200(benchmark::State& state) {
  Setting& s = Shared();
  if (!Check(state, s.ok(), "radicale, vdirsyncer or the import did not start")) return;
  for (auto _ : state) {
    state.PauseTiming();
    Synced(s);
    // The server empty, vdirsyncer's status gone: all 1200 go up.
    for (const auto& entry : fs::directory_iterator(s.Collection()))
      if (entry.path().filename() != ".Radicale.props") fs::remove_all(entry.path());
    // With the old status kept, the vCards missing on the server would count as deleted there, not
    // as new in the vdir. The discovery is stored there too, so it is repeated, outside the
    // measured time.
    fs::remove_all(s.root() / "status");
    fs::create_directories(s.root() / "status");
    Run(s.Vdirsyncer("discover"));
    state.ResumeTiming();
    if (!Check(state, Run(s.Vdirsyncer("sync")), "vdirsyncer sync")) break;
  }
}

void BM_TesportSyncNoChange1200(benchmark::State& state) {
  Setting& s = Shared();
  if (!Check(state, s.ok(), "radicale, vdirsyncer or the import did not start")) return;
  // Once before the loop is enough: a sync that finds no change leaves the same state for the next
  // round.
  Synced(s);
  for (auto _ : state)
    if (!Check(state, Run(s.Sync()), "tesport sync")) break;
}

void BM_VdirsyncerSyncNoChange1200(benchmark::State& state) {
  Setting& s = Shared();
  if (!Check(state, s.ok(), "radicale, vdirsyncer or the import did not start")) return;
  Synced(s);
  for (auto _ : state)
    if (!Check(state, Run(s.Vdirsyncer("sync")), "vdirsyncer sync")) break;
}

void BM_TesportSyncTenEachSide1200(benchmark::State& state) {
  Setting& s = Shared();
  if (!Check(state, s.ok(), "radicale, vdirsyncer or the import did not start")) return;
  for (auto _ : state) {
    state.PauseTiming();
    // Needed in each round, since the sync being timed uses up the changes made for it.
    Synced(s);
    s.ChangeTenCards();
    Setting::ChangeTenVcards(s.root() / "vdir");
    state.ResumeTiming();
    if (!Check(state, Run(s.Sync()), "tesport sync")) break;
  }
}

void BM_VdirsyncerSyncTenEachSide1200(benchmark::State& state) {
  Setting& s = Shared();
  if (!Check(state, s.ok(), "radicale, vdirsyncer or the import did not start")) return;
  for (auto _ : state) {
    state.PauseTiming();
    Synced(s);
    Setting::ChangeTenVcards(s.root() / "vdir");
    // Edits the server's files directly in its storage folder, so no request is needed to make the
    // changes.
    Setting::ChangeTenVcards(s.Collection(), 50);
    state.ResumeTiming();
    if (!Check(state, Run(s.Vdirsyncer("sync")), "vdirsyncer sync")) break;
  }
}

// Real time is what counts here, because the work is done in child processes whose CPU time is not
// this process's own. The fixed iteration counts also bound the untimed preparation.
BENCHMARK(BM_TesportSyncFirst1200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_VdirsyncerSyncFirst1200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_TesportSyncNoChange1200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_VdirsyncerSyncNoChange1200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TesportSyncTenEachSide1200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_VdirsyncerSyncTenEachSide1200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
