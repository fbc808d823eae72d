// Device contexts: creation (memory, screen, printer, information), their
// table, capabilities, saved states, attributes and object selection.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <strings.h>
#include <unordered_set>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/gdi/black_bits.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/print_document.h"
#include "platform/kernel/kernel_errors.h"

namespace gdi {
namespace {

// Device contexts live in the platform's handle table, so a deleted one's
// handle never comes back as a newer context.
struct DcTable {
  HDC Add(std::shared_ptr<DeviceContext> dc) { return handles::Create<HDC>(HandleKind::Dc, std::move(dc)); }
  std::shared_ptr<DeviceContext> Find(HDC dc) { return handles::Lookup<DeviceContext>(dc, HandleKind::Dc); }
  bool Remove(HDC dc) { return handles::Destroy(dc, HandleKind::Dc); }
};

DcTable Dcs() { return {}; }

struct PrinterRegistry {
  std::mutex mutex;
  std::map<std::string, PrinterSettings> printers{{kBuiltInPrinter, PrinterSettings{}}};
};
PrinterRegistry& Printers() {
  static PrinterRegistry* registry = new PrinterRegistry;
  return *registry;
}

std::atomic<WindowDcFactory> g_windowDcFactory{nullptr};
std::atomic<DocumentOpener> g_documentOpener{nullptr};
std::atomic<PrinterSettingsSource> g_settingsSource{nullptr};
thread_local std::string t_printError;
// Both halves in one word, so that a reader never sees half a change.
std::atomic<uint64_t> g_screenSize{(uint64_t{kScreenWidth} << 32) | kScreenHeight};

std::shared_ptr<Bitmap> ScreenSurface() {
  static std::shared_ptr<Bitmap> screen = [] {
    auto b = Bitmap::Make(kScreenWidth, kScreenHeight, 32, false);
    b->stock = true;
    return b;
  }();
  return screen;
}

void SelectDefaults(DcState& s) {
  s.penHandle = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  s.pen = FindPen(s.penHandle);
  s.brushHandle = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  s.brush = FindBrush(s.brushHandle);
  s.fontHandle = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  s.font = FindFont(s.fontHandle);
  s.paletteHandle = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  s.palette = Find<Palette>(s.paletteHandle, ObjectKind::Palette);
}

std::shared_ptr<DeviceContext> NewDc(DcKind kind) {
  auto dc = std::make_shared<DeviceContext>();
  dc->kind = kind;
  SelectDefaults(dc->state);
  if (kind == DcKind::Memory) {
    dc->state.bitmapHandle = StockBitmap();
    dc->state.bitmap = FindBitmap(dc->state.bitmapHandle);
  }
  return dc;
}

// What a printer device context was made with and the document it prints
// into, by handle (handles are never reused).
struct PrinterJobState {
  JobSettings job;
  std::unique_ptr<PrintDocument> document;
};
struct PrinterJobs {
  std::mutex mutex;
  std::map<HDC, PrinterJobState> byDc;
};
PrinterJobs& Jobs() {
  static PrinterJobs* jobs = new PrinterJobs;
  return *jobs;
}

HDC NewPrinterDc(const std::string& name, bool information, const void* devMode) {
  auto settings = FindPrinterSettings(name);
  JobSettings job;
  if (!settings)
    if (PrinterSettingsSource source = g_settingsSource.load())
      if (auto queue = source(name, devMode)) {
        settings = queue->device;
        job = queue->job;
      }
  if (!settings) return nullptr;
  auto dc = NewDc(information ? DcKind::Info : DcKind::Printer);
  dc->deviceName = name;
  dc->dpiX = settings->dpiX;
  dc->dpiY = settings->dpiY;
  dc->physicalSize = settings->page;
  dc->physicalOffset = settings->printableOffset;
  dc->printableSize = settings->printable;
  HDC handle = Dcs().Add(std::move(dc));
  if (handle && !information) {
    std::lock_guard hold(Jobs().mutex);
    Jobs().byDc[handle].job = job;
  }
  return handle;
}

bool IsDisplayName(LPCSTR name) { return name && strcasecmp(name, "DISPLAY") == 0; }

}  // namespace

SIZE ScreenSize() {
  const uint64_t both = g_screenSize.load();
  return SIZE{static_cast<LONG>(both >> 32), static_cast<LONG>(both & 0xFFFFFFFFu)};
}

void SetScreenSize(SIZE size) {
  if (size.cx <= 0 || size.cy <= 0) size = SIZE{kScreenWidth, kScreenHeight};
  g_screenSize.store((static_cast<uint64_t>(size.cx) << 32) | static_cast<uint32_t>(size.cy));
}

std::shared_ptr<DeviceContext> FindDC(HDC dc) { return Dcs().Find(dc); }

HDC CreateSurfaceDC(std::shared_ptr<Bitmap> surface, POINT origin, std::optional<SpanRegion> visible, HWND window) {
  auto dc = NewDc(DcKind::Window);
  dc->surface = std::move(surface);
  dc->surfaceOrigin = origin;
  dc->surfaceClip = std::move(visible);
  dc->window = window;
  return Dcs().Add(std::move(dc));
}

std::vector<std::shared_ptr<Bitmap>> TakePrintedPages(HDC handle) {
  auto dc = FindDC(handle);
  if (!dc) return {};
  return std::exchange(dc->pages, {});
}

void SetWindowDcFactory(WindowDcFactory factory) { g_windowDcFactory.store(factory); }
void SetDocumentOpener(DocumentOpener opener) { g_documentOpener.store(opener); }
void SetPrinterSettingsSource(PrinterSettingsSource source) { g_settingsSource.store(source); }
const std::string& LastPrintError() { return t_printError; }

void RegisterPrinterSettings(const std::string& name, const PrinterSettings& settings) {
  std::lock_guard lock(Printers().mutex);
  Printers().printers[name] = settings;
}

std::optional<PrinterSettings> FindPrinterSettings(const std::string& name) {
  std::lock_guard lock(Printers().mutex);
  for (const auto& [key, value] : Printers().printers)
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  return std::nullopt;
}

std::string DefaultPrinterName() { return kBuiltInPrinter; }

SpanRegion DeviceContext::EffectiveClip() const {
  const Bitmap* target = Target();
  if (!target) return {};
  SpanRegion clip = SpanRegion::FromRect(-surfaceOrigin.x, -surfaceOrigin.y, target->width - surfaceOrigin.x,
                                         target->height - surfaceOrigin.y);
  if (surfaceClip) {
    SpanRegion visible = *surfaceClip;
    visible.Offset(-surfaceOrigin.x, -surfaceOrigin.y);
    clip = SpanRegion::Combine(visible, clip, RGN_AND);
  }
  if (state.clip) clip = SpanRegion::Combine(*state.clip, clip, RGN_AND);
  return clip;
}

bool DeviceContext::RectangularClip(RECT& box) const {
  const Bitmap* target = Target();
  if (!target) return false;
  box = RECT{-surfaceOrigin.x, -surfaceOrigin.y, target->width - surfaceOrigin.x, target->height - surfaceOrigin.y};
  auto cut = [&box](const SpanRegion& part, POINT offset) {
    if (part.Kind() == COMPLEXREGION) return false;
    const RECT r = part.Box();  // all zeros when empty, which empties the box
    box.left = std::max<LONG>(box.left, r.left + offset.x);
    box.top = std::max<LONG>(box.top, r.top + offset.y);
    box.right = std::min<LONG>(box.right, r.right + offset.x);
    box.bottom = std::min<LONG>(box.bottom, r.bottom + offset.y);
    if (part.Kind() == NULLREGION) box = RECT{0, 0, 0, 0};
    return true;
  };
  if (surfaceClip && !cut(*surfaceClip, POINT{-surfaceOrigin.x, -surfaceOrigin.y})) return false;
  if (state.clip && !cut(*state.clip, POINT{0, 0})) return false;
  if (box.right <= box.left || box.bottom <= box.top) box = RECT{0, 0, 0, 0};
  return true;
}

}  // namespace gdi

