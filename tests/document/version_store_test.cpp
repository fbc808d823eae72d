// The layout file's version store read by independent tools: xmllint for
// the elements, base64 and gzip for the stream and the preview, ImageMagick
// for the preview's picture.
#include <gtest/gtest.h>

#include <ctime>
#include <regex>

#include "doc_test_support.h"
#include "document/core/rvo_doc.h"
#include "document/file/label_stream.h"
#include "document/file/version_store.h"
#include "fields/model/field_kinds.h"
#include "foundation/util/base64.h"

namespace {

using doc_test::FileBytes;
using doc_test::Shell;

// A fixed local time, seven seconds past a minute.
std::time_t SevenPast() {
  // std::tm{} zeroes every field first, so mktime sees only the values set below; tm_year counts
  // from 1900 and tm_mon from zero, so 2 is the third month.
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 4;
  t.tm_hour = 12;
  t.tm_min = 5;
  t.tm_sec = 7;
  // A tm_isdst of -1 lets mktime decide whether daylight saving applies, so the result is the
  // stated local wall-clock time; a fixed 0 or 1 could shift it by an hour.
  t.tm_isdst = -1;
  return std::mktime(&t);
}

class VersionStore : public ::testing::Test {
 protected:
  // Every save made inside the fixture stamps MTime from SevenPast, which is why the tests can
  // compare MTime text exactly; TearDown clears the clock so later tests get none of this
  // fixture's time.
  void SetUp() override { SetVersionStoreClock(&SevenPast); }
  void TearDown() override { SetVersionStoreClock(nullptr); }

