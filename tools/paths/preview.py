#!/usr/bin/env python3
"""Draws paths of data/paths.json into one SVG, to look at a path while writing it.

    python3 tools/paths/preview.py [NAME ...] [--out FILE]

Each path gets a cell: its start as a green dot (where the instance stands), its points as small
squares, the line the game walks (straight, or with the corners rounded for smooth paths), arrows
along the way, its end as a red dot, and its name and length in pixels. Without names every path is
drawn. Needs nothing but Python.
"""
import json, math, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
PATHS = os.path.join(HERE, "..", "..", "data", "paths.json")
CELL, PAD, COLS = 360, 30, 4

def walked(points, smooth, closed):
    """The polyline the game follows: the points themselves, or corners rounded by midpoint curves."""
    pts = list(points) + ([points[0]] if closed else [])
    if not smooth or len(pts) < 3:
        return pts
    out = [pts[0]]
    for i in range(1, len(pts) - 1):
        a, b, c = pts[i - 1], pts[i], pts[i + 1]
        m1 = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2) if i > 1 else a
        m2 = ((b[0] + c[0]) / 2, (b[1] + c[1]) / 2) if i < len(pts) - 2 else c
        for k in range(1, 11):
            t = k / 10
            out.append(((1 - t) ** 2 * m1[0] + 2 * (1 - t) * t * b[0] + t * t * m2[0],
                        (1 - t) ** 2 * m1[1] + 2 * (1 - t) * t * b[1] + t * t * m2[1]))
    out.append(pts[-1])
    return out

def length(line):
    return sum(math.dist(line[i], line[i + 1]) for i in range(len(line) - 1))

def cell(name, row, x0, y0):
    pts = [tuple(p) for p in row["points"]]
    line = walked(pts, row.get("smooth", False), row.get("closed", False))
    xs, ys = [p[0] for p in line], [p[1] for p in line]
    span = max(max(xs) - min(xs), max(ys) - min(ys), 1)
    k = (CELL - 2 * PAD) / span
    cx, cy = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    at = lambda p: (x0 + CELL / 2 + (p[0] - cx) * k, y0 + CELL / 2 + (p[1] - cy) * k)
    out = [f'<rect x="{x0 + 4}" y="{y0 + 4}" width="{CELL - 8}" height="{CELL - 8}" rx="10" fill="#2b2a3d"/>']
    d = " ".join(("M" if i == 0 else "L") + f"{at(p)[0]:.1f},{at(p)[1]:.1f}" for i, p in enumerate(line))
    out.append(f'<path d="{d}" fill="none" stroke="#ffd83f" stroke-width="3"/>')
    total, step, run = length(line), max(length(line) / 6, 1), 0.0
    for i in range(len(line) - 1):
        a, b = line[i], line[i + 1]
        seg = math.dist(a, b)
        while seg > 0 and run <= seg:
            t = run / seg
            p = at((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
            ang = math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))
            out.append(f'<path d="M-7,-6 L7,0 L-7,6 Z" fill="#ff8a1f" transform="translate({p[0]:.1f},{p[1]:.1f}) rotate({ang:.1f})"/>')
            run += step
        run -= seg
    for p in pts:
        q = at(p)
        out.append(f'<rect x="{q[0] - 4:.1f}" y="{q[1] - 4:.1f}" width="8" height="8" fill="none" stroke="#c3cad8"/>')
    s, e = at(line[0]), at(line[-1])
    out.append(f'<circle cx="{e[0]:.1f}" cy="{e[1]:.1f}" r="7" fill="#ff2d55"/>')
    out.append(f'<circle cx="{s[0]:.1f}" cy="{s[1]:.1f}" r="7" fill="#6cc644"/>')
    out.append(f'<text x="{x0 + 14}" y="{y0 + 26}" fill="#ffffff" font-family="sans-serif" font-size="16">'
               f'{name}  ({total:.0f} px{", smooth" if row.get("smooth") else ""}{", closed" if row.get("closed") else ""})</text>')
    return out

def main(argv):
    out_file = "/tmp/kestrava-paths.svg"
    if "--out" in argv:
        i = argv.index("--out")
        out_file = argv[i + 1]
        argv = argv[:i] + argv[i + 2:]
    paths = json.load(open(PATHS))["paths"]
    names = argv or list(paths)
    missing = [n for n in names if n not in paths]
    if missing:
        sys.exit(f"preview.py: {PATHS}: no path {', '.join(missing)}")
    rows = (len(names) + COLS - 1) // COLS
    body = []
    for i, n in enumerate(names):
        body += cell(n, paths[n], (i % COLS) * CELL, (i // COLS) * CELL)
    w, h = min(len(names), COLS) * CELL, rows * CELL
    with open(out_file, "w") as fh:
        fh.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
                 f'<rect width="{w}" height="{h}" fill="#1d1b33"/>\n' + "\n".join(body) + "\n</svg>\n")
    print(out_file)

if __name__ == "__main__":
    main(sys.argv[1:])
