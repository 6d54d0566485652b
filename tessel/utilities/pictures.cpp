/*
 * Paints fixed character art by turning rows of UTF-8 text into code page 437 and printing each at
 * its own screen row. The emblem takes whatever colour is current and moves the caller's row on,
 * while the banner and the about box choose their own colours and leave the panel colour set. The
 * loops follow the tables, so a shape is changed in its table alone.
 */
#include "tessel/utilities/pictures.h"

#include <string>

#include "common/cp437.h"
#include "tessel/editor/record_view.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/program.h"

namespace tessel::utilities {
namespace {

struct EmblemRow {
  int offset;
  std::string_view text;
};

// A filled disc; drawn twice, offset, the second covers all but a crescent
// of the first.
constexpr std::array<EmblemRow, 9> kEmblem = {{
    {3, " ▄▄▄▄▄▄ "},
    {2, "▄████████▄"},
    {1, "▄██████████▄"},
    {0, "▐████████████▌"},
    {0, "██████████████"},
    {0, "▐████████████▌"},
    {1, "████████████"},
    {2, "▀████████▀"},
    {3, " ▀▀▀▀▀▀ "},
}};

}  // namespace

const std::array<std::string_view, 6> kBannerRows = {
    "███               █",
    " █                █",
    " █  ▄▀▄ █▀ █▀ ▄▀▄ █",
    " █  █▄█ █▄ █▄ █▄█ █",
    " █  █    █  █ █   █",
    " ▀   ▀▀ ▀▀ ▀▀  ▀▀ ▀",
};

// `row` belongs to the caller and is 9 higher on return, so 5 becomes 14. Drawing a second disc
// over the first needs it set back.
void DrawEmblem(Program& program, int& row, int column) {
  for (const EmblemRow& line : kEmblem) {
    editor::PrintAt(program, row, column + line.offset, cp437::FromUtf8(line.text));
    ++row;
  }
}

void DrawBanner(Program& program) {
  editor::SetColour(program, 0x17);
  int row = 12;
  for (std::string_view line : kBannerRows) editor::PrintAt(program, row++, 38, cp437::FromUtf8(line));
  editor::SetColour(program, editor::kPanelColour);
}

void DrawAboutBox(Program& program) {
  editor::BevelBox(program, 15, 2, 8, 19);
  editor::PrintAt(program, 19, 3, "Tessel", editor::kLabelColour);
  editor::PrintAt(program, 19, 9, " Version 1.2t", editor::kPanelColour);
  if (program.editor.recordBuffered) editor::ShowRecordBuffer(program);
  if (program.editor.lineMarked) editor::ShowMarkedLine(program);
  editor::SetColour(program, editor::kPanelColour);
  program.screen().MoveCursor(1, 1);
}

}  // namespace tessel::utilities