using namespace gdi;

HDC CreateCompatibleDC(HDC dc) {
  if (dc && !FindDC(dc)) return nullptr;
  auto created = NewDc(DcKind::Memory);
  // A memory device context made for a printer measures like that printer.
  if (auto like = FindDC(dc); like && !like->deviceName.empty()) {
    created->deviceName = like->deviceName;
    created->dpiX = like->dpiX;
    created->dpiY = like->dpiY;
    created->physicalSize = like->physicalSize;
    created->physicalOffset = like->physicalOffset;
    created->printableSize = like->printableSize;
  }
  return Dcs().Add(std::move(created));
}

HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR, const void* devMode) {
  if (IsDisplayName(driver) || IsDisplayName(device)) {
    auto dc = NewDc(DcKind::Screen);
    dc->surface = ScreenSurface();
    return Dcs().Add(std::move(dc));
  }
  return NewPrinterDc(device && *device ? device : DefaultPrinterName(), false, devMode);
}

HDC CreateICA(LPCSTR driver, LPCSTR device, LPCSTR, const void* devMode) {
  if (IsDisplayName(driver) || IsDisplayName(device)) {
    auto dc = NewDc(DcKind::Screen);
    dc->kind = DcKind::Info;
    dc->dpiX = dc->dpiY = kScreenDpi;
    return Dcs().Add(std::move(dc));
  }
  return NewPrinterDc(device && *device ? device : DefaultPrinterName(), true, devMode);
}

