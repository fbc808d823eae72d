/*
 * Puts the Win32 spooler calls for enumerating, adding, opening and printing to printers on top of
 * plain files and CUPS queues. Printers are gathered on each call from four sources: the built-in
 * entry, the profile's [Devices] section, those added by AddPrinterA, and the server's queues. A
 * handle is a counter value keyed in one map, guarded by one mutex, and each handle holds at most
 * one job. Calls must come in order: StartDocPrinterA creates a temporary file, WritePrinter
 * appends to it, and EndDocPrinter flushes it and then renames it onto the target file or streams
 * it to the CUPS queue. ClosePrinter and AbortPrinter delete an undelivered file.
 */
#include "platform/spool/spool.h"

#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/printer_settings.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/kernel_errors.h"
#include "platform/spool/cups_job.h"
#include "platform/spool/cups_queues.h"
#include "platform/spool/spool_internal.h"

namespace {

using spool::Destination;
using spool::Printer;

// One document in progress on a handle, owned by its Open entry until EndDocPrinter takes it out,
// AbortPrinter resets it or ClosePrinter erases the handle.
struct Job {
  DWORD id = 0;
  std::string docName;
  std::string target;    // the file that receives the bytes, or the CUPS queue
  std::string tempPath;  // the bytes gather here until the job ends
  // The stream over tempPath; EndDocPrinter closes it and sets it to null before delivery, so
  // DropJob does not close it again.
  FILE* file = nullptr;
  // True when target names a CUPS queue: the bytes are then sent by SendRaw instead of being
  // renamed into place.
  bool cups = false;
  // Only Start/EndPagePrinter look at this flag; WritePrinter accepts bytes outside a page as
  // well.
  bool inPage = false;
};

// An open handle: a copy of the printer found when it was opened, and at most one job.
struct Open {
  Printer printer;
  std::unique_ptr<Job> job;
};

// State shared by every call; `added`, `handles` and the two counters are touched only while
// `lock` is held.
struct Spooler {
  std::mutex lock;
  std::vector<Printer> added;
  std::map<uintptr_t, Open> handles;
  // Handles are these counter values cast to HANDLE, starting at 0x7000 so none is null; each open
  // takes the next value.
  uintptr_t nextHandle = 0x7000;
  // Job ids start at 1 so that a successful StartDocPrinterA never returns 0, which is what a
  // failure returns.
  DWORD nextJob = 1;
};

// Made on first use and never freed, so no destructor runs for it at exit; the static's
// initialisation is thread-safe.
Spooler& Spool() {
  static Spooler* spooler = new Spooler;
  return *spooler;
}

// Sets the thread's last error and returns FALSE (0); StartDocPrinterA returns this as its job id
// of 0 on failure.
BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// A queue without a device URI gets the port "cups:<name>", and one without a make and model gets
// the driver "CUPS".
Printer PrinterOf(const spool::CupsQueue& q) {
  return {q.name, q.deviceUri.empty() ? "cups:" + q.name : q.deviceUri,
          q.makeAndModel.empty() ? std::string("CUPS") : q.makeAndModel, Destination::Cups};
}

// The queues of the print server, when one answers.
std::vector<Printer> CupsPrinters() {
  std::vector<Printer> printers;
  for (const spool::CupsQueue& q : spool::CupsQueues()) printers.push_back(PrinterOf(q));
  return printers;
}

// Printers of the profile's [Devices] section: "name=driver,port", where a
// port holding a '/' is a file that receives the jobs.
std::vector<Printer> ProfilePrinters() {
  std::vector<Printer> printers;
  // With a null key, GetProfileStringA fills the buffer with the section's key names, each ending
  // in a zero, and an empty name ends the list; the loop stops at the copied count or at that
  // empty name.
  std::vector<char> keys(32768);
  const DWORD n = GetProfileStringA("Devices", nullptr, "", keys.data(), static_cast<DWORD>(keys.size()));
  for (size_t at = 0; at < n && keys[at];) {
    const std::string name(&keys[at]);
    at += name.size() + 1;
    char value[1024] = {};
    GetProfileStringA("Devices", name.c_str(), "", value, sizeof value);
    const std::string v(value);
    const size_t comma = v.find(',');
    const std::string driver = v.substr(0, comma);
    // Without a comma the whole value is the driver and the port is "FILE:". For example,
    // "Laser=laserdrv,/tmp/out.prn" gives the driver "laserdrv", the port "/tmp/out.prn" and
    // Destination::File.
    const std::string port = comma == std::string::npos ? "FILE:" : v.substr(comma + 1);
    printers.push_back({name, port, driver,
                        port.find('/') != std::string::npos ? Destination::File : Destination::AskForFile});
  }
  return printers;
}

// Always the first local printer; its "FILE:" port means each job must name an output file.
Printer BuiltIn() { return {gdi::kBuiltInPrinter, "FILE:", "Tavrendel Page Printer", Destination::AskForFile}; }

// The order is built-in, profile, added, then server queues; the same name from two sources is
// listed twice.
std::vector<Printer> AllPrinters(bool local, bool connections) {
  std::vector<Printer> all;
  if (local) {
    all.push_back(BuiltIn());
    for (Printer& p : ProfilePrinters()) {
      // Registers default settings under each profile printer's name every time the list is built.
      gdi::RegisterPrinterSettings(p.name, gdi::PrinterSettings{});
      all.push_back(std::move(p));
    }
    // The lock is held only to copy `added`; the profile and server lookups run outside it.
    std::lock_guard<std::mutex> hold(Spool().lock);
    all.insert(all.end(), Spool().added.begin(), Spool().added.end());
  }
  if (connections)
    for (Printer& p : CupsPrinters()) all.push_back(std::move(p));
  return all;
}

}  // namespace

