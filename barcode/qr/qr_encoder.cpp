// The QR Code encoder of kvoBCode (symbology 33) and the start-up and exit
// steps of its tables.
#include <cstring>
#include <vector>

#include "barcode/frame/encoders.h"
#include "barcode/draw/module_matrix_painting.h"
#include "barcode/qr/qr_embedded.h"
#include "barcode/qr/qr_symbol.h"
#include "barcode/qr/qr_versions.h"
#include "platform/resource/resource.h"

namespace kalvo {
namespace {

// The tables, owned by the start-up and exit steps alone. A plain pointer, so
// static destruction (which for a library loaded at run time and never
// unloaded runs before the exit step) never frees them a second time.
qr::QrTables* sharedTables = nullptr;

}  // namespace

void LoadQrCodeTables() {
  FreeQrCodeTables();
  sharedTables = new qr::QrTables();
  sharedTables->Load(qr::FindQrTextResource);
}

void FreeQrCodeTables() {
  delete sharedTables;
  sharedTables = nullptr;
}

int EncodeQrCode(int reserved, CBCode& code, int measureOnly) {
  const char* data = code.data != nullptr ? code.data : "";
  const std::span<const uint8_t> text(reinterpret_cast<const uint8_t*>(data), std::strlen(data));
  if (sharedTables == nullptr) return kDoesNotFit;
  const int level = qr::LevelIndex(code.qrLevel);
  if (measureOnly != 0) {
    // The size follows from the version alone: the modules are neither
    // placed nor masked (choosing the mask was most of a measure's cost,
    // and a print run measures every symbol before it draws it).
    qr::QrCodewords codewords;
    if (qr::BuildQrCodewords(*sharedTables, text, level, codewords) != qr::QrResult::Ok ||
        qr::QrFunctionPatternTable(codewords.version) == nullptr)
      return kDoesNotFit;
    const int side = qr::SymbolSize(codewords.version);
    PaintModuleMatrix(code, measureOnly, ModuleMatrix(side, side));
    return 0;
  }
  qr::QrSymbol symbol;
  // Data beyond version 40 and missing tables both leave nothing drawn.
  if (qr::BuildQrSymbol(*sharedTables, text, level, symbol) != qr::QrResult::Ok) return kDoesNotFit;
  PaintModuleMatrix(code, measureOnly, symbol.matrix);
  return 0;
}

}  // namespace kalvo
