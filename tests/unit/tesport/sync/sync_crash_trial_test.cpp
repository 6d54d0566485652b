// Crash trials: a sync with changes on both sides is killed (SIGKILL) at
// seeded random moments, by the count of its file calls and by time; the
// next run must leave the same cards and contacts as a run never cut,
// with no contact duplicated or lost, and a run after it nothing to do.
// TESSEL_SYNC_CRASH_TRIALS sets the number of trials (default 100).
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>

#include "support/child_process.h"
#include "sync_fixture.h"
#include "tesport/sync_run.h"

namespace tessel::tesport {
namespace {

// The real file calls, the process killed at the nth of them.
class KillingFileOps : public dosfile::FileOps {
 public:
  explicit KillingFileOps(long killAt) : killAt_(killAt) {}
  long calls() const { return calls_; }
  int Open(const std::string& path, int flags, mode_t mode) override { return Step(), FileOps::Open(path, flags, mode); }
  ssize_t Write(int fd, const void* data, std::size_t size) override { return Step(), FileOps::Write(fd, data, size); }
  int Fsync(int fd) override { return Step(), FileOps::Fsync(fd); }
  int Close(int fd) override { return Step(), FileOps::Close(fd); }
  int Rename(const std::string& from, const std::string& to) override { return Step(), FileOps::Rename(from, to); }
  int Unlink(const std::string& path) override { return Step(), FileOps::Unlink(path); }

 private:
  void Step() {
    if (++calls_ == killAt_) ::raise(SIGKILL);
  }
  long killAt_;
  long calls_ = 0;
};

class SyncCrashTrialTest : public SyncTest {
 protected:
  // Six synced cards, then changes on both sides in different pairs.
  void Prepare() {
    std::vector<SyncCard> cards;
    for (const char* name : {"Ann", "Bob", "Cy", "Di", "Ed", "Flo"})
      cards.push_back(Card({{name, "1 Main St", "Maple Falls, WA 98266", "360 555 0100", std::string(name) + "@example.com"},
                            std::string(name) == "Cy" || std::string(name) == "Di" ? "A note of " + std::string(name) : ""}));
    WriteCards(cards);
    ASSERT_EQ(Sync().status, 0);
    std::map<std::string, std::string> fileOf;
    for (const auto& [file, card] : VcardCards()) fileOf[Trimmed(card.Line(1))] = file;
    // On the card side: Bob's phone, Cy deleted (with its note), Di's note,
    // a new card with a note.
    cards[1].lines[3] = Card({{"", "", "", "360 555 0199"}}).lines[3];
    cards[3].note = "A longer note of Di";
    cards.push_back(Card({{"Gus", "", "", "360 555 0700"}, "Gus's note"}));
    cards.erase(cards.begin() + 2);
    WriteCards(cards);
    // On the phone: Ed's e-mail, Flo deleted, Ann's street, a new contact.
    EditVcard(fileOf["Ed"], "Ed@example.com", "ed@new.example");
    std::filesystem::remove(Vdir() / fileOf["Flo"]);
    EditVcard(fileOf["Ann"], ";;1 Main St;", ";;9 Elm Rd;");
    WriteVcard("phone-hal.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:phone-hal\r\nFN:Hal\r\nTEL:360 555 0800\r\n"
                                "NOTE:Met on the phone\r\nEND:VCARD\r\n");
  }

  // What the files say: the cards and the contacts' cards, sorted.
  std::pair<std::vector<std::string>, std::vector<std::string>> Result() {
    std::vector<std::string> cards, contacts;
    auto text = [](const SyncCard& c) {
      std::string t;
      for (const std::string& line : c.lines) t += Trimmed(line) + "|";
      return t + c.note;
    };
    for (const SyncCard& c : Cards()) cards.push_back(text(c));
    for (const auto& [file, bytes] : Vcards()) contacts.push_back(text(FullCard(ReadOneContact(bytes, file))));
    std::sort(cards.begin(), cards.end());
    std::sort(contacts.begin(), contacts.end());
    return {cards, contacts};
  }
};

TEST_F(SyncCrashTrialTest, ARunKilledAnywhereIsFinishedByTheNext) {
  Prepare();
  const std::filesystem::path scratch = Root();
  const std::filesystem::path prepared = scratch / "prepared";
  std::filesystem::create_directory(prepared);
  for (const char* name : {"ADDRESS.TSL", "ADDRESS.TSN", "ADDRESS.$$S", "vdir"})
    std::filesystem::copy(Root() / name, prepared / name, std::filesystem::copy_options::recursive);

  // The run never cut, its file calls counted and its time taken.
  const std::filesystem::path uncut = scratch / "uncut";
  std::filesystem::copy(prepared, uncut, std::filesystem::copy_options::recursive);
  std::filesystem::current_path(uncut);
  KillingFileOps counter(-1);
  auto start = std::chrono::steady_clock::now();
  SyncOutcome outcome = RunSync("ADDRESS", "vdir", {}, counter);
  long micros = long(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
  ASSERT_EQ(outcome.status, 0);
  ASSERT_EQ(outcome.changes.size(), 8u);
  const auto expected = Result();
  ASSERT_EQ(expected.first.size(), 6u);   // Ann Bob Di Ed Gus Hal
  ASSERT_EQ(expected.first, expected.second);
  const long calls = counter.calls();

  const char* setting = std::getenv("TESSEL_SYNC_CRASH_TRIALS");
  const int trials = setting ? std::atoi(setting) : 100;
  std::mt19937 random(20270104);
  int killed = 0;
  for (int trial = 0; trial < trials; ++trial) {
    const bool byCall = trial % 2 == 0;
    const long at = byCall ? long(random() % std::uint32_t(calls)) + 1 : long(random() % std::uint32_t(micros * 2 + 1));
    SCOPED_TRACE("trial " + std::to_string(trial) + (byCall ? ": killed at file call " : ": killed after us ") +
                 std::to_string(at));
    const std::filesystem::path dir = scratch / ("trial" + std::to_string(trial));
    std::filesystem::copy(prepared, dir, std::filesystem::copy_options::recursive);
    std::filesystem::current_path(dir);
    const int status = tessel::testing::RunInChild(
        [&] {
          KillingFileOps ops(byCall ? at : -1);
          RunSync("ADDRESS", "vdir", {}, ops);
        },
        byCall ? -1 : at);
    killed += WIFSIGNALED(status) ? 1 : 0;
    SyncResult next = Sync();
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(Result(), expected);
    ExpectSettled();
    std::filesystem::current_path(scratch);
    std::filesystem::remove_all(dir);
  }
  // Every trial by file call is cut short (the count never passes the
  // run's own).
  EXPECT_GE(killed, trials / 2);
}

}  // namespace
}  // namespace tessel::tesport
