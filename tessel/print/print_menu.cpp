/*
 * Shows the print menu built from the PrintJobs table and asks the follow-up questions. Answers go
 * two ways: the entry number is returned to the caller, while the line limit and an abandoned feed
 * question are left in the program's print state.
 */
#include "tessel/print/print_menu.h"

#include "kit/kit.h"
#include "tessel/print/print_jobs.h"
#include "tessel/program.h"
#include "tessel/window_numbers.h"

namespace tessel::print {
namespace {

constexpr int kFeedOptions = 0x018B;

}  // namespace

const std::vector<std::string>& PrintMenuEntries() {
  static const std::vector<std::string> entries = [] {
    // The title takes index 0, so heading n sits at index n, matching its entry number.
    std::vector<std::string> lines = {"LASER PRINTERS \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"};
    for (const PrintJob& job : PrintJobs()) lines.emplace_back(job.heading);
    return lines;
  }();
  return entries;
}

bool AsksLimitPrint(int entry) {
  const PrintJob* job = FindPrintJob(entry);
  return job && job->asksLimitPrint;
}

int PrintMenu(Program& program) {
  kit::MouseRangeX(program.kit, 24, 264);
  kit::MouseRangeY(program.kit, 24, 144);
  const int popup = program.view.PopupColour();
  int result = 0;
  do {
    int key = 0;
    // Picking heading 6 or 9 opens the menu again; 0 or a negative result finds no job and ends
    // the loop.
    kit::PickMenu(program.kit, result, key, 1, popup, popup, 2, 2, 16, PrintMenuEntries());
  } while (FindPrintJob(result) && !FindPrintJob(result)->run);  // a heading
  // The menu's place is fixed: a menu that cannot be opened counts as Esc.
  if (result < 0) result = 0;
  if (AsksLimitPrint(result)) AskLimitPrint(program);
  kit::HideMouse(program.kit);
  return result;
}

void AskLimitPrint(Program& program) {
  static const std::vector<std::string> items = {"Limit Print?", "Print All 5 Lines", "Print Only 1st 3"};
  kit::MouseRangeX(program.kit, 40, 184);
  kit::MouseRangeY(program.kit, 32, 40);
  const int popup = program.view.PopupColour();
  int result = 0, key = 0;
  kit::PickMenu(program.kit, result, key, 1, popup, popup, 4, 3, 2, items);
  // Only the first item gives five lines; the second, or no choice at all, gives three.
  program.print.printAllFiveLines = result == 1;
}

void AskEnvelopeFeed(Program& program, std::string& feed) {
  feed.assign(1, 'C');
  const int exitCode = kit::AskInPromptLine(
      program.kit, windows::kEnvelopeFeed,
      {10, 59, program.view.PopupColour(), "", "  Center or Right Envelope Feed C or R   "}, feed,
      {kFeedOptions, kit::exitkey::Esc, "RrCc"});
  if (exitCode != kit::fieldexit::Enter) program.print.printAborted = true;
  // The print jobs compare the answer with a capital C, so c has to become C here.
  for (char& c : feed)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  program.screen().ShowCursor(true);
  program.screen().ShowCursor(false);
}

}  // namespace tessel::print
