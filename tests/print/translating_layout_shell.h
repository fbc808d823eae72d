// A layout shell whose texts come from the interface's language file, as
// the designer's application gives them to the layout code. The headless
// shell answers in English, so a print dialog looked at in Chinese without
// the application installs this one for the scope instead.
#pragma once

#include "document/layout_shell.h"
#include "ui/ui_language.h"

namespace print_test {

class TranslatingLayoutShell : public CLayoutShell {
 public:
  TranslatingLayoutShell() : previous_(SetStandInLayoutShell(this)) {}
  ~TranslatingLayoutShell() override { SetStandInLayoutShell(previous_); }
  TranslatingLayoutShell(const TranslatingLayoutShell&) = delete;
  TranslatingLayoutShell& operator=(const TranslatingLayoutShell&) = delete;

  AString TranslateUiString(const char* english) override { return ::TranslateUiString(english); }

 private:
  CLayoutShell* previous_;
};

}  // namespace print_test