BOOL DeleteDC(HDC dc) {
  std::unique_ptr<PrintDocument> unfinished;  // cancelled outside the lock
  {
    std::lock_guard hold(Jobs().mutex);
    if (auto it = Jobs().byDc.find(dc); it != Jobs().byDc.end()) {
      unfinished = std::move(it->second.document);
      Jobs().byDc.erase(it);
    }
  }
  return Dcs().Remove(dc) ? TRUE : FALSE;
}

HDC GetDC(HWND window) {
  if (window) {
    WindowDcFactory factory = g_windowDcFactory.load();
    return factory ? factory(window) : nullptr;
  }
  auto dc = NewDc(DcKind::Screen);
  dc->surface = ScreenSurface();
  return Dcs().Add(std::move(dc));
}

int ReleaseDC(HWND, HDC dc) {
  auto d = FindDC(dc);
  if (!d || (d->kind != DcKind::Screen && d->kind != DcKind::Window)) return 0;
  return DeleteDC(dc);
}

int GetDeviceCaps(HDC handle, int index) {
  auto dc = FindDC(handle);
  if (!dc) return 0;
  const bool printer = !dc->deviceName.empty();
  const SIZE screen = ScreenSize();
  const int horzRes = printer ? dc->printableSize.cx : screen.cx;
  const int vertRes = printer ? dc->printableSize.cy : screen.cy;
  const int dpiX = printer ? dc->dpiX : kScreenDpi;
  const int dpiY = printer ? dc->dpiY : kScreenDpi;
  switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return printer ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZSIZE: return static_cast<int>(std::lround(horzRes * 25.4 / dpiX));
    case VERTSIZE: return static_cast<int>(std::lround(vertRes * 25.4 / dpiY));
    case HORZRES: return horzRes;
    case VERTRES: return vertRes;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;
    case NUMFONTS: return 0;
    case CURVECAPS: return 0x1FF;
    case LINECAPS: return 0xFE;
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return 0x7807;
    case CLIPCAPS: return 1;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB | RC_FLOODFILL |
             (printer ? RC_BANDING : 0);
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX: return dpiX;
    case LOGPIXELSY: return dpiY;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    case PHYSICALWIDTH: return printer ? dc->physicalSize.cx : 0;
    case PHYSICALHEIGHT: return printer ? dc->physicalSize.cy : 0;
    case PHYSICALOFFSETX: return printer ? dc->physicalOffset.x : 0;
    case PHYSICALOFFSETY: return printer ? dc->physicalOffset.y : 0;
    case SCALINGFACTORX:
    case SCALINGFACTORY: return 0;
    case VREFRESH: return printer ? 0 : 60;
    case DESKTOPHORZRES: return horzRes;
    case DESKTOPVERTRES: return vertRes;
    case BLTALIGNMENT: return 0;
    default: return 0;
  }
}

