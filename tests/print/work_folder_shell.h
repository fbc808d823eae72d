// A recording layout shell whose work folder is a fresh temporary folder,
// removed with the shell, and whose print-server setting a test chooses.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/document/recording_layout_shell.h"

namespace print_test {

class WorkFolderShell : public RecordingLayoutShell {
 public:
  WorkFolderShell() {
    folder_ = std::filesystem::temp_directory_path() /
              ("tav_work_" + std::to_string(::getpid()) + "_" + std::to_string(++count_));
    std::filesystem::create_directories(folder_);
  }
  ~WorkFolderShell() override { std::filesystem::remove_all(folder_); }
  AString WorkFolder() override { return AString((folder_.string() + "/").c_str()); }
  bool UsesPrintServer() override { return printServer; }
  const std::filesystem::path& folder() const { return folder_; }
  // The names of the files in the work folder, sorted.
  std::string Files() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder_)) names.insert(e.path().filename().string());
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
  }

  bool printServer = false;

 private:
  std::filesystem::path folder_;
  static inline int count_ = 0;
};

}  // namespace print_test
