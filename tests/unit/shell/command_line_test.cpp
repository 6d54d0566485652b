/*
 * Checks how the argument text is split into a popup colour or a card file name, and how the
 * number at the start of a text is read. Both halves are tables of cases run through one test body
 * each. ReadCommandLine's choice follows the value of the leading number, so the LeadingValue
 * cases cover the spellings on which that choice rests.
 */
#include "tessel/shell/command_line.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tessel::shell {
namespace {

// Just one of the last two members is compared for a given case, depending on isFile; the 0 in the
// file rows is a filler that is not checked.
struct CommandLineCase {
  const char* text;
  bool isFile;
  int popupAttribute;     // when a colour
  const char* fileText;   // when a file
};

class CommandLineTable : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTable, ChoosesColourOrFile) {
  const CommandLineCase& c = GetParam();
  CommandLineChoice choice = ReadCommandLine(c.text);
  EXPECT_EQ(choice.commandLineIsFile, c.isFile);
  if (c.isFile) {
    EXPECT_EQ(choice.fileText, c.fileText);
    // Choosing a file leaves the popup colour at its default, so the two results never mix.
    EXPECT_EQ(choice.popupAttribute, 0x1F);
  } else {
    EXPECT_EQ(choice.popupAttribute, c.popupAttribute);
    EXPECT_EQ(choice.fileText, "");
  }
}

// The range test is made on the unrounded value: 32000.4 is refused as a colour although it would
// round to 32000, and 0.4 is accepted although it rounds to 0. File names come back trimmed and in
// upper case.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTable,
    ::testing::Values(CommandLineCase{"", false, 0x1F, ""},          // no argument: the default colour
                      CommandLineCase{"   ", false, 0x1F, ""},       // blanks only count as empty
                      CommandLineCase{"78", false, 78, ""},
                      CommandLineCase{"0", true, 0, "0"},            // fails 0 < v: 0.TSL
                      CommandLineCase{"0.4", false, 0, ""},          // passes, rounds to black on black
                      CommandLineCase{"0.5", false, 0, ""},          // half to even: 0
                      CommandLineCase{"1.5", false, 2, ""},          // half to even: 2
                      CommandLineCase{"2.5", false, 2, ""},          // half to even: 2
                      CommandLineCase{"3.5", false, 4, ""},
                      CommandLineCase{"2.51", false, 3, ""},
                      CommandLineCase{"32000", false, 32000, ""},
                      CommandLineCase{"32000.4", true, 0, "32000.4"},
                      CommandLineCase{"40000", true, 0, "40000"},
                      CommandLineCase{"-5", true, 0, "-5"},
                      CommandLineCase{" 12abc", false, 12, ""},      // the number at its start
                      CommandLineCase{"1e2", false, 100, ""},
                      CommandLineCase{"phone", true, 0, "PHONE"},
                      CommandLineCase{"  work  ", true, 0, "WORK"},
                      CommandLineCase{"C:\\DATA\\PHONE.TSL", true, 0, "C:\\DATA\\PHONE.TSL"},
                      CommandLineCase{"averyveryverylongcardfilename", true, 0, "AVERYVERYVERYLONGCARDFILENAME"},
                      CommandLineCase{".5x", false, 0, ""},          // 0.5 is a colour, rounds to 0
                      CommandLineCase{"e5", true, 0, "E5"}));        // no digits before the exponent

struct ValueCase {
  const char* text;
  double value;
};

class LeadingValueTable : public ::testing::TestWithParam<ValueCase> {};

TEST_P(LeadingValueTable, ReadsTheNumberAtTheStart) {
  EXPECT_DOUBLE_EQ(LeadingValue(GetParam().text), GetParam().value);
}

// A d marks an exponent just as e does, so "3d-1" is 0.3, while an e without digits is ignored and
// "4e" stays 4. Overflow gives HUGE_VAL, which the comparison accepts as equal to itself.
INSTANTIATE_TEST_SUITE_P(Texts, LeadingValueTable,
                         ::testing::Values(ValueCase{"", 0}, ValueCase{"abc", 0}, ValueCase{"+7", 7},
                                           ValueCase{"-2.25", -2.25}, ValueCase{"12.5e1", 125},
                                           ValueCase{"3d-1", 0.3}, ValueCase{"4e", 4}, ValueCase{"  9 9", 9},
                                           ValueCase{"1e999", HUGE_VAL}));

}  // namespace
}  // namespace tessel::shell
