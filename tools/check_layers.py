#!/usr/bin/env python3
"""Checks that the folders of src/ stack one way.

Each folder is a floor; a file may include headers of its own folder and of
floors below it, never of its own floor's siblings or of a floor above. The
floors, from the ground up:

  0  base                          errors, console, files and gzip, byte IO, random
  1  script                        command tables, nodes, encoding, builders, names
  2  campaign                      the model, its reader and its writer
  3  source edit compiler decor    source output, map edits, the compiler, decorations
  4  dump                          the per-map walk that writes the dump and the
                                   map's share of the source
  5  driver                        options, the run sequence, output files

Prints every folder-to-folder include with its count, then each one that
points up or sideways with the file and line, and exits 1 if there is one.
"""
import collections
import pathlib
import re
import sys

FLOORS = {
    "base": 0,
    "script": 1,
    "campaign": 2,
    "source": 3,
    "edit": 3,
    "compiler": 3,
    "decor": 3,
    "dump": 4,
    "driver": 5,
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')


def main() -> int:
    root = pathlib.Path(__file__).resolve().parent.parent / "src"
    arrows = collections.Counter()
    bad = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        here = path.relative_to(root).parts[0]
        if here not in FLOORS:
            bad.append(f"{path.relative_to(root)}: folder '{here}' has no floor")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m or m.group(1) == here:
                continue
            there = m.group(1)
            arrows[(here, there)] += 1
            if there not in FLOORS:
                bad.append(f"src/{path.relative_to(root)}:{number}: includes unknown folder '{there}'")
            elif FLOORS[there] >= FLOORS[here]:
                bad.append(f"src/{path.relative_to(root)}:{number}: {here} (floor {FLOORS[here]}) "
                           f"includes {there} (floor {FLOORS[there]})")
    for (here, there), count in sorted(arrows.items()):
        print(f"{here} -> {there}: {count}")
    print(f"{len(arrows)} folder-to-folder arrows, {len(bad)} pointing up or sideways")
    for line in bad:
        print(line)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
