// The helpers of printer-language jobs: the per-printer font and graphics
// map files in the work folder, the choice of a printer memory slot, the
// graphic key of a field, and the grouping of overlapping fields.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "fields/draw/font_keys.h"
#include "fields/geometry/field_geometry.h"
#include "print/job/printer_language.h"
#include "tests/document/recording_layout_shell.h"
#include "work_folder_shell.h"
#include "tests/foundation/string_map_test_util.h"

namespace fs = std::filesystem;
using string_map_test::Contents;
using Pairs = std::map<std::string, std::string>;

namespace {

using print_test::WorkFolderShell;

class PrinterLanguage : public ::testing::Test {
 protected:
  PrinterLanguage() : previous_(SetStandInLayoutShell(&shell_)) {
    setup_.lastPrinterModel = "ZT410";
    setup_.lastPort = "USB001";
    job_.setup = &setup_;
  }
  ~PrinterLanguage() override { SetStandInLayoutShell(previous_); }

  // A new map holding the pairs.
  static std::unique_ptr<StringMap> Map(const Pairs& pairs) {
    auto m = std::make_unique<StringMap>();
    for (const auto& [k, v] : pairs) m->SetAt(AString(k.c_str()), AString(v.c_str()));
    return m;
  }
  static std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  WorkFolderShell shell_;
  CLayoutShell* previous_;
  CLabelSetup setup_;
  CPrintJob job_;
};

// The map files are named from the printer's model and port; characters a
// file name cannot hold are left out.
TEST_F(PrinterLanguage, MapFilesAreNamedForThePrinter) {
  struct Row {
    const char* model;
    const char* port;
    const char* font;
    const char* graphics;
  };
  constexpr Row kRows[] = {
      {"ZT410", "USB001", "ZT410-USB001-fnt.map", "ZT410-USB001-grfx.map"},
      {"Zebra 105SL", "LPT1:", "Zebra 105SL-LPT1-fnt.map", "Zebra 105SL-LPT1-grfx.map"},
      {"TSC<TTP>*", "COM3|?", "TSCTTP-COM3-fnt.map", "TSCTTP-COM3-grfx.map"},
      {"", "", "--fnt.map", "--grfx.map"},
  };
  const std::string work = shell_.WorkFolder().GetData();
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.model);
    setup_.lastPrinterModel = r.model;
    setup_.lastPort = r.port;
    EXPECT_EQ(std::string(FontMapPath(setup_).GetData()), work + r.font);
    EXPECT_EQ(std::string(GraphicsMapPath(setup_).GetData()), work + r.graphics);
  }
}

// A printer without a map file: the map is emptied and the load says so; a
// run that skips the maps starts empty whatever the file holds.
TEST_F(PrinterLanguage, LoadingAMissingOrSkippedMapLeavesItEmpty) {
  auto font = Map({{"old", "1"}});
  auto graphics = Map({{"old", "2"}});
  EXPECT_EQ(LoadFontMap(*font, job_), 0);
  EXPECT_EQ(LoadGraphicsMap(*graphics, job_), 0);
  EXPECT_TRUE(font->IsEmpty());
  EXPECT_TRUE(graphics->IsEmpty());

  ASSERT_EQ(SaveFontMap(*Map({{"Arial@@1E!0!1", "3"}}), job_), 1);
  ASSERT_EQ(SaveGraphicsMap(*Map({{"#logo", "4"}}), job_), 1);
  job_.skipFontMap = job_.skipGraphicsMap = true;
  font = Map({{"old", "1"}});
  graphics = Map({{"old", "2"}});
  EXPECT_EQ(LoadFontMap(*font, job_), 1);
  EXPECT_EQ(LoadGraphicsMap(*graphics, job_), 1);
  EXPECT_TRUE(font->IsEmpty());
  EXPECT_TRUE(graphics->IsEmpty());
}

