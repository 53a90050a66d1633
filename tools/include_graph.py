#!/usr/bin/env python3
"""Draws the include graph of Kestrava's folders: one box per folder, one arrow per folder that a
folder includes, labelled with the number of include lines. The folders stand on floors, so every
arrow should point down; an arrow that points up closes a loop and means a wrong-way include (which
tests/structure/include_edges_test.cpp reports by file and line).

Run by hand after moving code between folders, and commit the picture:
    tools/include_graph.py                      # writes docs/include_graph.svg (needs Graphviz's dot)
    tools/include_graph.py --dot graph.dot      # the graph in dot's language only
"""
import argparse
import collections
import pathlib
import re
import shutil
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
NOT_CODE = {"tests", "bench", "build", "data", "assets", "scripts", "docs"}
SOURCE = {".cpp", ".h", ".hpp", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(path):
    """A path's folder: its first part, or its first two under platform/ and tools/."""
    parts = path.split("/")
    if len(parts) < 2:
        return ""
    if parts[0] in ("platform", "tools") and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return parts[0]


def edges(root):
    counts = collections.Counter()
    folders = set()
    for path in sorted(root.rglob("*")):
        rel = path.relative_to(root).as_posix()
        top = rel.split("/")[0]
        if top in NOT_CODE or top.startswith(".") or path.suffix not in SOURCE or not path.is_file():
            continue
        src = folder_of(rel)
        folders.add(src)
        for line in path.read_text(errors="replace").splitlines():
            m = INCLUDE.match(line)
            if not m:
                continue
            dst = folder_of(m.group(1))
            if dst and dst != src:
                counts[(src, dst)] += 1
                folders.add(dst)
    return folders, counts


def cycle(folders, counts):
    """One loop of folders, or None."""
    succ = collections.defaultdict(list)
    for src, dst in counts:
        succ[src].append(dst)
    state = {}

    def visit(node, trail):
        state[node] = "open"
        for nxt in succ[node]:
            if state.get(nxt) == "open":
                return trail[trail.index(nxt):] + [nxt] if nxt in trail else [node, nxt]
            if nxt not in state:
                found = visit(nxt, trail + [nxt])
                if found:
                    return found
        state[node] = "done"
        return None

    for f in sorted(folders):
        if f not in state:
            found = visit(f, [f])
            if found:
                return found
    return None


def dot_text(folders, counts):
    out = ["digraph includes {",
           '  graph [rankdir=TB, nodesep=0.3, ranksep=0.6, fontname="Helvetica"];',
           '  node [shape=box, style="rounded,filled", fillcolor="#eef3fb", fontname="Helvetica", fontsize=11];',
           '  edge [color="#56657a", fontname="Helvetica", fontsize=9];']
    for f in sorted(folders):
        label = f + "\\n(generated)" if f == "kestrava" else f
        out.append(f'  "{f}" [label="{label}"];')
    for (src, dst), n in sorted(counts.items()):
        out.append(f'  "{src}" -> "{dst}" [label="{n}"];')
    out.append("}")
    return "\n".join(out) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=str(ROOT / "docs" / "include_graph.svg"), help="picture to write (.svg or .png)")
    ap.add_argument("--dot", help="write the graph in dot's language here instead of drawing it")
    args = ap.parse_args()

    folders, counts = edges(ROOT)
    loop = cycle(folders, counts)
    text = dot_text(folders, counts)
    if args.dot:
        pathlib.Path(args.dot).write_text(text)
    else:
        if not shutil.which("dot"):
            sys.exit("include_graph: Graphviz's dot is not installed (Debian package graphviz)")
        out = pathlib.Path(args.out)
        out.parent.mkdir(parents=True, exist_ok=True)
        fmt = out.suffix.lstrip(".") or "svg"
        subprocess.run(["dot", "-T" + fmt, "-o", str(out)], input=text.encode(), check=True)
        print(f"include_graph: {len(folders)} folders, {len(counts)} arrows -> {out}")
    if loop:
        sys.exit("include_graph: these folders include each other in a loop: " + " -> ".join(loop))


if __name__ == "__main__":
    main()
