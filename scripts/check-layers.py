#!/usr/bin/env python3
"""Fails when an #include runs back up the layers of docs/ARCHITECTURE.md.

The layer table between the markers "layers:begin" and "layers:end" names,
row by row from the bottom layer up, the folders of each layer. A file may
include headers of its own layer and of the rows above its own; an include
that names a folder of a later row (or a folder outside the program, such as
tests/ or slxedit/) is reported with its file and line.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
UNCHECKED = ("tests", "bench", "fuzz", "tools", "build")
SEPARATE_PROGRAMS = ("slxedit",)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_layers():
    text = (ROOT / "docs" / "ARCHITECTURE.md").read_text(encoding="utf-8")
    table = text.split("<!-- layers:begin -->", 1)[1].split("<!-- layers:end -->", 1)[0]
    layers = {}
    rank = 0
    for line in table.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 2 or not cells[1].startswith("`"):
            continue
        for folder in re.findall(r"`([^`]+)`", cells[1]):
            layers[folder.rstrip("/")] = (rank, cells[0])
        rank += 1
    if not layers:
        sys.exit("check-layers: no layer table in docs/ARCHITECTURE.md")
    return layers


def layer_of(path, layers):
    """The (rank, name) of the most specific folder holding path, or None."""
    parts = path.split("/")
    for n in range(len(parts) - 1, 0, -1):
        folder = "/".join(parts[:n])
        if folder in layers:
            return layers[folder]
    return None


def main():
    layers = read_layers()
    faults = []
    for source in sorted(ROOT.rglob("*")):
        if source.suffix not in (".h", ".cpp") or not source.is_file():
            continue
        relative = source.relative_to(ROOT).as_posix()
        top = relative.split("/", 1)[0]
        # Build folders (build, build-asan, ...) hold generated sources.
        if top in UNCHECKED or top.startswith((".", "build")):
            continue
        own = layer_of(relative, layers)
        for number, line in enumerate(source.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match or "/" not in match.group(1):
                continue
            target = match.group(1)
            target_top = target.split("/", 1)[0]
            if top in SEPARATE_PROGRAMS:
                if target_top != top:
                    faults.append(f"{relative}:{number}: {top} includes only itself: {target}")
                continue
            if own is None:
                faults.append(f"{relative}: folder is in no layer of docs/ARCHITECTURE.md")
                break
            theirs = layer_of(target, layers)
            if theirs is None:
                faults.append(f"{relative}:{number}: includes {target}, which is in no layer")
            elif theirs[0] > own[0]:
                faults.append(f"{relative}:{number}: {own[1]} includes {theirs[1]}: {target}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"check-layers: {len(faults)} include(s) against the layers")
        return 1
    print("check-layers: every include follows the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