int SaveDC(HDC handle) {
  auto dc = FindDC(handle);
  if (!dc) return 0;
  dc->saved.push_back(dc->state);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int saved) {
  auto dc = FindDC(handle);
  if (!dc) return FALSE;
  const int depth = static_cast<int>(dc->saved.size());
  const int level = saved < 0 ? depth + saved + 1 : saved;
  if (level <= 0 || level > depth) return FALSE;
  // The restored bitmap comes back to this context if nobody took it since.
  const std::shared_ptr<Bitmap>& restored = dc->saved[level - 1].bitmap;
  if (dc->state.bitmap != restored) {
    if (restored && !restored->stock && !restored->holder.Take(dc.get())) return FALSE;
    if (dc->state.bitmap) dc->state.bitmap->holder.Release(dc.get());
  }
  dc->state = dc->saved[level - 1];
  dc->saved.resize(level - 1);
  return TRUE;
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
  auto dc = FindDC(handle);
  auto found = FindObject(object);
  if (!dc || !found) return nullptr;
  auto& s = dc->state;
  switch (found->kind) {
    case ObjectKind::Pen:
      s.pen = std::static_pointer_cast<Pen>(found);
      return std::exchange(s.penHandle, static_cast<HPEN>(object));
    case ObjectKind::Brush:
      s.brush = std::static_pointer_cast<Brush>(found);
      return std::exchange(s.brushHandle, static_cast<HBRUSH>(object));
    case ObjectKind::Font:
      s.font = std::static_pointer_cast<Font>(found);
      return std::exchange(s.fontHandle, static_cast<HFONT>(object));
    case ObjectKind::Bitmap: {
      if (dc->kind != DcKind::Memory) return nullptr;
      auto bitmap = std::static_pointer_cast<Bitmap>(found);
      // A bitmap is drawn on through one memory device context at a time
      // (the shared 1 x 1 stock bitmap excepted).
      if (!bitmap->stock && !bitmap->holder.Take(dc.get())) return nullptr;
      if (s.bitmap && s.bitmap != bitmap) s.bitmap->holder.Release(dc.get());
      s.bitmap = std::move(bitmap);
      return std::exchange(s.bitmapHandle, static_cast<HBITMAP>(object));
    }
    case ObjectKind::Region:
      return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(handle, static_cast<HRGN>(object))));
    case ObjectKind::Palette: return nullptr;
  }
  return nullptr;
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type) {
  auto dc = FindDC(handle);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return dc->state.penHandle;
    case OBJ_BRUSH: return dc->state.brushHandle;
    case OBJ_FONT: return dc->state.fontHandle;
    case OBJ_BITMAP: return dc->state.bitmapHandle;
    case OBJ_PAL: return dc->state.paletteHandle;
    default: return nullptr;
  }
}

HPALETTE SelectPalette(HDC handle, HPALETTE palette, BOOL) {
  auto dc = FindDC(handle);
  auto p = Find<Palette>(palette, ObjectKind::Palette);
  if (!dc || !p) return nullptr;
  dc->state.palette = p;
  return std::exchange(dc->state.paletteHandle, palette);
}

// Every surface here holds true colours or its own colour table, so realising
// a logical palette maps nothing.
UINT RealizePalette(HDC handle) { return FindDC(handle) ? 0 : GDI_ERROR; }

COLORREF GetNearestColor(HDC handle, COLORREF colour) {
  auto dc = FindDC(handle);
  if (!dc) return CLR_INVALID;
  const Bitmap* target = dc->Target();
  if (!target || target->bpp > 8) return colour & 0xFFFFFF;
  return target->ValueToColour(target->ColourToValue(colour));
}

// ---------------------------------------------------------------------------
// Attributes

#define TAV_DC_OR(fail)           \
  auto dc = FindDC(handle); \
  if (!dc) return fail

