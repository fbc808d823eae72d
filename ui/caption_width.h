// The width a window needs for its caption (its title bar's text) to be
// read whole.
#pragma once

#include <string>

#include "platform/win.h"

// The caption's text in the font it is drawn in (the interface's message
// font outside English, else the desktop's bold caption font), a quarter
// more for a window manager whose title font is larger, and room for the
// caption's icon and buttons.
int CaptionWidth(HDC dc, const std::u16string& caption);
