// The printer commands the jobs send, by name: PCL for the laser jobs and
// the two dot-matrix codes, each as the bytes it sends (ESC included). A
// number in a command is in the print format (" 2 ") where the jobs have
// always sent it so, and plain digits where the command is fixed.
#pragma once
#include <string>

#include "tessel/print/printer_channel.h"

namespace tessel::print::pcl {

inline constexpr char kEsc = '\x1b';
inline constexpr char kFormFeed = '\x0c';

inline std::string Command(std::string_view rest) { return std::string(1, kEsc) + std::string(rest); }

// Printer reset; ejects the page.
inline std::string Reset() { return Command("E"); }
// Symbol set PC-8, the IBM PC character set.
inline std::string SymbolSetPc8() { return Command("(10U"); }
// Primary font: soft font 26, or the printer's default font.
inline std::string SoftFont26() { return Command("(26X"); }
inline std::string DefaultFont() { return Command("(3@"); }
// Top margin of one line.
inline std::string TopMarginOneLine() { return Command("&l1E"); }
// Page size (2 = letter) and orientation (0 portrait, 1 landscape).
inline std::string PageSizeAndOrientation(int pageSize, int orientation) {
  return Command("&l") + PrintFormat(pageSize) + "a" + PrintFormat(orientation) + "O";
}
// Primary pitch in characters per inch.
inline std::string Pitch(int charactersPerInch) { return Command("(s") + PrintFormat(charactersPerInch) + "H"; }
// Column 0, row 0.
inline std::string Home() { return Command("&a0c0R"); }
// Row n, or row 0.5.
inline std::string Row(int n) { return Command("&a" + std::to_string(n) + "R"); }
inline std::string HalfRow() { return Command("&a.5R"); }
// Horizontal position in decipoints.
inline std::string HorizontalPosition(int decipoints) { return Command("&a" + std::to_string(decipoints) + "H"); }
// Left margin at column n.
inline std::string LeftMargin(int column) { return Command("&a") + PrintFormat(column) + "L"; }
// Vertical position in decipoints; with a column, in one command.
inline std::string VerticalPosition(int decipoints) { return Command("&a") + PrintFormat(decipoints) + "V"; }
inline std::string VerticalPositionAndColumn(int decipoints, int column) {
  return Command("&a") + PrintFormat(decipoints) + "v" + PrintFormat(column) + "C";
}
// Left margin column 1, right margin column 255.
inline std::string WidestMargins() { return Command("&a1l&a255M"); }

// Soft font download: delete all soft fonts, number the next font 26,
// make the last font permanent.
inline std::string DeleteSoftFonts() { return Command("*c0F"); }
inline std::string FontNumber26() { return Command("*c26D"); }
inline std::string MakeFontPermanent() { return Command("*c5F"); }

// Dot matrix: the start of a listing, a note or the 2 x 4 list (ESC ":"),
// and the address book's codes (cancel, ESC "F", condensed).
inline std::string DotMatrixStart() { return Command(":"); }
inline std::string DotMatrixAddressBook() { return "\x18" + Command("F") + "\x0f"; }

}  // namespace tessel::print::pcl
