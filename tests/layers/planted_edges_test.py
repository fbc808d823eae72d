#!/usr/bin/env python3
"""The layer check against a copy of the layer folders: the copy as it stands
passes, and each edge planted in it (an include from a lower folder into a
higher one, a link from a lower library to a higher one, an include from a
lower area of the platform into a higher one) makes the check fail and is
named in its report."""
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CHECK = ROOT / "scripts" / "check-layers.py"
LAYERS = [line.split()[0].split("/")[0] for line in (ROOT / "scripts" / "layers.txt").read_text().splitlines()
          if line.split("#", 1)[0].strip()]

# What is planted, where, and what the report must say of it.
PLANTS = [
    ("an include from the barcode library into the dialogs", "barcode/planted_upward.cpp",
     '#include "dialogs/planted.h"\n', "barcode/planted_upward.cpp:1: includes dialogs/planted.h"),
    ("a link from the barcode library to the layout document", "barcode/CMakeLists.txt",
     "\ntarget_link_libraries(kalvo_core PRIVATE document)\n", "kalvo_core (barcode) links document (document)"),
    ("an include from the kernel into the window system", "platform/kernel/planted_upward.cpp",
     '#include "platform/user/planted.h"\n', "platform/kernel/planted_upward.cpp:1: includes platform/user/planted.h"),
]


def check(root):
    return subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)


def main():
    failures = []
    with tempfile.TemporaryDirectory(prefix="layers-") as temporary:
        copy = Path(temporary)
        for folder in dict.fromkeys(LAYERS):
            shutil.copytree(ROOT / folder, copy / folder)
        clean = check(copy)
        if clean.returncode != 0:
            failures.append("the unplanted copy fails:\n" + clean.stdout)
        for why, path, text, reported in PLANTS:
            with open(copy / path, "a") as out:
                out.write(text)
        planted = check(copy)
        if planted.returncode == 0:
            failures.append("the check passes with the planted edges")
        for why, path, text, reported in PLANTS:
            if reported not in planted.stdout:
                failures.append(f"{why} is not reported (wanted \"{reported}\"):\n{planted.stdout}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
