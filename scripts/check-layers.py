#!/usr/bin/env python3
"""Checks that no folder depends on a folder above it.

Reads every #include of the sources and every target_link_libraries of the
CMake lists under the given root (the repository by default) and fails, with
one line per edge, when a file includes a header of a layer above its own or a
library links one of a layer above it. The layers are in scripts/layers.txt,
from the bottom up; tests, benchmarks and fuzz targets are not layers and may
use anything.
"""
import re
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
SOURCE_SUFFIXES = {".h", ".cpp", ".inc", ".c", ".rc", ".rh"}
NOT_LAYERS = ("tests", "bench", "fuzz", "build", "cmake", "scripts", "examples")
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">]+)[">]')
TARGET = re.compile(r"\badd_(?:library|executable)\s*\(\s*([A-Za-z0-9_.+-]+)")
LINK = re.compile(r"\btarget_link_libraries\s*\(([^)]*)\)", re.S)
LINK_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "debug", "optimized", "general"}


def read_layers(path):
    """The folders and their ranks: one "folder rank" a line, # comments."""
    layers = []
    for line in path.read_text().splitlines():
        line = line.split("#", 1)[0].split()
        if line:
            layers.append((line[0], int(line[1])))
    return layers


def rank_of(layers, path):
    """The rank of the deepest layer folder holding path, else None."""
    best = None
    for folder, rank in layers:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best[0]):
                best = (folder, rank)
    return best[1] if best else None


def is_layer_file(rel):
    return rel.split("/", 1)[0] not in NOT_LAYERS


def files(root, predicate):
    for path in sorted(root.rglob("*")):
        rel = path.relative_to(root).as_posix()
        if path.is_file() and is_layer_file(rel) and not rel.startswith(".") and predicate(path):
            yield rel, path


def include_edges(root, layers):
    for rel, path in files(root, lambda p: p.suffix in SOURCE_SUFFIXES):
        from_rank = rank_of(layers, rel)
        for number, text in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(text)
            if not m:
                continue
            to_rank = rank_of(layers, m.group(1))
            if from_rank is not None and to_rank is not None and to_rank > from_rank:
                yield f"{rel}:{number}: includes {m.group(1)}, a layer above it"


def cmake_lists(root):
    return files(root, lambda p: p.name == "CMakeLists.txt" or p.suffix == ".cmake")


def strip_comments(text):
    return "\n".join(line.split("#", 1)[0] for line in text.splitlines())


def link_edges(root, layers):
    # Where each library and program is defined: the folder of its CMake list.
    folder_of = {}
    lists = [(rel, strip_comments(path.read_text())) for rel, path in cmake_lists(root)]
    for rel, text in lists:
        for m in TARGET.finditer(text):
            folder_of.setdefault(m.group(1), rel.rsplit("/", 1)[0] if "/" in rel else "")
    for rel, text in lists:
        for m in LINK.finditer(text):
            words = m.group(1).split()
            if not words:
                continue
            target, libraries = words[0], words[1:]
            if target not in folder_of:
                continue
            from_rank = rank_of(layers, folder_of[target])
            line = text.count("\n", 0, m.start()) + 1
            for library in libraries:
                if library in LINK_KEYWORDS or library not in folder_of:
                    continue  # keywords, variables, system and imported libraries
                to_rank = rank_of(layers, folder_of[library])
                if from_rank is not None and to_rank is not None and to_rank > from_rank:
                    yield (f"{rel}:{line}: {target} ({folder_of[target]}) links {library} "
                           f"({folder_of[library]}), a layer above it")


def main(argv):
    root = Path(argv[1]).resolve() if len(argv) > 1 else HERE.parent
    layers = read_layers(HERE / "layers.txt")
    edges = list(include_edges(root, layers)) + list(link_edges(root, layers))
    for edge in edges:
        print(edge)
    if edges:
        print(f"{len(edges)} edge(s) go up the layer order (scripts/layers.txt)", file=sys.stderr)
        return 1
    print("layers: no edge goes up the order")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
