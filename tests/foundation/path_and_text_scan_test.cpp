// The path and text helpers of the print run: tables of paths, extensions,
// numbers and searches, and the string record and line reader over real files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/string/file_records.h"
#include "foundation/util/path_parts.h"
#include "foundation/util/text_scan.h"

namespace {

// Both '\\' and '/' separate folders. The last dot after the last separator starts the extension
// and earlier dots stay in the name, so "C:\\labels\\a.b.bcd" gives "C:\\labels", "a.b" and "bcd".
// A trailing dot stays in the name.
TEST(SplitPath, TakesFolderNameAndExtension) {
  const struct {
    const char* path;
    const char* folder;
    const char* name;
    const char* extension;
    int result;
  } cases[] = {
      {"C:\\labels\\a.b.bcd", "C:\\labels", "a.b", "bcd", 1},
      {"plain", "", "plain", "", 2},
      {"/home/u/labels/box.bcd", "/home/u/labels", "box", "bcd", 1},
      {"labels/box", "labels", "box", "", 2},
      {"/home/u.v/Layout1", "/home/u.v", "Layout1", "", 1},  // a dot in a folder
      {"\\x.txt", "", "x", "txt", 1},
      {"C:", "", "C:", "", 1},
      {"a.", "", "a.", "", 2},
      {"", "", "", "", 2},
  };
  for (const auto& c : cases) {
    // Each case gets fresh strings, so nothing left by an earlier case can pass a check.
    AString folder, name, extension;
    EXPECT_EQ(SplitPath(c.path, &folder, &name, &extension), c.result) << c.path;
    EXPECT_STREQ(folder.GetData(), c.folder) << c.path;
    EXPECT_STREQ(name.GetData(), c.name) << c.path;
    EXPECT_STREQ(extension.GetData(), c.extension) << c.path;
  }
  EXPECT_EQ(SplitPath("x/y.z", nullptr, nullptr, nullptr), 2) << "every output may be left out";
}

// Matching ignores case. When the extension is found, the path is left alone and 0 is returned;
// otherwise a dot and the extension are appended and 1 is returned. A dot in the folder does not
// count, while "x.bmpold" is left as it is.
TEST(EnsureExtension, AppendsOnlyWhenTheNameLacksIt) {
  const struct {
    const char* path;
    const char* extension;
    const char* after;
    int result;
  } cases[] = {
      {"x.BMP", "bmp", "x.BMP", 0},
      {"x.bm", "bmp", "x.bm.bmp", 1},
      {"x", "bmp", "x.bmp", 1},
      {"a.b/x.png", "bmp", "a.b/x.png.bmp", 1},
      {"x.bmpold", "bmp", "x.bmpold", 0},
  };
  for (const auto& c : cases) {
    AString path(c.path);
    EXPECT_EQ(EnsureExtension(path, c.extension), c.result) << c.path;
    EXPECT_STREQ(path.GetData(), c.after) << c.path;
  }
}

// "12345" with length 3 gives 123. The terminator stops the read sooner ("99" with 10 gives 99),
// leading spaces are skipped, and text with no digits or a length of 0 gives 0.
TEST(ParsePrefixLong, ReadsOnlyThePrefixAndLeavesTheText) {
  const struct {
    const char* text;
    int length;
    int value;
  } cases[] = {{"12345", 3, 123}, {"-42x", 4, -42}, {"  7", 3, 7}, {"99", 10, 99}, {"abc", 2, 0}, {"5", 0, 0}};
  for (const auto& c : cases) {
    char copy[16];
    std::strcpy(copy, c.text);
    EXPECT_EQ(ParsePrefixLong(copy, c.length), c.value) << c.text;
    // The text must come back unchanged, so the parse may not write into it.
    EXPECT_STREQ(copy, c.text);
  }
}

TEST(IsControlPunct, HoldsExclamationToOpeningParenthesis) {
  // Only the eight values from '!' to '(' give 1.
  for (int c = 0; c < 256; ++c) EXPECT_EQ(IsControlPunct(c), c >= '!' && c <= '(' ? 1 : 0) << c;
}

TEST(FindStringNoCase, FindsTheFirstEqualElement) {
  AArray<AString> list;
  for (const char* s : {"Alpha", "beta", "BETA", "gamma"}) list.Add(AString(s));
  const struct {
    const char* text;
    int index;
  } cases[] = {{"alpha", 0}, {"Beta", 1}, {"GAMMA", 3}, {"delta", -1}, {"", -1}};
  // "Beta" finds index 1, the first equal element, not "BETA" at 2. No match, the empty text
  // included, gives -1.
  for (const auto& c : cases) EXPECT_EQ(FindStringNoCase(list, AString(c.text)), c.index) << c.text;
}

// The starts tried run from the position less the needle's length up to the position, never below
// 0, and a match is written back into position. Position 8 with "world" tries 3 to 8 and finds 6;
// from 12, every start tried is past 6, the last that fits in 11 characters.
TEST(FindNoCaseNear, SearchesTheStartsAroundThePosition) {
  const struct {
    const char* text;
    int position;
    const char* needle;
    int found;
    int at;
  } cases[] = {
      {"Hello World", 6, "world", 1, 6},   // at the position
      {"Hello World", 8, "WORLD", 1, 6},   // up to a needle's length before it
      {"Hello World", 10, "world", 1, 6},  // the last start that fits
      {"Hello World", 12, "world", 0, 0},  // every start tried is past the last that fits
      {"Hello World", 0, "world", 0, 0},   // too far before
      {"Hello World", 1, "hello", 1, 0},
      {"Hello World", -5, "hello", 1, 0},  // a negative position counts as 0
      {"abc", 1, "abcd", 0, 1},            // longer than the text
  };
  for (const auto& c : cases) {
    int position = c.position;
    EXPECT_EQ(FindNoCaseNear(AString(c.text), position, AString(c.needle)), c.found) << c.text << " " << c.position;
    if (c.found) EXPECT_EQ(position, c.at) << c.text << " " << c.position;
  }
}

// std::tmpfile can return null, hence the assert in each test; the file is closed on scope exit.
struct TempFile {
  FILE* file = std::tmpfile();
  ~TempFile() {
    if (file) std::fclose(file);
  }
};

TEST(ReadTrimmedLine, SkipsBlankLinesAndTrims) {
  TempFile t;
  ASSERT_NE(t.file, nullptr);
  std::fputs("\r\n  \t\n  first line \r\n\tsecond\n\n \n", t.file);
  std::rewind(t.file);
  char buffer[64];
  // The result counts the lines consumed: the two blank lines plus "first line" give 3.
  EXPECT_EQ(ReadTrimmedLine(buffer, sizeof buffer, t.file), 3);
  EXPECT_STREQ(buffer, "first line");
  EXPECT_EQ(ReadTrimmedLine(buffer, sizeof buffer, t.file), 1);
  EXPECT_STREQ(buffer, "second");
  EXPECT_EQ(ReadTrimmedLine(buffer, sizeof buffer, t.file), 2) << "the blank lines before the end";
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(ReadTrimmedLine(buffer, sizeof buffer, t.file), 0);
}

TEST(SerializeString, WritesLengthAndBytesAndReadsThemBack) {
  TempFile t;
  ASSERT_NE(t.file, nullptr);
  AString text("label 42");
  // A write returns the length and puts 4 length bytes, then the text without a terminator.
  EXPECT_EQ(SerializeString(text, t.file, false), 8);
  AString empty("");
  EXPECT_EQ(SerializeString(empty, t.file, false), 0);
  // These are raw records the reader must refuse: a negative length, and a length of 1000 followed
  // by only 3 bytes.
  ASSERT_TRUE(WriteInt32(t.file, -1));
  ASSERT_TRUE(WriteInt32(t.file, 1000));  // more than the file holds
  ASSERT_TRUE(WriteBytes(t.file, "abc", 3));
  EXPECT_EQ(std::ftell(t.file), 4 + 8 + 4 + 4 + 4 + 3) << "length and bytes only, no terminator";
  std::rewind(t.file);
  // The bytes as the file holds them: a little-endian length, then the text.
  unsigned char head[12];
  ASSERT_EQ(std::fread(head, 1, sizeof head, t.file), sizeof head);
  EXPECT_EQ(head[0], 8);
  EXPECT_EQ(head[1] | head[2] | head[3], 0);
  EXPECT_EQ(std::memcmp(head + 4, "label 42", 8), 0);
  std::rewind(t.file);

  AString read("old");
  EXPECT_EQ(SerializeString(read, t.file, true), 8);
  EXPECT_STREQ(read.GetData(), "label 42");
  EXPECT_EQ(SerializeString(read, t.file, true), 0);
  EXPECT_STREQ(read.GetData(), "");
  read = AString("old");
  // A refused record returns -1 and empties the string rather than keeping "old".
  EXPECT_EQ(SerializeString(read, t.file, true), -1);
  EXPECT_STREQ(read.GetData(), "");
  read = AString("old");
  EXPECT_EQ(SerializeString(read, t.file, true), -1) << "a length the file does not hold";
  EXPECT_STREQ(read.GetData(), "");
}

}  // namespace
