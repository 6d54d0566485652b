// The commands that change the line being edited or the lines of a record:
// the date (Alt+D), the line value and its paste (Alt+=, Alt+A), and the
// line insert and delete (Alt+Ins, Alt+Del).
#pragma once
#include <string>

#include "common/card.h"
#include "common/console/console.h"

namespace tessel {
struct Program;
}

namespace tessel::editor {

// The date as yy-mm-dd.
std::string DateText(const console::Date& date);
// Alt+D: at column 1 the text becomes the date, a blank and the old text;
// at a later column the date goes in at the cursor with a blank on either
// side. The result keeps `width` characters.
void InsertDate(Program& program, std::string& text, int width);

// Alt+=: the line evaluated; valueText becomes its value text (" ?" on an
// error) and is shown in the message slot in the edit colour.
void ShowLineValue(Program& program, const std::string& line);
// Alt+A: the value of the last Alt+= inserted at the cursor (nothing after
// an error or before any Alt+=). The text keeps `width` characters.
void InsertValue(Program& program, std::string& text, int width);

// Alt+L: the text becomes the marked line, shown in the left column.
void MarkLine(Program& program, const std::string& text);
// Alt+C: the text becomes the marked line. Before anything was marked the
// text stays as it is and the error tone sounds, so a stray Alt+C cannot
// wipe a line.
void PasteMarkedLine(Program& program, std::string& text);

// Alt+Ins over lines first..last of a record: a blank line at `line`, the
// lines below move down and the last one is lost.
void InsertBlankLine(CardRecord& record, int line, int last);
// Alt+Del: the lines below `line` move up and the last becomes blank.
void DeleteLine(CardRecord& record, int line, int last);

}  // namespace tessel::editor
