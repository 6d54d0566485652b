// One page of each kind of job, rendered by poppler at 30 dots per inch and
// compared with the picture kept in pages/ (looked at by a person when it
// was made). Small differences of anti-aliasing between poppler versions
// pass; a line moved, lost or drawn in another face does not.
// TESPRINT_UPDATE_PAGES=1 writes the pictures anew.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdint>
#include <filesystem>

#include "support/test_support.h"
#include "tesprint_test_support.h"

namespace tessel::tesprint::testing {
namespace {

struct PageCase {
  std::string job;
  std::vector<std::string> args;
  int page;
  std::string picture;
};

const PageCase kPages[] = {
    {"laser_envelope.bin", {}, 1, "laser_envelope.png"},
    {"label_sheet.bin", {}, 1, "label_sheet.png"},
    {"listing.bin", {}, 2, "listing_page_2.png"},
    {"two_by_four.bin", {}, 1, "two_by_four.png"},
    {"address_book.bin", {}, 1, "address_book.png"},
    {"address_book_d.bin", {"--dot-matrix"}, 1, "address_book_dot_matrix.png"},
    {"dm_envelope.bin", {}, 1, "dm_envelope.png"},
    {"note_laser.bin", {}, 1, "note_laser.png"},
};

struct Image {
  cairo_surface_t* surface;
  explicit Image(const std::filesystem::path& png)
      : surface(cairo_image_surface_create_from_png(png.c_str())) {}
  ~Image() { cairo_surface_destroy(surface); }
  bool ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface); }
  int height() const { return cairo_image_surface_get_height(surface); }
  // The darkness of a pixel's green channel, 0 to 255 (the pages are grey).
  int At(int x, int y) const {
    const unsigned char* row = cairo_image_surface_get_data(surface) +
                               static_cast<size_t>(y) * cairo_image_surface_get_stride(surface);
    const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
    return (pixel >> 8) & 0xFF;
  }
};

class KeptPage : public ::testing::TestWithParam<PageCase> {};

TEST_P(KeptPage, LooksAsThePictureKept) {
  const PageCase& c = GetParam();
  tessel::testing::ScratchDir dir;
  std::vector<std::string> args = c.args;
  args.insert(args.end(), {"-o", "job.pdf"});
  ASSERT_EQ(RunTesprint(ReadJob(c.job), args).status, 0);
  const std::string page = std::to_string(c.page);
  ASSERT_EQ(Shell("pdftoppm -r 30 -gray -png -singlefile -f " + page + " -l " + page +
                  " job.pdf rendered"),
            0);
  const std::filesystem::path kept = PagePath(c.picture);
  if (std::getenv("TESPRINT_UPDATE_PAGES")) {
    std::filesystem::create_directories(kept.parent_path());
    std::filesystem::copy_file(dir.path() / "rendered.png", kept,
                               std::filesystem::copy_options::overwrite_existing);
  }
  Image want(kept), got(dir.path() / "rendered.png");
  ASSERT_TRUE(want.ok()) << kept << " is missing or not a PNG";
  ASSERT_TRUE(got.ok());
  ASSERT_EQ(got.width(), want.width());
  ASSERT_EQ(got.height(), want.height());
  long inked = 0, differing = 0;
  for (int y = 0; y < want.height(); ++y) {
    for (int x = 0; x < want.width(); ++x) {
      const int a = want.At(x, y), b = got.At(x, y);
      if (a < 200) ++inked;
      if (std::abs(a - b) > 96) ++differing;
    }
  }
  ASSERT_GT(inked, 0) << "the kept picture is blank";
  // At most a twentieth of the inked pixels may differ much.
  EXPECT_LE(differing * 20, inked) << differing << " of " << inked << " inked pixels differ";
}

INSTANTIATE_TEST_SUITE_P(Pages, KeptPage, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<PageCase>& info) {
                           const std::string& p = info.param.picture;
                           return p.substr(0, p.size() - 4);
                         });

}  // namespace
}  // namespace tessel::tesprint::testing
