// The data-source panel hosted in a page as the field property pages host
// it, driven as a person would: for each page kind and each source the
// field may take, the source is chosen in the list, its group filled in, and
// the field's members read after the page's OK; real counter and choose-list
// files in a temporary folder, a real SQLite database through unixODBC.
// Pictures of every group in English and Chinese.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../odbc_environment.h"
#include "../temp_folder.h"
#include "datasource/choose_list.h"
#include "datasource/counter_file.h"
#include "datasource/data_folders.h"
#include "datasource/db_bindings.h"
#include "datasource/db_source_lists.h"
#include "datasource/field_sources.h"
#include "datasource/ui/panel/data_source_panel.h"
#include "datasource/ui/panel/panel_ids.h"
#include "datasource/ui/records/records_ids.h"
#include "grid/grid_ctrl.h"
#include "fields/model/field_kinds.h"
#include "foundation/settings/process_settings.h"
#include "panel_test_support.h"

namespace {

using dsui_test::ChooseByData;
using dsui_test::ChooseByText;
using dsui_test::IsShown;
using dsui_test::ItemText;
using dsui_test::TypeInto;

constexpr int kFixed = 0, kLinkFile = 1, kPrompt = 2, kChooseList = 3, kCounter = 4, kDate = 5, kTime = 6,
              kLinkExpression = 7, kDatabase = 8, kStrings = 11;

// Copies the raw bytes with their length, so embedded zero bytes and control bytes such as 0x1d
// survive; it is used for narrow members.
std::string Narrow(const AString& text) { return std::string(text.GetData(), static_cast<size_t>(text.GetLength())); }

// A wide field string as UTF-8.
std::string WideUtf8(const AString& text) {
  // Only an EXPECT, so a narrow string is reported with its bytes and still decoded below, giving
  // a second, clearer mismatch.
  EXPECT_TRUE(text.IsWide()) << "the string is narrow: " << Narrow(text);
  // GetLength counts bytes, so half of it is the number of UTF-16 units; for example, wide "Lot"
  // is 6 bytes, which gives 3 units.
  return dsui_test::ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(text.GetData()),
                                          static_cast<size_t>(text.GetLength() / 2)));
}

// Builds a wide AString that holds twice as many bytes as units. For example, u"red" gives 6
// bytes. SetWide marks it so that WideUtf8 and the choose-list writer treat it as UTF-16.
AString Utf16(const char16_t* text) {
  const std::u16string units(text);
  AString out(static_cast<int>(units.size() * 2), reinterpret_cast<const char*>(units.data()));
  out.SetWide(true);
  return out;
}

std::unique_ptr<CField> TextField() { return std::make_unique<CTextField>(); }
// Code128Field and QrField differ only in symbology, and the offers test shows that the two values
// get different source lists.
std::unique_ptr<CField> Code128Field() {
  auto field = std::make_unique<CBarcodeField>();
  field->symbology = 4;
  return field;
}
std::unique_ptr<CField> QrField() {
  auto field = std::make_unique<CBarcodeField>();
  field->symbology = 33;
  return field;
}
std::unique_ptr<CField> ParagraphField() { return std::make_unique<CParagraphField>(); }
std::unique_ptr<CField> ImageField() { return std::make_unique<CImageField>(); }

// Picks the data member by the field's kind. The callers use it only for text, barcode and
// paragraph fields; the image cases read fileName directly.
AString& DataOf(CField& field) {
  switch (field.Kind()) {
    case FieldKind::kBarcode: return static_cast<CBarcodeField&>(field).data;
    case FieldKind::kParagraph: return static_cast<CParagraphField&>(field).data;
    default: return static_cast<CTextField&>(field).data;
  }
}

// One scripted source: the page kind, a factory for a fresh field, the type's item data, what the
// person does and what must hold after OK. The English and Chinese tests share these cases.
struct PanelCase {
  const char* name;
  DataPageKind page;
  std::unique_ptr<CField> (*make)();
  // Item data of the source's entry in IDC_DS_TYPE, and the value that dataSourceType must hold
  // after apply.
  int type;
  // What the person does in the type's group.
  std::function<void(HWND panel)> act;
  // The field (and the layout's bindings) after OK.
  std::function<void(CField& field, CLabelSetup& setup)> check;
};

