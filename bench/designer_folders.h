// Per-user folders of a benchmark's own for the designer it starts (its
// settings, data and runtime folders under one temporary folder), headless;
// removed at the end.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class DesignerFolders {
 public:
  DesignerFolders() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavbench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) root_ = pattern;
    std::filesystem::create_directories(root_ / "run");
    std::filesystem::permissions(root_ / "run", std::filesystem::perms::owner_all);
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root_ / "share").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);
    ::setenv("TAV_DISPLAY", "headless", 1);
  }
  ~DesignerFolders() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  DesignerFolders(const DesignerFolders&) = delete;
  DesignerFolders& operator=(const DesignerFolders&) = delete;

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};
