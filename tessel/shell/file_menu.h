// The file menu: the operations on whole card files, and the dispatch of
// its seven items.
#pragma once
#include <string>
#include <vector>

#include "common/file_names.h"
#include "common/file_ops.h"

namespace tessel {
struct Program;
}

namespace tessel::shell {

// The title " File Menu " and the seven items.
const std::vector<std::string>& FileMenuItems();

// Shows the menu; 0 for Esc, else the item 1-7.
int FileMenu(Program& program);
// Carries out one item of the file menu.
void FileMenuChoice(Program& program, int choice, dosfile::FileOps& ops = dosfile::RealFileOps());
// The file menu and the chosen item (main menu item "   File Menu").
void RunFileMenu(Program& program);

// A picked card file name the program can open under that very name (its
// base name survives MakeBaseName); other names would load another file.
bool OpenableCardName(const std::string& name);

inline constexpr const char* kUnusableNameMessage = "Can't Use That Name";

}  // namespace tessel::shell
