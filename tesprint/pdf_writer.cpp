#include "tesprint/pdf_writer.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>

#include "tesprint/font_check.h"

namespace tessel::tesprint {

namespace {

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void Check(cairo_status_t status) {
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

// Faces scaled so that one character advances exactly the run's pitch,
// whatever the face's own width: positions on paper are the printer's.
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
      // The face's own advance at size 1.
      cairo_matrix_t unit, identity;
      cairo_matrix_init_identity(&unit);
      cairo_matrix_init_identity(&identity);
      cairo_scaled_font_t* probe = cairo_scaled_font_create(face_[bold], &unit, &identity, options_);
      cairo_text_extents_t extents;
      cairo_scaled_font_text_extents(probe, "0", &extents);
      unitAdvance_[bold] = extents.x_advance > 0 ? extents.x_advance : 0.6;
      cairo_scaled_font_destroy(probe);
    }
  }
  ~Faces() {
    fonts_.clear();
    cairo_font_face_destroy(face_[0]);
    cairo_font_face_destroy(face_[1]);
    cairo_font_options_destroy(options_);
  }

  cairo_scaled_font_t* For(const TextRun& run) {
    const auto key = std::make_tuple(run.advance, run.height, run.bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, run.advance / unitAdvance_[run.bold], run.height);
    cairo_matrix_init_identity(&identity);
    cairo_scaled_font_t* font = cairo_scaled_font_create(face_[run.bold], &size, &identity, options_);
    Check(cairo_scaled_font_status(font));
    return fonts_.emplace(key, std::unique_ptr<cairo_scaled_font_t, FontDeleter>(font))
        .first->second.get();
  }

 private:
  cairo_font_options_t* options_;
  cairo_font_face_t* face_[2];
  double unitAdvance_[2];
  std::map<std::tuple<double, double, bool>, std::unique_ptr<cairo_scaled_font_t, FontDeleter>> fonts_;
};

void DrawRun(cairo_t* cr, cairo_scaled_font_t* font, const TextRun& run) {
  cairo_glyph_t* glyphs = nullptr;
  int glyphCount = 0;
  cairo_text_cluster_t* clusters = nullptr;
  int clusterCount = 0;
  cairo_text_cluster_flags_t flags{};
  Check(cairo_scaled_font_text_to_glyphs(font, run.x, run.y, run.text.data(),
                                         static_cast<int>(run.text.size()), &glyphs, &glyphCount,
                                         &clusters, &clusterCount, &flags));
  // Every character on its own cell of the printer's pitch.
  if (clusterCount == run.count) {
    int glyph = 0;
    for (int i = 0; i < clusterCount; ++i) {
      for (int g = 0; g < clusters[i].num_glyphs && glyph < glyphCount; ++g, ++glyph) {
        glyphs[glyph].x = run.x + i * run.advance;
        glyphs[glyph].y = run.y;
      }
    }
  }
  cairo_set_scaled_font(cr, font);
  cairo_show_text_glyphs(cr, run.text.data(), static_cast<int>(run.text.size()), glyphs, glyphCount,
                         clusters, clusterCount, flags);
  cairo_glyph_free(glyphs);
  cairo_text_cluster_free(clusters);
}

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
    for (const Page& page : pages) {
      cairo_pdf_surface_set_size(surface.get(), page.width, page.height);
      cairo_set_source_rgb(cr.get(), 0, 0, 0);
      for (const TextRun& run : page.runs) DrawRun(cr.get(), faces.For(run), run);
      cairo_show_page(cr.get());
      Check(cairo_status(cr.get()));
    }
  }
  cairo_surface_finish(surface.get());
  Check(cairo_surface_status(surface.get()));
  return pdf;
}

}  // namespace tessel::tesprint
