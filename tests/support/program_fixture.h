// A fresh manager on the headless console in a scratch directory, with
// helpers to write card files and run the program until its key script
// ends.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "common/card.h"
#include "common/console/headless.h"
#include "support/test_support.h"
#include "tessel/program.h"
#include "tessel/shell/TSDESIGN.h"

namespace tessel::testing {

// A record from up to nine lines (missing ones blank).
inline CardRecord MakeCard(std::initializer_list<std::string> lines, uint8_t noteNumber = kNoNoteNumber) {
  CardRecord record = BlankRecord();
  int n = 1;
  for (const std::string& line : lines) record.SetLine(n++, line);
  for (; n <= kLineCount; ++n) record.SetLine(n, "");
  record.noteNumber = noteNumber;
  return record;
}

inline std::string CardBytes(const std::vector<CardRecord>& records) { return CardFileBytes(records); }

// How a run of the program ended.
enum class RunEnd { ScriptEnded, ProgramEnded };

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() { program.shell.exitPauseMilliseconds = 0; }

  // Start-up and the main loop until the key script runs out or the
  // program ends.
  RunEnd Run(const std::string& commandLine = "") {
    try {
      shell::StartUp(program, commandLine);
      shell::MainLoop(program);
    } catch (const console::ScriptEnded&) {
      return RunEnd::ScriptEnded;
    } catch (const ProgramEnd& end) {
      ended = end;
      return RunEnd::ProgramEnded;
    }
  }
  // The main loop only (after StartUp and any changes a test makes).
  RunEnd Continue() {
    try {
      shell::MainLoop(program);
    } catch (const console::ScriptEnded&) {
      return RunEnd::ScriptEnded;
    } catch (const ProgramEnd& end) {
      ended = end;
      return RunEnd::ProgramEnded;
    }
  }

  // Start-up up to the first key wait: the terminal has shown the first
  // frame, and the load's backups, which wait for that, are made.
  void StartUpToFirstKey(const std::string& commandLine = "") {
    shell::StartUp(program, commandLine);
    console.RunDeferred();
  }

  bool Exists(const std::string& name) const { return std::filesystem::exists(scratch.path() / name); }
  std::uintmax_t SizeOf(const std::string& name) const { return std::filesystem::file_size(scratch.path() / name); }

  ScratchDir scratch;
  // No test reaches a real printer: printer bytes go to a file here.
  EnvironmentSetting printerFile{"TESSEL_PRINTER", "printer.out"};
  console::HeadlessConsole console;
  Program program{console};
  ProgramEnd ended;
};

}  // namespace tessel::testing
