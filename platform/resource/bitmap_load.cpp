// LoadBitmap: an RT_BITMAP resource is a packed device-independent bitmap
// (header, colour table, pixels) without the file header.
#include <cstring>
#include <vector>

#include "platform/gdi/dib_header.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel_internal.h"
#include "platform/resource/resource.h"
#include "platform/resource/resource_internal.h"

namespace {

constexpr WORD kBitmapType = 2;  // RT_BITMAP

HBITMAP FromPackedDib(std::span<const uint8_t> data) {
  const std::optional<DibLayout> dib = ReadPackedDib(data);
  if (!dib) return nullptr;
  // The header and colour table are copied so they are suitably aligned.
  std::vector<uint32_t> info((dib->bitsAt + 3) / 4);
  std::memcpy(info.data(), data.data(), dib->bitsAt);
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(info.data());
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBitmap(screen, header, CBM_INIT, data.data() + dib->bitsAt,
                                  reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

HBITMAP Load(HINSTANCE instance, const std::optional<resource::ResName>& name) {
  if (!name) {
    kernel::Fail(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const auto data = resource::FindResourceData(instance, resource::ResName{kBitmapType, {}}, *name);
  if (!data) return nullptr;
  HBITMAP bitmap = FromPackedDib(*data);
  if (!bitmap) kernel::Fail(ERROR_INVALID_DATA);
  return bitmap;
}

}  // namespace

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) { return Load(instance, resource::KeyFromA(name)); }
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) { return Load(instance, resource::KeyFromW(name)); }
