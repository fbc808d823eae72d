// The folders of the data files: counters, choose lists, text data files and
// the database lists. Each ends with '/'; they follow the settings (counters,
// text files and choose lists follow the foundation's folders, which the
// program sets from its settings; the program puts the database lists in
// the user's own folder) and tests set them.
#pragma once

#include "foundation/string/astring.h"

enum class DataFolder { kCounters, kChooseLists, kTextFiles, kDbLists };

AString GetDataFolder(DataFolder kind);
// Sets a folder (a '/' added when missing); an empty text brings back the default.
void SetDataFolder(DataFolder kind, const AString& folder);
// The folder joined with a name ("%s%s").
AString DataFilePath(DataFolder kind, const AString& name);
// Makes a folder that does not exist yet, with its missing parents (the
// per-user data folders of a fresh profile are made when first written
// to); an existing one is left as it is. False, with errno telling why,
// when it is not a folder afterwards.
bool MakeMissingFolder(const AString& folder);
