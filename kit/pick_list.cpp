// The scrolling pick list inside a window.
#include <algorithm>
#include <vector>

#include "kit/internal.h"

namespace tessel::kit {
namespace {

using console::Key;
namespace k = console::key;

// Lets the user choose one entry from a list drawn inside an open window. PickList limits count to
// the entries that exist and hands over to List, whose Run repeats KeepVisible, Draw and Handle
// until a status other than -1 comes back. Most keys just move item_ and rely on KeepVisible to
// bring scroll_ after it, so it must run before Draw. Both values go back to the caller, who can
// pass them in again to resume.
int Folded(int c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }

class List {
 public:
  List(Kit& kit, Window& w, int option, int count, const std::vector<std::string>& items,
       int scroll, int item)
      : kit_(kit), screen_(kit.console.screen()), top_(detail::InteriorTop(w)),
        left_(detail::InteriorLeft(w)), rows_(detail::InteriorHeight(w)),
        width_(detail::InteriorWidth(w)), attr_(w.attribute), count_(count), items_(items) {
    const Attribute bar = Attribute(option & 0xFF);
    // Text in 0x07 gets a bar in 0x70, so the highlighted row can be told apart when option gives
    // no colour of its own.
    bar_ = bar == 0 || bar == attr_ ? detail::ReverseVideo(attr_) : bar;
    scroll_ = std::clamp(scroll, 0, MaxScroll());
    item_ = item >= 1 && item <= count ? item : scroll_ + 1;
  }

  int Run(int& scroll, int& item) {
    const bool cursorVisible = screen_.cursorVisible();
    screen_.ShowCursor(false);
    detail::ShowPointer(kit_);
    int status = -1;
    while (status == -1) {
      KeepVisible();
      Draw();
      status = Handle(kit_.console.GetKey());
    }
    KeepVisible();
    // Puts the bar on an entry picked by a click, which changed item_ after the previous Draw.
    Draw();
    screen_.ShowCursor(cursorVisible);
    scroll = scroll_;
    item = item_;
    return status;
  }

 private:
  int MaxScroll() const { return std::max(0, count_ - rows_); }

  void KeepVisible() {
    if (item_ - 1 < scroll_) scroll_ = item_ - 1;
    // Moves the least that will do: with 10 rows, scroll_ 0 and item_ 12, scroll_ becomes 2 and
    // entries 3 to 12 show.
    if (item_ - 1 >= scroll_ + rows_) scroll_ = item_ - rows_;
  }

  void Draw() {
    for (int r = 0; r < rows_; ++r) {
      const int entry = scroll_ + r + 1;
      const Attribute attr = entry == item_ ? bar_ : attr_;
      screen_.Fill(top_ + r, left_, top_ + r, left_ + width_ - 1, ' ', attr);
      if (entry <= count_)
        screen_.Put(top_ + r, left_,
                    std::string_view(items_[size_t(entry - 1)]).substr(0, size_t(width_)), attr);
    }
  }

  // -1 while the list goes on, else the status.
  int Handle(const Key& key) {
    if (key.click) return Click(key);
    switch (key.code) {
      case k::Up: item_ = std::max(item_ - 1, 1); break;
      case k::Down: item_ = std::min(item_ + 1, count_); break;
      case k::PgUp:
        item_ = std::max(item_ - rows_, 1);
        scroll_ = std::max(scroll_ - rows_, 0);
        break;
      // Moving both by a page keeps the bar on its row until the end is near: with 25 entries and
      // 10 rows, item 3 goes to 13 with scroll_ 10, then to 23 with scroll_ 15.
      case k::PgDn:
        item_ = std::min(item_ + rows_, count_);
        scroll_ = std::min(scroll_ + rows_, MaxScroll());
        break;
      case k::Home: item_ = 1; break;
      case k::End: item_ = count_; break;
      case k::Enter: return liststatus::Picked;
      case k::Esc: return liststatus::Esc;
      default:
        if (key.code > ' ' && key.code < 256) JumpTo(key.code);
        break;
    }
    return -1;
  }

  int Click(const Key& key) {
    if (!detail::MouseReaches(kit_, key.row, key.column)) return -1;
    const bool inRows = key.row >= top_ && key.row < top_ + rows_;
    const bool inColumns = key.column >= left_ && key.column < left_ + width_;
    if (inRows && inColumns) {
      const int entry = scroll_ + key.row - top_ + 1;
      if (entry > count_) return -1;
      item_ = entry;
      return liststatus::Picked;
    }
    // One cell wider on each side, to take in the frame.
    const bool inWindow = key.row >= top_ - 1 && key.row <= top_ + rows_ &&
                          key.column >= left_ - 1 && key.column <= left_ + width_;
    return inWindow ? -1 : liststatus::GoingOn;
  }

  // The next entry (after the highlighted one, round the end) whose first
  // non-blank character is c, letters in either case.
  void JumpTo(int c) {
    // The highlighted entry itself is tried last: with 5 entries and item_ 4 the order is 5, 1, 2,
    // 3, 4.
    for (int step = 1; step <= count_; ++step) {
      const int entry = (item_ - 1 + step) % count_ + 1;
      const std::string& text = items_[size_t(entry - 1)];
      const size_t first = text.find_first_not_of(' ');
      // The uint8_t cast keeps bytes above 127 positive where char is signed, so they can match
      // key codes 128 to 255.
      if (first != std::string::npos && Folded(uint8_t(text[first])) == Folded(c)) {
        item_ = entry;
        return;
      }
    }
  }

  Kit& kit_;
  console::Screen& screen_;
  const int top_, left_, rows_, width_;
  const Attribute attr_;
  Attribute bar_ = 0;
  const int count_;
  const std::vector<std::string>& items_;
  int scroll_ = 0;
  int item_ = 1;
};

}  // namespace

void PickList(Kit& kit, int number, int& scroll, int option, int count,
              const std::vector<std::string>& items, int& item, int& status) {
  status = liststatus::Esc;
  count = std::min(count, int(items.size()));
  Window* w = detail::OpenWindow(kit, number);
  if (w == nullptr || count < 1) {
    item = 0;
    return;
  }
  List list(kit, *w, option, count, items, scroll, item);
  status = list.Run(scroll, item);
}

}  // namespace tessel::kit
