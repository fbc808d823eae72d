// What the label print job keeps for printers driven in their own language:
// the fonts and graphics such a printer holds in its memory between jobs
// (map files per printer in the work folder), the choice of a memory slot
// for the next download, the key under which a field's picture is sent once
// per job, and the grouping of overlapping fields into one picture.
//
// No writer of a printer language is part of the program; these serve the
// page-output slots such a writer would fill.
#pragma once

#include <memory>
#include <vector>

#include "fields/model/field_kinds.h"
#include "fields/model/field_list.h"
#include "print/job/print_context.h"

// The map files of the setup's printer: "<work folder><model>-<port>-fnt.map"
// and "...-grfx.map", with the characters a file name cannot hold removed.
AString FontMapPath(const CLabelSetup& setup);
AString GraphicsMapPath(const CLabelSetup& setup);

// Empty the map, then read the printer's map file into it. 1 when read or
// when the context skips the map; 0 when the file does not exist or cannot
// be read.
int LoadFontMap(StringMap& map, const CPrintJob& job);
int LoadGraphicsMap(StringMap& map, const CPrintJob& job);
// Write the map to the printer's map file; 1 when written.
int SaveFontMap(const StringMap& map, const CPrintJob& job);
int SaveGraphicsMap(const StringMap& map, const CPrintJob& job);
// Drops the fonts no field of the list prints with; the number dropped.
int PruneFontMap(StringMap& map, const CFieldList& fields);

// The printer memory slot for the next downloaded font or graphic: a slot
// whose content the current page does not use (fonts given up before
// graphics, the lowest slot first), else a slot never used, else -1. The
// slot taken from the graphics map is removed from it.
int ChoosePrinterMemorySlot(CPrintJob& job);

// The key under which the field's picture is sent to the printer (its
// appearance key) and its length; 0 and an empty key for a text field
// printed in a printer font, which needs no picture.
int GetFieldGraphicKey(const CField& field, AString& key);

// A printer language draws an ITF-14 symbol without its bearer frame: for
// each ITF-14 field with bearers, a box of the bearers' thickness around
// the bars (top and bottom only without side bearers) joins the list after
// it. The number of boxes added.
int AddBarcodeBoxFields(CFieldList& fields, const CLabelSetup& setup);

// Fields whose regions overlap, printed as one picture; the group owns them.
class CFieldCluster {
 public:
  std::vector<std::unique_ptr<CField>> fields;
};
// The picture field that stands for a group on the label.
class CFieldGroupImage : public CImageField {
 public:
  CFieldCluster cluster;
};

// The fields of the list whose regions reach each other (through the overlap
// test, directly or through other fields), among those selected (one flag
// per field), leave the list and go into groups, each group standing at the
// head of the list as one picture field. The number of groups.
int ClusterOverlappingFields(CFieldList& fields, const std::vector<char>& selected);
// The grouping of a printer-language label: the fields that overlap the
// label's own area and those that overlap them. The number of groups.
int GroupOverlappingFields(CFieldList& fields, const CLabelSetup& setup, const CPrintJob& job);
