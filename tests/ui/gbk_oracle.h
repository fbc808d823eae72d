// Python's gbk codec as the judge of GBK byte layouts: the bytes of a text
// and the byte offset where each of its characters starts.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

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

// One python3 for the whole test program, asked a line at a time: starting
// the interpreter costs far more than any answer (and a sanitizer build's
// fork is slow), so each question is a line on its input and each answer a
// line of its output.
class PythonGbk {
 public:
  static PythonGbk& Instance() {
    static PythonGbk python;
    return python;
  }
  // The answer to `question` ("hex" or "boundaries") about the UTF-8 text.
  std::string Ask(const char* question, const std::string& utf8) {
    if (!in_ || !out_) return {};
    std::fprintf(in_, "%s x%s\n", question, Hex(utf8).c_str());
    std::fflush(in_);
    std::string line;
    for (int c; (c = std::fgetc(out_)) != EOF && c != '\n';) line += static_cast<char>(c);
    return line;
  }
  PythonGbk(const PythonGbk&) = delete;
  PythonGbk& operator=(const PythonGbk&) = delete;

 private:
  PythonGbk() {
    static const char* const kScript =
        "import sys\n"
        "for line in sys.stdin:\n"
        "    question, text = line.split()\n"
        "    t = bytes.fromhex(text[1:]).decode('utf-8')\n"
        "    if question == 'hex':\n"
        "        print(t.encode('gbk').hex())\n"
        "    else:\n"
        "        print(' '.join(str(len(t[:i].encode('gbk'))) for i in range(len(t) + 1)))\n"
        "    sys.stdout.flush()\n";
    int toPython[2], fromPython[2];
    if (pipe2(toPython, O_CLOEXEC) != 0) return;
    if (pipe2(fromPython, O_CLOEXEC) != 0) {
      close(toPython[0]), close(toPython[1]);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toPython[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromPython[1], 1);
    char* const argv[] = {const_cast<char*>("python3"), const_cast<char*>("-c"), const_cast<char*>(kScript), nullptr};
    const bool started = posix_spawnp(&pid_, "python3", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(toPython[0]);
    close(fromPython[1]);
    if (!started) {
      close(toPython[1]), close(fromPython[0]);
      return;
    }
    in_ = fdopen(toPython[1], "w");
    out_ = fdopen(fromPython[0], "r");
  }
  ~PythonGbk() {
    if (in_) std::fclose(in_);  // end of input: the script ends
    if (out_) std::fclose(out_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }

  pid_t pid_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
};

// The GBK bytes of the text, as hexadecimal.
inline std::string GbkHex(const std::string& utf8) { return PythonGbk::Instance().Ask("hex", utf8); }

// Where each character starts, and the end, in GBK bytes.
inline std::vector<int> GbkBoundaries(const std::string& utf8) {
  const std::string line = PythonGbk::Instance().Ask("boundaries", utf8);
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
