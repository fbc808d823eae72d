// The self-drawn edit: the caret and the keys over GBK text never split a
// double-byte character (judged by Python's gbk codec), pasting converts to
// the interface code page, and the background follows the control's state.
#include <gtest/gtest.h>

#include "ui/controls/edit_ex.h"
#include "controls_test_util.h"
#include "foundation/string/astring.h"
#include "gbk_oracle.h"
#include "platform/testing/png_writer.h"
#include "platform/testing/ui.h"

namespace {

// Converts a UTF-8 literal to the UTF-16 that SetWindowTextW and EditExText take, by
// DecodeEditText with CP_UTF8.
std::u16string Utf16(const std::string& utf8) { return DecodeEditText(utf8, CP_UTF8); }

// The designer runs a Chinese interface with the process's ANSI code page
// set to the interface's, so framework windows pass Chinese text whole.
struct AnsiCodePage {
  // A member initializer runs before the constructor body, so this captures the process's code
  // page before it is switched, and the destructor puts that one back.
  UINT before = GetACP();
  explicit AnsiCodePage(UINT codePage) { SetProcessAnsiCodePage(codePage); }
  ~AnsiCodePage() { SetProcessAnsiCodePage(before); }
};

// Members are built in declaration order: the code page is switched to 936 first, then the parent,
// then the edit. They are destroyed in reverse, so the edit and its parent are gone before the
// code page is restored.
struct EditFixture {
  AnsiCodePage gbk{936};
  ctltest::CRecordingParent parent{300, 80};
  CEditEx edit;
  explicit EditFixture(const std::string& utf8, int width = 260) {
    // Set before the window and its text exist; every byte count and caret offset in these tests
    // is in code page 936.
    edit.m_codePage = 936;
    // The edit is 24 pixels high and `width` wide, starting 10 pixels in. The default of 260 fits
    // inside the 300-wide parent.
    edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 10 + width, 34), &parent, 501);
    SetWindowTextW(edit.m_hWnd, Utf16(utf8).c_str());
    ::SetFocus(edit.m_hWnd);
    // Lets the messages from creating, setting text and focusing be handled before any test reads
    // the edit's state.
    uitest::RunUntilIdle();
  }
  // The shown text's bytes, which are what the caret offsets and GetByteSel index into.
  std::string Bytes() const { return edit.ShownText().Bytes(); }
};

// Mixes ASCII, two-byte Chinese, a full-width colon, Latin-1 symbols and a tab. Python's codec
// decides each one's byte width.
const char* const kTexts[] = {
    "A中文B",
    "标签设计",
    "Code128：条码",
    "x±y·z",
    "a\tb",
};

TEST(EditExCaret, ShownBytesAreGbk) {
  for (const char* text : kTexts) {
    const EditExText shown(Utf16(text), 936);
    EXPECT_EQ(ctltest::Hex(shown.Bytes()), ctltest::GbkHex(text)) << text;
  }
}

TEST(EditExCaret, RightAndLeftStepOverWholeCharacters) {
  for (const char* text : kTexts) {
    const std::vector<int> boundaries = ctltest::GbkBoundaries(text);
    // AskPython answers an empty line when python3 gives nothing, and that parses to no
    // boundaries. A real answer holds at least the start and the end.
    ASSERT_GE(boundaries.size(), 2u) << "python3 answered for " << text;
    EditFixture f(text);
    uitest::Key(VK_HOME);
    EXPECT_EQ(f.edit.m_caret, 0) << text;
    // Right from Home should visit each boundary in turn. For "A中文B" (boundaries 0 1 3 5 6) the
    // caret goes to 1, 3, 5, 6.
    for (size_t i = 1; i < boundaries.size(); ++i) {
      uitest::Key(VK_RIGHT);
      EXPECT_EQ(f.edit.m_caret, boundaries[i]) << text << ": right to character " << i;
    }
    // Counts i down from size-2 to 0, so Left walks back from the end through every earlier
    // boundary.
    for (size_t i = boundaries.size() - 1; i-- > 0;) {
      uitest::Key(VK_LEFT);
      EXPECT_EQ(f.edit.m_caret, boundaries[i]) << text << ": left to character " << i;
    }
  }
}

TEST(EditExCaret, BackspaceAndDeleteRemoveBothBytes) {
  EditFixture f("A中文B");
  uitest::Key(VK_HOME);
  uitest::Key(VK_RIGHT);
  uitest::Key(VK_RIGHT);
  // Two Rights from Home pass "A" (1 byte) and "中" (2 bytes).
  EXPECT_EQ(f.edit.m_caret, 3);
  uitest::Key(VK_BACK);
  EXPECT_EQ(ctltest::Hex(f.Bytes()), ctltest::GbkHex("A文B"));
  EXPECT_EQ(f.edit.m_caret, 1);
  uitest::Key(VK_DELETE);
  EXPECT_EQ(ctltest::Hex(f.Bytes()), ctltest::GbkHex("AB"));
  EXPECT_EQ(f.edit.m_caret, 1);
}