COLORREF SetBkColor(HDC handle, COLORREF colour) {
  TAV_DC_OR(CLR_INVALID);
  return std::exchange(dc->state.bkColour, colour & 0xFFFFFF);
}
COLORREF GetBkColor(HDC handle) {
  TAV_DC_OR(CLR_INVALID);
  return dc->state.bkColour;
}
int SetBkMode(HDC handle, int mode) {
  TAV_DC_OR(0);
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return std::exchange(dc->state.bkMode, mode);
}
int GetBkMode(HDC handle) {
  TAV_DC_OR(0);
  return dc->state.bkMode;
}
COLORREF SetTextColor(HDC handle, COLORREF colour) {
  TAV_DC_OR(CLR_INVALID);
  return std::exchange(dc->state.textColour, colour & 0xFFFFFF);
}
COLORREF GetTextColor(HDC handle) {
  TAV_DC_OR(CLR_INVALID);
  return dc->state.textColour;
}
UINT SetTextAlign(HDC handle, UINT align) {
  TAV_DC_OR(GDI_ERROR);
  return std::exchange(dc->state.textAlign, align & TA_MASK);
}
UINT GetTextAlign(HDC handle) {
  TAV_DC_OR(GDI_ERROR);
  return dc->state.textAlign;
}
int SetTextCharacterExtra(HDC handle, int extra) {
  TAV_DC_OR(static_cast<int>(0x80000000));
  return std::exchange(dc->state.charExtra, extra);
}
int GetTextCharacterExtra(HDC handle) {
  TAV_DC_OR(static_cast<int>(0x80000000));
  return dc->state.charExtra;
}
int SetROP2(HDC handle, int rop) {
  TAV_DC_OR(0);
  if (rop < R2_BLACK || rop > R2_WHITE) return 0;
  return std::exchange(dc->state.rop2, rop);
}
int GetROP2(HDC handle) {
  TAV_DC_OR(0);
  return dc->state.rop2;
}
int SetPolyFillMode(HDC handle, int mode) {
  TAV_DC_OR(0);
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return std::exchange(dc->state.polyFillMode, mode);
}
int GetPolyFillMode(HDC handle) {
  TAV_DC_OR(0);
  return dc->state.polyFillMode;
}
int SetStretchBltMode(HDC handle, int mode) {
  TAV_DC_OR(0);
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return std::exchange(dc->state.stretchMode, mode);
}
int GetStretchBltMode(HDC handle) {
  TAV_DC_OR(0);
  return dc->state.stretchMode;
}
int SetArcDirection(HDC handle, int direction) {
  TAV_DC_OR(0);
  if (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE) return 0;
  return std::exchange(dc->state.arcDirection, direction);
}
int GetArcDirection(HDC handle) {
  TAV_DC_OR(0);
  return dc->state.arcDirection;
}
BOOL SetMiterLimit(HDC handle, FLOAT limit, FLOAT* previous) {
  TAV_DC_OR(FALSE);
  if (limit < 1.0f) return FALSE;
  if (previous) *previous = static_cast<FLOAT>(dc->state.miterLimit);
  dc->state.miterLimit = limit;
  return TRUE;
}
BOOL GetMiterLimit(HDC handle, FLOAT* limit) {
  TAV_DC_OR(FALSE);
  if (!limit) return FALSE;
  *limit = static_cast<FLOAT>(dc->state.miterLimit);
  return TRUE;
}
BOOL SetBrushOrgEx(HDC handle, int x, int y, LPPOINT previous) {
  TAV_DC_OR(FALSE);
  if (previous) *previous = dc->state.brushOrigin;
  dc->state.brushOrigin = POINT{x, y};
  return TRUE;
}
BOOL GetBrushOrgEx(HDC handle, LPPOINT origin) {
  TAV_DC_OR(FALSE);
  if (!origin) return FALSE;
  *origin = dc->state.brushOrigin;
  return TRUE;
}
COLORREF SetDCBrushColor(HDC handle, COLORREF colour) {
  TAV_DC_OR(CLR_INVALID);
  return std::exchange(dc->state.dcBrushColour, colour & 0xFFFFFF);
}
COLORREF SetDCPenColor(HDC handle, COLORREF colour) {
  TAV_DC_OR(CLR_INVALID);
  return std::exchange(dc->state.dcPenColour, colour & 0xFFFFFF);
}

#undef TAV_DC_OR

// ---------------------------------------------------------------------------
// Printer documents and pages

