// The window kit: numbered pop-up windows (1-32) that save the screen
// beneath them and give it back when removed, text output into a window,
// a one-line field editor, a pick menu, a scrolling pick list and mouse
// pointer control.
//
// The kit only draws cells into the console's screen and reads keys from
// the console; it never talks to a terminal. Texts are code page 437 bytes.
// Screen positions are 1-based (row 1-25, column 1-80) unless a function
// says that it counts 0-based inside a window's interior.
//
// Geometry. MakeWindow is given the frame's outer corners; the interior is
// one cell inside on every side, for every frame style (style 0 draws the
// border as blanks), so MakeWindow(10, 17, 63, 19, …) has one interior row,
// row 18, columns 11-62.
//
// Frame styles: 0 blank border, 1 single line, 2 double line, 3 double top
// and bottom with single sides, 4 single top and bottom with double sides,
// 5 solid block, 6 light shade, 7 medium shade, 8 dark shade. The title is
// centred on the top edge (cut to the edge's width).
//
// Saving and restoring. Each window saves the cells that were beneath it
// when it opened. Removing a window puts its saved cells back where no
// window opened after it (and still open) covers them; where such a later
// window does cover them, the saved cells are handed down to the lowest of
// those windows, so they come back when that one is removed. So whatever
// the order of removal, once every window is gone the screen is what it was
// before the first opened, and a window still open keeps showing on top.
// Drawing into a window draws on the screen as it is, even where a later
// window covers it. Opening a number that is already open first removes the
// window that holds it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/console/console.h"

