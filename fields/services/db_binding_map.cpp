/*
 * Keeps the database bindings of a layout and stores them in the label setup stream. Serialize
 * writes a count, then for each binding its key, key column, key value text, flag, a spare string
 * carrying the chosen records, and 16 empty column slots. Loading reads the same order and checks
 * every length and count against the bytes still in the stream. It then hands the spare string to
 * ReadSelection, which changes the binding only when the whole string parses. SetSelection tidies
 * the records and recounts them. The free functions build and describe record keys and join or
 * split the "source;;;;table" map keys.
 */
#include "fields/services/db_binding_map.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/string/file_records.h"
#include "platform/kernel/byte_reader.h"

namespace {

// A larger stored count is cut to this; only the first 1024 bindings are read.
constexpr uint32_t kMaxStoredBindings = 1024;
// The smallest stored binding: five empty strings' lengths, the key value's
// flags and code page, the flag and the 16 empty slots.
constexpr long kSmallestStoredBinding = 4 + 4 + 8 + 4 + 4 + 16 * (4 + 2 + 4);

bool WriteRaw(FILE* f, const AString& s) {
  // The length as four bytes, then the bytes; an empty string takes just its 4-byte length, which
  // ReadRaw reads back as Empty().
  return WriteInt32(f, s.GetLength()) && (s.GetLength() == 0 || WriteBytes(f, s.GetData(), static_cast<size_t>(s.GetLength())));
}

// A raw string: its length, checked against what the stream still holds.
bool ReadRaw(FILE* f, AString* s) {
  int32_t n = 0;
  if (!ReadInt32(f, &n) || n < 0) return false;
  const long left = BytesLeftInFile(f);
  // A negative answer means the remaining size is unknown and the check is skipped; otherwise an
  // oversized length fails before the buffer is allocated.
  if (left >= 0 && n > left) return false;
  if (n == 0) {
    s->Empty();
    return true;
  }
  std::vector<char> bytes(static_cast<size_t>(n));
  if (!ReadBytes(f, bytes.data(), bytes.size())) return false;
  *s = AString(n, bytes.data());
  return true;
}

// The chosen records travel in the entry's spare string, which readers of
// the bare format drop: a mark, the version, the key columns' names, then
// per entry its quantity and its first record's key values; from version 2
// also its count of records and, for a run, its last record's key values.
constexpr char kSelectionMark[4] = {'T', 'S', 'E', 'L'};
constexpr uint32_t kSingleRecords = 1;
constexpr uint32_t kRuns = 2;
// Caps the column count ReadSelection accepts from a spare string.
constexpr uint32_t kMaxKeyColumns = 1024;

void PutU32(std::string* out, uint32_t v) {
  // Little-endian, low byte first: 258 becomes 02 01 00 00.
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A 4-byte length, then the bytes; TakeBytes reads the same shape back.
void PutBytes(std::string* out, std::string_view bytes) {
  PutU32(out, static_cast<uint32_t>(bytes.size()));
  out->append(bytes);
}

// Callers copy the returned view into their own string at once.
std::string_view TakeBytes(ByteReader& in) {
  const uint32_t n = in.U32();
  const std::span<const uint8_t> bytes = in.Bytes(n);
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Always writes version 2 (runs). Bindings with no key columns, or no selection, store an empty
// string, so their records are known by place only and are not kept. Example: one entry with
// quantity 3, a 5-byte key and count 1 takes 4 + (4 + 5) + 4 = 17 bytes after the header.
std::string StoredSelection(const CDbBinding& b) {
  std::string out;
  if (b.keyColumns.empty() || b.selection.empty()) return out;
  out.append(kSelectionMark, sizeof kSelectionMark);
  PutU32(&out, kRuns);
  PutU32(&out, static_cast<uint32_t>(b.keyColumns.size()));
  for (const AString& column : b.keyColumns)
    PutBytes(&out, std::string_view(column.GetData(), static_cast<size_t>(column.GetLength())));
  PutU32(&out, static_cast<uint32_t>(b.selection.size()));
  for (const SelRecord& entry : b.selection) {
    PutU32(&out, static_cast<uint32_t>(entry.quantity));
    PutBytes(&out, entry.key);
    PutU32(&out, static_cast<uint32_t>(entry.count));
    // Only a run carries its last key; ReadSelection mirrors this by reading lastKey only when
    // count > 1.
    if (entry.count > 1) PutBytes(&out, entry.lastKey);
  }
  return out;
}

// The chosen records of a spare string; nothing when it holds none or is
// not whole (the bindings read without their records).
void ReadSelection(const AString& spare, CDbBinding* b) {
  ByteReader in(spare.GetData(), static_cast<size_t>(spare.GetLength()));
  const std::span<const uint8_t> mark = in.Bytes(sizeof kSelectionMark);
  // A spare string without the mark leaves the binding as it is, with an empty selection.
  if (mark.empty() || std::memcmp(mark.data(), kSelectionMark, sizeof kSelectionMark) != 0) return;
  const uint32_t version = in.U32();
  if (version != kSingleRecords && version != kRuns) return;
  const uint32_t columns = in.U32();
  // Each name takes at least its 4-byte length, so a count above remaining/4 cannot be whole; it
  // is refused before anything is allocated.
  if (columns == 0 || columns > kMaxKeyColumns || columns > in.remaining() / 4) return;
  std::vector<AString> names;
  for (uint32_t i = 0; i < columns && in.ok(); ++i) {
    const std::string_view name = TakeBytes(in);
    names.emplace_back(static_cast<int>(name.size()), name.data());
  }
  const uint32_t count = in.U32();
  // Every entry takes at least its quantity and its key's length.
  if (!in.ok() || count > in.remaining() / 8) return;
  CSelRecordArray chosen;
  // The count is bounded by the check above: with 80 bytes left, at most 10 entries are reserved.
  chosen.reserve(count);
  for (uint32_t i = 0; i < count && in.ok(); ++i) {
    const int32_t quantity = in.I32();
    // Place 0 (not found yet), no labels before it, count 1 from the constructor; version-1
    // entries keep exactly this.
    SelRecord& entry = chosen.emplace_back(0, quantity, 0, std::string(TakeBytes(in)));
    if (version == kSingleRecords) continue;
    entry.count = in.I32();
    // A count below 1 drops the whole selection, before the binding is touched.
    if (entry.count < 1) return;
    if (entry.count > 1) entry.lastKey = std::string(TakeBytes(in));
  }
  // A short read or trailing bytes drop everything. Key columns and selection are set together,
  // only after the whole string has parsed.
  if (!in.ok() || !in.AtEnd()) return;
  b->keyColumns = std::move(names);
  b->SetSelection(chosen);
}

bool WriteU16(FILE* f, uint16_t v) {
  // Low byte first, like PutU32.
  const uint8_t b[2] = {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8)};
  return WriteBytes(f, b, 2);
}

}  // namespace

// Slot names are left as they were in *this, so a copy-constructed binding gets default names;
// connection and statement pointers are shared, not duplicated.
CDbBinding& CDbBinding::operator=(const CDbBinding& other) {
  if (this == &other) return *this;
  keyColumn = other.keyColumn;
  keyColumnType = other.keyColumnType;
  keyValueText = other.keyValueText;
  useLinkedKeyValue = other.useLinkedKeyValue;
  connection = other.connection;
  statement = other.statement;
  selection = other.selection;
  currentRecord = other.currentRecord;
  spareCounter = other.spareCounter;
  selectedCount = other.selectedCount;
  totalQuantity = other.totalQuantity;
  keyColumns = other.keyColumns;
  for (ColumnSlot& slot : slots) {
    slot.number16 = 0;
    slot.number32 = 0;
  }
  return *this;
}

// keyColumn and the slots are left as they are; 12 is the default key column type, also used by
// the field initializer.
void CDbBinding::Reset() {
  connection = nullptr;
  statement = nullptr;
  selection.clear();
  currentRecord = 0;
  spareCounter = 0;
  selectedCount = 0;
  totalQuantity = 0;
  keyValueText = AString();
  useLinkedKeyValue = 0;
  keyColumnType = 12;
  keyColumns.clear();
}

// Quantities below 0 become 0 and counts below 1 become 1. The firstLabel cache is cleared, and
// the sums are taken in 64 bits. Example: {count 3, quantity 2} and {count 1, quantity -5} give
// selectedCount 4 and totalQuantity 6.
void CDbBinding::SetSelection(const CSelRecordArray& records) {
  selection = records;
  long long chosen = 0;
  long long total = 0;
  for (SelRecord& r : selection) {
    r.quantity = std::max(r.quantity, 0);
    r.count = std::max(r.count, 1);
    r.firstLabel = 0;
    chosen += r.count;
    total += r.Labels();
  }
  // Both counts are clamped so that a sum above INT32_MAX stays INT32_MAX instead of wrapping.
  selectedCount = static_cast<int32_t>(std::min<long long>(chosen, INT32_MAX));
  totalQuantity = static_cast<int32_t>(std::min<long long>(total, INT32_MAX));
}

CDbBindingMap& CDbBindingMap::Copy(const CDbBindingMap& other) {
  // Without the guard, RemoveAll would empty the source before it is read.
  if (this == &other) return *this;
  RemoveAll();
  if (other.GetCount() == 0) return *this;
  MapPosition pos = kMapStart;
  // GetNextAssoc advances pos and sets it to null after the last entry.
  while (pos) {
    AString key;
    CDbBinding binding;
    other.GetNextAssoc(pos, key, binding);
    SetAt(key, binding);
  }
  return *this;
}

// Each binding is copied out only to reach its key.
std::vector<AString> CDbBindingMap::Keys() const {
  std::vector<AString> keys;
  if (GetCount() == 0) return keys;
  MapPosition pos = kMapStart;
  while (pos) {
    AString key;
    CDbBinding binding;
    GetNextAssoc(pos, key, binding);
    keys.push_back(key);
  }
  return keys;
}

int CDbBindingMap::Serialize(bool load, FILE* file) {
  // A null file returns 0 in both directions and leaves the map untouched.
  if (!file) return 0;
  if (!load) {
    const std::vector<AString> keys = Keys();
    if (!WriteInt32(file, static_cast<int32_t>(keys.size()))) return 0;
    for (const AString& key : keys) {
      // Each key comes from this map's own walk, so the lookup finds it.
      const CDbBinding& b = *LookupPtr(key);
      AString value = b.keyValueText;
      const std::string chosen = StoredSelection(b);
      // The write order must match the read loop below, field for field.
      bool ok = WriteRaw(file, key) && WriteRaw(file, b.keyColumn) && value.Serialize(false, file) &&
                WriteInt32(file, b.useLinkedKeyValue) &&
                WriteRaw(file, AString(static_cast<int>(chosen.size()), chosen.data()));
      // Each empty slot is a 4-byte zero length, two zero bytes and a zero int32: 10 bytes, as
      // counted in kSmallestStoredBinding.
      for (int i = 0; i < 16 && ok; ++i) ok = WriteRaw(file, AString()) && WriteU16(file, 0) && WriteInt32(file, 0);
      if (!ok) return 0;
    }
    return static_cast<int>(keys.size());
  }
  // A read that stops midway returns 0 but keeps the bindings already added.
  RemoveAll();
  int32_t stored = 0;
  if (!ReadInt32(file, &stored)) return 0;
  // A negative stored count turns into a huge unsigned value, so it is capped to 1024 as well: -1
  // becomes 4294967295, then 1024.
  const uint32_t count = std::min(static_cast<uint32_t>(stored), kMaxStoredBindings);
  const long left = BytesLeftInFile(file);
  // Each binding needs at least 184 bytes, so 1024 bindings need 188416 bytes; a shorter stream
  // fails before any binding is read.
  if (left >= 0 && static_cast<long long>(count) * kSmallestStoredBinding > left) return 0;
  for (uint32_t i = 0; i < count; ++i) {
    AString key, column, spare;
    CDbBinding b;
    if (!ReadRaw(file, &key) || !ReadRaw(file, &column)) return 0;
    if (b.keyValueText.Serialize(true, file) != 1) return 0;  // -1: a negative length
    int32_t flag = 0;
    if (!ReadInt32(file, &flag) || !ReadRaw(file, &spare)) return 0;
    // Slots are read only to step over them; b keeps its default slots.
    for (int s = 0; s < 16; ++s) {
      AString name;
      uint8_t number16[2];
      int32_t number32 = 0;
      if (!ReadRaw(file, &name) || !ReadBytes(file, number16, 2) || !ReadInt32(file, &number32)) return 0;
    }
    b.keyColumn = column;
    b.useLinkedKeyValue = flag;
    // An unparsable or empty spare string leaves b with no selection.
    ReadSelection(spare, &b);
    SetAt(key, b);
  }
  // The capped count, which can be lower than the count stored in the stream.
  return static_cast<int>(count);
}

// Example: "ab" appends 01 02 00 00 00 'a' 'b', 7 bytes; a null value appends 00 and a zero
// length, 5 bytes.
void AppendRecordKeyValue(std::string* key, const char* value, size_t length) {
  key->push_back(value ? '\1' : '\0');
  PutU32(key, value ? static_cast<uint32_t>(length) : 0);
  if (value) key->append(value, length);
}

std::string DescribeRecordKey(std::string_view key) {
  ByteReader in(key.data(), key.size());
  std::string text;
  // Stops at the end of the key or at the first failed read.
  while (!in.AtEnd() && in.ok()) {
    const bool present = in.U8() != 0;
    const std::string_view value = TakeBytes(in);
    if (!text.empty()) text += ", ";
    // A NULL value and "x" give "NULL, x".
    text += present ? std::string(value) : std::string("NULL");
  }
  return text;
}

AString MakeDbBindingKey(const AString& source, const AString& table) {
  AString key;
  // "Sales" and "Orders" give "Sales;;;;Orders".
  key.Format("%s;;;;%s", source.GetData(), table.GetData());
  return key;
}

AString SplitDbBindingKey(const AString& key, AString* table) {
  // Splits at the first ";;;;". A key without one gives an empty source and leaves *table
  // unchanged.
  const int at = key.Find(";;;;");
  if (at < 0) return AString();
  if (table) *table = key.Mid(at + 4);
  return key.Left(at);
}

