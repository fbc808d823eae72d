// Layout files changed by another program: one question per change, "No"
// remembered for that state of the file, a read-only change relocking
// silently, on real files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/frame/outside_changes.h"
#include "tests/ui/ui_test_util.h"
#include "platform/win.h"

namespace {

// What a layout document keeps, as plain members.
class FakeLayout : public CLayoutFileWatch {
 public:
  // The kept status is read from the file as it is at construction, so a fresh layout counts as
  // unchanged; the optional is dereferenced unchecked, so the file must exist here, which is why
  // FileGoneIsLeftAlone deletes only afterwards.
  explicit FakeLayout(std::string path) : path_(std::move(path)) { kept_ = *FileStatusNow(path_); }
  std::string Path() const override { return path_; }
  LayoutFileStatus KeptStatus() const override { return kept_; }
  void SetKeptStatus(const LayoutFileStatus& s) override { kept_ = s; }
  std::optional<LayoutFileStatus> DeclinedStatus() const override { return declined_; }
  void SetDeclinedStatus(const LayoutFileStatus& s) override { declined_ = s; }
  bool IsModified() const override { return modified; }
  void SetLocked(bool on) override { locked = on; }
  // A reload adopts the current status as kept and forgets any declined status, so an earlier No
  // does not outlive the reload.
  void Reload(const LayoutFileStatus& now) override {
    ++reloads;
    kept_ = now;
    declined_.reset();
  }
  bool modified = false;
  bool locked = false;
  int reloads = 0;

 private:
  std::string path_;
  LayoutFileStatus kept_;
  std::optional<LayoutFileStatus> declined_;
};

// Each call truncates and rewrites the file, then backdates its times, so writes made 100, 50 and
// 10 seconds ago get distinct, increasing modification times even inside one second.
void WriteFile(const std::string& path, const std::string& text, int secondsAgo) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  // Distinct modification times without waiting.
  struct timeval times[2];
  ::gettimeofday(&times[0], nullptr);
  // utimes takes the access time then the modification time; both get the same backdated moment.
  times[0].tv_sec -= secondsAgo;
  times[1] = times[0];
  ::utimes(path.c_str(), times);
}

// Stands in for the question: answers are used front to back, and every question is logged as the
// path, with a note when the layout has unsaved changes.
struct Asker {
  std::vector<int> answers;
  std::vector<std::string> asked;
  OutsideChangeQuestion Fn() {
    return [this](const CLayoutFileWatch& layout, bool modified) {
      asked.push_back(layout.Path() + (modified ? " (and lose changes)" : ""));
      const int a = answers.empty() ? IDNO : answers.front();
      if (!answers.empty()) answers.erase(answers.begin());
      return a;
    };
  }
};

// The attribute is 1 for read-only and 0 otherwise; the change time defaults to 0.
LayoutFileStatus Status(int64_t modified, int64_t size, bool readOnly, int64_t changed = 0) {
  LayoutFileStatus s;
  s.modifiedTime = modified;
  s.changeTime = changed;
  s.size = size;
  s.attribute = readOnly ? 1 : 0;
  return s;
}

// The results pinned here: 0 when the statuses match or only the change time differs, 2 when only
// the read-only attribute differs, and 1 when the modification time or the size differs, even if
// the attribute flips with it.
TEST(OutsideChanges, CompareFileStatusKinds) {
  const LayoutFileStatus base = Status(100, 10, false);
  EXPECT_EQ(CompareFileStatus(base, base), 0);
  // A permission change moves the change time too; it is still no content change.
  EXPECT_EQ(CompareFileStatus(Status(100, 10, true, 500), base), 2);
  EXPECT_EQ(CompareFileStatus(Status(100, 10, false, 500), base), 0);
  EXPECT_EQ(CompareFileStatus(Status(101, 10, false), base), 1);
  EXPECT_EQ(CompareFileStatus(Status(100, 11, true), base), 1);
}

TEST(OutsideChanges, OneQuestionPerChange) {
  frametest::Scratch dir;
  const std::string path = dir / "a.bcd";
  WriteFile(path, "one", 100);
  FakeLayout layout(path);
  Asker asker;
  // Nothing changed: nothing asked.
  EXPECT_EQ(CheckOutsideChanges({&layout}, asker.Fn()), 0);
  // Changed: asked once; "No" is remembered for this state of the file.
  WriteFile(path, "two", 50);
  asker.answers = {IDNO};
  // The first check asks once; the next two ask nothing because the declined status matches the
  // file as it now stands.
  EXPECT_EQ(CheckOutsideChanges({&layout}, asker.Fn()), 1);
  EXPECT_EQ(CheckOutsideChanges({&layout}, asker.Fn()), 0);
  EXPECT_EQ(CheckOutsideChanges({&layout}, asker.Fn()), 0);
  EXPECT_EQ(layout.reloads, 0);
  // A further change asks again; the modified layout says so; Yes reloads.
  WriteFile(path, "three", 10);
  layout.modified = true;
  asker.answers = {IDYES};
  // A status differing from the declined one asks again, and IDYES reloads.
  EXPECT_EQ(CheckOutsideChanges({&layout}, asker.Fn()), 1);
  EXPECT_EQ(layout.reloads, 1);
  EXPECT_EQ(CheckOutsideChanges({&layout}, asker.Fn()), 0);
  // Only the second question carries the note, because modified was set before it.
  EXPECT_EQ(asker.asked, (std::vector<std::string>{path, path + " (and lose changes)"}));
}

TEST(OutsideChanges, PermissionChangeRelocksSilently) {
  frametest::Scratch dir;
  const std::string path = dir / "b.bcd";
  WriteFile(path, "label", 100);
  FakeLayout layout(path);
  Asker asker;
  // chmod changes permissions only, so the check locks the layout without a question or a reload.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_EQ(CheckOutsideChanges({&layout}, asker.Fn()), 0);
  EXPECT_TRUE(layout.locked);
  EXPECT_TRUE(asker.asked.empty());
  // Making the file writable again unlocks it, still without asking.
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  EXPECT_EQ(CheckOutsideChanges({&layout}, asker.Fn()), 0);
  EXPECT_FALSE(layout.locked);
  EXPECT_EQ(layout.reloads, 0);
}

TEST(OutsideChanges, FileGoneIsLeftAlone) {
  frametest::Scratch dir;
  const std::string path = dir / "c.bcd";
  WriteFile(path, "label", 100);
  FakeLayout layout(path);
  ::unlink(path.c_str());
  Asker asker;
  // A layout whose file is gone gets no question and adds nothing to the count.
  EXPECT_EQ(CheckOutsideChanges({&layout}, asker.Fn()), 0);
  EXPECT_TRUE(asker.asked.empty());
}

}  // namespace

namespace {

// Declining a content change does not stop a later permission change from relocking; the asker is
// still asked only the first time.
TEST(OutsideChanges, AfterNoAPermissionChangeStillRelocksWithoutAsking) {
  frametest::Scratch dir;
  const std::string path = dir / "d.bcd";
  WriteFile(path, "one", 100);
  FakeLayout layout(path);
  Asker asker;
  WriteFile(path, "two!", 50);
  EXPECT_EQ(CheckOutsideChanges({&layout}, asker.Fn()), 1);  // answered No
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_EQ(CheckOutsideChanges({&layout}, asker.Fn()), 0);
  EXPECT_TRUE(layout.locked);
  EXPECT_EQ(asker.asked.size(), 1u);
}

}  // namespace