  // Runs xmllint through the shell with the expression and the file each in single quotes,
  // dropping its error output; the trailing newline is cut so results compare with plain strings.
  std::string XPath(const std::string& file, const std::string& expr) {
    std::string out = Shell("xmllint --xpath '" + expr + "' '" + file + "' 2>/dev/null");
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  // Saves a layout with a line and a box to file with Save As.
  void SaveAsOnto(const std::string& file, int extraFields) {
    // The layout always holds one line field plus extraFields boxes, so SaveAsOnto(file, 2) saves
    // three fields; the file name is queued on the scripted application before SaveAs, which must
    // return 1 and leave the document unmodified.
    CRvoDoc doc;
    doc.AddLineField(RECT{100, 100, 900, 120});
    for (int i = 0; i < extraFields; ++i) doc.AddBoxField(RECT{10 * i, 10, 10 * i + 500, 400}, nullptr);
    app.saveNames.push_back(file);
    ASSERT_EQ(doc.SaveAs(), 1);
    EXPECT_FALSE(doc.IsModified());
  }

  doc_test::ScriptedApp app;
  doc_test::TempFolder dir;
};

TEST_F(VersionStore, OneSaveReadsBackThroughTheTools) {
  const std::string file = dir / "label.bcd";
  SaveAsOnto(file, 1);
  // The Doc element's children must come in this order, Author, MTime, DocData, PreviewJpeg, and
  // be exactly four; the seconds of MTime are space-padded, so 7 shows as " 7".
  EXPECT_EQ(XPath(file, "name(/ComboDoc/Docs/Doc/*[1])"), "Author");
  EXPECT_EQ(XPath(file, "name(/ComboDoc/Docs/Doc/*[2])"), "MTime");
  EXPECT_EQ(XPath(file, "name(/ComboDoc/Docs/Doc/*[3])"), "DocData");
  EXPECT_EQ(XPath(file, "name(/ComboDoc/Docs/Doc/*[4])"), "PreviewJpeg");
  EXPECT_EQ(XPath(file, "count(/ComboDoc/Docs/Doc/*)"), "4");
  EXPECT_EQ(XPath(file, "string(/ComboDoc/Docs/Doc/Author)"), "Prg");
  EXPECT_EQ(XPath(file, "string(/ComboDoc/Docs/Doc/@current)"), "1");
  EXPECT_EQ(XPath(file, "string(/ComboDoc/Docs/Doc/MTime)"), "2026/03/04 12:05: 7");
  // DocData is the layout's inner stream; the save leaves no working file
  // (stream or preview) beside the layout.
  const std::string data = dir / "data.bin";
  // The stream is decoded with the base64 tool, not the program's own decoder, then compared with
  // what VersionStream gives for the current version (nullptr asks for the current one).
  Shell("xmllint --xpath 'string(//Doc/DocData)' '" + file + "' | base64 -d > '" + data + "'");
  const std::vector<uint8_t> stream = FileBytes(data);
  UniqueXmlDoc store = ParseVersionStore(FileBytes(file));
  std::vector<uint8_t> current;
  ASSERT_TRUE(store && VersionStream(store.get(), nullptr, current));
  EXPECT_EQ(stream, current);
  EXPECT_FALSE(doc_test::Exists(file + ".tmp"));
  EXPECT_FALSE(doc_test::Exists(file + ".vue"));
  ASSERT_GE(stream.size(), 11u);
  EXPECT_EQ(std::string(stream.begin(), stream.begin() + 11), "###Label004");
  // The preview: a gzip-compressed 1-bit BMP of 4 x 2.5 inches at 75 dpi.
  const std::string bmp = dir / "preview.bmp";
  Shell("xmllint --xpath 'string(//Doc/PreviewJpeg)' '" + file + "' | base64 -d | gzip -dc > '" + bmp + "'");
  // 62 bytes are the 14-byte file header, the 40-byte info header and a two-colour palette of 8
  // bytes; 4 inches at 75 dpi give 300 one-bit pixels, 38 bytes padded to 40 per row, and 2.5
  // inches give 187 rows.
  EXPECT_EQ(FileBytes(bmp).size(), 62u + 40 * 187);
  EXPECT_EQ(Shell("/usr/bin/identify -format '%m %w %h %[bit-depth]' 'BMP:" + bmp + "'"), "BMP3 300 187 1");
}

// Each Save As onto the same file adds a Doc, and only the newest is current; the whole file as it
// stood before the third save is kept as the ".010" backup.
TEST_F(VersionStore, ThreeSaveAsOntoOneFileKeepThreeVersions) {
  const std::string file = dir / "three.bcd";
  SaveAsOnto(file, 0);
  SaveAsOnto(file, 1);
  const std::vector<uint8_t> beforeThird = FileBytes(file);
  SaveAsOnto(file, 2);
  EXPECT_EQ(XPath(file, "count(/ComboDoc/Docs/Doc)"), "3");
  EXPECT_EQ(XPath(file, "count(/ComboDoc/Docs/Doc[@current=\"1\"])"), "1");
  EXPECT_EQ(XPath(file, "string(/ComboDoc/Docs/Doc[3]/@current)"), "1");
  EXPECT_EQ(XPath(file, "string(/ComboDoc/Docs/Doc[1]/@current)"), "0");
  EXPECT_EQ(FileBytes(file + ".010"), beforeThird);
  // Opening reads the current version: the third layout's three fields.
  CRvoDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(file.c_str()));
  EXPECT_EQ(doc.fieldList.size(), 3u);
  EXPECT_FALSE(doc_test::Exists(file + ".tmp.vue"));
}

// Save of the document's own file starts the store afresh and makes no
// backup: a backup the earlier Save As left stays as it was, and without one
// none appears.
TEST_F(VersionStore, SaveStartsTheStoreAfreshAndMakesNoBackup) {
  for (const bool earlierBackup : {true, false}) {
    SCOPED_TRACE(earlierBackup ? "with an earlier backup" : "without one");
    const std::string file = dir / "fresh.bcd";
    SaveAsOnto(file, 0);
    SaveAsOnto(file, 1);
    if (!earlierBackup) std::filesystem::remove(file + ".010");
    const std::vector<uint8_t> backup = FileBytes(file + ".010");
    CRvoDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(file.c_str()));
    // With the path set to the file, Save writes the document's own file; afterwards the store
    // holds a single Doc, not the three a further Save As would leave.
    doc.SetPathName(file.c_str(), FALSE);
    doc.AddLineField(RECT{0, 0, 100, 100});
    ASSERT_EQ(doc.Save(), 1);
    EXPECT_EQ(XPath(file, "count(/ComboDoc/Docs/Doc)"), "1");
    EXPECT_EQ(std::filesystem::exists(file + ".010"), earlierBackup);
    EXPECT_EQ(FileBytes(file + ".010"), backup);
    EXPECT_FALSE(doc.IsModified());
    std::filesystem::remove(file);
    std::filesystem::remove(file + ".010");
  }
}

