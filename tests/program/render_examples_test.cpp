// The headless renderer, the real program, on the shipped examples: every
// barcode of every layout in examples/ reads back from its picture (zxing-cpp,
// inside the field's box) as the data the field holds in the layout file,
// with the EAN/UPC check digit worked out here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app_test_util.h"
#include "document/file/layout_file.h"
#include "fields/geometry/field_outline.h"
#include "fields/model/field_kinds.h"
#include "tests/barcode/kalvo_request.h"
#include "tests/document/export_oracles.h"

namespace {

namespace fs = std::filesystem;

// The EAN/UPC check digit of the digits: weights 3 and 1 from the right.
char EanCheckDigit(const std::string& digits) {
  int sum = 0;
  for (size_t i = 0; i < digits.size(); ++i) {
    const int d = digits[digits.size() - 1 - i] - '0';
    sum += i % 2 == 0 ? 3 * d : d;
  }
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::string Text(const AString& s) { return std::string(s.GetData(), static_cast<size_t>(s.GetLength())); }

// A GS1 element string: each identifier and its value; the fixed-length
// identifiers ending in a check digit (SSCC, GTIN) get it when their value is
// one digit short; a variable-length value not at the end is closed by GS.
std::string ElementString(const CBarcodeField& f) {
  struct Fixed {
    const char* ai;
    size_t length;  // without the check digit
  };
  static constexpr Fixed kChecked[] = {{"00", 17}, {"01", 13}, {"02", 13}};
  static constexpr const char* kFixedLength[] = {"00", "01", "02", "11", "12", "13", "15", "17", "20"};
  std::string out;
  for (size_t i = 0; i < 6; ++i) {
    const std::string ai = Text(f.aiCode[i]);
    if (ai.empty()) continue;
    std::string value = Text(f.aiData[i]);
    for (const Fixed& c : kChecked)
      if (ai == c.ai && value.size() == c.length) value += EanCheckDigit(value);
    out += ai + value;
    const bool fixed =
        std::any_of(std::begin(kFixedLength), std::end(kFixedLength), [&](const char* a) { return ai == a; });
    if (!fixed) out += '\x1D';
  }
  if (!out.empty() && out.back() == '\x1D') out.pop_back();
  return out;
}

// What a reader returns for the field's data.
std::string Expected(const CBarcodeField& f) {
  if (f.symbology == 20) return ElementString(f);
  std::string data = Text(f.data);
  // The add-on of EAN and UPC follows the main digits and their check digit;
  // the reader puts a space between.
  const size_t addOn = f.subType == 1 ? 2 : f.subType == 2 ? 5 : 0;
  const bool eanUpc = f.symbology == 5 || f.symbology == 6 || f.symbology == 21;
  const size_t main = f.symbology == 5 ? 7 : f.symbology == 6 ? 12 : 11;
  if (eanUpc && data.size() == main + addOn)
    data = data.substr(0, main) + EanCheckDigit(data.substr(0, main)) + (addOn ? " " : "") + data.substr(main);
  return data;
}

// The picture's pixels inside a rectangle grown by a quiet zone, as grey.
kalvo_test::Grey Crop(const document_test::Rgb& rgb, RECT r, int margin) {
  r.left = std::max<LONG>(0, r.left - margin), r.top = std::max<LONG>(0, r.top - margin);
  r.right = std::min<LONG>(rgb.width, r.right + margin), r.bottom = std::min<LONG>(rgb.height, r.bottom + margin);
  kalvo_test::Grey grey;
  grey.width = std::max<LONG>(0, r.right - r.left);
  grey.height = std::max<LONG>(0, r.bottom - r.top);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const size_t i = (static_cast<size_t>(y) * rgb.width + x) * 3;
      grey.pixels.push_back(static_cast<uint8_t>((rgb.bytes[i] + rgb.bytes[i + 1] + rgb.bytes[i + 2]) / 3));
    }
  return grey;
}

TEST(HeadlessRenderer, TheExamplesSymbolsReadAsTheirFieldsData) {
  apptest::TempFolder temp;
  const std::string out = temp / "out";
  int layouts = 0, symbols = 0;
  for (const auto& entry : fs::directory_iterator(std::string(TAV_SOURCE_DIR) + "/examples")) {
    if (entry.path().extension() != ".bcd") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    ++layouts;
    CLabelSetup setup;
    CFieldList fields;
    ASSERT_EQ(LoadLayoutFile(entry.path().c_str(), nullptr, setup, fields, nullptr), 1);
    int status = -1;
    const std::string log =
        apptest::RunCommand(apptest::Quote(std::string(TAV_BUILD_DIR) + "/program/tavrendel_render") + " " +
                                apptest::Quote(out) + " " + apptest::Quote(entry.path().string()) + " 2>&1",
                            &status);
    ASSERT_EQ(status, 0) << log;
    const std::string png = out + "/" + name + ".png";
    fs::create_directories(std::string(TAV_BUILD_DIR) + "/pictures/program");
    fs::copy_file(png, std::string(TAV_BUILD_DIR) + "/pictures/program/render_example_" + name + ".png",
                  fs::copy_options::overwrite_existing);
    const auto rgb = document_test::ReadWithImageMagick(png);
    ASSERT_TRUE(rgb.has_value());
    // The picture's resolution follows from the label's width.
    const int dpi = static_cast<int>(static_cast<long long>(rgb->width) * 1000 / std::max(1, setup.labelWidth));
    for (const auto& field : fields) {
      if (!field->IsKind(FieldKind::kBarcode) || field->doNotPrint) continue;
      const auto& barcode = static_cast<const CBarcodeField&>(*field);
      ++symbols;
      const RECT box = GetFieldBoundingRect(barcode, 0, 0, dpi, dpi);
      ZXing::DecodeHints hints;
      hints.setTryHarder(true);
      hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read);
      const ZXing::Result r = kalvo_test::Decode(Crop(*rgb, box, dpi / 10), 20, hints);
      EXPECT_EQ(r.isValid() ? kalvo_test::BytesOf(r) : "(nothing read)", Expected(barcode))
          << "field " << barcode.name.GetData();
    }
  }
  EXPECT_EQ(layouts, 3);
  EXPECT_GE(symbols, 3);
}

}  // namespace