namespace tessel::kit {

using console::Attribute;

constexpr int kMaxWindows = 32;
constexpr int kMaxTitle = 40;
constexpr int kMaxFrameStyle = 8;
constexpr int kMaxMenuItems = 16;

// FieldEditor option bits.
namespace field {
// The field opens showing its text for editing. Without this bit the field
// still shows the text, as a default answer: the first character typed
// replaces the whole text (any editing key before it keeps the text).
constexpr int ShowText = 0x0001;
// The four refusal classes act in a field that beeps on refusal (Beep) and
// opens as a default answer (no ShowText): a numeric entry. In a field that
// edits its passed text they do not act, so such a field takes any
// character 32-127 (or only those of its accepted list).
constexpr int RefuseLetters = 0x0002;   // a-z, A-Z and the blank
constexpr int RefuseDigits = 0x0004;    // 0-9
constexpr int RefuseSigns = 0x0008;     // point, plus and minus
constexpr int RefuseOthers = 0x0010;    // every other character 32-127
constexpr int UpperCase = 0x0020;       // typed letters to upper case …
constexpr int LowerCase = 0x0040;       // … then to lower case
constexpr int Beep = 0x0080;            // a refused character beeps
constexpr int InsDel = 0x0100;          // Ins toggles insert mode, Del deletes
constexpr int HomeKey = 0x0200;         // Home goes to the first position
constexpr int EndKey = 0x0400;          // End goes after the last non-blank
constexpr int StartInsert = 0x0800;     // start in insert mode
constexpr int RestoreOnExit = 0x1000;   // an exit key puts the passed text back
constexpr int EndWhenFull = 0x2000;     // typing into the last position ends
}  // namespace field

// FieldEditor exit-key mask bits.
namespace exitkey {
constexpr int F1 = 1 << 0;  // F1 … F10 are bits 0 … 9
constexpr int F10 = 1 << 9;
constexpr int Up = 1 << 10;
constexpr int Down = 1 << 11;
constexpr int CtrlPgUp = 1 << 12;
constexpr int CtrlPgDn = 1 << 13;
constexpr int Esc = 1 << 14;
}  // namespace exitkey

// FieldEditor exit codes. An exit key ends with its own key code as
// console::Key gives it (Esc 27, F1 −59, Up −72, Down −80, Ctrl+PgUp −132,
// Ctrl+PgDn −118), so these never clash with the codes below.
namespace fieldexit {
constexpr int NotRun = 0;    // window not open, empty field or no room
constexpr int Enter = 1;     // Enter, or the field filled with EndWhenFull
constexpr int Continue = 2;  // a mouse click outside the field: call again
}  // namespace fieldexit

// PickMenu exit-key bits (the `key` argument on the way in).
namespace menukey {
constexpr int F1 = 1 << 0;  // F1 … F10 are bits 0 … 9
constexpr int Left = 1 << 10;
constexpr int Right = 1 << 11;
constexpr int ClickOutside = 1 << 12;
// What `key` holds on the way out: the ending key's scan code times 256.
constexpr int EnterReport = 0x1C00;
constexpr int EscReport = 0x0100;
constexpr int ClickReport = 0;  // a mouse click (on an item, or outside)
}  // namespace menukey

// PickList status values.
namespace liststatus {
constexpr int Esc = 0;       // also: window not open, no entries
constexpr int Picked = 1;    // Enter, or a click on an entry
constexpr int GoingOn = 2;   // a click outside the list: call again
}  // namespace liststatus

struct Window {
  bool open = false;
  int left = 0, top = 0, right = 0, bottom = 0;  // frame's outer corners
  int frameStyle = 1;
  Attribute frameAttribute = 0x07;  // the attribute given to MakeWindow
  Attribute attribute = 0x07;       // text attribute (SetWindowAttribute)
  std::string title;
  std::vector<console::Cell> saved;  // cells beneath, row by row
  int cursorColumn = 0;              // 0-based in the interior; may equal
  int cursorRow = 0;                 // the width until the next character
  bool noWrap = false;
  bool cursorHidden = false;
  uint64_t openOrder = 0;  // larger = opened later
};

struct Kit {
  explicit Kit(console::Console& console) : console(console) {}
  console::Console& console;
  std::array<Window, kMaxWindows + 1> windows{};  // [1] … [32]
  uint64_t nextOrder = 1;
  // Mouse pointer range in pixels of 8 x 8 character cells, 0-based.
  int mouseMinX = 0, mouseMaxX = 639;
  int mouseMinY = 0, mouseMaxY = 199;
  bool mouseShown = false;
};

// Starts the kit afresh (the host code is accepted for compatibility; 5 is
// what the programs pass). Forgets every window without touching the screen
// and lets the pointer reach the whole screen again.
void Initialise(Kit& kit, int hostCode);

// Opens window `number` (1-32): saves the cells beneath the rectangle, draws
// the frame and title in `attr`, clears the interior in `attr` and puts the
// window cursor (and the screen cursor's position) at the interior's
// top-left. `number` becomes −1 and nothing is drawn when an argument is out
// of range: number outside 1-32, a corner off the screen, fewer than one
// interior row or column, a frame style outside 0-8, a title over 40.
void MakeWindow(Kit& kit, int left, int top, int right, int bottom, int frameStyle,
                Attribute attr, std::string_view title, int& number);
// Removes the window (see the rule above); a number that is not open does
// nothing. The screen cursor is left as it is.
void RemoveWindow(Kit& kit, int number);
bool WindowOpen(const Kit& kit, int number);

// Writes text at the window cursor in the window's attribute. "~", CR and
// LF start a new line (CR LF counts once). A line wraps at the right edge
// unless SetWrap(…, 1) is in force, in which case characters beyond the edge
// are dropped until the next line break. A new line below the last row
// scrolls the interior up by one. A line that fills the width exactly does
// not move to the next row until another character follows, so a text that
// fills the last row does not scroll and a "~" right after a full line
// starts just one new line. The screen cursor follows the window cursor.
void PrintInWindow(Kit& kit, int number, std::string_view text);
// Clears the interior in the window's attribute; window cursor home.
void ClearWindow(Kit& kit, int number);
// Clears a rectangle of the interior (0-based, inclusive, clipped to the
// interior) in the window's attribute. The window cursor does not move.
void ClearRegion(Kit& kit, int number, int left, int top, int right, int bottom);
void SetWindowAttribute(Kit& kit, int number, Attribute attr);
// 1: no wrap at the right edge; 0: wrap.
void SetWrap(Kit& kit, int number, int flag);
// Moves the window cursor (0-based in the interior) and the screen cursor
// with it; a position outside the interior is ignored.
void SetWindowCursor(Kit& kit, int number, int column, int row);
// Hides the text cursor.
void HideWindowCursor(Kit& kit, int number);

// Edits `field` at the window cursor; its length is the width (a field wider
// than the room left in the interior scrolls sideways). `startPosition` and
// `position` are 1-based positions in the field. Keys: characters 32-127
// (subject to the option bits and, when not empty, the `accepted` list),
// Left, Right, Backspace, Home and End (with their bits), Ins and Del (with
// InsDel), Enter, and the keys of `exitKeys`. In insert mode a character
// that would push a non-blank off the end is refused. The text cursor is
// shown in the field: a block in insert mode, an underline otherwise; it
// stays visible afterwards (callers hide it). `exitCode`: see fieldexit.
void FieldEditor(Kit& kit, int number, std::string& field, int startPosition, int options,
                 int exitKeys, std::string_view accepted, int& position, int& exitCode);

// The field's keys: the FieldEditor options, exit keys and accepted list.
struct FieldKeys {
  FieldKeys(int options, int exitKeys = exitkey::Esc, std::string_view accepted = {})
      : options(options), exitKeys(exitKeys), accepted(accepted) {}
  int options;
  int exitKeys;
  std::string_view accepted;
};
// FieldEditor from position 1, called again while a click outside the
// field asks for it; the exit code that ended it (see fieldexit).
int EditFieldToEnd(Kit& kit, int number, std::string& field, const FieldKeys& keys);

// The one-line prompt: window `number` from column `left` to `right` on
// rows 17-19 (frame style 1, `attr`, `title`), `text` and then `field`
// edited with EditFieldToEnd, the window removed. The exit code, or
// fieldexit::NotRun when the window could not be opened.
struct PromptLine {
  int left = 10;
  int right = 59;
  Attribute attr = 0x07;
  std::string_view title;
  std::string_view text;
};
int AskInPromptLine(Kit& kit, int number, const PromptLine& prompt, std::string& field, const FieldKeys& keys);

// A pop-up menu. items[0] is the title, items[1 … count] the items
// (count 1-16). The frame's top-left corner is at screen row `row` + 1,
// column `column` + 1; each item row is the widest item (or the title, if
// wider) plus a blank on each side. Opens on item 1; Up and Down wrap, Home
// and End go to the first and last item; Enter picks the highlighted item,
// a click on an item picks it. Esc, or a key of the exit-key mask given in
// `key`, ends with result 0. `key` comes back as the ending key's scan code
// times 256 (F1 0x3B00, Left 0x4B00, Right 0x4D00; see menukey). The menu
// restores the screen beneath it before it returns. When the menu cannot be
// opened (count out of range, too few items, off the screen; only the bottom
// edge may fall below row 25, undrawn) result is −1,
// key 0 and nothing is drawn. The highlight bar uses `highlight`; when that
// equals `normal` the bar shows `normal` in reverse video, so it is seen.
void PickMenu(Kit& kit, int& result, int& key, int frameStyle, Attribute normal,
              Attribute highlight, int column, int row, int count,
              const std::vector<std::string>& items);

// A scrolling list in the interior of window `number`: entries items[0 …
// count−1] (entry n is items[n−1]), one per row, in the window's attribute.
// `scroll` (in/out) is the 0-based index of the entry on the top row;
// `item` (in/out) the highlighted entry, 1-based (a value outside the list
// starts on the top row's entry). `option`'s low byte is the highlight bar's
// attribute; when it is 0 or equals the window's attribute the bar is shown
// in reverse video of the window's attribute. Up, Down, PgUp, PgDn, Home and End move the highlight and
// scroll the list; a character jumps to the next entry that begins with it
// (letters in either case). Enter or a click on an entry: status 1; Esc:
// status 0; a click outside the window: status 2 (call again with the same
// scroll and item to go on); a click on the frame or on a row without an
// entry does nothing. `item` is always the highlighted entry on return.
void PickList(Kit& kit, int number, int& scroll, int option, int count,
              const std::vector<std::string>& items, int& item, int& status);

// Mouse pointer shown or hidden, where the console has a mouse. PickMenu,
// PickList and FieldEditor show it when they start; it stays shown until
// HideMouse.
void ShowMouse(Kit& kit);
void HideMouse(Kit& kit);
// Confines the pointer, in pixels of 8 x 8 cells counted from 0 (a cell is
// reachable when any of its pixels is in range). Clicks on cells the pointer
// cannot reach are ignored.
void MouseRangeX(Kit& kit, int minimum, int maximum);
void MouseRangeY(Kit& kit, int minimum, int maximum);

}  // namespace tessel::kit
