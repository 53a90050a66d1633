"""Small helpers for writing the player/pickups/ui family's SVGs."""
import json
import math
import os
import re

INK = "#1d1b33"
# the family folders sit two levels above this script (assets/art/player/src/)
ROOT = os.environ.get("KESTRAVA_ART", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

_ids = [0]


def nid(prefix="i"):
    _ids[0] += 1
    return f"{prefix}{_ids[0]}"


def reset_ids():
    _ids[0] = 0


def f(v):
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    return str(v)


def ink(w):
    return f'stroke="{INK}" stroke-width="{f(w)}" stroke-linejoin="round" stroke-linecap="round"'


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{f(width)}" height="{f(height)}" '
            f'viewBox="0 0 {f(width)} {f(height)}">\n{body}\n</svg>\n')


def frames(width, height, frame_bodies):
    parts = []
    for i, b in enumerate(frame_bodies):
        parts.append(f'<g transform="translate({f(i * width)},0)">\n{b}\n</g>')
    return svg(width * len(frame_bodies), height, "\n".join(parts))


def vol(d, base, light, dark, a=6, b=8, sw=6, outline=True, extra=""):
    """A flat part with a light crescent top-left and a dark crescent bottom-right, inked."""
    ca, cb = nid("c"), nid("c")
    s = ""
    if base != "none":
        s = (f'<clipPath id="{ca}"><path d="{d}"/></clipPath>'
             f'<clipPath id="{cb}"><path d="{d}" transform="translate({f(-b)},{f(-b)})"/></clipPath>'
             f'<g clip-path="url(#{ca})">'
             f'<path d="{d}" fill="{dark}"/>'
             f'<path d="{d}" fill="{light}" transform="translate({f(-b)},{f(-b)})"/>'
             f'<g clip-path="url(#{cb})"><path d="{d}" fill="{base}" transform="translate({f(a)},{f(a)})"/></g>'
             f'{extra}</g>')
    if outline:
        s += f'<path d="{d}" fill="none" {ink(sw)}/>'
    return s


def circle_d(cx, cy, r):
    return ellipse_d(cx, cy, r, r)


def ellipse_d(cx, cy, rx, ry):
    return (f"M{f(cx - rx)},{f(cy)} A{f(rx)},{f(ry)} 0 1 1 {f(cx + rx)},{f(cy)} "
            f"A{f(rx)},{f(ry)} 0 1 1 {f(cx - rx)},{f(cy)} Z")


def rrect_d(x0, y0, x1, y1, r):
    r = min(r, (x1 - x0) / 2, (y1 - y0) / 2)
    return (f"M{f(x0 + r)},{f(y0)} H{f(x1 - r)} A{f(r)},{f(r)} 0 0 1 {f(x1)},{f(y0 + r)} "
            f"V{f(y1 - r)} A{f(r)},{f(r)} 0 0 1 {f(x1 - r)},{f(y1)} H{f(x0 + r)} "
            f"A{f(r)},{f(r)} 0 0 1 {f(x0)},{f(y1 - r)} V{f(y0 + r)} A{f(r)},{f(r)} 0 0 1 {f(x0 + r)},{f(y0)} Z")


def star_d(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for k in range(2 * n):
        r = ro if k % 2 == 0 else ri
        a = math.radians(rot + k * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts) + " Z"


def sparkle_d(cx, cy, r, w=None, rot=0):
    """Four-pointed sparkle with curved sides."""
    w = w if w is not None else r * 0.28
    tips, waists = [], []
    for k in range(4):
        a = math.radians(rot + k * 90 - 90)
        b = math.radians(rot + k * 90 - 45)
        tips.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        waists.append((cx + w * math.cos(b + math.radians(90)), cy + w * math.sin(b + math.radians(90))))
    d = f"M{f(tips[0][0])},{f(tips[0][1])}"
    for k in range(4):
        tx, ty = tips[(k + 1) % 4]
        qx, qy = waists[k]
        d += f" Q{f(qx)},{f(qy)} {f(tx)},{f(ty)}"
    return d + " Z"


def poly_d(pts, close=True):
    d = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts)
    return d + (" Z" if close else "")


def _transform_d(d, fx, fy, arc):
    toks = re.findall(r"[MLCQHVAZ]|-?\d+(?:\.\d+)?", d)
    out, cmd, args = [], None, []

    def flush():
        if cmd is None:
            return
        if cmd == "H":
            out.append("H" + " ".join(f(fx(float(a))) for a in args))
        elif cmd == "V":
            out.append("V" + " ".join(f(fy(float(a))) for a in args))
        elif cmd == "A":
            vals = []
            for i in range(0, len(args), 7):
                vals += arc(*args[i:i + 7])
            out.append("A" + " ".join(vals))
        elif cmd == "Z":
            out.append("Z")
        else:
            vals = [f"{f(fx(float(args[i])))},{f(fy(float(args[i + 1])))}" for i in range(0, len(args), 2)]
            out.append(cmd + " ".join(vals))

    for t in toks:
        if re.match(r"[MLCQHVAZ]", t):
            flush()
            cmd, args = t, []
        else:
            args.append(t)
    flush()
    return " ".join(out)


