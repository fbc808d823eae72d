// The history combo box: its history files as a table of cases, the file
// paths it forgets, its item drawing and its widening list.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ui/controls/mru_combo.h"
#include "ui/controls/mru_history.h"
#include "controls_test_util.h"
#include "platform/testing/png_writer.h"
#include "platform/testing/ui.h"
#include "platform/user/dialogs/dialogs.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Binary mode keeps CR LF and bare line feeds exactly as given.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The history file is written, and m_folder and m_maxEntries are set, before Init, because the
// cases expect Init to load the entries. Members are destroyed in reverse order: the combo goes
// first, then its parent window, and the scratch folder last.
struct ComboFixture {
  ctltest::Scratch scratch;
  ctltest::CRecordingParent parent{400, 300};
  CMruComboBox combo;
  ComboFixture(const char* key, int maximum, const std::string& fileBefore, bool withFile = true) {
    // A null or empty key names the file after key temp (combomrutemp.bin); otherwise ImgLst gives
    // combomruImgLst.bin.
    if (withFile) WriteFile(scratch / (std::string("combomru") + (key && *key ? key : "temp") + ".bin"), fileBefore);
    combo.m_folder = scratch.path();
    combo.m_maxEntries = maximum;
    combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL,
                 CRect(10, 10, 210, 200), &parent, 601);
    combo.Init(key, 18);
  }
  std::vector<std::string> Items() const {
    std::vector<std::string> out;
    for (int i = 0; i < combo.GetCount(); ++i) {
      AString text;
      combo.GetItemText(i, text);
      out.emplace_back(text.GetData(), static_cast<size_t>(text.GetLength()));
    }
    return out;
  }
};

// A null fileBefore writes no file at all, unlike an empty one. A null fileAfter expects the
// history file to be absent afterwards.
struct HistoryCase {
  const char* why;
  const char* key;
  int maximum;
  const char* fileBefore;  // null: no file
  std::vector<const char*> added;
  std::vector<std::string> items;
  const char* fileAfter;  // null: no file
};

TEST(HistoryCombo, HistoryFilesTable) {
  // Traced: TWO matches Two regardless of case, takes the new spelling and moves to the top. With
  // a maximum of 4, adding 5 drops 1. A file loaded with nothing added stays byte for byte, blank
  // lines included. A maximum of 2 counts only the non-empty lines a and b, so c is not loaded.
  const HistoryCase cases[] = {
      {"a missing file leaves the combo empty", "ImgLst", 4, nullptr, {}, {}, nullptr},
      {"entries load most recent first", "ImgLst", 4, "/a.png\r\n/b.png\r\n", {}, {"/a.png", "/b.png"},
       "/a.png\r\n/b.png\r\n"},
      {"adding writes the new one first with CR LF", "ImgLst", 4, "/a.png\r\n", {"/b.png"}, {"/b.png", "/a.png"},
       "/b.png\r\n/a.png\r\n"},
      {"an entry already there moves to the top, as last added", "FindDbText", 16, "One\r\nTwo\r\nThree\r\n",
       {"TWO"}, {"TWO", "One", "Three"}, "TWO\r\nOne\r\nThree\r\n"},
      {"a fifth distinct entry drops the oldest", "BcdFileLst", 4, "4\r\n3\r\n2\r\n1\r\n", {"5"},
       {"5", "4", "3", "2"}, "5\r\n4\r\n3\r\n2\r\n"},
      {"blank lines and bare line feeds load without empty entries", "TxtFileLst", 16, "a\n\n\r\nb\r\n\r\n", {},
       {"a", "b"}, "a\n\n\r\nb\r\n\r\n"},
      {"loading stops after the maximum of non-empty lines", "TxtFileLst", 2, "\r\na\r\n\r\nb\r\nc\r\n", {},
       {"a", "b"}, "\r\na\r\n\r\nb\r\nc\r\n"},
      {"an empty text is not added and the file stays", "ImgLst", 4, "a\r\n", {""}, {"a"}, "a\r\n"},
      {"the key nomru switches history off", "nomru", 4, nullptr, {"typed"}, {"typed"}, nullptr},
      {"an empty key uses the file of key temp", "", 4, "kept\r\n", {"new"}, {"new", "kept"}, "new\r\nkept\r\n"},
  };
  for (const HistoryCase& c : cases) {
    ComboFixture f(c.key, c.maximum, c.fileBefore ? c.fileBefore : "", c.fileBefore != nullptr);
    if (!c.fileBefore) {
      EXPECT_EQ(f.combo.GetCurSel(), CB_ERR) << c.why << ": nothing selected";
    }
    // AddToHistory returns 1 for a non-empty text and 0 for an empty one, which *text supplies as
    // the expected value.
    for (const char* text : c.added) EXPECT_EQ(f.combo.AddToHistory(text), *text ? 1 : 0) << c.why;
    EXPECT_EQ(f.Items(), c.items) << c.why;
    const std::string path = f.combo.HistoryPath();
    if (c.fileAfter) {
      EXPECT_EQ(ReadFile(path), c.fileAfter) << c.why;
    } else {
      EXPECT_NE(::access(path.c_str(), F_OK), 0) << c.why << ": no history file";
    }
  }
}

