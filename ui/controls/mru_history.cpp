/*
 * Maps a key to its history file and reads and writes that file, cutting each entry to
 * kHistoryEntryLimit bytes without splitting a double-byte character.
 */
#include "ui/controls/mru_history.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "foundation/system/app_folders.h"
#include "foundation/codepage/codepage.h"
#include "platform/kernel/kernel.h"

std::string HistoryFilePath(const std::string& folder, const char* key) {
  return folder + "combomru" + key + ".bin";
}

std::string DefaultHistoryFolder() { return LocateAppFolders(ExecutableFolder()).perUser; }

AString CutHistoryEntry(const AString& text, int codePage) {
  const char* data = text.GetData();
  int keep = 0;
  while (keep < std::min(text.GetLength(), kHistoryEntryLimit)) {
    // A double-byte pair of a CJK code page counts as one step of two bytes: a pair starting at
    // byte 1023 would end at 1025, so the cut stops at 1023.
    const bool pair = keep + 1 < text.GetLength() && fdn_app::IsCjkCodePage(codePage) &&
                      fdn_app::IsDbcsCodePagePair(static_cast<BYTE>(data[keep]), static_cast<BYTE>(data[keep + 1]), codePage);
    const int n = pair ? 2 : 1;
    if (keep + n > kHistoryEntryLimit) break;
    keep += n;
  }
  // A cut that ends in line ends would lose them to the line end written
  // after the entry: the entry would read back changed.
  while (keep > 0 && (data[keep - 1] == '\r' || data[keep - 1] == '\n')) --keep;
  return keep == text.GetLength() ? text : text.Left(keep);
}

std::vector<AString> ReadHistoryFile(const std::string& path, int maximum, int codePage) {
  std::vector<AString> entries;
  std::ifstream in(path, std::ios::binary);
  if (!in) return entries;
  std::string line;
  // Whole lines: an entry as long as the limit comes back as one entry.
  while (static_cast<int>(entries.size()) < maximum && std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    // Blank lines are skipped and do not count toward the maximum.
    if (line.empty()) continue;
    AString entry = CutHistoryEntry(AString(static_cast<int>(line.size()), line.data()), codePage);
    if (!entry.IsEmpty()) entries.push_back(entry);
  }
  return entries;
}

bool WriteHistoryFile(const std::string& path, const std::vector<AString>& entries) {
  // The attribute is cleared before writing and set to hidden again only after a successful
  // rename.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  // Written to a side file first and renamed over the history only when every write and the close
  // succeed, so a failed write leaves the old file; the side file is then removed.
  const std::string temporary = path + ".new";
  std::FILE* out = std::fopen(temporary.c_str(), "wb");
  if (!out) return false;
  bool ok = true;
  for (const AString& entry : entries) {
    if (entry.IsEmpty()) continue;
    ok = ok && std::fwrite(entry.GetData(), 1, static_cast<size_t>(entry.GetLength()), out) ==
                   static_cast<size_t>(entry.GetLength());
    ok = ok && std::fputs("\r\n", out) >= 0;
  }
  ok = std::fclose(out) == 0 && ok;
  if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
  return true;
}