// WriteLabelStream writes the inner stream alone, with no XML around it; such a file still opens
// with its one field, and Save then turns it into a store of one Doc.
TEST_F(VersionStore, ABareStreamSavesAsAStore) {
  const std::string file = dir / "bare.bcd";
  CFieldList fields;
  fields.push_back(std::make_unique<CLineField>());
  ASSERT_GT(WriteLabelStream(file.c_str(), CLabelSetup(), fields), 0);
  const std::vector<uint8_t> bare = FileBytes(file);
  CRvoDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(file.c_str()));
  EXPECT_EQ(doc.fieldList.size(), 1u);
  doc.SetPathName(file.c_str(), FALSE);
  ASSERT_EQ(doc.Save(), 1);
  EXPECT_EQ(XPath(file, "count(/ComboDoc/Docs/Doc)"), "1");
  EXPECT_FALSE(std::filesystem::exists(file + ".010")) << "Save makes no backup";
  CRvoDoc again;
  ASSERT_TRUE(again.OnOpenDocument(file.c_str()));
  EXPECT_EQ(again.fieldList.size(), 1u);
}

TEST_F(VersionStore, StoresWithoutACurrentVersionOrWithAnotherRootDoNotOpen) {
  struct Case {
    const char* what;
    const char* text;
  };
  const Case cases[] = {
      {"no current Doc", "<?xml version=\"1.0\"?><ComboDoc><Docs><Doc current=\"0\"><DocData>IyMj</DocData></Doc></Docs></ComboDoc>"},
      {"another root", "<?xml version=\"1.0\"?><Other><Docs/></Other>"},
      {"no Docs", "<?xml version=\"1.0\"?><ComboDoc/>"},
      {"bad Base64", "<?xml version=\"1.0\"?><ComboDoc><Docs><Doc current=\"1\"><DocData>!!!!</DocData></Doc></Docs></ComboDoc>"},
      {"not XML", "<?xml nonsense"},
      {"an entity", "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY e SYSTEM \"/etc/passwd\">]><ComboDoc><Docs><Doc current=\"1\"><DocData>&e;</DocData></Doc></Docs></ComboDoc>"},
  };
  // Every case overwrites the same file; besides failing to open, a rejected file must leave no
  // ".tmp" working file behind.
  for (const Case& c : cases) {
    const std::string file = dir / "bad.bcd";
    std::ofstream(file, std::ios::binary) << c.text;
    CRvoDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(file.c_str())) << c.what;
    EXPECT_FALSE(doc_test::Exists(file + ".tmp")) << c.what;
  }
}

// A store that claims two current versions: after a save only the new one is
// current, and opening reads it.
TEST_F(VersionStore, ASaveLeavesOnlyTheNewVersionCurrent) {
  // Two identical Doc elements, both marked current, each hold a stream with no fields; since the
  // saved layout has three fields, reopening with three proves the new version is the one read.
  const std::string file = dir / "twice.bcd";
  const std::vector<uint8_t> one = LabelStreamBytes(CLabelSetup(), CFieldList());
  AString text;
  EncodeBase64(one.data(), static_cast<int>(one.size()), text);
  const std::string doc = std::string("<Doc current=\"1\"><Author>Prg</Author><MTime>x</MTime><DocData>") +
                          text.GetData() + "</DocData></Doc>";
  std::ofstream(file, std::ios::binary) << "<?xml version=\"1.0\"?><ComboDoc><Docs>" << doc << doc
                                        << "</Docs></ComboDoc>";
  SaveAsOnto(file, 2);
  EXPECT_EQ(XPath(file, "count(/ComboDoc/Docs/Doc[@current=\"1\"])"), "1");
  CRvoDoc reopened;
  ASSERT_TRUE(reopened.OnOpenDocument(file.c_str()));
  EXPECT_EQ(reopened.fieldList.size(), 3u);
}

TEST_F(VersionStore, TheOpenDialogsPreviewComesOutOfAVersion) {
  const std::string file = dir / "pv.bcd";
  SaveAsOnto(file, 0);
  const std::string out = dir / "out.bmp";
  // The version is picked by its exact MTime text: the space-padded seconds match and give 1, the
  // zero-padded form matches nothing and gives 0, with a width of 300 and 187 rows matching the
  // preview.
  ASSERT_EQ(ExtractVersionPreview(file.c_str(), "2026/03/04 12:05: 7", out.c_str()), 1);
  EXPECT_EQ(Shell("/usr/bin/identify -format '%w %h' 'BMP:" + out + "'"), "300 187");
  EXPECT_EQ(ExtractVersionPreview(file.c_str(), "2026/03/04 12:05:07", out.c_str()), 0);
  std::string stream;
  // With nullptr as the version, ExtractCurrentVersion writes the current stream to the layout's
  // name plus ".tmp" and returns that path.
  ASSERT_EQ(ExtractCurrentVersion(file.c_str(), nullptr, stream), 1);
  EXPECT_EQ(stream, file + ".tmp");
}

}  // namespace