// A saved map file: a little-endian 32-bit count, then key and value lines
// each ended by CR LF; what is saved loads back whole, for each printer
// separately.
TEST_F(PrinterLanguage, MapFilesRoundTripPerPrinter) {
  ASSERT_EQ(SaveFontMap(*Map({{"Arial@@1E!0!1", "3"}}), job_), 1);
  const std::string bytes = Bytes(FontMapPath(setup_).GetData());
  const std::string expected = std::string("\x01\x00\x00\x00", 4) + "Arial@@1E!0!1\r\n3\r\n";
  EXPECT_EQ(bytes, expected);

  const Pairs fonts = {{"Arial@@1E!0!1", "3"}, {"Courier@Mono@C!0!0", "5"}, {"Swiss@@20!10!3", "12"}};
  const Pairs graphics = {{"#logo", "1"}, {"-4-3e8-258-0-0-ffffff-0Bx", "2"}};
  ASSERT_EQ(SaveFontMap(*Map(fonts), job_), 1);
  ASSERT_EQ(SaveGraphicsMap(*Map(graphics), job_), 1);
  // Another printer has maps of its own.
  CLabelSetup other;
  other.lastPrinterModel = "ZT410";
  other.lastPort = "USB002";
  CPrintJob otherJob;
  otherJob.setup = &other;
  ASSERT_EQ(SaveFontMap(*Map({{"x@@1!1!0", "9"}}), otherJob), 1);

  StringMap font, graphic;
  ASSERT_EQ(LoadFontMap(font, job_), 1);
  ASSERT_EQ(LoadGraphicsMap(graphic, job_), 1);
  EXPECT_EQ(Contents(font), fonts);
  EXPECT_EQ(Contents(graphic), graphics);
  ASSERT_EQ(LoadFontMap(font, otherJob), 1);
  EXPECT_EQ(Contents(font), (Pairs{{"x@@1!1!0", "9"}}));
}

// The font map keeps the fonts the job's fields print with.
TEST_F(PrinterLanguage, PruningKeepsTheFontsTheFieldsUse) {
  CFieldList fields;
  auto text = std::make_unique<CTextField>();
  text->windowsFont = 0;
  std::strcpy(text->logFont.lfFaceName, "Swiss");
  text->logFont.lfHeight = 30;
  const AString used = MakeFieldFontKey(*text);
  fields.push_back(std::move(text));
  auto windows = std::make_unique<CTextField>();  // a Windows font: no printer font
  windows->windowsFont = 1;
  std::strcpy(windows->logFont.lfFaceName, "Courier");
  const AString windowsKey = MakeFieldFontKey(*windows);
  fields.push_back(std::move(windows));
  auto map = Map({{used.GetData(), "1"}, {windowsKey.GetData(), "2"}, {"Gone@@1!1!0", "3"}});
  EXPECT_EQ(PruneFontMap(*map, fields), 2);
  EXPECT_EQ(Contents(*map), (Pairs{{used.GetData(), "1"}}));
}

// The slot for the next download: one whose font or graphic the current
// page does not use (fonts given up first, the lowest slot), else one never
// used up to the printer's limit, else none.
TEST_F(PrinterLanguage, AMemorySlotIsChosenAsThePageAllows) {
  struct Row {
    const char* what;
    Pairs graphics, page;
    int slots;
    int expected;
    Pairs left;
  };
  const Row kRows[] = {
      {"a font the page does not use gives its slot", {{"A@@1!1!0", "4"}, {"#logo", "2"}}, {}, 8, 4,
       {{"#logo", "2"}}},
      {"the lowest of the unused fonts", {{"A@@1!1!0", "6"}, {"B@@1!1!0", "3"}}, {}, 8, 3, {{"A@@1!1!0", "6"}}},
      {"fonts in use: an unused graphic", {{"A@@1!1!0", "1"}, {"#logo", "5"}}, {{"A@@1!1!0", "1"}}, 8, 5,
       {{"A@@1!1!0", "1"}}},
      {"everything in use: the first slot never used", {{"A@@1!1!0", "1"}, {"#logo", "2"}},
       {{"A@@1!1!0", "1"}, {"#logo", "2"}}, 8, 3, {{"A@@1!1!0", "1"}, {"#logo", "2"}}},
      {"an empty printer: slot 1", {}, {}, 8, 1, {}},
      {"all in use and no slot left", {{"A@@1!1!0", "1"}, {"#logo", "2"}}, {{"A@@1!1!0", "1"}, {"#logo", "2"}}, 2,
       -1, {{"A@@1!1!0", "1"}, {"#logo", "2"}}},
      {"no slot left: an entry of another kind the page does not use", {{"plain", "1"}, {"#logo", "2"}},
       {{"#logo", "2"}}, 2, 1, {{"#logo", "2"}}},
  };
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.what);
    job_.graphicsMap = Map(r.graphics);
    job_.pageMap = Map(r.page);
    job_.memorySlots = r.slots;
    EXPECT_EQ(ChoosePrinterMemorySlot(job_), r.expected);
    EXPECT_EQ(Contents(*job_.graphicsMap), r.left);
  }
  job_.graphicsMap.reset();
  EXPECT_EQ(ChoosePrinterMemorySlot(job_), -1);
}

