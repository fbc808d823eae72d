/*
 * Splits a path into folder, name and extension, and appends an extension unless the path already
 * has it. Both functions work on string_view slices of the caller's text, and text is copied only
 * when an output AString is written.
 */
#include "foundation/util/path_parts.h"

#include <cctype>
#include <string_view>

FOUNDATION_BEGIN

int SplitPath(const char* path, AString* folder, AString* name, AString* extension) {
  const std::string_view p = path ? path : "";
  const size_t slash = p.find_last_of("/\\");
  // A dot in a folder's name does not start the file's extension.
  size_t dot = p.rfind('.');
  // For "a.b/c" the dot at 1 lies before the slash at 3, so there is no extension and the name is
  // "c".
  if (slash != std::string_view::npos && dot != std::string_view::npos && dot < slash) dot = std::string_view::npos;
  const std::string_view ext = dot == std::string_view::npos ? std::string_view() : p.substr(dot + 1);
  std::string_view base = slash == std::string_view::npos ? p : p.substr(slash + 1);
  // The extension and its dot come off the name, so "dir/x.txt" leaves "x" and "dir/.txt" leaves
  // an empty name; a trailing dot gives an empty extension, so "x." keeps the name "x.".
  if (!ext.empty()) base.remove_suffix(std::min(base.size(), ext.size() + 1));
  const auto put = [](AString* out, std::string_view text) {
    if (out) *out = AString(static_cast<int>(text.size()), text.data());
  };
  put(folder, slash == std::string_view::npos ? std::string_view() : p.substr(0, slash));
  put(name, base);
  put(extension, ext);
  // "C:x" counts as absolute through its drive colon and "/x" through its leading separator;
  // "dir/x" returns 2.
  const bool absolute = (p.size() > 1 && p[1] == ':') || (!p.empty() && (p[0] == '\\' || p[0] == '/'));
  return absolute ? 1 : 2;
}

int EnsureExtension(AString& path, const char* extension) {
  const std::string_view ext = extension ? extension : "";
  const std::string_view p(path.GetData(), static_cast<size_t>(path.GetLength()));
  if (const size_t dot = p.rfind('.'); dot != std::string_view::npos) {
    // Only as many characters as the extension has are taken after the last dot; the path's
    // characters are lower-cased and the extension is compared as given, so it matches only in
    // lower case.
    const std::string_view after = p.substr(dot + 1, ext.size());
    bool same = after.size() == ext.size();
    for (size_t i = 0; same && i < ext.size(); ++i)
      same = std::tolower(static_cast<unsigned char>(after[i])) == static_cast<unsigned char>(ext[i]);
    if (same) return 0;
  }
  // Reached when there is no dot or the text after it differs, so "a.TXT" with "txt" returns 0 and
  // "a.doc" becomes "a.doc.txt".
  path += ".";
  path += extension ? extension : "";
  return 1;
}

FOUNDATION_END
