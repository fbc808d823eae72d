// Counter files: the exact bytes, every truncation refused, and a write that
// fails half-way keeps the old file.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "datasource/counter_file.h"
#include "temp_folder.h"

namespace {

// The whole file WriteCounterFile is expected to produce for the value "001" with an empty
// description; the truncation and failed-write tests reuse it as a known good file.
const std::vector<uint8_t> kCounter001 = {0x43, 0x4E, 0x54, 0x52, 0x30, 0x30, 0x30, 0x31, 0x03, 0x00,
                                          0x00, 0x00, 0x30, 0x30, 0x31, 0x00, 0x00, 0x00, 0x00};

TEST(CounterFile, ValueOneWithoutDescriptionHasTheseBytes) {
  TempFolder dir;
  const std::string path = dir.File("a.cntr");
  CCounterFileData data;
  data.value = "001";
  ASSERT_EQ(WriteCounterFile(path.c_str(), data), 1);
  EXPECT_EQ(ReadBytes(path), kCounter001);
  CCounterFileData back;
  // Set before reading so the test can tell a field the read leaves alone from one it overwrites
  // with empty text.
  back.description = "kept";
  ASSERT_EQ(ReadCounterFileContent(path.c_str(), &back), 1);
  EXPECT_STREQ(back.value.GetData(), "001");
  EXPECT_STREQ(back.description.GetData(), "kept");  // a zero length leaves it as it was
  // Exactly one entry in the folder: the write leaves no temporary or backup file beside the
  // counter file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(CounterFile, ValueAndDescriptionRoundTrip) {
  TempFolder dir;
  const std::string path = dir.File("b.cntr");
  CCounterFileData data;
  data.value = "A-0099";
  data.description = "Pallet labels";
  ASSERT_EQ(WriteCounterFile(path.c_str(), data), 1);
  CCounterFileData back;
  ASSERT_EQ(ReadCounterFileContent(path.c_str(), &back), 1);
  EXPECT_STREQ(back.value.GetData(), "A-0099");
  EXPECT_STREQ(back.description.GetData(), "Pallet labels");
}

// A fresh profile has no counter files folder yet: the first counter written
// makes it (and a missing parent); a file standing where the folder should
// be is a failure, and nothing is written.
TEST(CounterFile, TheFolderIsMadeWhenItIsNotThereYet) {
  TempFolder dir;
  // Both "profile" and "CounterFiles" are missing, so the write has to create two folder levels.
  const std::string path = dir.File("profile/CounterFiles/lot.cntr");
  CCounterFileData data;
  data.value = "LOT-0001";
  ASSERT_EQ(WriteCounterFile(path.c_str(), data), 1);
  CCounterFileData back;
  ASSERT_EQ(ReadCounterFileContent(path.c_str(), &back), 1);
  EXPECT_STREQ(back.value.GetData(), "LOT-0001");
  // A plain file now stands where "blocked" would have to be a folder, so the next write has
  // nowhere to go.
  WriteBytes(dir.File("blocked"), kCounter001);
  EXPECT_EQ(WriteCounterFile(dir.File("blocked/lot.cntr").c_str(), data), 0);
  // The failed write did not replace or truncate the file that was in its way.
  EXPECT_EQ(ReadBytes(dir.File("blocked")), kCounter001);
}

TEST(CounterFile, EveryTruncationIsRefused) {
  TempFolder dir;
  const std::string path = dir.File("t.cntr");
  // n stops one short of the full size, so every proper prefix, the empty file included, is tried
  // and each is refused.
  for (size_t n = 0; n < kCounter001.size(); ++n) {
    WriteBytes(path, std::vector<uint8_t>(kCounter001.begin(), kCounter001.begin() + static_cast<long>(n)));
    CCounterFileData data;
    EXPECT_EQ(ReadCounterFileContent(path.c_str(), &data), 0) << n << " bytes";
  }
}

TEST(CounterFile, BadHeadersAndLengthsAreRefused) {
  TempFolder dir;
  const std::string path = dir.File("bad.cntr");
  struct Case {
    const char* why;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"foreign magic", Bytes("CNTR0002\x03\0\0\0" "001\0\0\0\0")},
      {"value length 0", Bytes(std::string("CNTR0001\0\0\0\0\0\0\0\0", 16))},
      {"negative value length", Bytes(std::string("CNTR0001\xFF\xFF\xFF\xFF" "001\0\0\0\0", 19))},
      {"value longer than the file", Bytes(std::string("CNTR0001\xFF\xFF\xFF\x7F" "001\0\0\0\0", 19))},
      {"negative description length", Bytes(std::string("CNTR0001\x03\0\0\0" "001\xFF\xFF\xFF\xFF", 19))},
      {"description longer than the file", Bytes(std::string("CNTR0001\x03\0\0\0" "001\x09\0\0\0abc", 22))},
  };
  for (const Case& c : cases) {
    WriteBytes(path, c.bytes);
    CCounterFileData data;
    EXPECT_EQ(ReadCounterFileContent(path.c_str(), &data), 0) << c.why;
  }
  CCounterFileData data;
  EXPECT_EQ(ReadCounterFileContent(dir.File("missing.cntr").c_str(), &data), 0);
}

TEST(CounterFile, AnEmptyValueWritesAFileThatIsNotRead) {
  TempFolder dir;
  const std::string path = dir.File("empty.cntr");
  CCounterFileData data;
  // A default CCounterFileData has an empty value; writing it reports success, yet the reader
  // refuses the file it makes, so an empty counter never reads back.
  ASSERT_EQ(WriteCounterFile(path.c_str(), data), 1);
  EXPECT_EQ(ReadCounterFileContent(path.c_str(), &data), 0);
}

TEST(CounterFile, AWriteThatFailsKeepsTheOldFile) {
  TempFolder dir;
  const std::string path = dir.File("limit.cntr");
  WriteBytes(path, kCounter001);
  // A child with a file-size limit below the new file's size: root ignores
  // permissions, not resource limits.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the
    // child, so WriteCounterFile gets to see and report the failure.
    std::signal(SIGXFSZ, SIG_IGN);
    // 64 bytes is above the 19-byte old file but well below a file holding a 200-character value,
    // so the new file cannot be written in full.
    rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    CCounterFileData data;
    data.value = AString('7', 200);
    // Exit status 0 means WriteCounterFile reported failure; _exit skips the atexit handlers and
    // static destructors the child inherited from the test process.
    _exit(WriteCounterFile(path.c_str(), data) == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child killed by a signal does not count as having exited, so this also fails if SIGXFSZ
  // ended the child.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write reported success";
  // The old file's bytes are untouched after the failed replacement.
  EXPECT_EQ(ReadBytes(path), kCounter001);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "a temporary file stayed";
}

}  // namespace