// A field's picture is keyed by its appearance; a text in a printer font
// has no picture.
TEST_F(PrinterLanguage, TheGraphicKeyIsTheAppearanceKey) {
  CTextField printerFont;
  printerFont.windowsFont = 0;
  CTextField windowsFont;
  windowsFont.windowsFont = 1;
  windowsFont.data = "Lot 7";
  CBoxField box;
  box.width = 1000;
  box.height = 400;
  struct Row {
    const char* what;
    const CField* field;
    bool keyed;
  };
  const Row kRows[] = {{"a printer font", &printerFont, false},
                       {"a Windows font", &windowsFont, true},
                       {"a box", &box, true}};
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.what);
    AString key("stale"), appearance;
    r.field->GetAppearanceKey(appearance);
    const int length = GetFieldGraphicKey(*r.field, key);
    EXPECT_EQ(length, r.keyed ? appearance.GetLength() : 0);
    EXPECT_EQ(std::string(key.GetData()), r.keyed ? std::string(appearance.GetData()) : std::string());
  }
}

std::unique_ptr<CBoxField> TurnedBox(int x, int y, int rotation) {
  auto b = std::make_unique<CBoxField>();
  b->offset = {x, y};
  b->width = 1000;
  b->height = 600;
  b->SetRotation(rotation);
  return b;
}

// Fields that reach each other, directly or through another, go into one
// group; each group stands at the head of the list as one picture field
// the size of its fields, and the rest keep their order.
TEST_F(PrinterLanguage, OverlappingFieldsFormGroups) {
  CFieldList fields;
  fields.push_back(TurnedBox(1000, 1000, 0));      // a
  fields.push_back(TurnedBox(9000, 9000, 0));      // b, far from all
  fields.push_back(TurnedBox(900, 1200, 45000));   // c, reaches into a
  fields.push_back(TurnedBox(20000, 500, 0));      // d, not selected
  CField* a = fields[0].get();
  CField* b = fields[1].get();
  CField* c = fields[2].get();
  CField* d = fields[3].get();
  ASSERT_NE(TestFieldOverlap(*a, *c) | TestFieldOverlap(*c, *a), 0);
  ASSERT_EQ(TestFieldOverlap(*a, *b) | TestFieldOverlap(*b, *c), 0);
  CFieldList ab;  // the expected size of a's group
  ab.push_back(TurnedBox(1000, 1000, 0));
  ab.push_back(TurnedBox(900, 1200, 45000));
  const RECT bounds = GetFieldListBoundingRect(ab, 0, 0, 0, 0);

  EXPECT_EQ(ClusterOverlappingFields(fields, {1, 1, 1, 0}), 2);
  ASSERT_EQ(fields.size(), 3u);
  auto* first = dynamic_cast<CFieldGroupImage*>(fields[0].get());
  auto* second = dynamic_cast<CFieldGroupImage*>(fields[1].get());
  ASSERT_TRUE(first && second);
  EXPECT_EQ(fields[2].get(), d);
  ASSERT_EQ(first->cluster.fields.size(), 2u);
  EXPECT_EQ(first->cluster.fields[0].get(), a);
  EXPECT_EQ(first->cluster.fields[1].get(), c);
  EXPECT_TRUE(first->IsKind(FieldKind::kImage));
  EXPECT_EQ(first->offset, (FieldPoint{bounds.left, bounds.top}));
  EXPECT_EQ(first->width, bounds.right - bounds.left);
  EXPECT_EQ(first->height, bounds.bottom - bounds.top);
  ASSERT_EQ(second->cluster.fields.size(), 1u);
  EXPECT_EQ(second->cluster.fields[0].get(), b);

  // Nothing selected: the list stays as it was.
  CFieldList plain;
  plain.push_back(TurnedBox(1000, 1000, 0));
  plain.push_back(TurnedBox(900, 1200, 45000));
  EXPECT_EQ(ClusterOverlappingFields(plain, {0, 0}), 0);
  EXPECT_EQ(plain.size(), 2u);
}

