/*
 * Answers printer metric questions from two process-wide caches behind one mutex and fills them
 * from the spooler on a miss. GetPrinterMetrics opens the printer, takes its current settings and
 * reads the device capabilities from an information context made on them. GetPrinterResolution has
 * its own cache and falls back to the metrics cache, then to a device context on the device's
 * defaults. The spooler is asked outside the lock, so two threads missing together may both ask,
 * and the later write wins. ForgetPrinterMetrics erases the entries so the next call asks again.
 */
#include "foundation/system/printer_metrics.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/comdlg/comdlg.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_owners.h"
#include "platform/spool/spool.h"

FOUNDATION_BEGIN

namespace {

struct MetricsCache {
  std::mutex lock;
  std::map<std::string, PrinterMetrics> byName;
  // Resolutions asked of a device context alone, without opening the
  // printer for its settings.
  std::map<std::string, POINT> resolutions;
};

MetricsCache& Cache() {
  // A function-local static, built once on first use.
  static MetricsCache cache;
  return cache;
}

struct PrinterCloser {
  void operator()(HANDLE printer) const { ClosePrinter(printer); }
};
using UniquePrinter = std::unique_ptr<std::remove_pointer_t<HANDLE>, PrinterCloser>;

// The printer's current settings; none when the spooler gives none.
std::optional<DEVMODEA> CurrentSettings(HANDLE printer, const char* name) {
  LPSTR device = const_cast<LPSTR>(name);
  const LONG size = DocumentPropertiesA(nullptr, printer, device, nullptr, nullptr, 0);
  // A settings block larger than DEVMODEA, with driver bytes after it, gives no settings, since
  // the output goes into a plain DEVMODEA.
  if (size <= 0 || static_cast<size_t>(size) > sizeof(DEVMODEA)) return std::nullopt;
  DEVMODEA mode{};
  if (DocumentPropertiesA(nullptr, printer, device, &mode, nullptr, DM_OUT_BUFFER) != IDOK) return std::nullopt;
  return mode;
}

// 64-bit arithmetic keeps dots * 1000 from overflowing; 5100 dots at 600 dpi give 8500 mils, and a
// dpi of 0 gives 0.
int Mils(int dots, int dpi) { return dpi > 0 ? static_cast<int>(int64_t{dots} * 1000 / dpi) : 0; }

bool AskSpooler(const char* name, PrinterMetrics* m) {
  // Opening the printer makes the spooler's printers (the profile's, the
  // CUPS queues) known to device contexts, and gives its current settings.
  // A printer that has only a device context is asked without them.
  HANDLE opened = nullptr;
  // When opening fails the owner holds null, no settings are taken and the context is made on the
  // driver's defaults.
  const UniquePrinter printer(OpenPrinterA(const_cast<LPSTR>(name), &opened, nullptr) ? opened : nullptr);
  const std::optional<DEVMODEA> mode = printer ? CurrentSettings(printer.get(), name) : std::nullopt;
  const UniqueDc owner(CreateICA("WINSPOOL", name, nullptr, mode ? &*mode : nullptr));
  HDC ic = owner.get();
  if (!ic) return false;
  m->dpiX = GetDeviceCaps(ic, LOGPIXELSX);
  m->dpiY = GetDeviceCaps(ic, LOGPIXELSY);
  m->pageWidth = GetDeviceCaps(ic, HORZRES);
  m->pageHeight = GetDeviceCaps(ic, VERTRES);
  m->physicalWidth = GetDeviceCaps(ic, PHYSICALWIDTH);
  m->physicalHeight = GetDeviceCaps(ic, PHYSICALHEIGHT);
  // Continuous stock on a tractor has no unprintable margin to step over.
  const bool tractor = mode && (mode->dmFields & DM_DEFAULTSOURCE) && mode->dmDefaultSource == DMBIN_TRACTOR;
  m->offsetX = tractor ? 0 : GetDeviceCaps(ic, PHYSICALOFFSETX);
  m->offsetY = tractor ? 0 : GetDeviceCaps(ic, PHYSICALOFFSETY);
  m->widthMils = Mils(m->physicalWidth, m->dpiX);
  m->heightMils = Mils(m->physicalHeight, m->dpiY);
  // Success needs both resolutions above 0; on false the caller keeps nothing.
  return m->dpiX > 0 && m->dpiY > 0;
}

}  // namespace

int GetPrinterMetrics(const char* printerName, PrinterMetrics* out) {
  *out = PrinterMetrics{};
  if (!printerName || !*printerName) return 0;
  MetricsCache& cache = Cache();
  {
    // The lock is released before the spooler is asked, so a slow printer does not hold up other
    // lookups.
    std::lock_guard<std::mutex> hold(cache.lock);
    if (auto it = cache.byName.find(printerName); it != cache.byName.end()) {
      *out = it->second;
      return 1;
    }
  }
  PrinterMetrics m;
  if (!AskSpooler(printerName, &m)) return 0;
  std::lock_guard<std::mutex> hold(cache.lock);
  cache.byName[printerName] = m;
  *out = m;
  return 1;
}

int GetPrinterDpiX(const char* printerName) {
  PrinterMetrics m;
  return GetPrinterMetrics(printerName, &m) ? m.dpiX : 0;
}

POINT GetPrinterDpi(const char* printerName) {
  PrinterMetrics m;
  // The result is ignored: a failed lookup leaves zeroed metrics, giving (0, 0).
  GetPrinterMetrics(printerName, &m);
  return POINT{m.dpiX, m.dpiY};
}

int GetPrinterResolution(const char* deviceName, POINT* out) {
  if (!deviceName || !out) return 0;
  MetricsCache& cache = Cache();
  {
    std::lock_guard<std::mutex> hold(cache.lock);
    if (auto it = cache.resolutions.find(deviceName); it != cache.resolutions.end()) {
      *out = it->second;
      return 1;
    }
    // A metrics-cache hit is answered without being copied into the resolution cache.
    if (auto it = cache.byName.find(deviceName); it != cache.byName.end()) {
      *out = POINT{it->second.dpiX, it->second.dpiY};
      return 1;
    }
  }
  // No printer is opened and no settings are passed, so the device's own defaults decide.
  const UniqueDc owner(CreateDCA("WINSPOOL", deviceName, nullptr, nullptr));
  if (!owner) return 0;
  const POINT dpi{GetDeviceCaps(owner.get(), LOGPIXELSX), GetDeviceCaps(owner.get(), LOGPIXELSY)};
  std::lock_guard<std::mutex> hold(cache.lock);
  cache.resolutions[deviceName] = dpi;
  *out = dpi;
  return 1;
}

void ForgetPrinterMetrics(const char* printerName) {
  MetricsCache& cache = Cache();
  std::lock_guard<std::mutex> hold(cache.lock);
  // A named printer is erased from both caches; null clears them entirely.
  if (printerName) {
    cache.byName.erase(printerName);
    cache.resolutions.erase(printerName);
  } else {
    cache.byName.clear();
    cache.resolutions.clear();
  }
}

FOUNDATION_END
