/*
 * Keeps, per printer, maps from font or graphic keys to memory-slot numbers held as text, stored
 * in files built from the work folder, printer model and port. The maps can be loaded, saved and
 * pruned. ChoosePrinterMemorySlot uses the job's graphics map and the current page's map to pick
 * where the next download goes, removing the entry it takes over. The file also reshapes field
 * lists for printer-language output. It inserts a bearer box after each ITF-14 barcode, and moves
 * fields that overlap into group picture fields: GroupOverlappingFields selects them and
 * ClusterOverlappingFields builds the groups.
 */
#include "print/job/printer_language.h"

#include <climits>
#include <cstring>
#include <cstdlib>
#include <set>

#include "document/layout_shell.h"
#include "fields/draw/font_keys.h"
#include "fields/geometry/field_geometry.h"
#include "foundation/geometry/links.h"
#include "foundation/geometry/rotation.h"
#include "foundation/util/file_names.h"
#include "foundation/util/text_files.h"
#include "platform/kernel/kernel.h"

namespace {

AString MapPath(const CLabelSetup& setup, const char* suffix) {
  AString name;
  // The work folder, model, port and suffix are joined with hyphens between the last three.
  name.Format("%s%s-%s-%s", LayoutShell()->WorkFolder().GetData(), setup.lastPrinterModel.GetData(),
              setup.lastPort.GetData(), suffix);
  RemoveInvalidFileNameChars(name, true);
  return name;
}

int LoadMap(StringMap& map, bool skip, const AString& path) {
  map.RemoveAll();
  // A skipped map is left empty and reported as loaded.
  if (skip) return 1;
  // A missing file returns 0 without any attempt to read it.
  if (GetFileAttributesA(path.GetData()) == INVALID_FILE_ATTRIBUTES) return 0;
  return LoadMapFile(path.GetData(), map);
}

int SlotOf(const AString& value) {
  const long slot = std::strtol(value.GetData(), nullptr, 10);
  // Text with no leading digits parses as 0; zero, negative or over-large values give 0, which
  // means no slot. For example "12" gives 12 and "abc" gives 0.
  return slot > 0 && slot <= INT_MAX ? static_cast<int>(slot) : 0;
}

// The graphics-map entry that the current page does not use, whose key
// holds `mark`, with the lowest slot; its key, empty when there is none.
AString FreeEntry(const StringMap& graphics, const StringMap* page, char mark, int* slot) {
  AString best, key, value, unused;
  // Starting at INT_MAX lets any valid slot win; on a tie, the entry met first in map order is
  // kept.
  int bestSlot = INT_MAX;
  MapPosition pos = graphics.IsEmpty() ? nullptr : kMapStart;
  while (pos) {
    graphics.GetNextAssoc(pos, key, value);
    // A mark of 0 accepts every key.
    if (mark && !std::strchr(key.GetData(), mark)) continue;
    if (page && page->Lookup(key, unused)) continue;
    const int s = SlotOf(value);
    if (s > 0 && s < bestSlot) {
      bestSlot = s;
      best = key;
    }
  }
  *slot = best.IsEmpty() ? 0 : bestSlot;
  return best;
}

}  // namespace

AString FontMapPath(const CLabelSetup& setup) { return MapPath(setup, "fnt.map"); }
AString GraphicsMapPath(const CLabelSetup& setup) { return MapPath(setup, "grfx.map"); }

int LoadFontMap(StringMap& map, const CPrintJob& job) {
  return LoadMap(map, job.skipFontMap, FontMapPath(*job.setup));
}
int LoadGraphicsMap(StringMap& map, const CPrintJob& job) {
  return LoadMap(map, job.skipGraphicsMap, GraphicsMapPath(*job.setup));
}
int SaveFontMap(const StringMap& map, const CPrintJob& job) {
  return SaveMapFile(FontMapPath(*job.setup).GetData(), map);
}
int SaveGraphicsMap(const StringMap& map, const CPrintJob& job) {
  return SaveMapFile(GraphicsMapPath(*job.setup).GetData(), map);
}

