// Bytes sent to the terminal for typical frame changes against a full
// repaint, and the time to diff and emit frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/console/frame_writer.h"
#include "common/cp437.h"

namespace {

using tessel::console::FrameWriter;
using tessel::console::Screen;

std::string Text(int seed, int width) {
  std::string s;
  // Neighbouring letters lie 3 apart modulo 26, so no letter repeats side by side: seed 1 starts
  // H, K, N. Seeds 26 apart give the same text.
  for (int i = 0; i < width; ++i) s += char('A' + (seed * 7 + i * 3) % 26);
  return s;
}

void DrawCard(Screen& s, int top, int bottom) {
  // A card with top 0 begins above the screen: the loop starts at row 1, r == top never holds, and
  // the card is drawn without its top border.
  for (int r = std::max(top, 1); r <= bottom; ++r) {
    std::string line = r == top      ? "┌───────────────────────────────────┐"_cp
                       : r == bottom ? "└───────────────────────────────────┘"_cp
                                     : "│                                   │"_cp;
    s.Put(r, 27, line, r == top ? 0x7F : 0x71);
  }
}

// The record view: background, four cards with text, the status panel.
Screen CardScreen(int seed) {
  Screen s;
  s.Clear(0x31);
  DrawCard(s, 0, 5);
  DrawCard(s, 7, 13);
  DrawCard(s, 15, 21);
  DrawCard(s, 23, 26);
  // The rows between the cards' borders; 35 characters from column 28 fill the space between the
  // sides at 27 and 63.
  const int rows[] = {1, 2, 3, 4, 8, 9, 10, 11, 12, 16, 17, 18, 19, 20, 24, 25};
  for (int r : rows) s.Put(r, 28, Text(seed + r, 35), 0x71);
  s.Fill(2, 67, 20, 78, ' ', 0x71);
  s.Put(3, 68, "Record", 0x7F);
  s.Put(4, 68, "12 of 340", 0x71);
  s.Put(23, 3, "File Saved", 0x7F);
  s.MoveCursor(8, 28);
  return s;
}

Screen WithLineChanged(Screen s) {
  // Row 10 held Text(11, 35), which starts with Z; the new text starts with R, so all 35 letters
  // change while the colours stay.
  s.Put(10, 28, Text(99, 35), 0x71);
  return s;
}

Screen WithCardsMoved(Screen s) {
  // Row r had the seed r + 1 and gets r * 5 + 1, which shifts its letters by 28r modulo 26. That
  // is zero for none of these rows (it would be for 13), so all the card text changes.
  for (int r : {1, 2, 3, 4, 8, 9, 10, 11, 12, 16, 17, 18, 19, 20, 24, 25})
    s.Put(r, 28, Text(r * 5 + 1, 35), 0x71);
  return s;
}

Screen WithMenuOpen(Screen s) {
  s.Put(6, 30, "┌──────────────────┐"_cp, 0x70);
  for (int r = 7; r <= 16; ++r) {
    s.Put(r, 30, "│                  │"_cp, 0x70);
    s.Put(r, 32, Text(r, 16), r == 7 ? 0x1F : 0x70);
  }
  // The fill wipes the text the loop put in row 7, which is why the next line writes it again.
  s.Fill(7, 31, 7, 48, ' ', 0x1F);  // the highlight bar
  s.Put(7, 32, Text(7, 16), 0x1F);
  s.Put(17, 30, "└──────────────────┘"_cp, 0x70);
  s.ShowCursor(false);
  return s;
}

Screen WithCharacterTyped(Screen s) {
  s.PutChar(8, 28, 'x', 0x1E);
  s.MoveCursor(8, 29);
  return s;
}

// The writer for a terminal that erases in its own colours (every cell
// written), and for one of the screen's size that erases in colour.
FrameWriter Writer(bool erasing) {
  FrameWriter w(tessel::console::FrameOptions{true, erasing});
  w.SetTerminalFitsScreen(true);
  return w;
}

std::size_t FullRepaintBytes(const Screen& s, bool erasing) {
  FrameWriter w = Writer(erasing);
  std::string out;
  w.Write(s, out);
  return out.size();
}

std::size_t ChangeBytes(const Screen& before, const Screen& after, bool erasing) {
  FrameWriter w = Writer(erasing);
  std::string out;
  // This frame tells the writer what the terminal shows; its bytes are dropped so that the second
  // frame is counted alone.
  w.Write(before, out);
  out.clear();
  w.Write(after, out);
  return out.size();
}

void PrintFigures(bool erasing) {
  Screen base = CardScreen(1);
  std::size_t full = FullRepaintBytes(base, erasing);
  struct Row {
    const char* what;
    Screen after;
  } rows[] = {
      {"one 35-character line rewritten", WithLineChanged(base)},
      {"cards move one record on", WithCardsMoved(base)},
      {"pick menu opens (20 x 12 box)", WithMenuOpen(base)},
      {"one character typed", WithCharacterTyped(base)},
      {"nothing changed", base},
  };
  std::printf("Frame bytes against a full repaint of 80 x 25 (%zu bytes), %s:\n", full,
              erasing ? "terminal erasing in colour" : "every cell written");
  for (const Row& r : rows) {
    std::size_t bytes = ChangeBytes(base, r.after, erasing);
    std::printf("  %-34s %6zu bytes  %6.2f%% of a full repaint\n", r.what, bytes,
                100.0 * double(bytes) / double(full));
  }
  std::printf("\n");
}

void BM_FullRepaint(benchmark::State& state) {
  Screen s = CardScreen(1);
  FrameWriter w = Writer(state.range(0) != 0);
  std::string out;
  out.reserve(16384);
  for (auto _ : state) {
    // Without this the second round would find nothing changed and measure an empty diff instead
    // of a repaint.
    w.Invalidate();
    out.clear();
    w.Write(s, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = double(out.size());
}
BENCHMARK(BM_FullRepaint)->Arg(0)->Arg(1);

// Alternates between two screens, so every frame carries the change.
void RunChange(benchmark::State& state, const Screen& a, const Screen& b) {
  // A writer with default options, not one from Writer(), so these byte counts need not match the
  // printed table.
  FrameWriter w;
  std::string out;
  out.reserve(16384);
  w.Write(a, out);
  bool flip = false;
  std::size_t bytes = 0;
  for (auto _ : state) {
    out.clear();
    w.Write(flip ? a : b, out);
    flip = !flip;
    // The last frame's bytes, not a mean: b goes out first, so an even number of rounds reports
    // the change from b back to a.
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = double(bytes);
}

void BM_LineChange(benchmark::State& state) {
  Screen base = CardScreen(1);
  RunChange(state, base, WithLineChanged(base));
}
BENCHMARK(BM_LineChange);

void BM_CardsMove(benchmark::State& state) {
  Screen base = CardScreen(1);
  RunChange(state, base, WithCardsMoved(base));
}
BENCHMARK(BM_CardsMove);

void BM_MenuOpens(benchmark::State& state) {
  Screen base = CardScreen(1);
  RunChange(state, base, WithMenuOpen(base));
}
BENCHMARK(BM_MenuOpens);

void BM_NothingChanged(benchmark::State& state) {
  Screen base = CardScreen(1);
  RunChange(state, base, base);
}
BENCHMARK(BM_NothingChanged);

}  // namespace

int main(int argc, char** argv) {
  // The tables do not depend on timing and are printed before the arguments are read, so a
  // benchmark filter does not suppress them.
  PrintFigures(false);
  PrintFigures(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
