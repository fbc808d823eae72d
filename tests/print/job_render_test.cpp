// Pictures for printers driven in their own language: a picture field made
// into the printer's dots, one bit per pixel (palette 0 white, 1 black),
// mirrored, inverted, turned and flipped as asked; a barcode rendered
// through a temporary file of the work folder that is gone afterwards. The
// pictures are drawn by ImageMagick; the barcode is read by zxing-cpp.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "image/bitmap/planybmp.h"
#include "barcode/request/symbology.h"
#include "document/render/image_export.h"
#include "fields/barcode/barcode_checks.h"
#include "print/job/job_render.h"
#include "print_pictures.h"
#include "tests/barcode/kalvo_request.h"
#include "tests/document/export_oracles.h"
#include "work_folder_shell.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDpi = 200;

// Whether the pixel of a one-bit picture is black, by its palette.
bool Black(PLBmp& bmp, int x, int y) {
  PLBmpLock lock(bmp, true, false);
  const int index = (bmp.GetLineArray()[y][x >> 3] >> (7 - (x & 7))) & 1;
  return bmp.GetPalette()[index].r < 128;
}

class JobRender : public ::testing::Test {
 protected:
  JobRender() : previous_(SetStandInLayoutShell(&shell_)) {
    setup_.dpiX = setup_.dpiY = kDpi;
    pictures_ = shell_.folder() / "pictures";
    fs::create_directories(pictures_);
  }
  ~JobRender() override { SetStandInLayoutShell(previous_); }

  // A 100 x 50 picture drawn by ImageMagick: its left or top half black.
  std::string Picture(const char* name, const char* half, const char* options = "") {
    const std::string path = (pictures_ / name).string();
    const std::string rectangle = std::string(half) == "left" ? "0,0 49,49" : "0,0 99,24";
    EXPECT_TRUE(document_test::RunCapture("convert -size 100x50 xc:white -fill black -draw 'rectangle " + rectangle +
                                          "' " + options + " " + document_test::Quoted(path))
                    .has_value());
    return path;
  }
  static std::unique_ptr<CImageField> Field(const std::string& path) {
    auto f = std::make_unique<CImageField>();
    f->fileName = path.c_str();
    f->width = 1280;  // 256 dots at 200 dpi, whole 32-dot words
    f->height = 640;  // 128 dots
    return f;
  }

  print_test::WorkFolderShell shell_;
  CLayoutShell* previous_;
  CLabelSetup setup_;
  CPrintJob job_;
  fs::path pictures_;
};

// Where the black half ends up, sampled at the middle of each quarter.
TEST_F(JobRender, APictureFieldBecomesThePrintersDots) {
  struct Row {
    const char* what;
    const char* half;
    const char* options;
    int mirror, invert, rotation;
    bool flip;
    bool left, right, top, bottom;  // black at the samples: left and right low, top and bottom on the right
  };
  const Row kRows[] = {
      {"as drawn", "left", "", 0, 0, 0, false, true, false, false, false},
      {"mirrored", "left", "", 1, 0, 0, false, false, true, true, true},
      {"inverted", "left", "", 0, 1, 0, false, false, true, true, true},
      {"half a turn", "left", "", 0, 0, 180000, false, false, true, true, true},
      {"top half as drawn", "top", "", 0, 0, 0, false, false, false, true, false},
      {"top half flipped for the printer", "top", "", 0, 0, 0, true, true, true, false, true},
      {"one-bit picture flipped for the printer", "top", "-type bilevel", 0, 0, 0, true, true, true, false, true},
  };
  int n = 0;
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.what);
    const std::string name = "p" + std::to_string(n++) + (std::string(r.options).empty() ? ".png" : ".bmp");
    auto made = Field(Picture(name.c_str(), r.half, r.options));
    CImageField& field = *made;
    field.picture.mirror = static_cast<uint8_t>(r.mirror);
    field.picture.invert = static_cast<uint8_t>(r.invert);
    field.SetRotation(r.rotation);
    PLAnyBmp out;
    ASSERT_EQ(RenderImageFieldForJob(job_, field, out, nullptr, setup_, r.flip), 1);
    ASSERT_EQ(out.GetBitsPerPixel(), 1);
    ASSERT_EQ(out.GetWidth(), 256);
    ASSERT_EQ(out.GetHeight(), 128);
    EXPECT_EQ(out.GetPalette()[0].r, 255);
    EXPECT_EQ(out.GetPalette()[1].r, 0);
    SaveBitmapAsImageFile(print_test::PicturePath("job_render_" + std::to_string(n) + ".png").c_str(), out, 101);
    EXPECT_EQ(Black(out, 64, 100), r.left);
    EXPECT_EQ(Black(out, 192, 100), r.right);
    EXPECT_EQ(Black(out, 200, 32), r.top);
    EXPECT_EQ(Black(out, 200, 96), r.bottom);
  }
}