// One entry is exactly kHistoryEntryLimit bytes and one is 100 bytes longer. After a reload both
// are single entries, the last added first, and the longer one keeps only its first
// kHistoryEntryLimit bytes.
TEST(HistoryCombo, AFullLengthEntryReloadsAsOneEntry) {
  const std::string entry(kHistoryEntryLimit, 'x');
  const std::string longer(kHistoryEntryLimit + 100, 'y');
  ctltest::Scratch scratch;
  {
    // The constructor's Init used f's own scratch folder, so m_folder is repointed before adding.
    // The block ends f before g is built.
    ComboFixture f("FindDbText", 16, "", false);
    f.combo.m_folder = scratch.path();
    f.combo.AddToHistory(longer.c_str());
    f.combo.AddToHistory(entry.c_str());
  }
  ComboFixture g("FindDbText", 16, "", false);
  g.combo.m_folder = scratch.path();
  // g also first loaded from its own empty folder, so its items are cleared and Init runs again
  // against the shared folder.
  g.combo.ResetContent();
  g.combo.Init("FindDbText", 18);
  EXPECT_EQ(g.Items(), (std::vector<std::string>{entry, std::string(kHistoryEntryLimit, 'y')}))
      << "each entry whole, the longer one cut to the limit";
}

// A line longer than the limit whose cut falls just after a carriage
// return (or a run of them) must not keep it: written back, the line end
// would swallow it and the entry would read back changed.
TEST(HistoryCombo, ALongLineCutAfterACarriageReturnReadsBackTheSame) {
  // head is one byte short of the limit, so the byte after it is the last one the cut keeps. A
  // carriage return there must be dropped, leaving head alone.
  const std::string head(kHistoryEntryLimit - 1, 'a');
  struct LongLine {
    const char* why;
    std::string line;
    std::vector<std::string> read;
  };
  // In the second case the three returns fill the last three bytes before the cut, and all of them
  // go. In the third only returns remain, so no entry is read.
  const LongLine cases[] = {
      {"one return at the cut", head + "\r" + std::string(40, 'b'), {head}},
      {"returns running up to the cut", std::string(kHistoryEntryLimit - 3, 'c') + "\r\r\r" + "dd",
       {std::string(kHistoryEntryLimit - 3, 'c')}},
      {"nothing but returns before the cut", std::string(kHistoryEntryLimit, '\r') + "e", {}},
  };
  ctltest::Scratch scratch;
  for (const LongLine& c : cases) {
    const std::string path = scratch / "combomruLong.bin";
    WriteFile(path, c.line + "\r\n");
    std::vector<std::string> read;
    const std::vector<AString> entries = ReadHistoryFile(path, 16, 1252);
    for (const AString& e : entries) read.emplace_back(e.GetData(), static_cast<size_t>(e.GetLength()));
    EXPECT_EQ(read, c.read) << c.why;
    ASSERT_TRUE(WriteHistoryFile(path, entries)) << c.why;
    std::vector<std::string> again;
    for (const AString& e : ReadHistoryFile(path, 16, 1252))
      again.emplace_back(e.GetData(), static_cast<size_t>(e.GetLength()));
    EXPECT_EQ(again, read) << c.why << ": the same after writing back";
    // CutHistoryEntry is also checked on the raw line. Its result may be empty, as in the third
    // case.
    const AString cut = CutHistoryEntry(AString(static_cast<int>(c.line.size()), c.line.data()), 1252);
    EXPECT_TRUE(cut.IsEmpty() || cut.GetData()[cut.GetLength() - 1] != '\r') << c.why << ": cut without a line end";
  }
}

// The first history path does not exist and the second does. With m_checkFiles set, opening the
// drop-down reports the missing path in one box and removes it from both the list and the file.
TEST(HistoryCombo, AMissingFileIsReportedOnceAndForgotten) {
  ctltest::Scratch scratch;
  const std::string present = scratch / "present.bcd";
  WriteFile(present, "x");
  const std::string history = "/nonexistent/gone.bcd\r\n" + present + "\r\n";
  ComboFixture f("BcdFileLst", 4, history);
  f.combo.m_checkFiles = 1;
  int boxes = 0;
  // The lambda captures nothing, so the box counter travels through the hook's context pointer.
  // Enter is posted so the box's own loop closes it.
  user::SetModalDialogHook(
      [](HWND box, void* context) {
        ++*static_cast<int*>(context);
        PostMessageW(GetFocus() ? GetFocus() : box, WM_KEYDOWN, VK_RETURN, 0);
      },
      &boxes);
  f.combo.SetCurSel(0);
  f.combo.ShowDropDown(TRUE);
  f.combo.ShowDropDown(FALSE);
  user::SetModalDialogHook(nullptr, nullptr);
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(f.Items(), (std::vector<std::string>{present}));
  EXPECT_EQ(f.combo.GetCurSel(), 0);
  EXPECT_EQ(ReadFile(f.combo.HistoryPath()), present + "\r\n");
  // The file that exists stays without a word.
  f.combo.ShowDropDown(TRUE);
  f.combo.ShowDropDown(FALSE);
  EXPECT_EQ(boxes, 1);
}

