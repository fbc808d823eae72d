// The chosen records of a binding in the layout's stream: kept by their key
// values (a run by its ends') in the entry's spare string, read back without places, also
// from layouts saved before runs were kept; a spare string that is not a
// whole selection reads as no selection.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fields/services/db_binding_map.h"
#include "temp_folder.h"

namespace {

std::string Key(std::initializer_list<const char*> values) {
  std::string key;
  for (const char* v : values) AppendRecordKeyValue(&key, v, v ? std::strlen(v) : 0);
  return key;
}

CDbBinding Chosen() {
  CDbBinding b;
  b.keyColumn = "grp";
  b.keyColumns = {AString("grp"), AString("n")};
  b.SetSelection({{18, 1, 0, Key({"2", "7"})}, {25, 2, 0, Key({nullptr, "3"})}});
  return b;
}

std::vector<uint8_t> Write(const CDbBinding& b, const std::string& path) {
  CDbBindingMap map;
  map.SetAt(MakeDbBindingKey("S", "T"), b);
  FILE* f = std::fopen(path.c_str(), "wb");
  EXPECT_EQ(map.Serialize(false, f), 1);
  std::fclose(f);
  return ReadBytes(path);
}

CDbBinding Read(const std::vector<uint8_t>& bytes, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  f = std::fopen(path.c_str(), "rb");
  CDbBindingMap map;
  EXPECT_EQ(map.Serialize(true, f), 1);
  std::fclose(f);
  CDbBinding b;
  EXPECT_TRUE(map.Lookup("S;;;;T", b));
  return b;
}

TEST(DbSelectionStore, ChosenRecordsComeBackByTheirKeyValues) {
  TempFolder dir;
  const CDbBinding back = Read(Write(Chosen(), dir.File("a.bin")), dir.File("b.bin"));
  ASSERT_EQ(back.keyColumns.size(), 2u);
  EXPECT_STREQ(back.keyColumns[0].GetData(), "grp");
  EXPECT_STREQ(back.keyColumns[1].GetData(), "n");
  ASSERT_EQ(back.selection.size(), 2u);
  EXPECT_EQ(back.selection[0].key, Key({"2", "7"}));
  EXPECT_EQ(back.selection[1].key, Key({nullptr, "3"}));
  EXPECT_EQ(back.selection[0].quantity, 1);
  EXPECT_EQ(back.selection[1].quantity, 2);
  // Places are found again in the table, never taken from the file.
  EXPECT_EQ(back.selection[0].record, 0);
  EXPECT_EQ(back.selectedCount, 2);
  EXPECT_EQ(back.totalQuantity, 3);
  EXPECT_EQ(DescribeRecordKey(back.selection[1].key), "NULL, 3");
}

// A run of records (Select All, a range given one quantity) is kept as its
// first and last records' key values and its count, never record by record.
TEST(DbSelectionStore, ARunComesBackByItsEndsKeyValues) {
  TempFolder dir;
  CDbBinding b;
  b.keyColumn = "n";
  b.keyColumns = {AString("n")};
  b.SetSelection({{1, 2, 0, Key({"1"}), 999999, Key({"999999"})}, {1000001, 1, 0, Key({"1000001"})}});
  const std::vector<uint8_t> bytes = Write(b, dir.File("a.bin"));
  EXPECT_LT(bytes.size(), 400u);
  const CDbBinding back = Read(bytes, dir.File("b.bin"));
  ASSERT_EQ(back.selection.size(), 2u);
  EXPECT_EQ(back.selection[0].key, Key({"1"}));
  EXPECT_EQ(back.selection[0].lastKey, Key({"999999"}));
  EXPECT_EQ(back.selection[0].count, 999999);
  EXPECT_EQ(back.selection[1].count, 1);
  EXPECT_TRUE(back.selection[1].lastKey.empty());
  EXPECT_EQ(back.selectedCount, 999999 + 1);
  EXPECT_EQ(back.totalQuantity, 999999 * 2 + 1);
}

TEST(DbSelectionStore, RecordsKnownByPlaceOnlyLeaveTheSpareStringEmpty) {
  TempFolder dir;
  CDbBinding b = Chosen();
  b.keyColumns.clear();
  const std::vector<uint8_t> bytes = Write(b, dir.File("a.bin"));
  // The flag, an empty spare string and 16 empty slots end the entry.
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 164, bytes.end()), std::vector<uint8_t>(164, 0));
  EXPECT_TRUE(Read(bytes, dir.File("b.bin")).selection.empty());
}

