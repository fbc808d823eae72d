// Access keys: within every menu of the resource scripts (each popup's items,
// and the menu bar's titles) and within every dialog template, no two texts
// mark the same key with "&", so that Alt and a letter reaches one place: in
// English, and in Chinese where the language file has an entry for a
// template's text as it stands (a text without one is checked as it is).
// A failure lists the template, the key and the texts that share it.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/ui/dialog_script.h"
#include "ui/ui_language.h"

namespace {

namespace fs = std::filesystem;

// The key a text marks with "&" ("&&" is a plain "&"), upper-cased; 0 for none.
char32_t AccessKey(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    const auto c = static_cast<unsigned char>(text[i + 1]);
    return c < 0x80 ? static_cast<char32_t>(std::toupper(c)) : c;
  }
  return 0;
}

// The duplicated keys of every menu level and dialog of one script, each
// text as `shown` gives it.
template <class Shown>
std::vector<std::string> SharedKeys(const fs::path& script, Shown shown) {
  std::ifstream in(script);
  static const std::regex kTemplate(R"(^\s*(\w+)\s+(DIALOGEX|DIALOG|MENUEX|MENU)\b)");
  static const std::regex kText(R"re("((?:[^"]|"")*)")re");
  static const std::regex kTrim(R"(^\s+|\s+$)");
  static const std::regex kTab(R"(\\t)");
  std::vector<std::string> found;
  std::string name;
  std::vector<std::map<char32_t, std::vector<std::string>>> levels;
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (levels.empty() && std::regex_search(line, m, kTemplate)) {
      name = m[1];
      continue;
    }
    if (name.empty()) continue;
    const std::string word = std::regex_replace(line, kTrim, "");
    if (word == "BEGIN" || word == "{") {
      levels.emplace_back();
      continue;
    }
    if (word == "END" || word == "}") {
      if (levels.empty()) continue;
      for (const auto& [key, texts] : levels.back()) {
        if (texts.size() < 2) continue;
        std::string list;
        for (const std::string& t : texts) list += " \"" + t + "\"";
        found.push_back(script.filename().string() + " " + name + ": key " + std::to_string(key) + list);
      }
      levels.pop_back();
      if (levels.empty()) name.clear();
      continue;
    }
    if (levels.empty() || !std::regex_search(line, m, kText)) continue;
    const std::string text = shown(std::regex_replace(m[1].str(), kTab, "\t"));
    if (const char32_t key = AccessKey(text)) levels.back()[key].push_back(text);
  }
  return found;
}

std::vector<fs::path> ResourceScripts() {
  std::vector<fs::path> scripts;
  for (const char* folder : {"platform", "ui", "grid", "datasource", "print", "dialogs", "app", "document"}) {
    const fs::path root = fs::path(TAV_SOURCE_DIR) / folder;
    if (!fs::exists(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root))
      if (entry.is_regular_file() && entry.path().extension() == ".rc") scripts.push_back(entry.path());
  }
  return scripts;
}

TEST(AccessKeys, EachMenuAndDialogHasItsKeysOnce) {
  const std::vector<fs::path> scripts = ResourceScripts();
  ASSERT_GT(scripts.size(), 10u);
  for (const int language : {kUiEnglish, kUiChineseSimplified}) {
    apptest::LanguageScope scope(language);
    SCOPED_TRACE(language == kUiEnglish ? "English" : "Chinese");
    std::vector<std::string> shared;
    for (const fs::path& script : scripts) {
      const auto found = SharedKeys(script, [&](const std::string& text) {
        if (language == kUiEnglish) return text;
        AString translated;
        return ReadUiString(text.c_str(), translated) ? std::string(translated.GetData()) : text;
      });
      shared.insert(shared.end(), found.begin(), found.end());
    }
    std::string list;
    for (const std::string& s : shared) list += "\n  " + s;
    EXPECT_TRUE(shared.empty()) << "access keys used twice:" << list;
  }
}

}  // namespace