namespace {

int PrintFailure(DWORD error, std::string reason) {
  t_printError = std::move(reason);
  SetLastError(error ? error : ERROR_NOT_SUPPORTED);
  return SP_ERROR;
}

constexpr uint32_t kPaper = 0x00FFFFFFu;

// Whether a pixel is neither black (0) nor white (0xFFFFFF), as 1: p - 1 is
// below 0xFFFFFE only for such a pixel. No branch a pixel.
uint32_t GreyPixel(uint32_t p) { return static_cast<uint32_t>(((p & 0xFFFFFFu) - 1u) < 0xFFFFFEu); }

#if defined(__SSE2__)
// The black pixels of [from, end) as bits, eight pixels at a time, whether
// any of them is grey, ORed into `grey`, and whether any is not white paper,
// ORed into `inked`, in one pass: each pixel's compare with black serves
// both. Answers where it stopped (fewer than eight pixels before `end`).
int PackBlackTellingGrey(const uint32_t* row, int from, int end, uint8_t* bits, uint32_t& grey, uint32_t& inked) {
  const __m128i colour = _mm_set1_epi32(0xFFFFFF);
  const __m128i black = _mm_setzero_si128();
  __m128i blackOrWhite = _mm_set1_epi32(-1), paper = _mm_set1_epi32(-1);
  int x = from;
  for (; x + 8 <= end; x += 8) {
    const __m128i rawA = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    const __m128i rawB = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + 4));
    const __m128i a = _mm_and_si128(rawA, colour), b = _mm_and_si128(rawB, colour);
    const __m128i blackA = _mm_cmpeq_epi32(a, black), blackB = _mm_cmpeq_epi32(b, black);
    // White paper is the whole pixel, its fourth byte clear.
    paper = _mm_and_si128(paper, _mm_and_si128(_mm_cmpeq_epi32(rawA, colour), _mm_cmpeq_epi32(rawB, colour)));
    blackOrWhite = _mm_and_si128(blackOrWhite, _mm_or_si128(blackA, _mm_cmpeq_epi32(a, colour)));
    blackOrWhite = _mm_and_si128(blackOrWhite, _mm_or_si128(blackB, _mm_cmpeq_epi32(b, colour)));
    const auto low = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(blackA)) |
                                           (_mm_movemask_ps(_mm_castsi128_ps(blackB)) << 4));
    bits[x / 8] = detail::kReversedBits[low];
  }
  grey |= static_cast<uint32_t>(_mm_movemask_epi8(blackOrWhite) != 0xFFFF);
  inked |= static_cast<uint32_t>(_mm_movemask_epi8(paper) != 0xFFFF);
  return x;
}
#endif

// Reads a row drawn on, once, a block of PrintedPage::kInkBlock pixels at a
// time: sets the bit in `words` of each block that holds anything but white
// paper, stores the black pixels of the row as bits (the first pixel's the
// highest) in `bits`, and ORs into `grey` whether any pixel is grey. Its
// span: from its first inked block to the end of its last. Only the blocks
// `drawn` names are read (the others are white paper); empty: every block.
PrintedPage::Span ReadRow(const uint32_t* row, int width, std::span<const uint64_t> drawn, uint64_t* words,
                          uint8_t* bits, uint32_t& grey) {
  constexpr int kBlock = PrintedPage::kInkBlock;
  static_assert(kBlock % 8 == 0, "a block's bits are whole bytes");
  PrintedPage::Span span{width, 0};
  const auto readBlock = [&](int from) {
    const int end = std::min(from + kBlock, width);
    // The block's bits are written before it is known to hold ink: a white
    // block's are no reader's.
    int x = from;
    uint32_t blockGrey = 0, differ = 0;
#if defined(__SSE2__)
    x = PackBlackTellingGrey(row, from, end, bits, blockGrey, differ);
#endif
    // Each a loop of its own over the rest: the compiler does them in
    // vector registers (together, it does not).
    for (int g = x; g < end; ++g) differ |= row[g] ^ kPaper;
    if (differ == 0) return;
    grey |= blockGrey;
    for (int g = x; g < end; ++g) grey |= GreyPixel(row[g]);
    for (; x + 8 <= end; x += 8) bits[x / 8] = BlackHighFirst(row + x);
    if (x < end) bits[x / 8] = 0;
    for (; x < end; ++x)
      bits[x / 8] |= static_cast<uint8_t>(static_cast<unsigned>((row[x] & 0xFFFFFFu) == 0) << (7 - x % 8));
    const auto b = static_cast<size_t>(from / kBlock);
    words[b / 64] |= uint64_t{1} << (b % 64);
    span.from = std::min(span.from, from);
    span.to = end;
  };
  if (drawn.empty()) {
    for (int from = 0; from < width; from += kBlock) readBlock(from);
  } else {
    for (size_t w = 0; w < drawn.size(); ++w)
      for (uint64_t left = drawn[w]; left != 0; left &= left - 1) {
        const auto from = static_cast<long long>(w * 64 + static_cast<size_t>(std::countr_zero(left))) * kBlock;
        if (from >= width) break;
        readBlock(static_cast<int>(from));
      }
  }
  return span.from < span.to ? span : PrintedPage::Span{};
}

