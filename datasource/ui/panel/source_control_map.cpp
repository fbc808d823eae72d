/*
 * Decides which data-source controls of a panel page are shown for each data-source type. Each
 * page kind has a compile-time table of one row per type, and each row is a list of dialog control
 * numbers ended by 0. DataPageControlTable picks the page's table, and BuildDataSourceControlMap
 * turns it into a map from each control number to the first type that lists it.
 * ShowDataSourceControls then hides through the map and shows through the table, so the map and
 * the table passed to it should come from the same page.
 */
#include "datasource/ui/panel/source_control_map.h"

#include <initializer_list>

#include "datasource/ui/panel/panel_ids.h"

namespace {

// A row from its control numbers; the rest stays 0, which ends it.
consteval DataSourceControlRow Row(std::initializer_list<int> ids) {
  // Each row needs at least one trailing 0 slot, because readers stop at the first 0 and not at
  // the array's end. As the function is consteval, a throw here stops compilation rather than
  // running.
  if (ids.size() >= kMaxRowControls) throw "a row must end with 0";
  // Value-initialized, so every slot after the given numbers is 0.
  DataSourceControlRow row{};
  int i = 0;
  for (const int id : ids) {
    // A 0 inside the list would end the row early, so only positive numbers are accepted.
    if (id <= 0) throw "control numbers are positive";
    row[i++] = id;
  }
  return row;
}

// A row whose first slot is 0 holds no controls, so loops over it stop at once; types a page lacks
// use it.
constexpr DataSourceControlRow kNone = Row({});
constexpr DataSourceControlRow kLinkFile = Row({1424, 1229, 1298, 1562, 1230, 1565, 1563, 1566});
constexpr DataSourceControlRow kTextPrompt =
    Row({1372, 1450, 1005, 1180, 1006, 1181, 1167, 1301, 1169, 1302, 1190, 1018, 1389, 1390});
constexpr DataSourceControlRow kChooseList = Row({1816, 1372, 1450, 1167, 1301, 1169, 1302, 1306, 1186, 1187, 1307});
constexpr DataSourceControlRow kCounter = Row({1816, 1308, 1188, 1451, 1189, 1004, 1597});
// Shared rows are named once: kDateTime serves both Date and Time on the text and barcode pages.
constexpr DataSourceControlRow kDateTime = Row({1172, 1303, 1183, 1304, 1184, 1007, 1388, 1185, 1305});
constexpr DataSourceControlRow kTextLink = Row({1808, 1678, 1674, 1673, 1675, 1802, 1807, 1804});
constexpr DataSourceControlRow kTextDatabase =
    Row({4,    1821, 1817, 1818, 1819, 1820, 1629, 1630, 1633, 1634, 1632, 1631, 1648,
         1645, 1649, 1646, 1670, 1635, 1636, 1647, 1650, 1642, 1699, 1008, 1391, 1700});
constexpr DataSourceControlRow kStrings = Row({1893, 1898, 1896, 1897, 1894, 1899, 1900, 1648, 1645, 1895, 1901});
constexpr DataSourceControlRow kParagraphLink = Row({1808, 1678, 1674, 1673, 1802, 1807, 1804});
constexpr DataSourceControlRow kParagraphDatabase = Row({4,    1821, 1817, 1818, 1819, 1820, 1629, 1630, 1633, 1634, 1632,
                                                         1631, 1649, 1646, 1670, 1635, 1636, 1647, 1650, 1642, 1696});
// The image page has no "Function" (1818) in the linked key's insert row.
constexpr DataSourceControlRow kImageDatabase =
    Row({4, 1821, 1817, 1819, 1820, 1629, 1630, 1633, 1634, 1632, 1631, 1648, 1645, 1649, 1646, 1670, 1635, 1636,
         1647, 1650, 1642, 1696});

// Rows by type: 0 Fixed Data, 1 Link To File, 2 Prompt Before Print, 3 Choose
// From List, 4 Counter File, 5 Date, 6 Time, 7 Link/Expression, 8 Database,
// 9 Port Watch, 10 On Shift, 11 Strings In File.
constexpr DataSourceControlTable kTextPage = {Row({1001, 1173}), kNone,     kTextPrompt,   kChooseList,
                                              kCounter,          kDateTime, kDateTime,     kTextLink,
                                              kTextDatabase,     kNone,     kNone,         kStrings};
// Differs from the text page in the extra Fixed Data control 1174, a Link To File row and an empty
// Strings In File row.
constexpr DataSourceControlTable kBarcodePage = {Row({1001, 1173, 1174}), kLinkFile, kTextPrompt,   kChooseList,
                                                 kCounter,                kDateTime, kDateTime,     kTextLink,
                                                 kTextDatabase,           kNone,     kNone,         kNone};
// Its Prompt Before Print row is the text page's without 1190 and 1018, and it has no Choose From
// List, Counter, Date or Time controls.
constexpr DataSourceControlTable kParagraphPage = {
    Row({1001, 1173}), kLinkFile, Row({1372, 1450, 1005, 1180, 1006, 1181, 1167, 1301, 1169, 1302, 1389, 1390}),
    kNone,             kNone,     kNone,
    kNone,             kParagraphLink, kParagraphDatabase,
    kNone,             kNone,     kNone};
// The Fixed Data and Link To File rows differ only in 1564 against 1565.
constexpr DataSourceControlTable kImagePage = {Row({1555, 1436, 1229, 1298, 1562, 1172, 1230, 1564, 1563}),
                                               Row({1555, 1436, 1229, 1298, 1562, 1172, 1230, 1565, 1563}),
                                               Row({1372, 1450, 1302, 1169}),
                                               kNone,
                                               kNone,
                                               kNone,
                                               kNone,
                                               Row({1808, 1678, 1674, 1802, 1807, 1804}),
                                               kImageDatabase,
                                               kNone,
                                               kNone,
                                               kNone};

// A number with no control in the dialog is skipped. ShowWindow is called only when the visibility
// differs, and SW_SHOWNA shows the control without activating it.
void Show(HWND dialog, int id, bool show) {
  if (HWND control = ::GetDlgItem(dialog, id)) {
    const bool visible = (::GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE) != 0;
    if (visible != show) ::ShowWindow(control, show ? SW_SHOWNA : SW_HIDE);
  }
}

}  // namespace

