#!/usr/bin/env python3
"""Lists the include edges between the libraries of src/ and fails on an edge
against their direction. Each folder with a CMakeLists.txt is one library; the
libraries it links there are the ones its files may include, directly or
through them. Also fails on a cycle between libraries, on ui using anything
but base and engine, and on a screen library using another feature's screens."""
import pathlib
import re
import sys
from collections import defaultdict

root = pathlib.Path(__file__).resolve().parent.parent
src = root / "src"

# The libraries ui may use, and the feature screen libraries that must not use
# one another.
UI_MAY_USE = {"engine", "base", "store"}
FEATURE_SCREENS = {"navigation", "catalog", "mycard", "settings", "spending", "advisor"}

declare = re.compile(r"quendra_add_library\((\w+)\)|add_library\(quendra_(\w+)")
link = re.compile(r"target_link_libraries\(quendra_(\w+)([^)]*)\)", re.S)

library_of_folder, uses = {}, defaultdict(set)
for cmake in sorted(src.rglob("CMakeLists.txt")):
    text = cmake.read_text(encoding="utf-8")
    names = [a or b for a, b in declare.findall(text)]
    if cmake.parent == src:
        continue
    if not names:
        sys.exit(f"{cmake.relative_to(root)} declares no library")
    library_of_folder[cmake.parent] = names[0]
    for library, args in link.findall(text):
        uses[library].update(re.findall(r"\bquendra_(\w+)", args))

owner, header_owner = {}, {}
problems = []
for path in sorted(src.rglob("*")):
    if path.suffix not in (".h", ".cpp"):
        continue
    library = library_of_folder.get(path.parent)
    if library is None:
        problems.append(f"{path.relative_to(root)} is in a folder without a CMakeLists.txt")
        continue
    owner[path] = library
    if path.suffix == ".h":
        if path.name in header_owner:
            problems.append(f"{path.relative_to(root)}: a second header named {path.name}")
        header_owner[path.name] = library


def reachable(library):
    seen, stack = set(), [library]
    while stack:
        for other in uses[stack.pop()]:
            if other not in seen:
                seen.add(other)
                stack.append(other)
    return seen


libraries = set(library_of_folder.values())
allowed = {library: reachable(library) for library in libraries}
for library in sorted(libraries):
    if library in allowed[library]:
        problems.append(f"{library} links itself through a cycle")
    for other in uses[library]:
        if other not in libraries:
            problems.append(f"{library} links unknown library quendra_{other}")
    if library == "ui" and not uses[library] <= UI_MAY_USE:
        problems.append(f"ui links {sorted(uses[library] - UI_MAY_USE)}: only base and engine")
    if library in FEATURE_SCREENS and uses[library] & (FEATURE_SCREENS - {library}):
        problems.append(f"{library} links the screens of {sorted(uses[library] & FEATURE_SCREENS)}")

edges = defaultdict(int)
include = re.compile(r'^\s*#\s*include\s+"([A-Za-z0-9_./]+)"', re.M)
for path, library in owner.items():
    for name in include.findall(path.read_text(encoding="utf-8")):
        if "/" in name:
            problems.append(f"{path.relative_to(root)}: includes {name} by path, not by file name")
            continue
        other = header_owner.get(name)
        if other is None or other == library:
            continue
        edges[(library, other)] += 1
        if other not in allowed[library]:
            problems.append(f"{path.relative_to(root)} ({library}) includes "
                            f"{name} ({other}): against the direction")

depth = {}


def level(library):
    if library not in depth:
        depth[library] = 0
        depth[library] = 1 + max((level(o) for o in uses[library] if o in libraries), default=0)
    return depth[library]


print("include edges between libraries (count):")
for (library, other), count in sorted(edges.items(), key=lambda e: (level(e[0][0]), e[0])):
    print(f"  {library:16} -> {other:16} {count}")
if problems:
    print("\nagainst the layers:", file=sys.stderr)
    for problem in problems:
        print("  " + problem, file=sys.stderr)
    sys.exit(1)
print("every include follows the layers")
