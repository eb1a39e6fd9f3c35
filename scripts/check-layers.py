#!/usr/bin/env python3
"""Fails when the program's includes break the rules of docs/ARCHITECTURE.md.

Three rules, each reported with the file and line that breaks it:

1. Layers. The layer table between the markers "layers:begin" and
   "layers:end" names, row by row from the bottom layer up, the folders of
   each layer. A file may include headers of its own layer and of the rows
   above its own; an include that names a folder of a later row (or a
   folder outside the program, such as tests/ or slxedit/) is a fault.
2. No circles. Folders (each folder on its own: `ui` and `ui/widgets` are
   two) must not include each other in a circle, however long; nor may
   files, where a header and its .cpp count as one file.
3. Widgets stay in windows. A QtWidgets header may be included only under
   a `widgets` folder, in `ui/`, in `app/` and in the separate program
   `slxedit/`.

The circles the tree held when these rules came are listed, one first line
of a report each, in scripts/check-layers-known.txt: they are reported but
do not fail the check until they are mended, and a mended one must leave
the list. Anything else fails.

    scripts/check-layers.py [--root DIR]
"""
import argparse
import pathlib
import re
import sys

SCRIPTS = pathlib.Path(__file__).resolve().parent
UNCHECKED = ("tests", "bench", "fuzz", "tools", "build")
SEPARATE_PROGRAMS = ("slxedit",)
WIDGET_TOPS = ("ui", "app", "slxedit")
QUOTED = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
ANGLED = re.compile(r"^\s*#\s*include\s+<([^>]+)>")


def read_layers(root):
    text = (root / "docs" / "ARCHITECTURE.md").read_text(encoding="utf-8")
    if "<!-- layers:begin -->" not in text:
        sys.exit("check-layers: no layer table in docs/ARCHITECTURE.md")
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


def widget_headers():
    names = set()
    for line in (SCRIPTS / "qtwidgets-headers.txt").read_text(encoding="utf-8").splitlines():
        line = line.strip()
        if line and not line.startswith("#"):
            names.add(line)
    return names


def is_widget_header(target, names):
    if target.startswith("QtWidgets"):
        return True
    base = target.rsplit("/", 1)[-1]
    if base in names:
        return True
    # The lower-case forms: <qwidget.h>, <qpushbutton.h>.
    return base.endswith(".h") and any(base == n.lower() + ".h" for n in names)


KNOWN = "scripts/check-layers-known.txt"


def read_known(root):
    path = root / KNOWN
    if not path.exists():
        return set()
    lines = path.read_text(encoding="utf-8").splitlines()
    return {line.strip() for line in lines if line.strip() and not line.startswith("#")}


def layer_of(path, layers):
    """The (rank, name) of the most specific folder holding path, or None."""
    parts = path.split("/")
    for n in range(len(parts) - 1, 0, -1):
        folder = "/".join(parts[:n])
        if folder in layers:
            return layers[folder]
    return None


def widgets_allowed(relative):
    parts = relative.split("/")
    return parts[0] in WIDGET_TOPS or "widgets" in parts[:-1]


def program_sources(root):
    for source in sorted(root.rglob("*")):
        if source.suffix not in (".h", ".cpp") or not source.is_file():
            continue
        relative = source.relative_to(root).as_posix()
        top = relative.split("/", 1)[0]
        # Build folders (build, build-asan, ...) hold generated sources.
        if "/" not in relative or top in UNCHECKED or top.startswith((".", "build")):
            continue
        yield source, relative


def circles(edges):
    """The strongly connected parts of more than one node (Tarjan, iterative)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            advanced = False
            for nxt in successors:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter
                    counter += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(edges.get(nxt, ())))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                part = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    part.append(member)
                    if member == node:
                        break
                if len(part) > 1:
                    found.append(sorted(part))
    return found


def describe_circle(part, where):
    members = set(part)
    lines = []
    for a in part:
        for b in sorted(where.get(a, {})):
            if b in members:
                lines.append(f"    {a} -> {b} ({where[a][b]})")
    return "\n".join(lines)


def check(root):
    layers = read_layers(root)
    widget_names = widget_headers()
    faults = []
    folder_edges, folder_where = {}, {}
    unit_edges, unit_where = {}, {}
    existing = {relative for _, relative in program_sources(root)}
    for source, relative in program_sources(root):
        top = relative.split("/", 1)[0]
        own = layer_of(relative, layers)
        folder = relative.rsplit("/", 1)[0]
        unit = relative.rsplit(".", 1)[0]
        if top not in SEPARATE_PROGRAMS and own is None:
            faults.append(f"{relative}: folder is in no layer of docs/ARCHITECTURE.md")
            continue
        for number, line in enumerate(source.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            angled = ANGLED.match(line)
            if angled:
                if is_widget_header(angled.group(1), widget_names) and not widgets_allowed(relative):
                    faults.append(f"{relative}:{number}: a QtWidgets header outside widgets/, ui/ and app/: "
                                  f"<{angled.group(1)}>")
                continue
            match = QUOTED.match(line)
            if not match or "/" not in match.group(1):
                continue
            target = match.group(1)
            target_top = target.split("/", 1)[0]
            if top in SEPARATE_PROGRAMS:
                if target_top != top:
                    faults.append(f"{relative}:{number}: {top} includes only itself: {target}")
                continue
            theirs = layer_of(target, layers)
            if theirs is None:
                faults.append(f"{relative}:{number}: includes {target}, which is in no layer")
                continue
            if theirs[0] > own[0]:
                faults.append(f"{relative}:{number}: {own[1]} includes {theirs[1]}: {target}")
            target_folder = target.rsplit("/", 1)[0]
            if target_folder != folder:
                folder_edges.setdefault(folder, set()).add(target_folder)
                folder_where.setdefault(folder, {}).setdefault(target_folder, f"{relative}:{number}")
            target_unit = target.rsplit(".", 1)[0]
            if target_unit != unit and target in existing:
                unit_edges.setdefault(unit, set()).add(target_unit)
                unit_where.setdefault(unit, {}).setdefault(target_unit, f"{relative}:{number}")
    for part in circles(folder_edges):
        faults.append("folders include each other in a circle: " + " ".join(part) + "\n"
                      + describe_circle(part, folder_where))
    for part in circles(unit_edges):
        faults.append("files include each other in a circle: " + " ".join(part) + "\n"
                      + describe_circle(part, unit_where))
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path, default=SCRIPTS.parent,
                        help="the tree to check (default: this checkout)")
    args = parser.parse_args()
    root = args.root.resolve()
    faults = check(root)
    known = read_known(root)
    new = [f for f in faults if f.split("\n", 1)[0] not in known]
    still = {f.split("\n", 1)[0] for f in faults}
    mended = sorted(k for k in known if k not in still)
    for fault in faults:
        if fault not in new:
            print("known, to be mended: " + fault)
    for fault in new:
        print(fault)
    for line in mended:
        print(f"mended, remove it from {KNOWN}: {line}")
    if new or mended:
        print(f"check-layers: {len(new)} fault(s) against docs/ARCHITECTURE.md, "
              f"{len(mended)} mended fault(s) still listed as known")
        return 1
    print(f"check-layers: every include follows the layers ({len(faults)} known fault(s) left)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
