#include "tesview/display_texts.h"
#include "tesview/viewer.h"

namespace tessel::tesview {
namespace {

// "∙" is code page 437 byte 0xF9.
constexpr std::string_view kTitle = "Tesview\xF9" "1.0a";

// Writes record bytes into the window interior as they are, every byte its
// own glyph: a "~", CR or LF in a card is data, not a line break, so it
// cannot shift the rows beneath it. Lines wrap at the right edge.
class WindowPen {
 public:
  WindowPen(console::Screen& screen, const kit::Window& window)
      : screen_(screen),
        left_(window.left + 1),
        top_(window.top + 1),
        width_(window.right - window.left - 1),
        height_(window.bottom - window.top - 1),
        attr_(window.attribute) {}

  void Write(std::string_view bytes) {
    for (char c : bytes) {
      if (column_ == width_) NewLine();
      if (row_ < height_) screen_.PutChar(top_ + row_, left_ + column_, uint8_t(c), attr_);
      ++column_;
    }
  }
  void NewLine() {
    column_ = 0;
    ++row_;
  }
  int column() const { return column_; }
  int row() const { return row_; }

 private:
  console::Screen& screen_;
  int left_, top_, width_, height_;
  console::Attribute attr_;
  int column_ = 0, row_ = 0;
};

}  // namespace

Region RecordWindowRegion(bool atCorner) {
  return atCorner ? Region{15, 44, 25, 80} : Region{8, 23, 18, 59};
}

void OpenRecordWindow(Viewer& viewer) {
  Region r = RecordWindowRegion(viewer.windowAtCorner);
  int number = kRecordWindow;
  kit::MakeWindow(viewer.kit, r.left, r.top, r.right, r.bottom, 1, kRecordAttribute, kTitle,
                  number);
}

void ShowRecord(Viewer& viewer) {
  ReadViewRecord(viewer.file, viewer.viewRecord, viewer.record);
  BuildDisplayTexts(viewer.record, viewer.viewRecord, viewer.texts);
  if (!kit::WindowOpen(viewer.kit, kRecordWindow)) return;
  kit::ClearWindow(viewer.kit, kRecordWindow);
  WindowPen pen(viewer.console.screen(), viewer.kit.windows[kRecordWindow]);
  for (const std::string& text : viewer.texts) {
    // The legends of texts 2-4 end in the kit's line end "~"; every other
    // byte is the card's own.
    bool endsLine = &text != &viewer.texts.front() && &text != &viewer.texts.back();
    std::string_view bytes(text);
    if (endsLine) bytes.remove_suffix(1);
    pen.Write(bytes);
    if (endsLine) pen.NewLine();
  }
  kit::SetWindowCursor(viewer.kit, kRecordWindow, pen.column(), pen.row());
}

}  // namespace tessel::tesview
