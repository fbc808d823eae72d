// A search of a table's records by the text of one column, run by the
// database over the whole table in a binding's order: it finds records
// that were never read into the program, and costs the program only the
// records that match.
#pragma once

#include <string>
#include <vector>

#include "foundation/string/astring.h"

class COdbcConnection;

struct DbRecordSearch {
  AString table;
  AString keyColumn;  // the binding's: the records are in its order
  AString column;     // the column searched
  std::string text;   // in the driver's text (UTF-8)
  bool matchCase = false;
  bool wholeWord = false;
};

// The place (1-based) of the first record after place `after` whose value
// holds the text, going round to the first record when none after it does:
// 0 when no record holds it; -1 when the database cannot run the search
// (its reason in *why).
long long FindDbRecord(COdbcConnection& connection, const DbRecordSearch& search, long long after, AString* why);

// The places (1-based, in order) of every record whose value holds the
// text: false when the database cannot run the search (its reason in *why).
bool FindDbRecords(COdbcConnection& connection, const DbRecordSearch& search, std::vector<int>* places,
                   AString* why);

// Whether a value (the driver's text) holds the text as the search asks:
// with or without regard to case (letters A to Z), and, for whole words,
// with no letter or digit on either side (a byte of a character beyond
// ASCII counts as a letter).
bool DbValueHolds(const std::string& value, const DbRecordSearch& search);