// The words of a row's ink blocks, a bit a block.
size_t InkBlockWords(int width) {
  constexpr int kBlock = PrintedPage::kInkBlock;
  return (static_cast<size_t>(width) + 64 * kBlock - 1) / (64 * kBlock);
}

// A page as the documents take it, and whether it is only black and white;
// `scan` keeps which rows were never drawn on (they are not read), and for
// each row drawn on where it differs from white paper, which of its blocks
// of pixels do and its black pixels as bits: a row of box edges and a few
// words is mostly white between them; it is read once, here, and then the
// documents of a black-and-white page read only its bits, and the clearing
// of the next page only its inked blocks.
PrintedPage PageOf(const DeviceContext& dc, const Bitmap& page, DeviceContext::PageScan& scan) {
  PrintedPage out;
  const auto height = static_cast<size_t>(page.height);
  scan.blank.resize(height);
  scan.ink.assign(height, PrintedPage::Span{});
  out.inkBlockWords = InkBlockWords(page.width);
  scan.blocks.assign(out.inkBlockWords * height, 0);
  // The bits of rows not drawn on keep whatever an earlier page left: no
  // reader looks at them.
  out.blackBitsStride = (static_cast<size_t>(page.width) + 7) / 8;
  scan.blackBits.resize(out.blackBitsStride * height);
  for (int y = 0; y < page.height; ++y) scan.blank[static_cast<size_t>(y)] = page.RowPending(y) ? 1 : 0;
  out.blankRows = scan.blank.data();
  out.inkSpans = scan.ink.data();
  out.inkBlocks = scan.blocks.data();
  out.pixels = reinterpret_cast<const uint32_t*>(page.StoredRow(0));
  out.width = page.width;
  out.height = page.height;
  out.stride = static_cast<size_t>(page.stride) / 4;
  out.physical = dc.physicalSize;
  out.offset = dc.physicalOffset;
  out.dpiX = dc.dpiX;
  out.dpiY = dc.dpiY;
  uint32_t grey = 0;
  for (int y = 0; y < page.height; ++y) {
    const auto at = static_cast<size_t>(y);
    if (scan.blank[at]) continue;
    uint64_t* inked = scan.blocks.data() + at * out.inkBlockWords;
    scan.ink[at] = ReadRow(out.pixels + at * out.stride, page.width, page.DrawnBlocks(y), inked,
                           scan.blackBits.data() + at * out.blackBitsStride, grey);
  }
  out.blackAndWhite = grey == 0;
  if (out.blackAndWhite) out.blackBits = scan.blackBits.data();
  return out;
}

// The document a device context prints into (it lives until EndDoc,
// AbortDoc or DeleteDC, on the thread that prints).
PrintDocument* DocumentOf(HDC handle) {
  std::lock_guard hold(Jobs().mutex);
  auto it = Jobs().byDc.find(handle);
  return it == Jobs().byDc.end() ? nullptr : it->second.document.get();
}

std::unique_ptr<PrintDocument> TakeDocument(HDC handle) {
  std::lock_guard hold(Jobs().mutex);
  auto it = Jobs().byDc.find(handle);
  return it == Jobs().byDc.end() ? nullptr : std::move(it->second.document);
}

}  // namespace

