/*
 * Converts a paragraph or rich-text field to an image field, optionally letting the user edit the
 * proposed file name first.
 */
#include "app/small_dialogs/convert_to_image.h"

#include "app/small_dialogs/prompt_input_dlg.h"
#include "fields/lifecycle/field_lifecycle.h"
#include "ui/ui_language.h"

std::unique_ptr<CImageField> ConvertFieldToImageAsking(CWnd* parent, const CLabelSetup& setup, CField& field,
                                                       bool ask) {
  auto* paragraph = dynamic_cast<CParagraphField*>(&field);
  auto* rich = dynamic_cast<CRtfField*>(&field);
  // Any other field kind gives null before a name is made or the prompt is shown.
  if (!paragraph && !rich) return nullptr;
  AString fileName = MakeConvertedImageName(field);
  if (ask) {
    CPromptInputDlg prompt(parent);
    prompt.m_prompt = TranslateUiString("File Name");
    prompt.m_value = fileName;
    // Cancelling the prompt gives null and converts nothing.
    if (prompt.DoModal() != IDOK) return nullptr;
    fileName = prompt.m_value;
  }
  return paragraph ? ConvertParagraphFieldToImage(setup, *paragraph, fileName)
                   : ConvertRtfFieldToImage(setup, *rich, fileName);
}
