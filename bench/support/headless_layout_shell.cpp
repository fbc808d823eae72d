// The layout shell of a benchmark program: the shell's own answers (built-in
// settings, English texts, the program folder beside it), installed as the
// stand-in while the program runs, as a program without the designer must.
#include "document/layout_shell.h"

namespace {

struct HeadlessLayoutShell {
  CLayoutShell shell;
  HeadlessLayoutShell() { SetStandInLayoutShell(&shell); }
  ~HeadlessLayoutShell() { SetStandInLayoutShell(nullptr); }
};

const HeadlessLayoutShell kHeadlessLayoutShell;

}  // namespace