// Any value other than barcode, paragraph or image, kText included, gets the text page's table.
const DataSourceControlTable& DataPageControlTable(DataPageKind page) {
  switch (page) {
    case DataPageKind::kBarcode: return kBarcodePage;
    case DataPageKind::kParagraph: return kParagraphPage;
    case DataPageKind::kImage: return kImagePage;
    case DataPageKind::kText: break;
  }
  return kTextPage;
}

// Clears the map first, so rebuilding it for another page leaves no stale entries. On the text
// page, 1372 is listed under Prompt Before Print (2) and Choose From List (3) and maps to 2, while
// 1816 is listed under 3 and 4 and maps to 3.
void BuildDataSourceControlMap(const DataSourceControlTable& table, DataSourceControlMap* map) {
  map->clear();
  for (int type = 0; type < kDataSourceTypeCount; ++type)
    for (const int id : table[type]) {
      // The row's end marker; the slots after it are 0 as well.
      if (id == 0) break;
      map->emplace(id, type);  // the first type listed stays
    }
}

// Returns 1 on every path. The first loop hides each mapped control whose first-listed type is not
// the chosen one, or every mapped control when hideAll is set. A type out of range matches no
// owner, so it also hides them all.
int ShowDataSourceControls(HWND dialog, int type, bool hideAll, const DataSourceControlTable& table,
                           const DataSourceControlMap& map) {
  for (const auto& [id, owner] : map)
    if (hideAll || owner != type) Show(dialog, id, false);
  if (hideAll || type < 0 || type >= kDataSourceTypeCount) return 1;
  // Shows the chosen type's row, which re-shows controls owned by an earlier type. With type 3 on
  // the text page, 1372 (owned by 2) is hidden above and shown again here.
  for (const int id : table[type]) {
    if (id == 0) break;
    // The clock is always the PC clock: its caption and list never show.
    if (id == IDC_DS_CLOCK_CAPTION || id == IDC_DS_CLOCK) continue;
    Show(dialog, id, true);
  }
  return 1;
}
