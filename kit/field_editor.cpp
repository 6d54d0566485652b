// The one-line field editor.
#include <algorithm>

#include "kit/internal.h"

namespace tessel::kit {
namespace {

using console::Key;
namespace k = console::key;

struct ExitKey {
  int code;
  int bit;
};
constexpr ExitKey kExitKeys[] = {
    {k::F1, 1 << 0},  {k::F2, 1 << 1},  {k::F3, 1 << 2},         {k::F4, 1 << 3},
    {k::F5, 1 << 4},  {k::F6, 1 << 5},  {k::F7, 1 << 6},         {k::F8, 1 << 7},
    {k::F9, 1 << 8},  {k::F10, 1 << 9}, {k::Up, exitkey::Up},    {k::Down, exitkey::Down},
    {k::CtrlPgUp, exitkey::CtrlPgUp},   {k::CtrlPgDn, exitkey::CtrlPgDn}, {k::Esc, exitkey::Esc},
};

// A listed key whose mask bit is clear is handled like any other key: Esc (27) then reaches Type,
// which refuses it as below 32.
bool IsExitKey(int code, int mask) {
  for (const ExitKey& e : kExitKeys)
    if (e.code == code) return (mask & e.bit) != 0;
  return false;
}

bool IsLetterOrBlank(int c) { return c == ' ' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsSign(int c) { return c == '.' || c == '+' || c == '-'; }

// One run of the editor on the caller's string, changed in place. The string's length is the
// field's width and must stay constant, so each removal is paired with an added character. `pos_`
// and `offset_` count from 0. The field must not be empty and `visible` must be at least 1;
// FieldEditor checks both beforehand.
class FieldEdit {
 public:
  FieldEdit(Kit& kit, Window& w, std::string& field, int options, int exitKeys,
            std::string_view accepted, int startPosition, int visible)
      : kit_(kit), field_(field), original_(field), options_(options), exitKeys_(exitKeys),
        accepted_(accepted), row_(detail::InteriorTop(w) + w.cursorRow),
        column_(detail::InteriorLeft(w) + w.cursorColumn), visible_(visible),
        attr_(w.attribute) {
    // Out-of-range starts are pulled in: for a field of 10, a start of 0 gives index 0 and 99
    // gives index 9.
    pos_ = std::clamp(startPosition, 1, Length()) - 1;
    insert_ = (options & field::StartInsert) != 0;
    defaultAnswer_ = (options & field::ShowText) == 0;
  }

  // Runs until a key ends the edit; returns the exit code.
  int Run(int& position) {
    int exitCode = -1;
    while (exitCode == -1) {
      Draw();
      exitCode = Handle(kit_.console.GetKey());
    }
    // Shows the final text, which an exit key may just have restored.
    Draw();
    position = pos_ + 1;
    return exitCode;
  }

 private:
  int Length() const { return int(field_.size()); }
  bool Has(int bit) const { return (options_ & bit) != 0; }

  void Draw() {
    if (pos_ < offset_) offset_ = pos_;
    // Scrolls just far enough to show the cursor: with 10 visible and `pos_` at 12, `offset_`
    // becomes 3 and characters 3 to 12 are shown.
    if (pos_ >= offset_ + visible_) offset_ = pos_ - visible_ + 1;
    console::Screen& screen = kit_.console.screen();
    screen.Put(row_, column_, std::string_view(field_).substr(size_t(offset_), size_t(visible_)),
               attr_);
    screen.MoveCursor(row_, column_ + pos_ - offset_);
    screen.ShowCursor(true);
    detail::SetInsertShape(kit_, insert_);
  }

  // -1 while the edit goes on, else the exit code.
  int Handle(const Key& key) {
    if (key.click) return Click(key);
    const int code = key.code;
    if (code == k::Enter) return fieldexit::Enter;
    if (IsExitKey(code, exitKeys_)) {
      // Exit keys alone restore the text; Enter and a click outside keep what was typed.
      if (Has(field::RestoreOnExit)) field_ = original_;
      return code;
    }
    // Positive codes are typed characters, except Backspace, which Edit handles with the cursor
    // keys.
    if (code > 0 && code != k::Backspace) return Type(code);
    Edit(code);
    return -1;
  }

  int Click(const Key& key) {
    if (key.row == row_ && key.column >= column_ && key.column < column_ + visible_) {
      // With the field at column 20 and `offset_` 3, a click on column 25 gives index 8.
      pos_ = offset_ + key.column - column_;
      defaultAnswer_ = false;
      full_ = false;
      return -1;
    }
    // A click where the pointer cannot stand is ignored and the edit goes on.
    return detail::MouseReaches(kit_, key.row, key.column) ? fieldexit::Continue : -1;
  }

  void Edit(int code) {
    const int last = Length() - 1;
    switch (code) {
      case k::Left: pos_ = std::max(pos_ - 1, 0); break;
      case k::Right: pos_ = std::min(pos_ + 1, last); break;
      case k::Home:
        if (Has(field::HomeKey)) pos_ = 0;
        break;
      case k::End:
        if (Has(field::EndKey)) {
          const size_t lastChar = field_.find_last_not_of(' ');
          // One past the last non-blank: "AB" and two blanks give index 2. A field without
          // trailing blanks stays on its last character.
          pos_ = lastChar == std::string::npos ? 0 : std::min(int(lastChar) + 1, last);
        }
        break;
      case k::Ins:
        if (Has(field::InsDel)) insert_ = !insert_;
        break;
      case k::Del:
        if (Has(field::InsDel)) DeleteAt(pos_);
        break;
      case k::Backspace:
        // Steps left first, then deletes there, so the character before the cursor goes. Unlike
        // Del, this needs no option bit.
        if (pos_ > 0) DeleteAt(--pos_);
        break;
      // Returns before the flags below are cleared, so an unknown key leaves a default answer
      // replaceable. The keys listed above clear them even when their option bit is off.
      default: return;  // not an editing key
    }
    defaultAnswer_ = false;
    full_ = false;
  }

  // The blank added at the end keeps the length constant.
  void DeleteAt(int at) {
    field_.erase(size_t(at), 1);
    field_.push_back(' ');
  }

  bool Accepts(int c) const {
    if (c < 32 || c > 127) return false;
    // The list is checked against the key as typed, before Converted, so with UpperCase it must
    // contain the lower-case letters too if those are to be accepted.
    if (!accepted_.empty() && accepted_.find(char(c)) == std::string_view::npos) return false;
    // The classes filter numeric entries only (see field::RefuseLetters).
    if (!Has(field::Beep) || Has(field::ShowText)) return true;
    if (IsLetterOrBlank(c)) return !Has(field::RefuseLetters);
    if (IsDigit(c)) return !Has(field::RefuseDigits);
    if (IsSign(c)) return !Has(field::RefuseSigns);
    return !Has(field::RefuseOthers);
  }

  // With both bits set a letter ends in lower case: 'a' becomes 'A' and then 'a' again.
  int Converted(int c) const {
    if (Has(field::UpperCase) && c >= 'a' && c <= 'z') c -= 'a' - 'A';
    if (Has(field::LowerCase) && c >= 'A' && c <= 'Z') c += 'a' - 'A';
    return c;
  }

  int Type(int c) {
    if (!Accepts(c) || full_) return Refuse();
    const int last = Length() - 1;
    // The first accepted character blanks the whole default answer; the cursor stays where it is.
    if (defaultAnswer_) {
      std::fill(field_.begin(), field_.end(), ' ');
      defaultAnswer_ = false;
    }
    // On the last position there is nothing to push along, so insert mode overwrites there.
    if (insert_ && pos_ < last) {
      // Inserting never pushes typed text off the end of the field.
      if (field_.back() != ' ') return Refuse();
      // Dropping the final blank makes room: "AB" and two blanks with X typed at index 0 become
      // "XAB" and one blank.
      field_.pop_back();
      field_.insert(field_.begin() + pos_, char(Converted(c)));
    } else {
      field_[size_t(pos_)] = char(Converted(c));
    }
    if (pos_ < last) {
      ++pos_;
    } else if (Has(field::EndWhenFull)) {
      return fieldexit::Enter;
    } else {
      // The cursor cannot go past the last position, so a further
      // character would overwrite the one just typed there. A field of
      // one character is a choice that each key replaces.
      full_ = last > 0;
    }
    return -1;
  }

  int Refuse() {
    if (Has(field::Beep)) console::Beep(kit_.console);
    return -1;
  }

  Kit& kit_;
  std::string& field_;
  // A copy, because `field_` refers to the caller's string and changes with each edit.
  const std::string original_;
  const int options_;
  const int exitKeys_;
  const std::string_view accepted_;
  const int row_, column_, visible_;
  const Attribute attr_;
  int pos_ = 0;
  int offset_ = 0;
  bool insert_ = false;
  // True while the text shown is a default answer that the next accepted character replaces.
  bool defaultAnswer_ = false;
  bool full_ = false;  // the last position has just been typed
};

}  // namespace

void FieldEditor(Kit& kit, int number, std::string& field, int startPosition, int options,
                 int exitKeys, std::string_view accepted, int& position, int& exitCode) {
  // Set before the checks, so an early return still leaves both outputs defined.
  position = startPosition;
  exitCode = fieldexit::NotRun;
  Window* w = detail::OpenWindow(kit, number);
  if (w == nullptr || field.empty()) return;
  // A field of 20 at cursor column 40 of an interior 52 wide shows 12 characters. The window
  // cursor may stand at the interior's full width, which leaves 0 and ends the call as NotRun.
  const int visible = std::min(int(field.size()), detail::InteriorWidth(*w) - w->cursorColumn);
  if (visible <= 0) return;
  detail::ShowPointer(kit);
  w->cursorHidden = false;
  FieldEdit edit(kit, *w, field, options, exitKeys, accepted, startPosition, visible);
  exitCode = edit.Run(position);
}

}  // namespace tessel::kit