int PruneFontMap(StringMap& map, const CFieldList& fields) {
  std::vector<AString> unused;
  AString key, value;
  MapPosition pos = map.IsEmpty() ? nullptr : kMapStart;
  while (pos) {
    map.GetNextAssoc(pos, key, value);
    // Keys are collected first and removed after the walk, so the map never changes while it is
    // being iterated.
    if (!FieldListUsesFontKey(key, fields)) unused.push_back(key);
  }
  for (const AString& k : unused) map.RemoveKey(k);
  return static_cast<int>(unused.size());
}

int ChoosePrinterMemorySlot(CPrintJob& job) {
  // Without a graphics map no slot can be chosen.
  if (!job.graphicsMap) return -1;
  StringMap& graphics = *job.graphicsMap;
  const StringMap* page = job.pageMap.get();
  int slot = 0;
  // A font or graphic the page does not need gives its slot up, fonts first.
  for (char mark : {'@', '#'}) {
    const AString key = FreeEntry(graphics, page, mark, &slot);
    if (!key.IsEmpty()) {
      graphics.RemoveKey(key);
      return slot;
    }
  }
  // Reached only when nothing can be given up. Every listed slot counts as used here, including 0
  // for values that are not slot numbers.
  std::set<int> used;
  AString key, value;
  MapPosition pos = graphics.IsEmpty() ? nullptr : kMapStart;
  while (pos) {
    graphics.GetNextAssoc(pos, key, value);
    used.insert(SlotOf(value));
  }
  // The lowest free slot from 1 up: with slots 1, 2 and 4 in use and five slots in all, this
  // returns 3.
  for (int s = 1; s <= job.memorySlots; ++s)
    if (!used.count(s)) return s;
  // The last resort is any entry the page does not use, whatever its mark.
  const AString other = FreeEntry(graphics, page, 0, &slot);
  if (other.IsEmpty()) return -1;
  graphics.RemoveKey(other);
  return slot;
}

int GetFieldGraphicKey(const CField& field, AString& key) {
  key.Empty();
  // A text field printed in a printer font needs no picture.
  if (field.IsKind(FieldKind::kText) && TextFieldNeedsFontKey(static_cast<const CTextField&>(field))) return 0;
  field.GetAppearanceKey(key);
  return key.GetLength();
}

int AddBarcodeBoxFields(CFieldList& fields, const CLabelSetup&) {
  constexpr int16_t kItf14 = 11;
  int added = 0;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!fields[i]->IsKind(FieldKind::kBarcode)) continue;
    const auto& barcode = static_cast<const CBarcodeField&>(*fields[i]);
    if (barcode.symbology != kItf14 || barcode.bearerWidth <= 0) continue;
    auto box = std::make_unique<CBoxField>();
    box->foreColor = barcode.foreColor;
    box->width = barcode.width;
    // The box covers the bars plus one bearer above and one below: bars 500 high with bearers of
    // 50 give 600.
    box->height = barcode.barHeight + 2 * barcode.bearerWidth;
    box->horizontalLineWidth = barcode.bearerWidth;
    box->verticalLineWidth = barcode.itfNoSideBearers ? 0 : barcode.bearerWidth;
    // The bars sit below a human-readable text shown above them; the box
    // turns with the symbol about its position.
    const int down = barcode.hrAbove && barcode.showHr ? barcode.textHeight + barcode.textGap : 0;
    // The box's corner lies `down` below the barcode's offset and is turned about that offset by
    // the barcode's rotation divided by 1000.
    const POINT at = RotatePointScreen(barcode.offset.x, barcode.offset.y + down, barcode.rotation / 1000.0,
                                       barcode.offset.x, barcode.offset.y);
    box->offset = FieldPoint{at.x, at.y};
    box->SetRotation(barcode.rotation);
    // The pre-increment puts the box right after its barcode and makes the loop step over it.
    fields.insert(fields.begin() + static_cast<std::ptrdiff_t>(++i), std::move(box));
    ++added;
  }
  return added;
}