TEST(HistoryCombo, ItemTextsAndSelections) {
  ComboFixture f("NoMRU", 16, "", false);
  AString unchanged("kept");
  // Index -1 means the current selection; with none selected, the text passed in stays as it was.
  f.combo.GetItemText(-1, unchanged);
  EXPECT_STREQ(unchanged.GetData(), "kept") << "no selection: nothing written";
  f.combo.AddString("Alpha");
  f.combo.AddString("Beta");
  // SelectText returns the index of a match found regardless of case, or the given default when
  // none matches.
  EXPECT_EQ(f.combo.SelectText("beta", 0), 1) << "the exact search ignores case";
  EXPECT_EQ(f.combo.SelectText("Gamma", 0), 0) << "not found: the default";
  f.combo.SetItemData(1, 77);
  EXPECT_EQ(f.combo.FindItemData(77), 1);
  EXPECT_EQ(f.combo.FindItemData(78), -1);
  // UTF-16 items: the item list is the source, a prefix of bytes matches.
  CMruComboBox wide;
  // The code page is set before Create. The AString constructors with explicit lengths keep the
  // embedded zero bytes.
  wide.m_codePage = 1200;
  ASSERT_TRUE(wide.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, CRect(0, 0, 100, 100),
                          &f.parent, 602));
  const AString first(6, "a\0b\0c\0"), second(4, "x\0y\0");
  EXPECT_EQ(wide.AddListString(first), 0);
  EXPECT_EQ(wide.AddListString(second), 1);
  EXPECT_EQ(wide.SelectText(AString(2, "x\0"), -1), 1);
  AString got;
  wide.GetText(got);
  EXPECT_EQ(got.GetLength(), 4) << "the item list's entry of the selection";
  AString item;
  wide.GetItemText(-1, item);
  EXPECT_TRUE(item.IsWide());
  EXPECT_EQ(item.GetLength(), 4);
  wide.ResetContent();
  EXPECT_TRUE(wide.m_items.empty());
  EXPECT_EQ(wide.m_dropWidth, 0);
}

// The combo is 200 pixels wide (10 to 210), so the long entry must push m_dropWidth past that.
// Opening the list hands that width to the control as its dropped width.
TEST(HistoryCombo, TheListWidensToItsWidestEntry) {
  ComboFixture f("NoMRU", 16, "", false);
  f.combo.AddToHistory("short");
  f.combo.AddToHistory("A rather long entry of the history that is wider than the combo box itself, by far");
  const int widest = f.combo.m_dropWidth;
  EXPECT_GT(widest, 200);
  f.combo.ShowDropDown(TRUE);
  EXPECT_EQ(f.combo.SendMessage(CB_GETDROPPEDWIDTH), widest);
  f.combo.ShowDropDown(FALSE);
}

TEST(HistoryCombo, PictureOfTheHistoryWithItsEditTakenOver) {
  ComboFixture f("ImgLst", 4, "/home/user/pictures/logo.png\r\n/srv/labels/box.bmp\r\n");
  // Once the message queue drains, the combo has taken over its edit, and the edit's m_inCombo is
  // set.
  uitest::RunUntilIdle();
  EXPECT_EQ(f.combo.m_editTakenOver, 1);
  EXPECT_EQ(f.combo.m_edit.m_inCombo, 1);
  f.combo.ShowDropDown(TRUE);
  uitest::RunUntilIdle();
  EXPECT_TRUE(uitest::SaveScreenPng(tavtest::BuildFolderPng("app_history_combo")));
  f.combo.ShowDropDown(FALSE);
}

}  // namespace

namespace {

// m_folder is worked out in the constructor from XDG_DATA_HOME plus a fixed subfolder, so the
// variable is set before the combo is made. The old value is copied first because getenv's pointer
// may not survive setenv, and at the end it is restored or the variable removed.
TEST(HistoryCombo, HistoryLivesInThePerUserFolder) {
  ctltest::Scratch scratch;
  const char* before = std::getenv("XDG_DATA_HOME");
  const std::string saved = before ? before : "";
  ::setenv("XDG_DATA_HOME", scratch.path().c_str(), 1);
  CMruComboBox combo;
  EXPECT_EQ(combo.m_folder, scratch.path() + "Zorvik/");
  if (before) {
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