// Clicks are checked both through CharIndexFromX and as real mouse clicks. A position inside a
// double-byte character must resolve to one of its edges.
TEST(EditExCaret, ClicksLandBeforeOrAfterAWholeCharacter) {
  EditFixture f("A中文B");
  HDC dc = ::GetDC(f.edit.m_hWnd);
  HGDIOBJ old = ::SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  // Measured with DEFAULT_GUI_FONT selected. Byte offsets 1 and 3 are the left and right edges of
  // "中".
  const int start = f.edit.XFromCharIndex(dc, 1), end = f.edit.XFromCharIndex(dc, 3);
  ::SelectObject(dc, old);
  ::ReleaseDC(f.edit.m_hWnd, dc);
  // The character needs more than 2 pixels so that start+1, end-1 and the point just past the
  // middle all fall inside it.
  ASSERT_GT(end - start, 2);
  struct Case {
    int x;
    int caret;
    const char* why;
  };
  const Case cases[] = {
      {start + 1, 1, "left half of the character: before its lead byte"},
      {end - 1, 3, "right half: after both bytes"},
      {(start + end) / 2 + 1, 3, "just right of the middle: after both bytes"},
      {1000, 6, "past the end: the end"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f.edit.CharIndexFromX(c.x), c.caret) << c.why;
    // The click's x is held to 250, inside the 260-wide edit, so the 1000 case still clicks in the
    // window; y 8 is inside its 24-pixel height.
    uitest::Click(f.edit.m_hWnd, POINT{c.x < 250 ? c.x : 250, 8});
    EXPECT_EQ(f.edit.m_caret, c.caret) << c.why << ": clicked";
  }
}

TEST(EditExCaret, PasteConvertsUnicodeClipboardTextToTheInterfaceCodePage) {
  EditFixture f("AB");
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  const std::u16string paste = Utf16("粘贴");
  // Room for the UTF-16 units plus the terminator, 2 bytes each.
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (paste.size() + 1) * 2);
  std::copy_n(paste.c_str(), paste.size() + 1, static_cast<char16_t*>(::GlobalLock(memory)));
  ::GlobalUnlock(memory);
  ::SetClipboardData(CF_UNICODETEXT, memory);
  ::CloseClipboard();
  uitest::Key(VK_HOME);
  uitest::Key(VK_RIGHT);
  uitest::Key('V', false, true);
  EXPECT_EQ(ctltest::Hex(f.Bytes()), ctltest::GbkHex("A粘贴B")) << "pasted once, the Ctrl+V character dropped";
  // Caret at 1, after "A". Pasting two GBK characters adds 4 bytes, giving 5.
  EXPECT_EQ(f.edit.m_caret, 5);
  uitest::Key(VK_END);
  // From the end, one Left with the second flag set selects "B". It is copied and then pasted at
  // Home, giving "BA粘贴B".
  uitest::Key(VK_LEFT, true);
  uitest::Key('C', false, true);
  uitest::Key(VK_HOME);
  uitest::Key('V', false, true);
  EXPECT_EQ(ctltest::Hex(f.Bytes()), ctltest::GbkHex("BA粘贴B")) << "a copied selection pastes back";
}

TEST(EditExCaret, BackgroundFollowsTheState) {
  EditFixture f("text");
  // x 250 lies right of the short text, so this pixel shows the background rather than a glyph.
  EXPECT_EQ(uitest::ClientPixel(f.edit.m_hWnd, 250, 20), GetSysColor(COLOR_WINDOW));
  f.edit.SetReadOnly(TRUE);
  // Invalidate and then run until idle, so the repaint in the new state happens before the pixel
  // is read.
  f.edit.Invalidate();
  uitest::RunUntilIdle();
  EXPECT_EQ(uitest::ClientPixel(f.edit.m_hWnd, 250, 20), RGB(203, 203, 189));
  f.edit.EnableWindow(FALSE);
  f.edit.Invalidate();
  uitest::RunUntilIdle();
  EXPECT_EQ(uitest::ClientPixel(f.edit.m_hWnd, 250, 20), RGB(183, 183, 183));
}

TEST(EditExCaret, PictureOfASelectionOverChineseText) {
  EditFixture f("标签 Label 设计");
  uitest::Key(VK_HOME);
  uitest::Key(VK_RIGHT, true);
  uitest::Key(VK_RIGHT, true);
  uitest::RunUntilIdle();
  int start = 0, end = 0;
  // Two selecting steps from Home cover "标签", two GBK characters, so the byte selection is 0 to 4.
  f.edit.GetByteSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 4);
  EXPECT_TRUE(uitest::SaveWindowPng(f.parent.m_hWnd, tavtest::BuildFolderPng("app_edit_ex_gbk_selection")));
}

}  // namespace