// The box of the field decides the size, its rows whole 32-dot words; a
// picture that changes per label in its own size gives the field that size
// first; a missing picture renders nothing.
TEST_F(JobRender, TheSizeFollowsTheFieldOrThePicture) {
  const std::string path = Picture("size.png", "left");
  auto boxField = Field(path);
  CImageField& box = *boxField;
  box.width = 1000;  // 200 dots: 224 with the words filled
  box.height = 500;
  PLAnyBmp out;
  ASSERT_EQ(RenderImageFieldForJob(job_, box, out, nullptr, setup_, false), 1);
  EXPECT_EQ(out.GetWidth(), 224);
  EXPECT_EQ(out.GetHeight(), 100);

  auto ownField = Field(path);
  CImageField& own = *ownField;
  own.dataSourceType = 8;  // a database column names the picture
  own.pictureMode = kPictureOriginalSize;
  ASSERT_EQ(RenderImageFieldForJob(job_, own, out, nullptr, setup_, false), 1);
  EXPECT_EQ(own.width, 500);  // 100 pixels at 200 dpi
  EXPECT_EQ(own.height, 250);
  EXPECT_EQ(out.GetWidth(), 128);
  EXPECT_EQ(out.GetHeight(), 50);

  auto missing = Field((pictures_ / "none.png").string());
  EXPECT_EQ(RenderImageFieldForJob(job_, *missing, out, nullptr, setup_, false), 0);
}

// A system printer's job gets the one-bit picture; picture files and the
// preview get the picture in colour, 32 bits per pixel.
TEST_F(JobRender, TheJobDecidesTheDepth) {
  const std::string path = Picture("depth.png", "left");
  struct Row {
    const char* what;
    PrintMode mode;
    int bpp;
  };
  constexpr Row kRows[] = {{"a printer", PrintMode::kPrinter, 1}, {"picture files", PrintMode::kImages, 32}};
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.what);
    job_.mode = r.mode;
    auto field = Field(path);
    PLAnyBmp out;
    ASSERT_EQ(RenderImageFieldBitmap(job_, *field, out, setup_, false), 1);
    EXPECT_EQ(out.GetBitsPerPixel(), r.bpp);
    EXPECT_EQ(out.GetWidth(), 256);
  }
}

kalvo_test::Grey GreyOf(PLBmp& bmp) {
  kalvo_test::Grey g;
  g.width = bmp.GetWidth();
  g.height = bmp.GetHeight();
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) g.pixels.push_back(Black(bmp, x, y) ? 0 : 255);
  return g;
}

// The barcode (a QR Code, which upside down is another picture) reads as
// its data, the flipped one is the same rows in the opposite order, and the temporary file is gone from the work folder.
TEST_F(JobRender, ABarcodeRendersThroughATemporaryFile) {
  CBarcodeField field(kDpi);
  SetNewBarcodeDefaults(field, setup_);
  field.symbology = static_cast<int16_t>(kalvo::CodeOf(kalvo::Symbology::QrCode));
  field.data = "JOB-42";
  field.showHr = 0;
  field.narrowBar = 2;
  field.barHeight = 400;
  PLAnyBmp upright, flipped;
  ASSERT_EQ(RenderBarcodeFieldForJob(upright, field, setup_, 1, false), 1);
  ASSERT_EQ(RenderBarcodeFieldForJob(flipped, field, setup_, 1, true), 1);
  SaveBitmapAsImageFile(print_test::PicturePath("job_render_barcode.png").c_str(), upright, 101);
  SaveBitmapAsImageFile(print_test::PicturePath("job_render_barcode_flipped.png").c_str(), flipped, 101);
  EXPECT_EQ(upright.GetBitsPerPixel(), 1);
  const kalvo_test::Grey grey = GreyOf(upright);
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  const ZXing::Result read = kalvo_test::Decode(grey, 20, hints);
  ASSERT_TRUE(read.isValid());
  EXPECT_EQ(kalvo_test::BytesOf(read), "JOB-42");
  ASSERT_EQ(flipped.GetHeight(), upright.GetHeight());
  const kalvo_test::Grey turned = GreyOf(flipped);
  bool symmetric = true;  // a symbol the same upside down could not show the flip
  for (int y = 0; y < grey.height && symmetric; ++y)
    for (int x = 0; x < grey.width && symmetric; ++x) symmetric = grey.At(x, y) == grey.At(x, grey.height - 1 - y);
  EXPECT_FALSE(symmetric);
  bool mirrored = true;
  for (int y = 0; y < grey.height && mirrored; ++y)
    for (int x = 0; x < grey.width && mirrored; ++x) mirrored = grey.At(x, y) == turned.At(x, grey.height - 1 - y);
  EXPECT_TRUE(mirrored);
  for (const auto& e : fs::directory_iterator(shell_.folder()))
    EXPECT_TRUE(e.is_directory()) << e.path() << " was left in the work folder";
}

}  // namespace
