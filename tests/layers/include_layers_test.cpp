// Every #include in the repository against the internal headers of other
// areas: a header named *_internal.h belongs to its folder (and that
// folder's tests) unless the table of neighbours below lets another area in.
// The layer order itself is scripts/layers.txt, checked by
// scripts/check-layers.py.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Areas that may use another area's insides, and why.
struct Neighbour {
  std::string_view owner;     // the folder of the internal header
  std::string_view includer;  // a folder allowed in
};
constexpr std::array kNeighbours{
    // The window system draws on the graphics area's surfaces and regions
    // inside the same library.
    Neighbour{"platform/gdi", "platform/user"},
    Neighbour{"platform/gdi", "platform/display"},
    // The resource area reports errors through the kernel's error helpers.
    Neighbour{"platform/kernel", "platform/resource"},
    // The window system's queue waits wait on the kernel's events as well.
    Neighbour{"platform/kernel", "platform/user"},
    // Dialogs, menus, icons and cursors are built from the resource area's
    // parsed templates.
    Neighbour{"platform/resource", "platform/user"},
    // The test-only library drives the window system from the inside.
    Neighbour{"platform/user", "platform/testing"},
    Neighbour{"platform/gdi", "platform/testing"},
    // The print tests start the print server the spooler's lookups are
    // checked against; the platform tests have none.
    Neighbour{"platform/spool", "tests/print"},
};

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool Under(std::string_view path, std::string_view folder) {
  return path == folder || (StartsWith(path, folder) && path.size() > folder.size() && path[folder.size()] == '/');
}

// The folder of a header, as the owner of its insides.
std::string FolderOf(std::string_view path) {
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash));
}

// Tests, benchmarks, fuzz targets and tools are not layers: they may use
// anything public, and the insides of what they test.
bool IsTestCode(std::string_view path) {
  return StartsWith(path, "tests/") || StartsWith(path, "bench/") || StartsWith(path, "fuzz/");
}

bool MayUseInsides(std::string_view includer, std::string_view header) {
  const std::string owner = FolderOf(header);
  if (Under(includer, owner)) return true;
  // A folder's tests: tests/platform/... for platform/..., and so on.
  const std::string top = owner.substr(0, owner.find('/'));
  if (Under(includer, "tests/" + top) || Under(includer, "fuzz")) return true;
  for (const auto& n : kNeighbours)
    if (Under(owner, n.owner) && Under(includer, n.includer)) return true;
  return false;
}

struct Include {
  std::string file;
  int line;
  std::string header;
};

std::vector<Include> RepositoryIncludes(const fs::path& root) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
  std::vector<Include> found;
  for (const char* top : {"platform", "foundation", "barcode", "image", "fields", "document", "ui", "grid",
                          "datasource", "print", "dialogs", "app", "program", "tests", "bench", "fuzz"}) {
    if (!fs::exists(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".inc")) continue;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      std::ifstream in(entry.path());
      std::string text;
      int number = 0;
      while (std::getline(in, text)) {
        ++number;
        std::smatch m;
        if (std::regex_search(text, m, kInclude)) found.push_back({file, number, m[1].str()});
      }
    }
  }
  return found;
}

const std::vector<Include>& Includes() {
  static const std::vector<Include> includes = RepositoryIncludes(TAV_SOURCE_DIR);
  return includes;
}

TEST(IncludeLayers, TheRulesKnowTheirFolders) {
  EXPECT_TRUE(MayUseInsides("platform/gdi/metafile.cpp", "platform/gdi/metafile_internal.h"));
  EXPECT_TRUE(MayUseInsides("tests/platform/dead_handle_test.cpp", "platform/gdi/gdi_internal.h"));
  EXPECT_FALSE(MayUseInsides("tests/foundation/x_test.cpp", "platform/gdi/gdi_internal.h"));
  EXPECT_FALSE(MayUseInsides("platform/nls/nls_case.cpp", "platform/kernel/kernel_internal.h"));
  EXPECT_FALSE(MayUseInsides("barcode/draw/x.cpp", "foundation/string/astring_internal.h"));
  EXPECT_TRUE(MayUseInsides("tests/print/spooler_queues_test.cpp", "platform/spool/spool_internal.h"));
  EXPECT_FALSE(MayUseInsides("tests/print/x_test.cpp", "platform/gdi/gdi_internal.h"));
  ASSERT_GT(Includes().size(), 100u) << "the repository was not found at " << TAV_SOURCE_DIR;
}

TEST(IncludeLayers, InternalHeadersStayInTheirArea) {
  for (const auto& inc : Includes()) {
    if (inc.header.find("_internal.h") == std::string::npos) continue;
    EXPECT_TRUE(MayUseInsides(inc.file, inc.header))
        << inc.file << ":" << inc.line << " includes " << inc.header << ", the insides of another area";
  }
}

TEST(IncludeLayers, TheTestOnlyLibraryStaysInTests) {
  for (const auto& inc : Includes()) {
    if (!Under(inc.header, "platform/testing") || IsTestCode(inc.file)) continue;
    EXPECT_TRUE(Under(inc.file, "platform/testing")) << inc.file << ":" << inc.line << " includes " << inc.header
                                                     << ", which only tests may use";
  }
}

}  // namespace