int StartDocA(HDC handle, const DOCINFOA* info) {
  auto dc = FindDC(handle);
  if (!dc || dc->kind != DcKind::Printer || dc->inDocument) return PrintFailure(ERROR_INVALID_HANDLE, "no printer");
  dc->pages.clear();
  int job = 1;
  if (DocumentOpener opener = g_documentOpener.load()) {
    DocumentRequest request;
    request.printer = dc->deviceName;
    request.docName = info && info->lpszDocName ? info->lpszDocName : "";
    request.outputFile = info && info->lpszOutput ? info->lpszOutput : "";
    request.device = PrinterSettings{dc->dpiX, dc->dpiY, dc->physicalSize, dc->physicalOffset, dc->printableSize};
    {
      std::lock_guard hold(Jobs().mutex);
      request.job = Jobs().byDc[handle].job;
    }
    OpenedDocument opened = opener(request);
    if (opened.refused) return PrintFailure(opened.error, opened.reason);
    if (opened.document) job = opened.document->JobId();
    std::lock_guard hold(Jobs().mutex);
    Jobs().byDc[handle].document = std::move(opened.document);
  }
  dc->inDocument = true;
  t_printError.clear();
  return job;
}

int StartPage(HDC handle) {
  auto dc = FindDC(handle);
  if (!dc || dc->kind != DcKind::Printer || !dc->inDocument || dc->inPage) return 0;
  std::shared_ptr<Bitmap> page = std::move(dc->sparePage);
  if (!page || page->width != dc->printableSize.cx || page->height != dc->printableSize.cy) {
    page = Bitmap::Make(dc->printableSize.cx, dc->printableSize.cy, 32, false);
    // Drawing records the blocks it writes: EndPage reads only those.
    if (page) page->KeepDrawnBlocks(InkBlockWords(page->width));
  }
  if (!page) return 0;
  page->SetPendingFill(kPaper);  // white paper, written where a row is drawn on
  dc->surface = std::move(page);
  dc->inPage = true;
  return 1;
}

int EndPage(HDC handle) {
  auto dc = FindDC(handle);
  if (!dc || !dc->inPage) return 0;
  std::shared_ptr<Bitmap> page = std::exchange(dc->surface, nullptr);
  dc->inPage = false;
  PrintDocument* document = DocumentOf(handle);
  if (!document) {
    dc->pages.push_back(std::move(page));
    return 1;
  }
  // The document has the page; its bitmap waits for the next page, white
  // again wherever it was drawn on.
  DeviceContext::PageScan& scan = dc->pageScan;
  const PrintedPage printed = PageOf(*dc, *page, scan);
  const bool added = document->AddPage(printed);
  for (int y = 0; y < page->height; ++y) {
    const auto at = static_cast<size_t>(y);
    page->ForgetDrawnBlocks(y);
    if (!scan.blank[at])
      page->ReturnRowToFill(y, scan.ink[at].from, scan.ink[at].to,
                            std::span(scan.blocks.data() + at * printed.inkBlockWords, printed.inkBlockWords));
  }
  dc->sparePage = std::move(page);
  if (!added) return PrintFailure(document->ErrorCode(), document->Error());
  return 1;
}

int EndDoc(HDC handle) {
  auto dc = FindDC(handle);
  if (!dc || !dc->inDocument) return 0;
  int result = 1;
  if (dc->inPage && EndPage(handle) <= 0) result = SP_ERROR;
  dc->inDocument = false;
  dc->sparePage.reset();
  dc->pageScan = {};
  if (auto document = TakeDocument(handle)) {
    if (result <= 0) {
      document->Cancel();
      return result;
    }
    if (!document->Finish()) return PrintFailure(document->ErrorCode(), document->Error());
  }
  return result;
}

int AbortDoc(HDC handle) {
  auto dc = FindDC(handle);
  if (!dc || !dc->inDocument) return 0;
  dc->surface.reset();
  dc->sparePage.reset();
  dc->pageScan = {};
  dc->pages.clear();
  dc->inPage = false;
  dc->inDocument = false;
  if (auto document = TakeDocument(handle)) document->Cancel();
  return 1;
}
