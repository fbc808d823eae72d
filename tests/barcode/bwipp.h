// Test helper: BWIPP, the barcode writer in PostScript (Debian's
// libpostscriptbarcode), run by ghostscript, many symbols in one run. The
// second oracle beside zxing: what each symbol is made of, as BWIPP's own
// encoders build it, printed one line a symbol.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace kalvo_test {

inline constexpr const char* kBwippFile = "/usr/share/libpostscriptbarcode/barcode.ps";

inline bool BwippInstalled() {
  return std::filesystem::exists(kBwippFile) && std::system("gs --version > /dev/null 2>&1") == 0;
}

// What is printed of an encoder's dictionary.
enum class BwippPrint {
  kWidths,   // the space and bar widths of a linear symbol, bar first: "2112..."
  kHeights,  // tall (1) or short (0), bar by bar, of a height-modulated symbol
  kRows,     // the module rows of a matrix symbol, '#' dark, '.' light, rows split by '/'
};

struct BwippSymbol {
  std::string encoder;  // msi, postnet, micropdf417, ...
  std::string text;
  std::string options;  // besides dontdraw
  BwippPrint print;
};

// The lines BWIPP printed, one a symbol in order; nothing for a symbol it
// refused. Empty when ghostscript did not run.
inline std::vector<std::optional<std::string>> RunBwipp(const std::vector<BwippSymbol>& symbols) {
  const auto escaped = [](const std::string& text) {
    std::string out;
    for (char c : text) {
      if (c == '(' || c == ')' || c == '\\') out += '\\';
      out += c;
    }
    return out;
  };
  std::string program = std::string("(") + kBwippFile + ") run\n" +
                        "/widths { /sbs get { cvi 1 string cvs print } forall } def\n"
                        "/heights { /bhs get { 0.1 gt { (1) } { (0) } ifelse print } forall } def\n"
                        "/rows { dup /pixx get /w exch def /pixs get /p exch def\n"
                        "  0 1 p length 1 sub { /i exch def i 0 gt i w mod 0 eq and { (/) print } if\n"
                        "    p i get 1 eq { (#) } { (.) } ifelse print } for } def\n";
  for (const BwippSymbol& s : symbols) {
    const char* print = s.print == BwippPrint::kWidths ? "widths" : s.print == BwippPrint::kHeights ? "heights" : "rows";
    program += "{ (" + escaped(s.text) + ") (dontdraw " + escaped(s.options) + ") /" + s.encoder +
               " /uk.co.terryburton.bwipp findresource exec " + print + " } stopped { (!refused) print } if (\\n) print\n";
  }
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("tav-bwipp-" + std::to_string(::getpid()) + ".ps");
  std::ofstream(file) << program;
  // Only the library's file is read besides the program.
  const std::string command = std::string("gs -q -dNODISPLAY -dBATCH -dNOPAUSE -dSAFER --permit-file-read=") + kBwippFile +
                              " " + file.string() + " 2>&1";
  std::vector<std::optional<std::string>> lines;
  if (std::FILE* out = ::popen(command.c_str(), "r")) {
    std::string line;
    for (int c; (c = std::fgetc(out)) != EOF;) {
      if (c != '\n') {
        line += static_cast<char>(c);
        continue;
      }
      lines.push_back(line == "!refused" ? std::nullopt : std::optional<std::string>(line));
      line.clear();
    }
    ::pclose(out);
  }
  std::filesystem::remove(file);
  if (lines.size() != symbols.size()) lines.clear();
  return lines;
}

}  // namespace kalvo_test
