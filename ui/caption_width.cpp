/*
 * Measures a caption in the font it is drawn in, creating the desktop caption font only for an
 * English interface and deleting it once the text is measured.
 */
#include "ui/caption_width.h"

#include "ui/ui_language.h"
#include "ui/ui_text_draw.h"

int CaptionWidth(HDC dc, const std::u16string& caption) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  const HFONT captionFont = IsEnglishUi() ? CreateFontIndirectW(&metrics.lfCaptionFont) : nullptr;
  SIZE text{0, 0};
  {
    UiTextScope scope(dc, captionFont ? captionFont : UiMessageFont());
    GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(caption.c_str()), static_cast<int>(caption.size()), &text);
  }
  if (captionFont) DeleteObject(captionFont);
  // For text 200 pixels wide and a caption bar 22 pixels tall, this gives 250 + 110 = 360.
  return text.cx * 5 / 4 + 5 * GetSystemMetrics(SM_CYCAPTION);
}