def mirror_d(d, cx):
    return _transform_d(d, lambda x: 2 * cx - x, lambda y: y,
                        lambda rx, ry, rot, la, sw, x, y: [rx, ry, f(-float(rot)), la, str(1 - int(sw)),
                                                           f(2 * cx - float(x)), y])


def scale_d(d, sx, sy, ox=0.0, oy=0.0):
    return _transform_d(d, lambda x: x * sx + ox, lambda y: y * sy + oy,
                        lambda rx, ry, rot, la, sw, x, y: [f(float(rx) * abs(sx)), f(float(ry) * abs(sy)), rot,
                                                           la, sw, f(float(x) * sx + ox), f(float(y) * sy + oy)])


def stroke_icon(d, color="#ffffff", w=16, outline=5, shade=None, shade_off=(0, 4)):
    """A stroked glyph: ink under-stroke, optional offset shade, colour on top."""
    s = f'<path d="{d}" fill="none" {ink(w + 2 * outline)}/>'
    if shade:
        s += (f'<path d="{d}" fill="none" stroke="{shade}" stroke-width="{f(w)}" stroke-linejoin="round" '
              f'stroke-linecap="round" transform="translate({f(shade_off[0])},{f(shade_off[1])})"/>')
    s += (f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{f(w)}" stroke-linejoin="round" '
          f'stroke-linecap="round"/>')
    return s


def clip_to(d, inner):
    cid = nid("k")
    return f'<clipPath id="{cid}"><path d="{d}"/></clipPath><g clip-path="url(#{cid})">{inner}</g>'


LETTERS = {
    "K": (0.78, "M0,0 V1 M0.74,0 L0.06,0.56 M0.3,0.38 L0.78,1"),
    "E": (0.66, "M0.66,0 H0 V1 H0.66 M0,0.5 H0.52"),
    "S": (0.74, "M0.7,0.14 C0.58,-0.03 0.06,-0.05 0.05,0.25 C0.04,0.5 0.72,0.44 0.72,0.74 "
                "C0.72,1.04 0.14,1.05 0.02,0.85"),
    "T": (0.8, "M0,0 H0.8 M0.4,0 V1"),
    "R": (0.76, "M0,1 V0 H0.36 C0.86,0 0.86,0.54 0.36,0.54 H0 M0.36,0.54 L0.76,1"),
    "A": (0.86, "M0,1 L0.43,0 L0.86,1 M0.17,0.66 H0.69"),
    "V": (0.86, "M0,0 L0.43,1 L0.86,0"),
    "N": (0.78, "M0,1 V0 L0.78,1 V0"),
    "O": (0.9, "M0.45,0 A0.45,0.5 0 1 1 0.45,1 A0.45,0.5 0 1 1 0.45,0 Z"),
    "L": (0.62, "M0,0 V1 H0.62"),
    "B": (0.72, "M0,0.5 V1 H0.4 C0.84,1 0.84,0.5 0.4,0.5 H0 V0 H0.34 C0.74,0 0.74,0.5 0.34,0.5"),
    "U": (0.78, "M0,0 V0.6 C0,1.12 0.78,1.12 0.78,0.6 V0"),
    "D": (0.8, "M0,0 V1 H0.28 C0.92,1 0.92,0 0.28,0 Z"),
    "I": (0.0, "M0,0 V1"),
}


def word_d(word, x, y, h, gap=0.3):
    """Path data for a word of stroke letters, top-left at (x, y), h tall. Returns (d, width)."""
    parts, cx = [], x
    for ch in word:
        if ch == " ":
            cx += h * 0.5
            continue
        w, d = LETTERS[ch]
        parts.append(scale_d(d, h, h, cx, y))
        cx += (w + gap) * h
    return " ".join(parts), cx - gap * h - x


def write(folder, name, content):
    os.makedirs(os.path.join(ROOT, folder), exist_ok=True)
    with open(os.path.join(ROOT, folder, name + ".svg"), "w") as fh:
        fh.write(content)


def picture_writer(folder, rows):
    """one(name, w, h, body, origin, mask=None, n=1): writes a picture (body() or body(k) for each of
    n frames) and keeps its manifest row in rows."""
    def one(name, w, h, body, origin, mask=None, n=1):
        reset_ids()
        if n == 1:
            write(folder, name, svg(w, h, body()))
        else:
            write(folder, name, frames(w, h, [body(k) for k in range(n)]))
        rows.append(dict(name=name, frames=n, w=w, h=h, origin=origin, mask=mask))
    return one


def manifest(folder, rows):
    sprites = []
    for r in rows:
        row = {"name": r["name"], "file": r["name"] + ".svg", "frames": r.get("frames", 1),
               "width": r["w"], "height": r["h"], "origin": r["origin"]}
        m = r.get("mask")
        if m is not None:
            row["mask"] = {"shape": m[0], "rect": list(m[1]), "rotates": m[2] if len(m) > 2 else False}
        else:
            row["mask"] = {"shape": "none", "rect": [0, 0, r["w"], r["h"]], "rotates": False}
        sprites.append(row)
    lines = ",\n".join("    " + json.dumps(s) for s in sprites)
    with open(os.path.join(ROOT, folder, "manifest.json"), "w") as fh:
        fh.write('{\n  "sprites": [\n' + lines + "\n  ]\n}\n")