// The printers of this machine first, then the server's queue of that name
// (asked for alone: a print job finds its printer several times).
bool spool::FindPrinter(const char* name, Printer* out) {
  // Names compare without regard to case, and the first local match wins, so a local printer hides
  // a queue of the same name.
  if (!name) return false;
  for (const Printer& p : AllPrinters(true, false))
    if (strcasecmp(p.name.c_str(), name) == 0) {
      *out = p;
      return true;
    }
  const std::optional<spool::CupsQueue> queue = spool::FindCupsQueue(name);
  if (queue) *out = PrinterOf(*queue);
  return queue.has_value();
}

namespace {
using spool::FindPrinter;

// Packs structures and their strings into the caller's buffer.
class Packer {
 public:
  // Strings are written after `count` structures of `structSize`; Put has no bound of its own, so
  // stringBytes must cover every Put made.
  Packer(LPBYTE buffer, size_t structSize, size_t count, size_t stringBytes)
      : buffer_(buffer), strings_(reinterpret_cast<char*>(buffer) + structSize * count),
        needed_(structSize * count + stringBytes) {}
  size_t Needed() const { return needed_; }
  LPSTR Put(const std::string& s) {
    char* at = strings_;
    std::memcpy(at, s.c_str(), s.size() + 1);
    strings_ += s.size() + 1;
    return at;
  }
  template <class T>
  T* At(size_t i) {
    return reinterpret_cast<T*>(buffer_) + i;
  }

