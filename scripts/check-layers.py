#!/usr/bin/env python3
"""Lists the include edges between the libraries of src/ (see src/layers.txt)
and fails on an edge against their direction: a file may include only headers
of its own library and of the libraries its library may use, directly or
through them."""
import pathlib
import re
import sys
from collections import defaultdict

root = pathlib.Path(__file__).resolve().parent.parent
src = root / "src"

lines = []
for raw in (src / "layers.txt").read_text(encoding="utf-8").splitlines():
    if raw and raw[0].isalpha():
        lines.append(raw.split())

rank, uses, owner = {}, defaultdict(set), {}
explicit = defaultdict(set)
for library, level, folder, used, *patterns in lines:
    rank[library] = int(level)
    if used != "-":
        uses[library].update(used.split(","))
    if patterns != ["*"]:
        for pattern in patterns:
            for path in (src / folder).glob(pattern):
                explicit[folder].add(path)
                owner[path] = library
for library, level, folder, used, *patterns in lines:
    if patterns == ["*"]:
        for path in (src / folder).iterdir():
            if path.suffix in (".h", ".cpp") and path not in explicit[folder]:
                owner[path] = library

problems = []
for library, used in uses.items():
    for other in used:
        if other not in rank:
            problems.append(f"{library} uses unknown library {other}")
        elif rank[other] > rank[library]:
            problems.append(f"{library} (rank {rank[library]}) uses {other} (rank {rank[other]})")


def reachable(library):
    seen, stack = set(), [library]
    while stack:
        for other in uses[stack.pop()]:
            if other not in seen:
                seen.add(other)
                stack.append(other)
    return seen


allowed = {library: reachable(library) | {library} for library in rank}
edges = defaultdict(int)
include = re.compile(r'^\s*#\s*include\s+"([a-z_]+(?:/[a-z_]+)*)/([A-Za-z0-9_.]+)"', re.M)
for path, library in sorted(owner.items()):
    for folder, name in include.findall(path.read_text(encoding="utf-8")):
        target = src / folder / name
        if target not in owner:
            if (src / folder).is_dir():
                problems.append(f"{path.relative_to(root)}: {folder}/{name} does not exist")
            continue
        other = owner[target]
        if other == library:
            continue
        edges[(library, other)] += 1
        if other not in allowed[library]:
            problems.append(f"{path.relative_to(root)} ({library}) includes "
                            f"{folder}/{name} ({other}): against the direction")
for path in src.rglob("*"):
    if path.suffix in (".h", ".cpp") and path not in owner:
        problems.append(f"{path.relative_to(root)} belongs to no library of layers.txt")

print("include edges between libraries (count):")
for (library, other), count in sorted(edges.items(), key=lambda e: (rank[e[0][0]], e[0])):
    print(f"  {library:16} -> {other:16} {count}")
if problems:
    print("\nagainst the layers:", file=sys.stderr)
    for problem in problems:
        print("  " + problem, file=sys.stderr)
    sys.exit(1)
print("every include follows the layers")