// Each test gets a fresh temporary folder that serves as the counter, choose-list, image and
// linked-text folder, so listed files come only from what SetUp writes.
class DataSourcePanelTest : public ::testing::Test {
 protected:
  // Runs once per suite through ODBC. DROP first keeps a table left from an earlier run from
  // doubling the rows. The two rows A1 and B2 are what the records browse expects.
  static void SetUpTestSuite() {
    odbc_test::Sqlite(
        "DROP TABLE IF EXISTS panel_items; CREATE TABLE panel_items (code VARCHAR(10), name VARCHAR(40));"
        "INSERT INTO panel_items VALUES ('A1', 'Anchor'), ('B2', 'Bolt');");
  }
  void SetUp() override {
    // The image and linked-text folders are saved so TearDown can put them back; the two data
    // folders are reset to empty there instead.
    oldImages_ = GetFolder(FolderKind::kImage);
    oldLinked_ = GetFolder(FolderKind::kLinkedText);
    SetDataFolder(DataFolder::kCounters, AString(folder_.path().c_str()));
    SetDataFolder(DataFolder::kChooseLists, AString(folder_.path().c_str()));
    // The image and linked-text folders are set with a trailing slash, while the data folders
    // above are set without one.
    SetFolder(FolderKind::kImage, AString((folder_.path() + "/").c_str()));
    SetFolder(FolderKind::kLinkedText, AString((folder_.path() + "/").c_str()));
    CCounterFileData counter;
    counter.value = "0042";
    counter.description = Utf16(u"Lot counter");
    // Gives text_counter a file whose value 0042 and description "Lot counter" it reads back into
    // the panel.
    WriteCounterFile(folder_.File("lot.cntr").c_str(), counter);
    AArray<AString> items;
    items.Add(Utf16(u"red"));
    items.Add(Utf16(u"green"));
    const AString list = ChooseListBytes(items);
    std::vector<uint8_t> disk;
    // Copies the choose-list bytes to the file, writing a 0x0D byte before each 0x0A byte.
    for (int i = 0; i < list.GetLength(); ++i) {
      const auto byte = static_cast<uint8_t>(list.GetData()[i]);
      if (byte == 0x0A) disk.push_back(0x0D);
      disk.push_back(byte);
    }
    WriteBytes(folder_.File("colours.chl"), disk);
    // Only the name matters: image_link_file needs logo.png listed in the image folder.
    WriteText(folder_.File("logo.png"), "not looked at");
    // Comma-separated content that the strings view test expects to find in the Edit dialog.
    WriteText(folder_.File("names.txt"), "Ann,Bob,Cy");
    // Registers the SQLite source so that the database source list offers it; the no-source test
    // empties this list for its run.
    RememberDbSource(AString(odbc_test::kSqliteDsn), 0);
    host_ = dsui_test::CreateHostPage();
  }
  void TearDown() override {
    ::DestroyWindow(host_);
    uitest::RunUntilIdle();
    SetDataFolder(DataFolder::kCounters, AString());
    SetDataFolder(DataFolder::kChooseLists, AString());
    SetFolder(FolderKind::kImage, oldImages_);
    SetFolder(FolderKind::kLinkedText, oldLinked_);
    // Drops the temporary CWnd wrappers that the tests made with CWnd::FromHandle.
    CWnd::DeleteTempMap();
  }

  // Declared first, so English captions such as "Days" hold from before the folder exists until
  // after it is removed; a test can nest its own scope inside.
  apptest::LanguageScope english_{kUiEnglish};
  TempFolder folder_;
  HWND host_ = nullptr;
  CLabelSetup setup_;
  AString oldImages_, oldLinked_;
};