 private:
  LPBYTE buffer_;
  char* strings_;
  size_t needed_;
};

// Sets *needed to the full size every time; a null or too small buffer fails with
// ERROR_INSUFFICIENT_BUFFER and *returned 0, so a caller can ask first with size 0. With nothing
// to pack, total is 0 and a null buffer succeeds.
template <class Fill>
BOOL Pack(size_t structSize, size_t count, size_t stringBytes, LPBYTE buffer, DWORD bufferSize, LPDWORD needed,
          LPDWORD returned, Fill fill) {
  const size_t total = structSize * count + stringBytes;
  if (needed) *needed = static_cast<DWORD>(total);
  if (returned) *returned = 0;
  if (bufferSize < total || (!buffer && total > 0)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  Packer packer(buffer, structSize, count, stringBytes);
  fill(packer);
  if (returned) *returned = static_cast<DWORD>(count);
  return TRUE;
}

// Callers hold Spool().lock; the pointer stays valid until the handle's entry is erased.
Open* FindOpen(HANDLE h) {
  auto it = Spool().handles.find(reinterpret_cast<uintptr_t>(h));
  return it == Spool().handles.end() ? nullptr : &it->second;
}

// Takes the lock itself, so callers must not hold it, since std::mutex is not recursive.
HANDLE NewHandle(const Printer& p) {
  std::lock_guard<std::mutex> hold(Spool().lock);
  const uintptr_t id = Spool().nextHandle++;
  Spool().handles[id] = Open{p, nullptr};
  return reinterpret_cast<HANDLE>(id);
}

// Closes the stream if it is still open and deletes the gathered bytes; this runs on every path
// where the job is not renamed into place.
void DropJob(Job& job) {
  if (job.file) std::fclose(job.file);
  job.file = nullptr;
  if (!job.tempPath.empty()) ::unlink(job.tempPath.c_str());
}

// A raw job's gathered bytes to its queue, as the printer takes them.
bool SendRaw(const Job& job) {
  // Reads the temporary file back in 64 KiB pieces; the raw type makes the server pass the bytes
  // to the printer unfiltered. It stops at the first failed write, and Finish runs only if every
  // write succeeded.
  FILE* in = std::fopen(job.tempPath.c_str(), "rb");
  if (!in) return false;
  spool::CupsJob cups;
  bool ok = cups.Start(job.target, job.docName.empty() ? std::string("Tavrendel") : job.docName,
                       "application/vnd.cups-raw", {});
  uint8_t buffer[65536];
  size_t n;
  while (ok && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0) ok = cups.Write({buffer, n});
  std::fclose(in);
  return ok && cups.Finish();
}

// "/a/b.prn" gives "/a", "/x" gives "/" and "out.prn" gives ".". The temporary file sits in the
// target's folder so that the later rename stays on one file system.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

}  // namespace

BOOL EnumPrintersA(DWORD flags, LPSTR, DWORD level, LPBYTE buffer, DWORD bufferSize, LPDWORD needed,
                   LPDWORD returned) {
  if (level != 1 && level != 2) return Fail(ERROR_INVALID_PARAMETER);
  // PRINTER_ENUM_NAME lists everything; LOCAL or DEFAULT adds the local printers and CONNECTIONS
  // adds the queues. The server name argument is ignored.
  const bool all = flags & PRINTER_ENUM_NAME;
  std::vector<Printer> printers =
      AllPrinters(all || (flags & (PRINTER_ENUM_LOCAL | PRINTER_ENUM_DEFAULT)), all || (flags & PRINTER_ENUM_CONNECTIONS));
  // DEFAULT alone keeps only the first entry, which is the built-in printer, because DEFAULT also
  // lists the local printers.
  if ((flags & PRINTER_ENUM_DEFAULT) && !all && printers.size() > 1) printers.resize(1);
  size_t strings = 0;
  for (const Printer& p : printers) {
    // These counts must match the Puts below byte for byte. For example, at level 1 the name "P"
    // with the driver "d" needs "P,d," (5 bytes), "P" (2 bytes) and an empty comment (1 byte): 8
    // bytes.
    if (level == 1)
      strings += (p.name + "," + p.driver + ",").size() + 1 + p.name.size() + 1 + 1;
    else
      strings += p.name.size() + 1 + p.port.size() + 1 + p.driver.size() + 1 + std::strlen("RAW") + 1 + 1;
  }
  const size_t structSize = level == 1 ? sizeof(PRINTER_INFO_1A) : sizeof(PRINTER_INFO_2A);
  return Pack(structSize, printers.size(), strings, buffer, bufferSize, needed, returned, [&](Packer& packer) {
    for (size_t i = 0; i < printers.size(); ++i) {
      const Printer& p = printers[i];
      if (level == 1) {
        PRINTER_INFO_1A* info = packer.At<PRINTER_INFO_1A>(i);
        *info = {};
        info->pDescription = packer.Put(p.name + "," + p.driver + ",");
        info->pName = packer.Put(p.name);
        info->pComment = packer.Put("");
      } else {
        PRINTER_INFO_2A* info = packer.At<PRINTER_INFO_2A>(i);
        *info = {};
        info->pPrinterName = packer.Put(p.name);
        info->pPortName = packer.Put(p.port);
        info->pDriverName = packer.Put(p.driver);
        info->pDatatype = packer.Put("RAW");
        info->pComment = packer.Put("");
        // Server queues are marked as network printers and all the others as local.
        info->Attributes = p.destination == Destination::Cups ? PRINTER_ATTRIBUTE_NETWORK : PRINTER_ATTRIBUTE_LOCAL;
      }
    }
  });
}

BOOL EnumPortsA(LPSTR, DWORD level, LPBYTE buffer, DWORD bufferSize, LPDWORD needed, LPDWORD returned) {
  if (level != 1) return Fail(ERROR_INVALID_PARAMETER);
  // "FILE:" comes first, then each port of every printer not already listed, compared without
  // regard to case, in listing order.
  std::vector<std::string> ports{"FILE:"};
  for (const Printer& p : AllPrinters(true, true)) {
    bool seen = false;
    for (const std::string& q : ports) seen |= strcasecmp(q.c_str(), p.port.c_str()) == 0;
    if (!seen) ports.push_back(p.port);
  }
  size_t strings = 0;
  for (const std::string& s : ports) strings += s.size() + 1;
  return Pack(sizeof(PORT_INFO_1A), ports.size(), strings, buffer, bufferSize, needed, returned, [&](Packer& packer) {
    for (size_t i = 0; i < ports.size(); ++i) packer.At<PORT_INFO_1A>(i)->pName = packer.Put(ports[i]);
  });
}

HANDLE AddPrinterA(LPSTR, DWORD level, LPBYTE printer) {
  const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(printer);
  // Needs level 2 with a non-empty name and a port; a name that matches any local printer or queue
  // is refused.
  if (level != 2 || !info || !info->pPrinterName || !*info->pPrinterName || !info->pPortName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Printer existing;
  if (FindPrinter(info->pPrinterName, &existing)) {
    SetLastError(ERROR_PRINTER_ALREADY_EXISTS);
    return nullptr;
  }
  Printer p{info->pPrinterName, info->pPortName, info->pDriverName ? info->pDriverName : "",
            std::strchr(info->pPortName, '/') ? Destination::File : Destination::AskForFile};
  {
    std::lock_guard<std::mutex> hold(Spool().lock);
    // The printer is kept in memory only, in `added`, and the returned handle is open as if by
    // OpenPrinterA.
    Spool().added.push_back(p);
  }
  gdi::RegisterPrinterSettings(p.name, gdi::PrinterSettings{});
  return NewHandle(p);
}

BOOL DeletePrinter(HANDLE printer) {
  std::lock_guard<std::mutex> hold(Spool().lock);
  Open* open = FindOpen(printer);
  if (!open) return Fail(ERROR_INVALID_HANDLE);
  auto& added = Spool().added;
  // Only printers added by AddPrinterA can be removed; the handle stays open afterwards.
  for (auto it = added.begin(); it != added.end(); ++it)
    if (strcasecmp(it->name.c_str(), open->printer.name.c_str()) == 0) {
      added.erase(it);
      return TRUE;
    }
  return Fail(ERROR_INVALID_PRINTER_NAME);
}

BOOL OpenPrinterA(LPSTR name, HANDLE* printer, PRINTER_DEFAULTSA*) {
  if (!printer) return Fail(ERROR_INVALID_PARAMETER);
  *printer = nullptr;
  Printer p;
  if (!FindPrinter(name, &p)) return Fail(ERROR_INVALID_PRINTER_NAME);
  *printer = NewHandle(p);
  return TRUE;
}

BOOL ClosePrinter(HANDLE printer) {
  std::lock_guard<std::mutex> hold(Spool().lock);
  Open* open = FindOpen(printer);
  if (!open) return Fail(ERROR_INVALID_HANDLE);
  if (open->job) DropJob(*open->job);  // a job never ended is not delivered
  Spool().handles.erase(reinterpret_cast<uintptr_t>(printer));
  return TRUE;
}

DWORD StartDocPrinterA(HANDLE printer, DWORD level, LPBYTE docInfo) {
  std::lock_guard<std::mutex> hold(Spool().lock);
  Open* open = FindOpen(printer);
  if (!open) return Fail(ERROR_INVALID_HANDLE);
  const auto* doc = reinterpret_cast<const DOC_INFO_1A*>(docInfo);
  if (level != 1 || !doc) return Fail(ERROR_INVALID_PARAMETER);
  // One job per handle; only the "RAW" datatype, or none, is accepted.
  if (open->job) return Fail(ERROR_INVALID_PRINTER_STATE);
  if (doc->pDatatype && strcasecmp(doc->pDatatype, "RAW") != 0) return Fail(ERROR_NOT_SUPPORTED);

  auto job = std::make_unique<Job>();
  job->docName = doc->pDocName ? doc->pDocName : "";
  // The target is chosen in order: the document's output file, then a file port, then the CUPS
  // queue.
  if (doc->pOutputFile && *doc->pOutputFile) {
    job->target = doc->pOutputFile;
  } else if (open->printer.destination == Destination::File) {
    job->target = open->printer.port;
  } else if (open->printer.destination == Destination::Cups) {
    job->target = open->printer.name;
    job->cups = true;
  } else {
    return Fail(ERROR_INVALID_PARAMETER);  // a "FILE:" port needs an output file
  }
  // The bytes gather beside the destination (or in the temporary folder for
  // a queue) and reach the destination only when the job ends.
  std::string pattern = (job->cups ? std::string("/tmp") : FolderOf(job->target)) + "/.tavjob-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkstemp replaces the six X's, then creates and opens a file with a unique name.
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return Fail(ErrorFromErrno(errno));
  job->tempPath = name.data();
  job->file = ::fdopen(fd, "wb");
  if (!job->file) {
    ::close(fd);
    ::unlink(job->tempPath.c_str());
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
  job->id = Spool().nextJob++;
  const DWORD id = job->id;
  open->job = std::move(job);
  return id;
}

BOOL StartPagePrinter(HANDLE printer) {
  std::lock_guard<std::mutex> hold(Spool().lock);
  Open* open = FindOpen(printer);
  if (!open) return Fail(ERROR_INVALID_HANDLE);
  if (!open->job || open->job->inPage) return Fail(ERROR_INVALID_PRINTER_STATE);
  open->job->inPage = true;
  return TRUE;
}

// A zero count succeeds without writing. A short write reports the bytes written and fails with
// errno, or with EIO when errno is 0.
BOOL WritePrinter(HANDLE printer, LPVOID buffer, DWORD count, LPDWORD written) {
  if (written) *written = 0;
  std::lock_guard<std::mutex> hold(Spool().lock);
  Open* open = FindOpen(printer);
  if (!open) return Fail(ERROR_INVALID_HANDLE);
  if (!open->job || !open->job->file) return Fail(ERROR_INVALID_PRINTER_STATE);
  if (count > 0 && !buffer) return Fail(ERROR_INVALID_PARAMETER);
  const size_t n = count ? std::fwrite(buffer, 1, count, open->job->file) : 0;
  if (written) *written = static_cast<DWORD>(n);
  if (n != count) return Fail(ErrorFromErrno(errno ? errno : EIO));
  return TRUE;
}

BOOL EndPagePrinter(HANDLE printer) {
  std::lock_guard<std::mutex> hold(Spool().lock);
  Open* open = FindOpen(printer);
  if (!open) return Fail(ERROR_INVALID_HANDLE);
  if (!open->job || !open->job->inPage) return Fail(ERROR_INVALID_PRINTER_STATE);
  open->job->inPage = false;
  return TRUE;
}

BOOL EndDocPrinter(HANDLE printer) {
  // The job is taken out under the lock and the slow flush, fsync and delivery run without it, so
  // the handle has no job from here on, even on failure.
  std::unique_ptr<Job> job;
  {
    std::lock_guard<std::mutex> hold(Spool().lock);
    Open* open = FindOpen(printer);
    if (!open) return Fail(ERROR_INVALID_HANDLE);
    if (!open->job) return Fail(ERROR_INVALID_PRINTER_STATE);
    job = std::move(open->job);
  }
  // fsync before the rename makes sure the file that appears at the target has its bytes on disk.
  const bool flushed = std::fflush(job->file) == 0 && ::fsync(::fileno(job->file)) == 0;
  const bool closed = std::fclose(job->file) == 0;
  job->file = nullptr;
  if (!flushed || !closed) {
    const DWORD error = ErrorFromErrno(errno ? errno : EIO);
    DropJob(*job);
    return Fail(error);
  }
  // A failed send is reported as ERROR_NOT_SUPPORTED; the temporary file is deleted either way.
  if (job->cups) {
    const bool sent = SendRaw(*job);
    DropJob(*job);
    return sent ? TRUE : Fail(ERROR_NOT_SUPPORTED);
  }
  // rename replaces an existing target in one step; on success the temporary path no longer
  // exists, so there is nothing to drop.
  if (std::rename(job->tempPath.c_str(), job->target.c_str()) != 0) {
    const DWORD error = ErrorFromErrno(errno);
    DropJob(*job);
    return Fail(error);
  }
  return TRUE;
}

BOOL AbortPrinter(HANDLE printer) {
  std::lock_guard<std::mutex> hold(Spool().lock);
  Open* open = FindOpen(printer);
  if (!open) return Fail(ERROR_INVALID_HANDLE);
  if (!open->job) return Fail(ERROR_INVALID_PRINTER_STATE);
  DropJob(*open->job);
  open->job.reset();
  return TRUE;
}