// On a label, no field overlaps the label's own area, so a printer-language
// label keeps its fields as they are, border or not.
TEST_F(PrinterLanguage, ALabelsFieldsStayUngroupedWithoutALabelOverlap) {
  for (bool border : {false, true}) {
    SCOPED_TRACE(border ? "border" : "no border");
    setup_.IsSysPrinter = 0;
    setup_.deflt_hasBorder = border;
    job_.mode = PrintMode::kPrinter;
    EXPECT_EQ(job_.UsesOverlapClusters(), border);
    CFieldList fields;
    fields.push_back(TurnedBox(1000, 1000, 0));
    fields.push_back(TurnedBox(900, 1200, 45000));
    EXPECT_EQ(GroupOverlappingFields(fields, setup_, job_), 0);
    EXPECT_EQ(fields.size(), 2u);
  }
}

}  // namespace

namespace {

// A printer language draws ITF-14 without its bearer frame: the frame joins
// the list as a box right after its symbol, the bearers' thickness on the
// top and bottom, and on the sides unless the symbol has none there.
TEST_F(PrinterLanguage, AnItf14BearerFrameBecomesABox) {
  struct Row {
    const char* what;
    int16_t symbology;
    int bearer;
    bool sideBearers, textAbove;
    bool boxed;
    int top, side;  // thicknesses of the box's top and sides
    int y;          // the box's top edge
  };
  constexpr Row kRows[] = {
      {"ITF-14 with its frame", 11, 40, true, false, true, 40, 40, 2000},
      {"ITF-14 with bearers above and below only", 11, 40, false, false, true, 40, 0, 2000},
      {"ITF-14 with its text above the bars", 11, 40, true, true, true, 40, 40, 2000 + 120 + 15},
      {"ITF-14 without bearers", 11, 0, true, false, false, 0, 0, 0},
      {"Code 128", 0, 40, true, false, false, 0, 0, 0},
  };
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.what);
    CFieldList fields;
    auto barcode = std::make_unique<CBarcodeField>();
    barcode->symbology = r.symbology;
    barcode->offset = {1000, 2000};
    barcode->width = 3000;
    barcode->barHeight = 500;
    barcode->bearerWidth = r.bearer;
    barcode->itfNoSideBearers = r.sideBearers ? 0 : 1;
    barcode->hrAbove = r.textAbove ? 1 : 0;
    barcode->showHr = 1;
    barcode->textHeight = 120;
    barcode->textGap = 15;
    fields.push_back(std::move(barcode));
    fields.push_back(TurnedBox(0, 0, 0));  // a field after it stays after the frame
    CField* after = fields[1].get();
    EXPECT_EQ(AddBarcodeBoxFields(fields, setup_), r.boxed ? 1 : 0);
    ASSERT_EQ(fields.size(), r.boxed ? 3u : 2u);
    EXPECT_EQ(fields.back().get(), after);
    if (!r.boxed) continue;
    ASSERT_TRUE(fields[1]->IsKind(FieldKind::kBox));
    const auto& box = static_cast<const CBoxField&>(*fields[1]);
    EXPECT_EQ(box.offset, (FieldPoint{1000, r.y}));
    EXPECT_EQ(box.width, 3000);
    EXPECT_EQ(box.height, 500 + 2 * r.bearer);
    EXPECT_EQ(box.horizontalLineWidth, r.top);
    EXPECT_EQ(box.verticalLineWidth, r.side);
  }
}

}  // namespace