// Built once and shared by the English and Chinese tests. Each case makes a new field through its
// factory, so no state carries between runs.
const std::vector<PanelCase>& Cases() {
  static const std::vector<PanelCase> cases = {
      {"text_fixed", DataPageKind::kText, TextField, kFixed,
       [](HWND p) { TypeInto(p, IDC_DS_DATA, "Lot [cr]7"); },
       [](CField& f, CLabelSetup&) {
         // A text field keeps typed data as UTF-16; the name is the character.
         EXPECT_EQ(WideUtf8(DataOf(f)), "Lot \r7");
       }},
      {"barcode_fixed", DataPageKind::kBarcode, Code128Field, kFixed,
       [](HWND p) { TypeInto(p, IDC_DS_DATA, "12[gs]34"); },
       [](CField& f, CLabelSetup&) {
         // A barcode keeps typed data narrow, and the name [gs] becomes the single byte 0x1d. The
         // literal is split so that "34" is not read as part of the hex escape.
         EXPECT_FALSE(DataOf(f).IsWide());
         EXPECT_EQ(Narrow(DataOf(f)), "12\x1d" "34");
       }},
      {"text_prompt", DataPageKind::kText, TextField, kPrompt,
       [](HWND p) {
         TypeInto(p, IDC_DS_PROMPT, "Lot number?");
         // Longer than the maximum of 6 typed below; after OK it is cut to "L-0001".
         TypeInto(p, IDC_DS_DEFAULT_DATA, "L-0001-extra");
         TypeInto(p, IDC_DS_MAX_CHARS, "6");
         TypeInto(p, IDC_DS_MIN_CHARS, "2");
         // Align item data 1 is stored as anchor 1.
         ASSERT_TRUE(ChooseByData(p, IDC_DS_ALIGN, 1));
         // The after-print list's item data is not the stored value. Here data 1 is stored as 2,
         // the image case stores data 0 as 1, and the choose-list case stores data 0 as 0.
         ASSERT_TRUE(ChooseByData(p, IDC_DS_AFTER_PRINT, 1));
       },
       [](CField& f, CLabelSetup&) {
         EXPECT_EQ(WideUtf8(f.prompt), "Lot number?");
         EXPECT_EQ(WideUtf8(DataOf(f)), "L-0001");  // cut to the maximum
         EXPECT_EQ(f.maxChars, 6);
         EXPECT_EQ(f.minChars, 2);
         EXPECT_EQ(f.anchor, 1);
         EXPECT_EQ(f.resetAfterPrint, 2);  // "Clear data"
       }},
      {"text_choose_list", DataPageKind::kText, TextField, kChooseList,
       [](HWND p) {
         ASSERT_TRUE(ChooseByText(p, IDC_DS_LIST_FILE, "colours.chl"));
         // Choosing the file fills the default-item list from it, in the file's order.
         EXPECT_EQ(dsui_test::ComboItems(p, IDC_DS_DEFAULT_ITEM), (std::vector<std::string>{"red", "green"}));
         ASSERT_TRUE(ChooseByText(p, IDC_DS_DEFAULT_ITEM, "green"));
         TypeInto(p, IDC_DS_PROMPT, "Colour?");
         ASSERT_TRUE(ChooseByData(p, IDC_DS_AFTER_PRINT, 0));  // "No"
       },
       [](CField& f, CLabelSetup&) {
         EXPECT_EQ(Narrow(f.listFile), "colours.chl");
         EXPECT_EQ(WideUtf8(DataOf(f)), "green");
         EXPECT_EQ(WideUtf8(f.prompt), "Colour?");
         // No maximum was typed, yet it comes out as 5, the length of "green".
         EXPECT_EQ(f.maxChars, 5);
         EXPECT_EQ(f.minChars, 0);
         EXPECT_EQ(f.resetAfterPrint, 0);
       }},
      {"text_counter", DataPageKind::kText, TextField, kCounter,
       [](HWND p) {
         ASSERT_TRUE(ChooseByText(p, IDC_DS_COUNTER_FILE, "lot.cntr"));
         // Choosing the counter file shows the value and description written in SetUp.
         EXPECT_EQ(ItemText(p, IDC_DS_COUNTER_VALUE), u"0042");
         EXPECT_EQ(ItemText(p, IDC_DS_COUNTER_DESCRIPTION), u"Lot counter");
       },
       [](CField& f, CLabelSetup&) {
         EXPECT_EQ(Narrow(f.counterFile), "lot.cntr");
         // The counter's value becomes the field's data, narrow.
         EXPECT_EQ(Narrow(DataOf(f)), "0042");
       }},
      {"text_date", DataPageKind::kText, TextField, kDate,
       [](HWND p) {
         // The date source hides the clock and its caption, and its unit list has three entries.
         EXPECT_FALSE(IsShown(p, IDC_DS_CLOCK));
         EXPECT_FALSE(IsShown(p, IDC_DS_CLOCK_CAPTION));
         EXPECT_EQ(dsui_test::ComboItems(p, IDC_DS_UNIT), (std::vector<std::string>{"Days", "Months", "Years"}));
         ASSERT_TRUE(ChooseByText(p, IDC_DS_FORMAT, "yyyy-mm-dd"));
         TypeInto(p, IDC_DS_OFFSET, "5");
         ASSERT_TRUE(ChooseByData(p, IDC_DS_UNIT, 1));
       },
       [](CField& f, CLabelSetup&) {
         auto& t = static_cast<CTextField&>(f);
         // The chosen format text is stored in offsetUnit and the unit's item data in dateFormat;
         // these checks pin that mapping.
         EXPECT_EQ(Narrow(t.offsetUnit), "yyyy-mm-dd");
         EXPECT_EQ(t.dateOffset, 5);
         EXPECT_EQ(t.dateFormat, 1);  // months
         EXPECT_EQ(t.clockSource, 0);
       }},
      {"barcode_time", DataPageKind::kBarcode, Code128Field, kTime,
       [](HWND p) {
         // The time source's unit list has only two entries, and one of them carries item data 3,
         // which ends up in timeFormat.
         EXPECT_EQ(dsui_test::ComboItems(p, IDC_DS_UNIT), (std::vector<std::string>{"Hours", "Minutes"}));
         ASSERT_TRUE(ChooseByText(p, IDC_DS_FORMAT, "hh:mm"));
         // Negative offsets are taken as typed and stored as -2.
         TypeInto(p, IDC_DS_OFFSET, "-2");
         ASSERT_TRUE(ChooseByData(p, IDC_DS_UNIT, 3));
       },
       [](CField& f, CLabelSetup&) {
         auto& b = static_cast<CBarcodeField&>(f);
         EXPECT_EQ(Narrow(b.offsetUnit), "hh:mm");
         EXPECT_EQ(b.dateOffset, -2);
         EXPECT_EQ(b.timeFormat, 3);
       }},
      {"text_link_expression", DataPageKind::kText, TextField, kLinkExpression,
       [](HWND p) { TypeInto(p, IDC_DS_EXPRESSION, "Name + Lot"); },
       [](CField& f, CLabelSetup&) { EXPECT_EQ(WideUtf8(DataOf(f)), "Name + Lot"); }},
      {"text_database", DataPageKind::kText, TextField, kDatabase,
       [](HWND p) {
         ASSERT_TRUE(ChooseByText(p, IDC_DS_DB_SOURCE, odbc_test::kSqliteDsn));
         // Choosing the table fills both the column list and the key list with its columns.
         ASSERT_TRUE(ChooseByText(p, IDC_DS_DB_TABLE, "panel_items"));
         EXPECT_EQ(dsui_test::ComboItems(p, IDC_DS_DB_COLUMN), (std::vector<std::string>{"code", "name"}));
         EXPECT_EQ(dsui_test::ComboItems(p, IDC_DS_DB_KEY), (std::vector<std::string>{"code", "name"}));
         EXPECT_TRUE(IsShown(p, IDC_DS_RECORDS));
         EXPECT_TRUE(IsShown(p, IDC_DS_DB_PROMPT));
         // The key value box stays hidden until the linked-key box is ticked, as the paragraph
         // database case shows.
         EXPECT_FALSE(IsShown(p, IDC_DS_DB_KEY_VALUE));
         ASSERT_TRUE(ChooseByText(p, IDC_DS_DB_COLUMN, "name"));
         ASSERT_TRUE(ChooseByText(p, IDC_DS_DB_KEY, "code"));
         // "..." browses the table's records.
         std::vector<std::string> rows;
         // The script's step gets the records dialog that the Records click below opens, reads it
         // and closes it with OK.
         apptest::DialogScript script;
         script.Then([&rows](HWND records) {
           HWND grid = ::GetDlgItem(records, IDC_RECORD_GRID);
           auto* shown = dynamic_cast<CGridCtrl*>(CWnd::FromHandlePermanent(grid));
           ASSERT_NE(shown, nullptr);
           // Row 0 is skipped; rows 1 onward, column 0, give the codes A1 and B2.
           for (int row = 1; row < shown->GetRowCount(); ++row) rows.emplace_back(shown->GetItemText(row, 0).GetData());
           apptest::Press(records, IDOK);
         });
         dsui_test::Click(p, IDC_DS_RECORDS);
         EXPECT_EQ(rows, (std::vector<std::string>{"A1", "B2"}));
         TypeInto(p, IDC_DS_DB_MAX, "20");
       },
       [](CField& f, CLabelSetup& setup) {
         EXPECT_EQ(Narrow(f.dbSource), odbc_test::kSqliteDsn);
         EXPECT_EQ(Narrow(f.dbTable), "panel_items");
         EXPECT_EQ(Narrow(f.dbColumn), "name");
         EXPECT_EQ(f.maxChars, 20);
         CDbBinding binding;
         // The key column and the linked-key flag are not stored on the field but in the setup's
         // binding for the source and table; 1 means it was found.
         ASSERT_EQ(FindDbBinding(setup.dbBindings, f.dbSource, f.dbTable, &binding), 1);
         EXPECT_EQ(Narrow(binding.keyColumn), "code");
         EXPECT_EQ(binding.useLinkedKeyValue, 0);
       }},
      {"text_strings_in_file", DataPageKind::kText, TextField, kStrings,
       [](HWND p) {
         ::SetDlgItemTextA(p, IDC_DS_STRINGS_PATH, "");
         // The path need not exist, because only the text is stored.
         TypeInto(p, IDC_DS_STRINGS_PATH, "/data/names.txt");
         // The separator entries carry the character itself as item data, so ',' is stored in
         // stringsDelimiter unchanged.
         ASSERT_TRUE(ChooseByData(p, IDC_DS_STRINGS_SEPARATOR, ','));
         TypeInto(p, IDC_DS_STRINGS_MAX, "8");
         // The alignment of this row is chosen in IDC_DS_DB_ALIGN and stored in anchor.
         ASSERT_TRUE(ChooseByData(p, IDC_DS_DB_ALIGN, 0));
       },
       [](CField& f, CLabelSetup&) {
         EXPECT_EQ(Narrow(f.stringsFile), "/data/names.txt");
         EXPECT_EQ(f.stringsDelimiter, ',');
         EXPECT_EQ(f.maxChars, 8);
         EXPECT_EQ(f.anchor, 0);
       }},
      {"barcode_link_file", DataPageKind::kBarcode, QrField, kLinkFile,
       [](HWND p) {
         // The field starts with the default folder: its files are listed.
         EXPECT_TRUE(IsShown(p, IDC_DS_FOLDER_FILE));
         EXPECT_FALSE(IsShown(p, IDC_DS_PATH));
         // Unticking the default folder swaps the folder's file list for a typed path and a browse
         // button.
         dsui_test::Click(p, IDC_DS_USE_DEFAULT_FOLDER);
         EXPECT_TRUE(IsShown(p, IDC_DS_PATH));
         EXPECT_TRUE(IsShown(p, IDC_DS_BROWSE));
         EXPECT_FALSE(IsShown(p, IDC_DS_FOLDER_FILE));
         TypeInto(p, IDC_DS_PATH, "/srv/codes/serial.txt");
       },
       [](CField& f, CLabelSetup&) {
         // With no default folder, the typed path is stored whole in the barcode's data.
         EXPECT_EQ(f.useFolder, 0);
         EXPECT_EQ(Narrow(DataOf(f)), "/srv/codes/serial.txt");
       }},
      {"paragraph_prompt", DataPageKind::kParagraph, ParagraphField, kPrompt,
       [](HWND p) {
         EXPECT_FALSE(IsShown(p, IDC_DS_DEFAULT_DATA));  // the paragraph row has no default-data box
         TypeInto(p, IDC_DS_PROMPT, "Notes?");
         TypeInto(p, IDC_DS_MAX_CHARS, "40");
       },
       [](CField& f, CLabelSetup&) {
         EXPECT_EQ(WideUtf8(f.prompt), "Notes?");
         EXPECT_EQ(f.maxChars, 40);
       }},
      {"image_link_file", DataPageKind::kImage, ImageField, kLinkFile,
       [](HWND p) {
         // The image folder from SetUp lists logo.png.
         ASSERT_TRUE(IsShown(p, IDC_DS_FOLDER_FILE));
         ASSERT_TRUE(ChooseByText(p, IDC_DS_FOLDER_FILE, "logo.png"));
       },
       [](CField& f, CLabelSetup&) {
         EXPECT_EQ(f.useFolder, 1);
         // An image field stores the chosen name in fileName, and useFolder 1 marks it as relative
         // to the folder.
         EXPECT_EQ(Narrow(static_cast<CImageField&>(f).fileName), "logo.png");
       }},
      {"image_prompt", DataPageKind::kImage, ImageField, kPrompt,
       [](HWND p) {
         // Images take no maximum length.
         EXPECT_FALSE(IsShown(p, IDC_DS_MAX_CHARS));
         TypeInto(p, IDC_DS_PROMPT, "Picture?");
         ASSERT_TRUE(ChooseByData(p, IDC_DS_AFTER_PRINT, 0));
       },
       [](CField& f, CLabelSetup&) {
         EXPECT_EQ(WideUtf8(f.prompt), "Picture?");
         EXPECT_EQ(f.resetAfterPrint, 1);  // "Keep default data"
       }},
      {"paragraph_database", DataPageKind::kParagraph, ParagraphField, kDatabase,
       [](HWND p) {
         ASSERT_TRUE(ChooseByText(p, IDC_DS_DB_SOURCE, odbc_test::kSqliteDsn));
         ASSERT_TRUE(ChooseByText(p, IDC_DS_DB_TABLE, "panel_items"));
         // The paragraph page's database row has no maximum.
         EXPECT_FALSE(IsShown(p, IDC_DS_DB_MAX));
         // Ticking the linked key shows the key value box and hides the database prompt.
         dsui_test::Click(p, IDC_DS_DB_LINKED_KEY);
         EXPECT_TRUE(IsShown(p, IDC_DS_DB_KEY_VALUE));
         EXPECT_FALSE(IsShown(p, IDC_DS_DB_PROMPT));
         TypeInto(p, IDC_DS_DB_KEY_VALUE, "B2");
       },
       [](CField& f, CLabelSetup& setup) {
         // No column was chosen, so the column stored is "code", the first one listed for the
         // table.
         EXPECT_EQ(Narrow(f.dbColumn), "code");
         CDbBinding binding;
         ASSERT_EQ(FindDbBinding(setup.dbBindings, f.dbSource, f.dbTable, &binding), 1);
         EXPECT_EQ(binding.useLinkedKeyValue, 1);
         // The typed key value is stored wide in the binding.
         EXPECT_EQ(WideUtf8(binding.keyValueText), "B2");
       }},
  };
  return cases;
}

