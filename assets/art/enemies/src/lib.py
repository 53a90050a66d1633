"""Small helpers for writing the game's flat cartoon SVGs."""
import json, math, os

INK = "#1d1b33"

class Doc:
    def __init__(self, w, h, prefix=""):
        self.w, self.h = w, h
        self.prefix = prefix
        self.defs = []
        self.body = []
        self.n = 0
    def uid(self, p="c"):
        self.n += 1
        return f"{self.prefix}{p}{self.n}"
    def add(self, s):
        self.body.append(s)
    def svg(self, x=None, y=None):
        d = ("<defs>\n" + "\n".join(self.defs) + "\n</defs>\n") if self.defs else ""
        pos = f' x="{f(x)}" y="{f(y)}"' if x is not None else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"{pos} '
                f'width="{self.w}" height="{self.h}" viewBox="0 0 {self.w} {self.h}">\n'
                + d + "\n".join(self.body) + "\n</svg>\n")

def f(x):
    return f"{x:.1f}".rstrip("0").rstrip(".")

def attrs(**a):
    out = []
    for k, v in a.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(f'{k}="{v}"')
    return " ".join(out)

# A shape is (tag, dict) ; bbox given separately when needed.
def circle(cx, cy, r): return ("circle", dict(cx=f(cx), cy=f(cy), r=f(r)))
def ellipse(cx, cy, rx, ry): return ("ellipse", dict(cx=f(cx), cy=f(cy), rx=f(rx), ry=f(ry)))
def path(d): return ("path", dict(d=d))
def rect(x, y, w, h, rx=0): return ("rect", dict(x=f(x), y=f(y), width=f(w), height=f(h), rx=f(rx)))
def poly(pts): return ("polygon", dict(points=" ".join(f"{f(x)},{f(y)}" for x, y in pts)))

def el(shape, transform=None, **a):
    tag, geo = shape
    allat = dict(geo)
    allat.update({k: v for k, v in a.items()})
    if transform:
        allat["transform"] = transform
    return f"<{tag} {attrs(**allat)}/>"

def stroke(sw=6, col=INK):
    return dict(stroke=col, stroke_width=sw, stroke_linejoin="round", stroke_linecap="round")

def part(doc, shape, pal, bbox, sw=6, shade=0.12, hl=True, hl_box=None, tr=None, outline=True):
    """A body part: base fill, darker shade bottom-right, lighter highlight top-left, ink outline.
    pal = (base, light, dark). bbox = (x0, y0, x1, y1) of the shape (before tr)."""
    base, light, dark = pal
    x0, y0, x1, y1 = bbox
    w, h = x1 - x0, y1 - y0
    cid = doc.uid("clip")
    doc.defs.append(f'<clipPath id="{cid}">{el(shape)}</clipPath>')
    g = [f'<g{" transform=%s" % chr(34) + tr + chr(34) if tr else ""}>']
    g.append(el(shape, fill=dark))
    k = shade * min(w, h)
    g.append(f'<g clip-path="url(#{cid})">')
    g.append(el(shape, fill=base, transform=f"translate({f(-k)},{f(-k)})"))
    if hl:
        if hl_box:
            hx, hy, hrx, hry, ha = hl_box
        else:
            hx, hy, hrx, hry, ha = x0 + 0.32 * w, y0 + 0.24 * h, 0.17 * w, 0.09 * h, -35
        g.append(f'<ellipse cx="{f(hx)}" cy="{f(hy)}" rx="{f(hrx)}" ry="{f(hry)}" fill="{light}" '
                 f'transform="rotate({ha} {f(hx)} {f(hy)})"/>')
    g.append("</g>")
    if outline:
        g.append(el(shape, fill="none", **stroke(sw)))
    g.append("</g>")
    doc.add("\n".join(g))

def flat(doc, shape, fill, sw=None, tr=None, **extra):
    a = dict(fill=fill)
    if sw:
        a.update(stroke(sw))
    a.update(extra)
    doc.add(el(shape, transform=tr, **a))

def line(doc, d, sw=6, col=INK, fill="none", tr=None):
    a = dict(d=d, fill=fill)
    a.update(stroke(sw, col))
    if tr:
        a["transform"] = tr
    doc.add(f"<path {attrs(**a)}/>")

def save(folder, name, doc):
    os.makedirs(folder, exist_ok=True)
    p = os.path.join(folder, name + ".svg")
    with open(p, "w") as fh:
        fh.write(doc.svg())
    return p

class Manifest:
    def __init__(self, folder):
        self.folder = folder
        self.rows = []
    def row(self, name, w, h, frames=1, origin=None, mask=None, rect=None, rotates=False):
        r = {"name": name, "file": name + ".svg", "frames": frames, "width": w, "height": h,
             "origin": origin if origin is not None else [w // 2, h // 2]}
        if mask:
            m = {"shape": mask}
            if rect is not None:
                m["rect"] = [round(v) for v in rect]
            m["rotates"] = rotates
            r["mask"] = m
        self.rows.append(r)
    def write(self):
        os.makedirs(self.folder, exist_ok=True)
        with open(os.path.join(self.folder, "manifest.json"), "w") as fh:
            fh.write('{\n  "sprites": [\n')
            fh.write(",\n".join("    " + json.dumps(r) for r in self.rows))
            fh.write("\n  ]\n}\n")

def star_pts(cx, cy, r_out, r_in, n, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts
