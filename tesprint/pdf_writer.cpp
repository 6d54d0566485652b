#include "tesprint/pdf_writer.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "common/cp437.h"

#include "tesprint/font_check.h"

namespace tessel::tesprint {

namespace {

// Cairo's writer: no exception may cross cairo, so a full memory is
// handed back as its status.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) noexcept {
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    return CAIRO_STATUS_NO_MEMORY;
  }
  return CAIRO_STATUS_SUCCESS;
}

void Check(cairo_status_t status) {
  if (status == CAIRO_STATUS_NO_MEMORY) throw std::bad_alloc();
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("cairo: ") + cairo_status_to_string(status));
  }
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct FontDeleter {
  void operator()(cairo_scaled_font_t* f) const { cairo_scaled_font_destroy(f); }
};

// The next code point of UTF-8 text at i, which moves past it; the text is
// the printers' own, so it is always well formed.
char32_t NextCodePoint(const std::string& text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80 || i + 1 >= text.size()) return text[i++] & 0xFF;
  if (lead < 0xE0) {
    const char32_t c = ((lead & 0x1Fu) << 6) | (byte(i + 1) & 0x3Fu);
    i += 2;
    return c;
  }
  if (lead < 0xF0 && i + 2 < text.size()) {
    const char32_t c = ((lead & 0x0Fu) << 12) | ((byte(i + 1) & 0x3Fu) << 6) | (byte(i + 2) & 0x3Fu);
    i += 3;
    return c;
  }
  if (i + 3 < text.size()) {
    const char32_t c = ((lead & 0x07u) << 18) | ((byte(i + 1) & 0x3Fu) << 12) |
                       ((byte(i + 2) & 0x3Fu) << 6) | (byte(i + 3) & 0x3Fu);
    i += 4;
    return c;
  }
  return text[i++] & 0xFF;
}

// Faces scaled so that one character advances exactly the run's pitch,
// whatever the face's own width: positions on paper are the printer's.
// Each face, its scaled fonts and its glyph indices are made once per job;
// a line is laid out from the indices and drawn with one call.
class Faces {
 public:
  explicit Faces(cairo_t* cr) {
    options_ = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_NONE);
    for (int bold = 0; bold < 2; ++bold) {
      cairo_select_font_face(cr, kPrintFace, CAIRO_FONT_SLANT_NORMAL,
                             bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
      face_[bold] = cairo_font_face_reference(cairo_get_font_face(cr));
      Check(cairo_font_face_status(face_[bold]));
      // The face at size 1: its own advance, and the font the glyph
      // indices are looked up in (they do not depend on the size).
      cairo_matrix_t unit, identity;
      cairo_matrix_init_identity(&unit);
      cairo_matrix_init_identity(&identity);
      unit_[bold].reset(cairo_scaled_font_create(face_[bold], &unit, &identity, options_));
      Check(cairo_scaled_font_status(unit_[bold].get()));
      cairo_text_extents_t extents;
      cairo_scaled_font_text_extents(unit_[bold].get(), "0", &extents);
      unitAdvance_[bold] = extents.x_advance > 0 ? extents.x_advance : 0.6;
      for (unsigned long& g : ascii_[bold]) g = kUnknown;
    }
  }
  ~Faces() {
    fonts_.clear();
    unit_[0].reset();
    unit_[1].reset();
    cairo_font_face_destroy(face_[0]);
    cairo_font_face_destroy(face_[1]);
    cairo_font_options_destroy(options_);
  }
  Faces(const Faces&) = delete;
  Faces& operator=(const Faces&) = delete;

  cairo_scaled_font_t* For(const TextRun& run) {
    if (last_ && lastAdvance_ == run.advance && lastHeight_ == run.height && lastBold_ == run.bold) {
      return last_;
    }
    const auto key = std::make_tuple(run.advance, run.height, run.bold);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
      cairo_matrix_t size, identity;
      cairo_matrix_init_scale(&size, run.advance / unitAdvance_[run.bold], run.height);
      cairo_matrix_init_identity(&identity);
      cairo_scaled_font_t* font = cairo_scaled_font_create(face_[run.bold], &size, &identity, options_);
      Check(cairo_scaled_font_status(font));
      it = fonts_.emplace(key, std::unique_ptr<cairo_scaled_font_t, FontDeleter>(font)).first;
    }
    last_ = it->second.get();
    lastAdvance_ = run.advance;
    lastHeight_ = run.height;
    lastBold_ = run.bold;
    return last_;
  }

  // The glyph index of a character in the face.
  unsigned long Glyph(bool bold, char32_t c) {
    if (c < 128) {
      unsigned long& g = ascii_[bold][c];
      if (g == kUnknown) g = LookUp(bold, c);
      return g;
    }
    auto [it, added] = other_[bold].try_emplace(c, 0);
    if (added) it->second = LookUp(bold, c);
    return it->second;
  }

 private:
  static constexpr unsigned long kUnknown = ~0ul;

  unsigned long LookUp(bool bold, char32_t c) {
    std::string utf8;
    cp437::AppendUtf8(utf8, c);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    const cairo_status_t status = cairo_scaled_font_text_to_glyphs(
        unit_[bold].get(), 0, 0, utf8.data(), static_cast<int>(utf8.size()), &glyphs, &count,
        nullptr, nullptr, nullptr);
    const unsigned long index = status == CAIRO_STATUS_SUCCESS && count > 0 ? glyphs[0].index : 0;
    cairo_glyph_free(glyphs);
    Check(status);
    return index;
  }

  cairo_font_options_t* options_;
  cairo_font_face_t* face_[2];
  std::unique_ptr<cairo_scaled_font_t, FontDeleter> unit_[2];
  double unitAdvance_[2];
  unsigned long ascii_[2][128];
  std::unordered_map<char32_t, unsigned long> other_[2];
  std::map<std::tuple<double, double, bool>, std::unique_ptr<cairo_scaled_font_t, FontDeleter>> fonts_;
  cairo_scaled_font_t* last_ = nullptr;
  double lastAdvance_ = 0, lastHeight_ = 0;
  bool lastBold_ = false;
};

// Draws one run: every character on its own cell of the printer's pitch,
// with one call for the line.
class RunDrawer {
 public:
  void Draw(cairo_t* cr, Faces& faces, const TextRun& run) {
    cairo_scaled_font_t* font = faces.For(run);
    glyphs_.clear();
    // Spaces put no ink on paper: they are left out, and the next glyph
    // keeps its own cell.
    int cell = 0;
    for (size_t i = 0; i < run.text.size(); ++cell) {
      const char32_t c = NextCodePoint(run.text, i);
      if (c == ' ') continue;
      glyphs_.push_back(cairo_glyph_t{faces.Glyph(run.bold, c), run.x + cell * run.advance, run.y});
    }
    if (glyphs_.empty()) return;
    if (font != current_) {
      cairo_set_scaled_font(cr, font);
      current_ = font;
    }
    cairo_show_glyphs(cr, glyphs_.data(), static_cast<int>(glyphs_.size()));
  }

 private:
  std::vector<cairo_glyph_t> glyphs_;
  cairo_scaled_font_t* current_ = nullptr;
};

}  // namespace

std::string WritePdf(const std::vector<Page>& pages) {
  if (std::string problem = PrintFaceProblem(); !problem.empty()) throw std::runtime_error(problem);
  std::string pdf;
  const double width = pages.empty() ? 612 : pages.front().width;
  const double height = pages.empty() ? 792 : pages.front().height;
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
      cairo_pdf_surface_create_for_stream(Append, &pdf, width, height));
  Check(cairo_surface_status(surface.get()));
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "tesprint");
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, "Tessel print job");
  {
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    Check(cairo_status(cr.get()));
    Faces faces(cr.get());
    RunDrawer drawer;
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    for (const Page& page : pages) {
      cairo_pdf_surface_set_size(surface.get(), page.width, page.height);
      for (const TextRun& run : page.runs) drawer.Draw(cr.get(), faces, run);
      cairo_show_page(cr.get());
      Check(cairo_status(cr.get()));
    }
  }
  cairo_surface_finish(surface.get());
  Check(cairo_surface_status(surface.get()));
  return pdf;
}

}  // namespace tessel::tesprint