// The controls of the panel that show, apart from the type list.
std::set<int> ShownControls(HWND panel) {
  std::set<int> shown;
  // Walks only the panel's direct children. The type list and its caption are left out because
  // they show for every source.
  for (HWND child = ::GetWindow(panel, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    const int id = ::GetDlgCtrlID(child);
    // Reads WS_VISIBLE from the style, as IsShown does, so the result does not depend on whether
    // the host is visible.
    if (id != IDC_DS_TYPE && id != IDC_DS_TYPE_CAPTION && (::GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE)) shown.insert(id);
  }
  return shown;
}

TEST_F(DataSourcePanelTest, EachSourceShowsItsRowAndStoresItsValues) {
  for (const PanelCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    auto field = c.make();
    CLabelSetup setup;
    // The panel edits the field in place and writes database bindings into this case's own setup,
    // which the check reads.
    CDataSourcePanel panel(c.page, *field, &setup);
    // The panel takes the placeholder's place and size in the host page.
    ASSERT_TRUE(panel.CreateInPlaceholder(CWnd::FromHandle(host_), dsui_test::kPlaceholder));
    uitest::RunUntilIdle();
    HWND p = panel.m_hWnd;
    // Selecting by item data also sends CBN_SELCHANGE, so the panel switches its groups as it
    // would for a person.
    ASSERT_TRUE(ChooseByData(p, IDC_DS_TYPE, c.type)) << "the source is not offered";
    // Only controls of the chosen type's row show, never the clock; the text
    // page's counter group besides, which belongs to no row.
    const DataSourceControlRow& row = DataPageControlTable(c.page)[c.type];
    // Controls of the text page's counter group, which may show outside the chosen row.
    const std::set<int> counterGroup = {IDC_DS_INCREMENT_CAPTION,  IDC_DS_INCREMENT,  IDC_DS_INCREMENT_SPIN,
                                        IDC_DS_DUPLICATES_CAPTION, IDC_DS_DUPLICATES, IDC_DS_DUPLICATES_SPIN,
                                        IDC_DS_NUMBER_BASE,        IDC_DS_NUMBER_BASE_BUTTON};
    for (const int id : ShownControls(p)) {
      if (c.page == DataPageKind::kText && counterGroup.contains(id)) continue;
      // Each shown control must belong to the chosen type's row in the page's control table.
      EXPECT_NE(std::find(row.begin(), row.end(), id), row.end()) << "control " << id << " shows";
      EXPECT_NE(id, IDC_DS_CLOCK);
    }
    c.act(p);
    // Saved after the group is filled, so the picture shows the typed values.
    uitest::SaveWindowPng(host_, dsui_test::PicturePath("panel_" + std::string(c.name) + "_en.png"));
    // Stands for the page's OK: 1 means the values were accepted and written to the field.
    ASSERT_EQ(panel.ApplyDataSourceSection(), 1);
    EXPECT_EQ(field->dataSourceType, c.type);
    c.check(*field, setup);
    // Destroyed before the next case creates its panel in the same placeholder.
    panel.DestroyWindow();
  }
}

TEST_F(DataSourcePanelTest, OffersOnlyTheSourcesTheFieldMayTake) {
  struct Offer {
    const char* name;
    DataPageKind page;
    std::unique_ptr<CField> (*make)();
    std::vector<int> types;
  };
  // Item data in list order, not numeric order. A text field, for example, lists 0, 7, 8, 11, 2,
  // 4, 3, 5, 6, and an image offers no fixed data (0).
  const Offer offers[] = {
      {"text", DataPageKind::kText, TextField, {0, 7, 8, 11, 2, 4, 3, 5, 6}},
      {"Code 128", DataPageKind::kBarcode, Code128Field, {0, 7, 8, 11, 2, 4, 3, 5, 6}},
      {"QR Code", DataPageKind::kBarcode, QrField, {0, 1, 7, 8, 11, 2}},
      {"paragraph", DataPageKind::kParagraph, ParagraphField, {0, 1, 8, 2}},
      {"image", DataPageKind::kImage, ImageField, {1, 7, 8, 2}},
  };
  for (const Offer& offer : offers) {
    SCOPED_TRACE(offer.name);
    auto field = offer.make();
    // No layout setup is given; listing the sources does not need one.
    CDataSourcePanel panel(offer.page, *field, nullptr);
    ASSERT_TRUE(panel.CreateInPlaceholder(CWnd::FromHandle(host_), dsui_test::kPlaceholder));
    std::vector<int> offered;
    HWND combo = ::GetDlgItem(panel.m_hWnd, IDC_DS_TYPE);
    // Reads the item data of each entry in display order, so the comparison checks both the set
    // and the order.
    for (int i = 0; i < ::SendMessageW(combo, CB_GETCOUNT, 0, 0); ++i)
      offered.push_back(static_cast<int>(::SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
    EXPECT_EQ(offered, offer.types);
    panel.DestroyWindow();
  }
}

TEST_F(DataSourcePanelTest, AStoredFieldShowsItsValues) {
  CTextField field;
  field.SetDataSourceType(kDate, 0);
  field.offsetUnit = "dd.mm.yyyy";
  // Outside the range that the panel shows.
  field.dateOffset = -20000;
  // Unit value 2 shows as "Years".
  field.dateFormat = 2;
  CDataSourcePanel panel(DataPageKind::kText, field, nullptr);
  ASSERT_TRUE(panel.CreateInPlaceholder(CWnd::FromHandle(host_), dsui_test::kPlaceholder));
  HWND p = panel.m_hWnd;
  // The selected entry's item data equals the stored type.
  EXPECT_EQ(::SendDlgItemMessageW(p, IDC_DS_TYPE, CB_GETITEMDATA,
                                  static_cast<WPARAM>(::SendDlgItemMessageW(p, IDC_DS_TYPE, CB_GETCURSEL, 0, 0)), 0),
            kDate);
  // The offset shows no lower than -9999.
  EXPECT_EQ(ItemText(p, IDC_DS_OFFSET), u"-9999");
  EXPECT_EQ(ItemText(p, IDC_DS_FORMAT), u"dd.mm.yyyy");
  EXPECT_EQ(ItemText(p, IDC_DS_UNIT), u"Years");
  panel.DestroyWindow();

  // A narrow barcode text shows its control characters by name.
  CBarcodeField barcode;
  barcode.symbology = 4;
  // The stored bytes CR and LF are shown by name, the reverse of how [gs] is typed in the barcode
  // case.
  barcode.data = AString("A\r\nB");
  CDataSourcePanel second(DataPageKind::kBarcode, barcode, nullptr);
  ASSERT_TRUE(second.CreateInPlaceholder(CWnd::FromHandle(host_), dsui_test::kPlaceholder));
  EXPECT_EQ(ItemText(second.m_hWnd, IDC_DS_DATA), u"A[cr][lf]B");
  second.DestroyWindow();
}

TEST_F(DataSourcePanelTest, RefusedValuesNameTheirControlAndKeepTheField) {
  struct Refusal {
    const char* name;
    int type;
    std::function<void(HWND)> act;
    // The control that must hold the focus after the refusal.
    int focus;
    const char* message;
  };
  const Refusal refusals[] = {
      {"no maximum", kPrompt, [](HWND p) { TypeInto(p, IDC_DS_MAX_CHARS, "0"); }, IDC_DS_MAX_CHARS,
       "Max must be at least 1."},
      {"maximum below minimum", kPrompt,
       [](HWND p) {
         // Neither value is refused alone; the pair is, and the focus goes to the minimum.
         TypeInto(p, IDC_DS_MAX_CHARS, "3");
         TypeInto(p, IDC_DS_MIN_CHARS, "5");
       },
       IDC_DS_MIN_CHARS, "The maximum number of characters must not be less than the minimum."},
      {"no counter file", kCounter, [](HWND) {}, IDC_DS_COUNTER_FILE, "Counter File must not be empty."},
      {"no choose list", kChooseList, [](HWND) {}, IDC_DS_LIST_FILE, "Chooselist File must not be empty."},
      {"empty data", kFixed, [](HWND p) { TypeInto(p, IDC_DS_DATA, ""); }, IDC_DS_DATA, "Data must not be empty."},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    // No file is listed: the folders are empty.
    SetDataFolder(DataFolder::kCounters, AString((folder_.path() + "/none").c_str()));
    SetDataFolder(DataFolder::kChooseLists, AString((folder_.path() + "/none").c_str()));
    CTextField field;
    CDataSourcePanel panel(DataPageKind::kText, field, nullptr);
    ASSERT_TRUE(panel.CreateInPlaceholder(CWnd::FromHandle(host_), dsui_test::kPlaceholder));
    ASSERT_TRUE(ChooseByData(panel.m_hWnd, IDC_DS_TYPE, r.type));
    r.act(panel.m_hWnd);
    std::vector<std::string> shown;
    apptest::DialogScript script;
    // Records the message box's texts and closes it, so the refusal does not wait for input.
    script.Then([&](HWND box) {
      shown.push_back(dsui_test::ShownText(box));
      ::EndDialog(box, IDOK);
    });
    // 0 means refused: exactly one message is shown, and the field's type stays as it was.
    EXPECT_EQ(panel.ApplyDataSourceSection(), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(r.message), std::string::npos) << shown[0];
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(panel.m_hWnd, r.focus));
    // The field keeps kFixed because the refused apply wrote nothing to it.
    EXPECT_EQ(field.dataSourceType, kFixed);
    panel.DestroyWindow();
  }
}

}  // namespace

namespace {

TEST_F(DataSourcePanelTest, EveryGroupInChinese) {
  // Overrides the fixture's English scope for this test only.
  apptest::LanguageScope chinese(kUiChineseSimplified);
  for (const PanelCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    auto field = c.make();
    // No check runs here, so no setup is needed; the pictures show each group as chosen.
    CDataSourcePanel panel(c.page, *field, nullptr);
    ASSERT_TRUE(panel.CreateInPlaceholder(CWnd::FromHandle(host_), dsui_test::kPlaceholder));
    ASSERT_TRUE(ChooseByData(panel.m_hWnd, IDC_DS_TYPE, c.type));
    // The source's name in Chinese ("数据库" for Database).
    if (c.type == kDatabase) {
      EXPECT_EQ(ItemText(panel.m_hWnd, IDC_DS_TYPE), u"\u6570\u636e\u5e93");
    }
    uitest::SaveWindowPng(host_, dsui_test::PicturePath("panel_" + std::string(c.name) + "_zh.png"));
    panel.DestroyWindow();
  }
}

}  // namespace

namespace {

// Database chosen while no source is known: the linked key's insert row,
// on its own row above the length, stays hidden until the box is ticked.
TEST_F(DataSourcePanelTest, WithoutASourceTheLinkedKeyNoteStaysHidden) {
  // Saved and emptied so no source is selected; SetUp had added the SQLite source, and it is
  // restored at the end.
  const std::vector<NamedValue> remembered = LikelyUsedDbSources();
  LikelyUsedDbSources().clear();
  CTextField field;
  CDataSourcePanel panel(DataPageKind::kText, field, nullptr);
  ASSERT_TRUE(panel.CreateInPlaceholder(CWnd::FromHandle(host_), dsui_test::kPlaceholder));
  HWND p = panel.m_hWnd;
  ASSERT_TRUE(ChooseByData(p, IDC_DS_TYPE, kDatabase));
  // A negative selection means no source is chosen.
  EXPECT_LT(::SendDlgItemMessageW(p, IDC_DS_DB_SOURCE, CB_GETCURSEL, 0, 0), 0);
  EXPECT_TRUE(IsShown(p, IDC_DS_DB_MAX));
  // The linked key's insert row stays hidden while the linked-key box is not ticked.
  for (const int id : {IDC_DS_KEY_INSERT_CAPTION, IDC_DS_KEY_FIELD_NAME, IDC_DS_KEY_FUNCTION, IDC_DS_KEY_TEST})
    EXPECT_FALSE(IsShown(p, id)) << id;
  EXPECT_FALSE(IsShown(p, IDC_DS_DB_KEY_VALUE));
  uitest::SaveWindowPng(host_, dsui_test::PicturePath("panel_database_no_source_en.png"));
  panel.DestroyWindow();
  // Puts back the remembered sources for the following tests.
  LikelyUsedDbSources() = remembered;
}

TEST_F(DataSourcePanelTest, ViewOpensTheStringsFileInTheEditDialog) {
  CTextField field;
  CDataSourcePanel panel(DataPageKind::kText, field, nullptr);
  ASSERT_TRUE(panel.CreateInPlaceholder(CWnd::FromHandle(host_), dsui_test::kPlaceholder));
  ASSERT_TRUE(ChooseByData(panel.m_hWnd, IDC_DS_TYPE, kStrings));
  ASSERT_TRUE(IsShown(panel.m_hWnd, IDC_DS_STRINGS_VIEW));
  // The full path is typed, so the view does not depend on any default folder.
  TypeInto(panel.m_hWnd, IDC_DS_STRINGS_PATH, folder_.File("names.txt").c_str());
  std::string shown;
  apptest::DialogScript script;
  script.Then([&shown](HWND edit) {
    shown = dsui_test::ShownText(edit);
    apptest::Press(edit, IDCANCEL);
  });
  dsui_test::Click(panel.m_hWnd, IDC_DS_STRINGS_VIEW);
  // Exactly one dialog opened on the click, and it is captioned Edit.
  ASSERT_EQ(script.captions.size(), 1u);
  EXPECT_EQ(script.captions[0], "Edit");
  EXPECT_NE(shown.find("Ann,Bob,Cy"), std::string::npos) << shown;
  panel.DestroyWindow();
}

}  // namespace

namespace {

// "Edit..." of Link To File opens the linked text file in the edit dialog:
// a file of the default folder by its name, or a typed path.
TEST_F(DataSourcePanelTest, EditOpensTheLinkedFileInTheEditDialog) {
  // Both files go into the temporary folder, which SetUp also set as the linked-text folder.
  WriteText(folder_.File("serial.txt"), "A-100,A-101");
  WriteText(folder_.File("typed.txt"), "typed path text");
  const struct {
    bool useDefault;
    std::string name;  // chosen from the default folder's list, or typed
    const char* expected;
  } cases[] = {{true, "serial.txt", "A-100,A-101"}, {false, folder_.File("typed.txt"), "typed path text"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto field = QrField();
    CDataSourcePanel panel(DataPageKind::kBarcode, *field, nullptr);
    ASSERT_TRUE(panel.CreateInPlaceholder(CWnd::FromHandle(host_), dsui_test::kPlaceholder));
    const HWND p = panel.m_hWnd;
    ASSERT_TRUE(ChooseByData(p, IDC_DS_TYPE, kLinkFile));
    EXPECT_TRUE(IsShown(p, IDC_DS_EDIT_FILE));
    // The panel starts in the field's folder mode, so the box is clicked only when that mode
    // differs from the case's.
    if (IsShown(p, IDC_DS_FOLDER_FILE) != c.useDefault) dsui_test::Click(p, IDC_DS_USE_DEFAULT_FOLDER);
    // A default-folder file is chosen by name; otherwise a full path is typed.
    if (c.useDefault) ASSERT_TRUE(ChooseByText(p, IDC_DS_FOLDER_FILE, c.name.c_str()));
    else TypeInto(p, IDC_DS_PATH, c.name.c_str());
    std::string shown;
    apptest::DialogScript script;
    script.Then([&shown](HWND edit) {
      shown = dsui_test::ShownText(edit);
      apptest::Press(edit, IDCANCEL);
    });
    dsui_test::Click(p, IDC_DS_EDIT_FILE);
    ASSERT_EQ(script.captions.size(), 1u);
    EXPECT_EQ(script.captions[0], "Edit");
    EXPECT_NE(shown.find(c.expected), std::string::npos) << shown;
    panel.DestroyWindow();
  }
}

}  // namespace
