// The print dialog's margin labels name the margin's sides in the interface's
// language. "Left" is also a justification ("align left" in Chinese), and
// the language file holds one translation for each English text: the
// margin's side must not read as the justification, and the justification
// keeps its own translation.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/dialog_script.h"
#include "document/core/rvo_doc.h"
#include "fields/model/field_kinds.h"
#include "platform/testing/ui.h"
#include "print/dialog/print_job_dlg.h"
#include "print/print_ids.h"
#include "print_pictures.h"
#include "translating_layout_shell.h"
#include "ui/skin_ctrl.h"
#include "ui/ui_language.h"

namespace {

using apptest::DialogScript;
using apptest::Press;

struct MarginLabelsCase {
  int language;
  const char16_t* left;
  const char16_t* top;
  const char16_t* justifiedLeft;
  const char16_t* run;
  const char* picture;
};

// The text a label shows: a skinned label draws its caption, a plain one
// (the English interface) its window text.
std::u16string Shown(CPrintJobDlg& dialog, int id) {
  const HWND item = ::GetDlgItem(dialog.m_hWnd, id);
  if (const CSkinCtrl* label = dialog.Skin().SkinOf(item)) return UiTextToWide(label->Caption());
  WCHAR text[64] = {};
  ::GetWindowTextW(item, text, 64);
  return reinterpret_cast<const char16_t*>(text);
}

TEST(PrintDialogMarginLabels, NameTheMarginsSides) {
  const MarginLabelsCase cases[] = {
      {kUiEnglish, u"Left", u"Top", u"Left", u"Print", "print_dialog_margins_en.png"},
      {kUiChineseSimplified, u"左", u"上", u"左对齐", u"打印", "print_dialog_margins_zh.png"},
  };
  for (const MarginLabelsCase& c : cases) {
    SCOPED_TRACE(c.picture);
    apptest::LanguageScope language(c.language);
    print_test::TranslatingLayoutShell shell;
    CRvoDoc doc;
    // A printer to print on: without one the dialog prints only to pictures
    // and hides the margins. No system printer is asked about.
    doc.labelSetup.lastPrinter = "Label printer";
    doc.labelSetup.IsSysPrinter = 0;
    doc.fieldList.push_back(std::make_unique<CTextField>());
    std::u16string left, top, run;
    bool shown = false;
    CPrintJobDlg dialog;
    dialog.m_pDoc = &doc;
    DialogScript script;
    script.Then([&](HWND window) {
      shown = ::IsWindowVisible(::GetDlgItem(window, IDC_PRINT_LEFT_LABEL)) != 0;
      left = Shown(dialog, IDC_PRINT_LEFT_LABEL);
      top = Shown(dialog, IDC_PRINT_TOP_LABEL);
      run = Shown(dialog, IDC_PRINT_RUN);
      uitest::RunUntilIdle();
      uitest::SaveWindowPng(window, print_test::PicturePath(c.picture));
      Press(window, IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_TRUE(shown) << "the margin group is shown for one label printed";
    EXPECT_TRUE(left == c.left) << "the left margin's label";
    EXPECT_TRUE(top == c.top) << "the top margin's label";
    EXPECT_TRUE(run == c.run) << "the print button";
    const AString justification = TranslateUiString("Left");
    EXPECT_TRUE(UiTextToWide(justification) == c.justifiedLeft) << "the justification's own text";
  }
}

}  // namespace