// Where the spare string starts: after the count, the key "S;;;;T", the key
// column "grp", the empty key value text (length, two flags, code page)
// and the flag.
size_t SpareAt() { return 4 + (4 + 6) + (4 + 3) + (4 + 1 + 1 + 2) + 4; }

// Layouts saved before runs were kept hold version 1: per record only its
// quantity and its key values. Those bytes are laid down here field by field
// as that writer did, in place of the empty spare string of a binding saved
// without a selection.
std::vector<uint8_t> VersionOneLayout(const std::string& path) {
  std::string spare;
  const auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) spare.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const auto bytes = [&](const std::string& b) {
    u32(static_cast<uint32_t>(b.size()));
    spare += b;
  };
  spare += "TSEL";
  u32(1);
  u32(2);
  bytes("grp");
  bytes("n");
  u32(3);
  const struct {
    uint32_t quantity;
    std::string key;
  } records[] = {{1, Key({"2", "7"})}, {4, Key({nullptr, "3"})}, {2, Key({"2", "8"})}};
  for (const auto& r : records) {
    u32(r.quantity);
    bytes(r.key);
  }
  CDbBinding none = Chosen();
  none.selection.clear();
  std::vector<uint8_t> layout = Write(none, path);
  const auto at = layout.begin() + static_cast<long>(SpareAt());
  EXPECT_EQ(std::vector<uint8_t>(at, at + 4), std::vector<uint8_t>(4, 0));
  const uint32_t length = static_cast<uint32_t>(spare.size());
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>((length >> (8 * i)) & 0xFF);
  layout.insert(at + 4, spare.begin(), spare.end());
  return layout;
}

TEST(DbSelectionStore, AVersionOneSelectionStillReadsAndSavesAgain) {
  TempFolder dir;
  const CDbBinding back = Read(VersionOneLayout(dir.File("a.bin")), dir.File("b.bin"));
  const auto expect = [](const CDbBinding& b, const char* what) {
    ASSERT_EQ(b.keyColumns.size(), 2u) << what;
    EXPECT_STREQ(b.keyColumns[0].GetData(), "grp") << what;
    EXPECT_STREQ(b.keyColumns[1].GetData(), "n") << what;
    const struct {
      const char* key;
      int32_t quantity;
    } want[] = {{"2, 7", 1}, {"NULL, 3", 4}, {"2, 8", 2}};
    ASSERT_EQ(b.selection.size(), std::size(want)) << what;
    for (size_t i = 0; i < std::size(want); ++i) {
      EXPECT_EQ(DescribeRecordKey(b.selection[i].key), want[i].key) << what << " " << i;
      EXPECT_EQ(b.selection[i].quantity, want[i].quantity) << what << " " << i;
      // Each old entry is one record, never a run.
      EXPECT_EQ(b.selection[i].count, 1) << what << " " << i;
      EXPECT_TRUE(b.selection[i].lastKey.empty()) << what << " " << i;
      EXPECT_EQ(b.selection[i].record, 0) << what << " " << i;
    }
    EXPECT_EQ(b.selectedCount, 3) << what;
    EXPECT_EQ(b.totalQuantity, 1 + 4 + 2) << what;
  };
  expect(back, "read");
  const CDbBinding again = Read(Write(back, dir.File("c.bin")), dir.File("d.bin"));
  expect(again, "saved again");
}

TEST(DbSelectionStore, ASelectionThatIsNotWholeReadsAsNone) {
  TempFolder dir;
  const std::vector<uint8_t> good = Write(Chosen(), dir.File("a.bin"));
  const size_t spare = SpareAt() + 4;  // behind the spare string's length
  ASSERT_EQ(std::string(good.begin() + static_cast<long>(spare), good.begin() + static_cast<long>(spare) + 4), "TSEL");
  struct Damage {
    const char* what;
    size_t offset;  // from the start of the spare string's bytes
    uint8_t value;
  };
  const Damage damages[] = {
      {"another mark", 0, 'X'},
      {"a version not known", 4, 3},
      {"no key columns", 8, 0},
      {"a key column longer than the string", 12, 0xFF},
      {"more records than the string holds", 12 + 4 + 3 + 4 + 1, 0x7F},
  };
  for (const Damage& d : damages) {
    std::vector<uint8_t> bytes = good;
    bytes[spare + d.offset] = d.value;
    const CDbBinding back = Read(bytes, dir.File("b.bin"));
    EXPECT_TRUE(back.selection.empty()) << d.what;
    EXPECT_TRUE(back.keyColumns.empty()) << d.what;
    EXPECT_STREQ(back.keyColumn.GetData(), "grp") << d.what;
  }
}

}  // namespace
