/*
 * Resolves and creates the folders that hold counters, choose lists, text files and database
 * lists. Each kind can carry its own folder, set under one mutex. When none is set, a process-wide
 * folder from the settings is used where the kind has one, else the program's folder plus a
 * default subfolder. MakeMissingFolder creates a resolved folder when it does not yet exist.
 */
#include "datasource/data_folders.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <string>
#include <mutex>
#include <optional>

#include "foundation/settings/process_settings.h"
#include "foundation/system/app_folders.h"
#include "platform/kernel/kernel.h"

namespace {

struct Folders {
  std::mutex lock;
  // Indexed by the DataFolder value cast to size_t, so each kind's value must stay below 4.
  std::array<AString, 4> set;  // empty: the default
};

Folders& TheFolders() {
  // A function-local static, so it is built on first use and is ready before any caller locks it.
  static Folders folders;
  return folders;
}

// The program's folder, ending in '/'.
AString ProgramFolder() {
  char path[4096] = {};
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  AString folder(static_cast<int>(n), path);
  const int slash = folder.ReverseFind('/');
  // With no '/' in the module path, including an empty one, the folder falls back to "./".
  return slash >= 0 ? folder.Left(slash + 1) : AString("./");
}

const char* DefaultSubfolder(DataFolder kind) {
  switch (kind) {
    case DataFolder::kCounters: return "CounterFiles/";
    case DataFolder::kChooseLists: return "ChooselistFiles/";
    case DataFolder::kTextFiles: return "TextFiles/";
    // Empty, so database lists sit directly in the program folder.
    case DataFolder::kDbLists: return "";
  }
  return "";
}

// The process-wide folder a data folder follows, if any (the database
// lists' folder is set on its own).
std::optional<FolderKind> SharedFolderOf(DataFolder kind) {
  switch (kind) {
    case DataFolder::kCounters: return FolderKind::kCounter;
    case DataFolder::kTextFiles: return FolderKind::kLinkedText;
    case DataFolder::kChooseLists: return FolderKind::kChooseList;
    case DataFolder::kDbLists: return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

AString GetDataFolder(DataFolder kind) {
  Folders& f = TheFolders();
  {
    std::lock_guard guard(f.lock);
    const AString& set = f.set[static_cast<size_t>(kind)];
    if (!set.IsEmpty()) return set;
  }
  // The counters, text files and choose lists follow the folders the
  // program sets from its settings.
  if (const auto shared = SharedFolderOf(kind); shared && !GetFolder(*shared).IsEmpty()) {
    return GetFolder(*shared);
  }
  return ProgramFolder() + DefaultSubfolder(kind);
}

void SetDataFolder(DataFolder kind, const AString& folder) {
  AString value = folder;
  // The trailing '/' lets DataFilePath append a name directly; an empty folder clears the kind's
  // setting and returns it to the fallbacks.
  if (!value.IsEmpty() && value.GetLastChar() != '/') value += '/';
  Folders& f = TheFolders();
  std::lock_guard guard(f.lock);
  f.set[static_cast<size_t>(kind)] = value;
}

AString DataFilePath(DataFolder kind, const AString& name) { return GetDataFolder(kind) + name; }

bool MakeMissingFolder(const AString& folder) {
  std::string path = folder.GetData();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  struct stat st{};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;
    return false;
  }
  // A stat failure other than not-found, such as no permission, is returned with stat's errno
  // intact.
  if (errno != ENOENT) return false;
  if (MakePrivateFolder(path)) return true;
  // Guarantees a nonzero errno for the caller when the create call failed without setting one.
  if (!errno) errno = ENOTDIR;
  return false;
}