int ClusterOverlappingFields(CFieldList& fields, const std::vector<char>& selected) {
  std::vector<size_t> chosen;
  for (size_t i = 0; i < fields.size() && i < selected.size(); ++i)
    if (selected[i]) chosen.push_back(i);
  const int n = static_cast<int>(chosen.size());
  if (n == 0) return 0;
  // An n by n table of overlap results for the chosen fields, with 3 on the diagonal; IsLinked
  // reads it.
  std::vector<int> matrix(static_cast<size_t>(n) * n);
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b)
      matrix[static_cast<size_t>(a) * n + b] = a == b ? 3 : TestFieldOverlap(*fields[chosen[a]], *fields[chosen[b]]);
  // The group of each chosen field; a field reached from two groups joins them.
  std::vector<int> group(static_cast<size_t>(n), -1);
  int groups = 0;
  for (int a = 0; a < n; ++a) {
    // A field joined earlier keeps its group. When a link reaches a field already in another
    // group, that whole group is renumbered into this one. For example, fields 0 and 1 each link
    // only to 2: group 0 first holds fields 0 and 2, then both move to group 1, leaving group 0
    // empty.
    int target = group[a] >= 0 ? group[a] : groups++;
    group[a] = target;
    for (int b = 0; b < n; ++b) {
      if (b == a || !IsLinked(a, b, matrix.data(), n)) continue;
      if (group[b] >= 0 && group[b] != target) {
        const int merged = group[b];
        for (int& g : group)
          if (g == merged) g = target;
      }
      group[b] = target;
    }
  }
  // Each group's fields, in the list's order, leave the list.
  std::vector<std::unique_ptr<CFieldGroupImage>> images;
  std::vector<char> taken(fields.size(), 0);
  for (int g = 0; g < groups; ++g) {
    auto image = std::make_unique<CFieldGroupImage>();
    for (int a = 0; a < n; ++a) {
      if (group[a] != g) continue;
      // Moving leaves an empty pointer in the list, and `taken` marks it so that slot is dropped
      // below.
      image->cluster.fields.push_back(std::move(fields[chosen[a]]));
      taken[chosen[a]] = 1;
    }
    // Groups emptied by merging produce no picture.
    if (image->cluster.fields.empty()) continue;
    // The group's bounding rectangle gives the picture field's place and size.
    const RECT r = GetFieldListBoundingRect(image->cluster.fields, 0, 0, 0, 0);
    image->offset = FieldPoint{r.left, r.top};
    image->width = r.right - r.left;
    image->height = r.bottom - r.top;
    image->fileName = "ImgGrp";
    images.push_back(std::move(image));
  }
  CFieldList rest;
  // Group pictures come first, followed by the untouched fields in their original order.
  for (auto& image : images) rest.push_back(std::move(image));
  for (size_t i = 0; i < fields.size(); ++i)
    if (!taken[i]) rest.push_back(std::move(fields[i]));
  const int made = static_cast<int>(images.size());
  fields = std::move(rest);
  return made;
}

int GroupOverlappingFields(CFieldList& fields, const CLabelSetup& setup, const CPrintJob& job) {
  std::vector<char> candidate(fields.size(), 0);
  bool any = false;
  for (size_t i = 0; i < fields.size(); ++i) {
    // Candidates are printing fields that TestFieldLabelOverlap reports against the label.
    candidate[i] = !fields[i]->doNotPrint && TestFieldLabelOverlap(*fields[i], setup) ? 1 : 0;
    any |= candidate[i] != 0;
  }
  // With no candidates and no clustering required by the job, the list is left as it is.
  if (!any && !job.UsesOverlapClusters()) return 0;
  // The candidates, and every candidate another one overlaps (kinds 2, 3).
  std::vector<char> selected = candidate;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!candidate[i]) continue;
    for (size_t j = 0; j < fields.size(); ++j) {
      const int overlap = j == i || !candidate[j] ? 0 : TestFieldOverlap(*fields[i], *fields[j]);
      if (overlap == 2 || overlap == 3) selected[j] = 1;
    }
  }
  return ClusterOverlappingFields(fields, selected);
}
