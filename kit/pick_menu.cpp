// The pop-up pick menu.
#include <algorithm>
#include <vector>

#include "kit/internal.h"

namespace tessel::kit {
namespace {

using console::Key;
namespace k = console::key;

// Ties a key code to the bit that must be set in the caller's mask before that key may end the
// menu.
struct MenuExit {
  int code;
  int bit;
};
constexpr MenuExit kMenuExits[] = {
    {k::F1, 1 << 0}, {k::F2, 1 << 1}, {k::F3, 1 << 2}, {k::F4, 1 << 3},
    {k::F5, 1 << 4}, {k::F6, 1 << 5}, {k::F7, 1 << 6}, {k::F8, 1 << 7},
    {k::F9, 1 << 8}, {k::F10, 1 << 9}, {k::Left, menukey::Left}, {k::Right, menukey::Right},
};

// A mask of 5 (bits 0 and 2) lets F1 and F3 through and refuses F2. A key outside the table gives
// false whatever the mask holds.
bool IsMenuExit(int code, int mask) {
  for (const MenuExit& e : kMenuExits)
    if (e.code == code) return (mask & e.bit) != 0;
  return false;
}

// One menu on screen, from saving the cells beneath it to putting them back. Item 0 is the frame
// title and items 1 to count are the choices. The items are held by reference, so the caller's
// vector must outlive the menu.
class Menu {
 public:
  Menu(Kit& kit, int frameStyle, Attribute normal, Attribute highlight, int column, int row,
       int count, const std::vector<std::string>& items)
      : kit_(kit), screen_(kit.console.screen()), frameStyle_(frameStyle), normal_(normal),
        bar_(highlight == normal ? detail::ReverseVideo(normal) : highlight), count_(count),
        items_(items) {
    // The title takes part in the width too, so a title longer than the choices widens the box.
    size_t widest = items[0].size();
    for (int i = 1; i <= count; ++i) widest = std::max(widest, items[size_t(i)].size());
    textWidth_ = int(widest);
    // The caller's column and row count from 0, the screen from 1. The 3 added to the width makes
    // room for a blank on each side and the right edge: column 4 and width 10 give edges 5 and 18,
    // with text in 7 to 16.
    left_ = column + 1;
    top_ = row + 1;
    right_ = left_ + textWidth_ + 3;
    bottom_ = top_ + count + 1;
  }

  // The main menu's lower place puts its last item on row 25, so a bottom
  // edge below the screen is allowed and simply not drawn.
  bool Fits() const {
    return left_ >= 1 && top_ >= 1 && right_ <= console::Screen::kColumns &&
           bottom_ - 1 <= console::Screen::kRows;
  }

  // Runs the menu; the screen beneath and the cursor come back afterwards.
  void Run(int mask, int& result, int& key) {
    // Must come before the frame is drawn, or the menu would save its own cells.
    Save();
    detail::DrawFrame(screen_, left_, top_, right_, bottom_, frameStyle_, normal_, items_[0]);
    for (int i = 1; i <= count_; ++i) DrawItem(i, normal_);
    screen_.ShowCursor(false);
    detail::ShowPointer(kit_);
    bool done = false;
    while (!done) {
      DrawItem(current_, bar_);
      const Key k = kit_.console.GetKey();
      // The bar comes off before Handle can change current_; afterwards the old item would stay
      // highlighted.
      DrawItem(current_, normal_);
      done = Handle(k, mask, result, key);
    }
    Restore();
  }

 private:
  bool Handle(const Key& k, int mask, int& result, int& key) {
    if (k.click) return Click(k, mask, result, key);
    switch (k.code) {
      case console::key::Up: current_ = current_ == 1 ? count_ : current_ - 1; return false;
      case console::key::Down: current_ = current_ == count_ ? 1 : current_ + 1; return false;
      case console::key::Home: current_ = 1; return false;
      case console::key::End: current_ = count_; return false;
      case console::key::Enter: result = current_, key = menukey::EnterReport; return true;
      case console::key::Esc: result = 0, key = menukey::EscReport; return true;
      default: break;
    }
    if (!IsMenuExit(k.code, mask)) return false;
    result = 0;
    // The reported key is negative: a code of 2 would give -512.
    key = -k.code * 256;
    return true;
  }

  bool Click(const Key& k, int mask, int& result, int& key) {
    if (!detail::MouseReaches(kit_, k.row, k.column)) return false;
    // Strict comparisons leave out the frame, so the row difference is a valid item number: with
    // the top edge on row 3, a click on row 5 picks item 2.
    if (k.row > top_ && k.row < bottom_ && k.column > left_ && k.column < right_) {
      current_ = k.row - top_;
      result = current_, key = menukey::ClickReport;
      return true;
    }
    // A click on the frame is ignored even when the mask lets outside clicks close the menu.
    if (Inside(k.row, k.column) || (mask & menukey::ClickOutside) == 0) return false;
    result = 0, key = menukey::ClickReport;
    return true;
  }

  bool Inside(int row, int column) const {
    return row >= top_ && row <= bottom_ && column >= left_ && column <= right_;
  }

  void DrawItem(int item, Attribute attr) {
    const int row = top_ + item;
    screen_.Fill(row, left_ + 1, row, right_ - 1, ' ', attr);
    screen_.Put(row, left_ + 2, items_[size_t(item)], attr);
  }

  // Save and Restore both stop here, so a bottom edge below the screen is neither read nor
  // written.
  int LastRow() const { return std::min(bottom_, console::Screen::kRows); }

  void Save() {
    cursorRow_ = screen_.cursorRow();
    cursorColumn_ = screen_.cursorColumn();
    cursorVisible_ = screen_.cursorVisible();
    saved_.reserve(size_t((right_ - left_ + 1) * (LastRow() - top_ + 1)));
    for (int r = top_; r <= LastRow(); ++r)
      for (int c = left_; c <= right_; ++c) saved_.push_back(screen_.At(r, c));
  }

  void Restore() {
    // Cells come back in the order Save pushed them, row by row, so a running index is enough.
    size_t i = 0;
    for (int r = top_; r <= LastRow(); ++r)
      for (int c = left_; c <= right_; ++c) screen_.At(r, c) = saved_[i++];
    screen_.MoveCursor(cursorRow_, cursorColumn_);
    screen_.ShowCursor(cursorVisible_);
  }

  Kit& kit_;
  console::Screen& screen_;
  const int frameStyle_;
  const Attribute normal_, bar_;
  const int count_;
  const std::vector<std::string>& items_;
  int textWidth_ = 0;
  int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  int current_ = 1;
  std::vector<console::Cell> saved_;
  int cursorRow_ = 1, cursorColumn_ = 1;
  bool cursorVisible_ = true;
};

}  // namespace

void PickMenu(Kit& kit, int& result, int& key, int frameStyle, Attribute normal,
              Attribute highlight, int column, int row, int count,
              const std::vector<std::string>& items) {
  // The key parameter carries the mask in and the report out, so it is read before being
  // overwritten.
  const int mask = key;
  // These values remain when the menu is refused; a menu closed without a choice reports result 0
  // instead.
  result = -1;
  key = 0;
  // The Menu constructor reads items 0 to count unchecked, so this test has to come first.
  if (count < 1 || count > kMaxMenuItems || items.size() < size_t(count) + 1 || frameStyle < 0 ||
      frameStyle > kMaxFrameStyle)
    return;
  Menu menu(kit, frameStyle, normal, highlight, column, row, count, items);
  if (!menu.Fits()) return;
  menu.Run(mask, result, key);
}

}  // namespace tessel::kit
