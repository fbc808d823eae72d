// Python's gbk codec as the judge of GBK byte layouts: the bytes of a text
// and the byte offset where each of its characters starts.
#pragma once

#include <string>
#include <vector>

#include "tests/fixtures/line_coprocess.h"

namespace ctltest {

inline std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// One python3 for the whole test program, asked a line at a time
// ("hex x<text>" or "boundaries x<text>", the text's UTF-8 in hexadecimal).
inline std::string AskPython(const char* question, const std::string& utf8) {
  static tavtest::LineCoprocess python({"python3", "-c",
                                        "import sys\n"
                                        "for line in sys.stdin:\n"
                                        "    question, text = line.split()\n"
                                        "    t = bytes.fromhex(text[1:]).decode('utf-8')\n"
                                        "    if question == 'hex':\n"
                                        "        print(t.encode('gbk').hex())\n"
                                        "    else:\n"
                                        "        print(' '.join(str(len(t[:i].encode('gbk'))) for i in range(len(t) + 1)))\n"
                                        "    sys.stdout.flush()\n"});
  return python.Ask(std::string(question) + " x" + Hex(utf8)).value_or("");
}

// The GBK bytes of the text, as hexadecimal.
inline std::string GbkHex(const std::string& utf8) { return AskPython("hex", utf8); }

// Where each character starts, and the end, in GBK bytes.
inline std::vector<int> GbkBoundaries(const std::string& utf8) {
  const std::string line = AskPython("boundaries", utf8);
  std::vector<int> out;
  size_t at = 0;
  while (at < line.size()) {
    size_t end = line.find(' ', at);
    if (end == std::string::npos) end = line.size();
    out.push_back(std::stoi(line.substr(at, end - at)));
    at = end + 1;
  }
  return out;
}

}  // namespace ctltest
