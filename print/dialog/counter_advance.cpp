/*
 * Works out which fields take their value from a counter file and step it. It makes missing
 * counter files from the fields' own values, checks that the stepped files can be read, and after
 * a run writes each file once, advanced by the run's quantity, then copies the new value into
 * every field naming that file. CounterFolderLock is separate: it holds an exclusive flock on the
 * counter folder for its lifetime, and none of the functions here take it themselves.
 */
#include "print/dialog/counter_advance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <map>

#include "datasource/counter/counter_text.h"
#include "datasource/counter_file.h"
#include "datasource/data_folders.h"
#include "document/layout_shell.h"
#include "fields/model/field_data.h"
#include "fields/model/field_kinds.h"
#include "fields/services/field_services.h"

namespace {

// The step and kind of a Counter File field that counts; false otherwise.
struct CounterUse {
  int increment = 0;
  int kind = 0;
  bool rollover = false;
  AString limit, reset;
};
// Only text and barcode fields with the counter-file source and a file name qualify. *use is
// filled even when the step is 0, and the function then returns false. A barcode with symbology 0
// always gets kind 0.
bool SteppedCounter(const CField& f, CounterUse* use) {
  if (f.dataSourceType != static_cast<int16_t>(DataSourceType::kCounterFile) || f.counterFile.IsEmpty()) return false;
  if (f.IsKind(FieldKind::kText)) {
    const auto& t = static_cast<const CTextField&>(f);
    *use = CounterUse{t.increment, t.counterType, t.rollover != 0, t.rolloverLimit, t.rolloverResetTo};
  } else if (f.IsKind(FieldKind::kBarcode)) {
    const auto& b = static_cast<const CBarcodeField&>(f);
    *use = CounterUse{b.increment, b.symbology == 0 ? 0 : b.counterType, b.rollover != 0, b.rolloverLimit,
                      b.rolloverResetTo};
  } else {
    return false;
  }
  return use->increment != 0;
}

AString CounterPath(const CField& f) { return DataFilePath(DataFolder::kCounters, f.counterFile); }

}  // namespace

// Releases only a lock that Take actually obtained.
CounterFolderLock::~CounterFolderLock() {
  if (fd_ >= 0) {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
}

// A held lock makes this return true at once. folderError_ is cleared on each attempt, so it stays
// 0 when the lock is contended.
bool CounterFolderLock::Take() {
  if (fd_ >= 0) return true;
  folderError_ = 0;
  const AString folder = GetDataFolder(DataFolder::kCounters);
  if (!MakeMissingFolder(folder)) {
    // MakeMissingFolder can fail without setting errno, and ENOTDIR is used then.
    folderError_ = errno ? errno : ENOTDIR;
    return false;
  }
  // O_CLOEXEC keeps the descriptor, and with it the lock, out of programs started by exec.
  const int fd = ::open(folder.GetData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    folderError_ = errno;
    return false;
  }
  // LOCK_NB fails at once instead of waiting. Any flock failure leaves folderError_ at 0, which
  // CounterLockFailure reports as another run holding the lock.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

AString CounterLockFailure(const CounterFolderLock& lock) {
  CLayoutShell* shell = LayoutShell();
  if (!lock.FolderError())
    return shell->TranslateUiString("The counter files are in use by another print run; try again when it is done.");
  AString text;
  text.Format(shell->TranslateUiString("The counter files folder %s cannot be opened: %s").GetData(),
              GetDataFolder(DataFolder::kCounters).GetData(), std::strerror(lock.FolderError()));
  return text;
}

// Unlike SteppedCounter, this also covers fields whose step is 0.
bool CreateMissingCounterFiles(const CFieldList& fields, AString* reason) {
  for (const auto& f : fields) {
    if (f->dataSourceType != static_cast<int16_t>(DataSourceType::kCounterFile) || f->counterFile.IsEmpty()) continue;
    if (!f->IsKind(FieldKind::kText) && !f->IsKind(FieldKind::kBarcode)) continue;
    const AString path = CounterPath(*f);
    struct stat st{};
    // Only a file that is absent (ENOENT) is made. Any other stat error is skipped and left for
    // the read checks.
    if (::stat(path.GetData(), &st) == 0 || errno != ENOENT) continue;
    CCounterFileData data;
    GetFieldData(data.value, *f);
    if (data.value.IsWide()) data.value.ConvertToMultiByte(GetFieldDataCodePage(*f, nullptr));
    // A field without a value has no number to start from: its file stays
    // missing and the run says it cannot be read.
    if (data.value.IsEmpty()) continue;
    // errno is cleared so that only the write's error is reported, with EIO when the write set
    // none.
    errno = 0;
    if (!WriteCounterFile(path.GetData(), data)) {
      reason->Format(LayoutShell()->TranslateUiString("The counter file %s could not be made: %s").GetData(),
                     path.GetData(), std::strerror(errno ? errno : EIO));
      return false;
    }
  }
  return true;
}

bool UsesSteppedCounterFiles(const CFieldList& fields) {
  CounterUse use;
  for (const auto& f : fields)
    if (SteppedCounter(*f, &use)) return true;
  return false;
}

bool CounterFilesReadable(const CFieldList& fields, AString* reason) {
  CounterUse use;
  for (const auto& f : fields) {
    if (!SteppedCounter(*f, &use)) continue;
    CCounterFileData data;
    const AString path = CounterPath(*f);
    if (!ReadCounterFileContent(path.GetData(), &data) || data.value.IsEmpty()) {
      reason->Format("The counter file %s cannot be read.", path.GetData());
      return false;
    }
  }
  return true;
}

int AdvanceCounterFiles(CFieldList& fields, int quantity, bool* changed, AString* reason) {
  // A quantity of 0 or less changes nothing, not even printFlag1.
  if (quantity <= 0) return 1;
  int result = 1;
  // Each counter file advances once, however many fields show it.
  std::map<std::string, AString> advanced;
  for (auto& f : fields) {
    // printFlag1 is cleared on every field, including those without counters.
    f->printFlag1 = 0;
    CounterUse use;
    if (!SteppedCounter(*f, &use)) continue;
    const std::string name = f->counterFile.GetData();
    // The map is keyed on the counter file name, so later fields naming the same file get the
    // stored value without reading the file again.
    if (const auto it = advanced.find(name); it != advanced.end()) {
      SetFieldData(*f, it->second);
      *changed = true;
      continue;
    }
    const AString path = CounterPath(*f);
    CCounterFileData data;
    // Never stepped from a value that was not read: the serial numbers
    // would start again.
    if (!ReadCounterFileContent(path.GetData(), &data) || data.value.IsEmpty()) {
      // A failed file is not stored in the map, so each later field naming it tries again. *reason
      // keeps only the last failure.
      reason->Format("The counter file %s cannot be read; it was not advanced.", path.GetData());
      result = 0;
      continue;
    }
    // The next run starts with the value the label after this run's last
    // would have carried, roll-overs included.
    data.value =
        CounterTextAtLabel(data.value, quantity, use.increment, use.kind, use.rollover, use.limit, use.reset);
    if (!WriteCounterFile(path.GetData(), data)) {
      reason->Format("The counter file %s could not be written.", path.GetData());
      result = 0;
      continue;
    }
    SetFieldData(*f, data.value);
    advanced.emplace(name, data.value);
    *changed = true;
  }
  return result;
}
