"""Ground monsters, their eyes, the ring shooter and the winged eye."""
import math, os
from lib import *

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "enemies")

# family hue pairs: (base, light, dark)
F1A = ("#6cc644", "#b4ec6e", "#3f8f2a"); F1B = ("#c6ea3a", "#eeffa0", "#8fae18")
F2A = ("#86a33b", "#bfd173", "#5a7224"); F2B = ("#9a6538", "#c98f5b", "#633f1e")
F3A = ("#1f9a93", "#63d3c7", "#13625e"); F3B = ("#8155d0", "#b08ceb", "#553399")
F4A = ("#ecc47e", "#f9e4b2", "#c2964f"); F4B = ("#f0862c", "#ffb96c", "#bd5c17")
F5A = ("#86cdf0", "#d4f0ff", "#4f9fd0"); F5B = ("#f3f9ff", "#ffffff", "#bcd6ea")
F6A = ("#6a45b0", "#9877dc", "#45297d"); F6B = ("#db40aa", "#f77fcd", "#a0267b")
F7A = ("#e8b52f", "#f8dc78", "#b3831a"); F7B = ("#27bfb2", "#84eadf", "#178a80")
MON11 = ("#f26b4f", "#ffa88c", "#bd4230")
MON11W = ("#9c3650", "#cf5f75", "#6c2036")

MOUTH = "#4a1630"
TONGUE = "#ff6f8e"
TOOTH = "#fffaf0"

IRIS = {
    1: "#e0a21c", 2: "#d9442e", 21: "#c97a1c", 22: "#e05a1a", 31: "#8155d0", 32: "#d03a7a",
    41: "#2f8fd8", 51: "#2c7fd0", 52: "#3a5fd0", 61: "#f0c020", 62: "#ff3a5a", 71: "#27bfb2",
    72: "#e03a2a", 11: "#8bd12a",
}

# ---------------------------------------------------------------- eyes
def eye_size(R):
    s = int(math.ceil(2 * R + 10))
    return s + (s % 2)

def draw_eye(doc, cx, cy, R, iris, slit=False, angle=0):
    """Sclera circle with the pupil looking right (0 degrees); rotation-invariant shading."""
    g = [f'<g transform="translate({f(cx)},{f(cy)}) rotate({f(-angle)})">']
    g.append(f'<circle cx="0" cy="0" r="{f(R)}" fill="#dfe2ee"/>')
    g.append(f'<circle cx="0" cy="0" r="{f(R * 0.82)}" fill="#ffffff"/>')
    ix = R * 0.38
    g.append(f'<circle cx="{f(ix)}" cy="0" r="{f(R * 0.52)}" fill="{iris}" stroke="{INK}" stroke-width="3"/>')
    if slit:
        g.append(f'<ellipse cx="{f(ix + R * 0.04)}" cy="0" rx="{f(R * 0.13)}" ry="{f(R * 0.4)}" fill="{INK}"/>')
    else:
        g.append(f'<circle cx="{f(ix + R * 0.05)}" cy="0" r="{f(R * 0.27)}" fill="{INK}"/>')
    g.append(f'<circle cx="{f(ix - R * 0.08)}" cy="{f(-R * 0.16)}" r="{f(max(3, R * 0.12))}" fill="#ffffff"/>')
    g.append(f'<circle cx="0" cy="0" r="{f(R)}" fill="none" stroke="{INK}" stroke-width="4"/>')
    g.append("</g>")
    doc.add("\n".join(g))

EYES = {}  # name -> (R, iris, slit)

def eye_sprite(name, R, iris, slit=False):
    s = eye_size(R)
    d = Doc(s, s)
    draw_eye(d, s / 2, s / 2, R, iris, slit)
    save(OUT, name, d)
    EYES[name] = (R, iris, slit)
    M.row(name, s, s, origin=[s // 2, s // 2], mask="none")

def socket(doc, x, y, R, col, extra=6):
    doc.add(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(R + extra)}" fill="{col}" stroke="{INK}" stroke-width="4"/>')

def mouth(doc, d, teeth=(), tongue=None, sw=5):
    cid = doc.uid("m")
    doc.defs.append(f'<clipPath id="{cid}"><path d="{d}"/></clipPath>')
    doc.add(f'<path d="{d}" fill="{MOUTH}"/>')
    inner = []
    if tongue:
        inner.append(f'<ellipse cx="{f(tongue[0])}" cy="{f(tongue[1])}" rx="{f(tongue[2])}" ry="{f(tongue[3])}" fill="{TONGUE}"/>')
    for t in teeth:
        inner.append(f'<polygon points="{" ".join(f"{f(x)},{f(y)}" for x, y in t)}" fill="{TOOTH}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    doc.add(f'<g clip-path="url(#{cid})">' + "".join(inner) + "</g>")
    doc.add(f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="round"/>')

def fangs_down(x0, x1, y, n, h, w=None):
    """Triangles hanging from the line y between x0 and x1."""
    out = []
    step = (x1 - x0) / n
    w = w or step * 0.9
    for i in range(n):
        cx = x0 + step * (i + 0.5)
        out.append([(cx - w / 2, y - 4), (cx + w / 2, y - 4), (cx, y + h)])
    return out

def fangs_up(x0, x1, y, n, h, w=None):
    out = []
    step = (x1 - x0) / n
    w = w or step * 0.9
    for i in range(n):
        cx = x0 + step * (i + 0.5)
        out.append([(cx - w / 2, y + 4), (cx + w / 2, y + 4), (cx, y - h)])
    return out

def fluffy(cx, cy, rx, ry, n, bump, phase=0.0):
    """A scalloped outline (fur, moss, foliage)."""
    pts = []
    for i in range(n):
        a = 2 * math.pi * (i + phase) / n
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    d = f"M{f(pts[0][0])},{f(pts[0][1])}"
    for i in range(n):
        p, q = pts[i], pts[(i + 1) % n]
        mx, my = (p[0] + q[0]) / 2, (p[1] + q[1]) / 2
        nx, ny = mx - cx, my - cy
        ln = math.hypot(nx, ny) or 1
        c = (mx + nx / ln * bump * 2, my + ny / ln * bump * 2)
        d += f" Q{f(c[0])},{f(c[1])} {f(q[0])},{f(q[1])}"
    return d + " Z"

def brow(doc, x0, y0, x1, y1, sw=9):
    line(doc, f"M{f(x0)},{f(y0)} L{f(x1)},{f(y1)}", sw=sw)

class Mon:
    """A monster drawn around its origin; the frame is sized to the drawing afterwards."""
    def __init__(self, name, w, h, eyes, mask, ox=None, oy=None):
        self.name = name
        self.eyes = eyes  # list of (eye sprite name, dx, dy)
        self.mask = mask  # (shape, [l,t,r,b] relative to the origin)
        self.doc = Doc(0, 0, prefix=name)
    def done(self):
        import subprocess, tempfile
        big = 800
        body = list(self.doc.body)
        self.doc.w = self.doc.h = big
        self.doc.body = [f'<g transform="translate({big//2},{big//2})">'] + body + ["</g>"]
        tmp = tempfile.mktemp(suffix=".svg")
        open(tmp, "w").write(self.doc.svg())
        subprocess.run(["rsvg-convert", tmp, "-o", tmp + ".png"], check=True)
        bb = subprocess.run(["convert", tmp + ".png", "-alpha", "extract", "-threshold", "1%", "-format", "%@", "info:"],
                            check=True, capture_output=True, text=True).stdout
        bw, rest = bb.split("x"); bh, bx, by = rest.split("+")
        l, t = int(bx) - big // 2, int(by) - big // 2
        r, b = l + int(bw), t + int(bh)
        pad = 4
        half = max(-l, r) + pad
        self.w = 2 * half
        self.w += self.w % 2
        self.ox = self.w // 2
        self.oy = -t + pad
        self.h = self.oy + b + pad
        self.doc.w, self.doc.h = self.w, self.h
        self.doc.body = [f'<g transform="translate({self.ox},{self.oy})">'] + body + ["</g>"]
        save(OUT, self.name, self.doc)
        shape, (l, t, r, b) = self.mask
        M.row(self.name, self.w, self.h, origin=[self.ox, self.oy], mask=shape,
              rect=[l + self.ox, t + self.oy, r + self.ox, b + self.oy])
        PREVIEWS.append(self)

PREVIEWS = []

# ---------------------------------------------------------------- family 1
def monster1():
    m = Mon("sMonster1", 160, 160, [("sMonster1Eye", 0, -6)], ("ellipse", [-60, -52, 60, 62]))
    d = m.doc
    for sx in (-1, 1):
        part(d, ellipse(sx * 30, 60, 20, 12), F1A[::1] and (F1A[2], F1A[0], "#2c6a1c"), (sx * 30 - 20, 48, sx * 30 + 20, 72), sw=5, hl=False)
    # little arms
    for sx in (-1, 1):
        part(d, ellipse(sx * 60, 18, 14, 20), F1A, (sx * 60 - 14, -2, sx * 60 + 14, 38), sw=5, hl=False,
             tr=f"rotate({sx * -25} {sx * 60} 18)")
    # leaf sprout
    line(d, "M0,-52 Q2,-64 -2,-72", sw=6)
    part(d, path("M-2,-70 Q-30,-86 -40,-66 Q-22,-58 -2,-70 Z"), F1B, (-40, -84, -2, -58), sw=5, hl=False)
    part(d, path("M0,-70 Q26,-92 40,-72 Q20,-60 0,-70 Z"), F1B, (0, -90, 40, -60), sw=5, hl=False)
    part(d, ellipse(0, 4, 62, 58), F1A, (-62, -54, 62, 62))
    # belly spots
    for x, y, r in ((-40, 22, 7), (44, 28, 6), (-30, -34, 5), (38, -30, 6)):
        d.add(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{F1B[0]}"/>')
    socket(d, 0, -6, 30, F1A[2])
    mouth(d, "M-24,34 Q0,58 24,34 Q0,42 -24,34 Z", teeth=fangs_down(-14, 14, 38, 2, 9, 10), tongue=(4, 50, 10, 6))
    m.done()

def monster2():
    m = Mon("sMonster2", 210, 210, [("sMonster2Eye", 0, 4)], ("ellipse", [-86, -66, 86, 88]))
    d = m.doc
    # back spikes
    for a in (-150, -125, -100, -80, -55, -30):
        r = math.radians(a)
        cx, cy = 80 * math.cos(r), 8 + 72 * math.sin(r)
        tip = (cx + 30 * math.cos(r), cy + 30 * math.sin(r))
        l = (cx + 14 * math.cos(r + 1.57), cy + 14 * math.sin(r + 1.57))
        rr = (cx - 14 * math.cos(r + 1.57), cy - 14 * math.sin(r + 1.57))
        part(d, poly([l, tip, rr]), F1B, (min(l[0], tip[0], rr[0]), min(l[1], tip[1], rr[1]),
             max(l[0], tip[0], rr[0]), max(l[1], tip[1], rr[1])), sw=5, hl=False)
    # feet with claws
    for sx in (-1, 1):
        part(d, ellipse(sx * 48, 86, 28, 15), (F1A[2], F1A[0], "#2c6a1c"), (sx * 48 - 28, 71, sx * 48 + 28, 101), sw=5, hl=False)
        for k in (-14, 0, 14):
            d.add(f'<polygon points="{sx*48+k-5},{94} {sx*48+k+5},{94} {sx*48+k},{104}" fill="{TOOTH}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    # arms
    for sx in (-1, 1):
        part(d, ellipse(sx * 86, 30, 18, 30), F1A, (sx * 86 - 18, 0, sx * 86 + 18, 60), sw=5, hl=False,
             tr=f"rotate({sx * -30} {sx * 86} 30)")
    part(d, ellipse(0, 10, 90, 80), F1A, (-90, -70, 90, 90))
    # horns
    for sx in (-1, 1):
        part(d, path(f"M{sx*34},-60 Q{sx*52},-96 {sx*74},-98 Q{sx*58},-80 {sx*58},-52 Z"), F1B,
             (min(sx * 34, sx * 74), -98, max(sx * 34, sx * 74), -52), sw=5, hl=False)
    socket(d, 0, 4, 36, F1A[2])
    brow(d, -46, -46, -8, -34, sw=10)
    brow(d, 46, -46, 8, -34, sw=10)
    mouth(d, "M-50,54 Q0,92 50,54 Q0,66 -50,54 Z",
          teeth=fangs_down(-40, 40, 58, 5, 12) + fangs_up(-24, 24, 80, 3, 10), tongue=(0, 80, 14, 7))
    m.done()

# ---------------------------------------------------------------- family 2
def monster21():
    m = Mon("sMonster21", 160, 160, [("sMonster21Eye", 0, 0)], ("box", [-54, -50, 54, 66]))
    d = m.doc
    # roots
    for sx in (-1, 1):
        part(d, path(f"M{sx*30},52 Q{sx*58},62 {sx*70},74 Q{sx*46},74 {sx*20},66 Z"), F2B,
             (min(sx * 20, sx * 70), 52, max(sx * 20, sx * 70), 74), sw=5, hl=False)
    part(d, path("M-54,-34 Q-58,20 -50,60 Q0,74 50,60 Q58,20 54,-34 Z"), F2B, (-58, -40, 58, 70))
    # bark grooves
    for x in (-42, 42):
        line(d, f"M{x},-8 Q{x + (4 if x < 0 else -4)},18 {x},44", sw=4, col=F2B[2])
    # moss cap
    part(d, path(fluffy(0, -38, 64, 24, 12, 5)), F2A, (-70, -66, 70, -10), sw=5)
    for x in (-40, -12, 20, 46):
        d.add(f'<path d="M{x},-18 q4,14 0,20" stroke="{INK}" stroke-width="4" fill="{F2A[0]}" stroke-linecap="round"/>')
    socket(d, 0, 0, 30, F2B[2])
    mouth(d, "M-20,40 Q0,58 20,40 Z", teeth=fangs_down(-14, 14, 42, 2, 8, 10))
    m.done()

def monster22():
    m = Mon("sMonster22", 230, 250, [("sMonster22Eye", 0, -58)], ("ellipse", [-80, -112, 80, 104]))
    d = m.doc
    # branch arms
    for sx in (-1, 1):
        line(d, f"M{sx*60},10 Q{sx*92},-6 {sx*100},-30", sw=16)
        line(d, f"M{sx*60},10 Q{sx*92},-6 {sx*100},-30", sw=8, col=F2B[0])
        part(d, path(fluffy(sx * 98, -38, 18, 16, 7, 4)), F2A, (sx * 98 - 22, -58, sx * 98 + 22, -18), sw=5, hl=False)
    # roots/feet
    for sx in (-1, 1):
        part(d, path(f"M{sx*22},90 Q{sx*70},96 {sx*90},116 Q{sx*50},118 {sx*10},108 Z"), F2B,
             (min(sx * 10, sx * 90), 90, max(sx * 10, sx * 90), 118), sw=5, hl=False)
    # trunk
    part(d, path("M-66,-40 Q-74,40 -62,104 Q0,118 62,104 Q74,40 66,-40 Z"), F2B, (-74, -44, 74, 112))
    for x in (-50, 50):
        line(d, f"M{x},60 Q{x + (5 if x < 0 else -5)},80 {x},98", sw=4, col=F2B[2])
    # canopy
    part(d, path(fluffy(0, -66, 92, 52, 14, 6, 0.5)), F2A, (-100, -124, 100, -8), sw=6)
    for x, y in ((-62, -92), (56, -98), (-70, -44), (66, -42)):
        d.add(f'<circle cx="{x}" cy="{y}" r="8" fill="{F2A[1]}"/>')
    socket(d, 0, -58, 38, F2A[2])
    brow(d, -50, -108, -12, -96, sw=10)
    brow(d, 50, -108, 12, -96, sw=10)
    mouth(d, "M-52,6 Q-50,62 0,66 Q50,62 52,6 Q0,24 -52,6 Z",
          teeth=fangs_down(-46, 46, 12, 5, 16) + fangs_up(-34, 34, 62, 4, 12), tongue=(0, 52, 18, 8))
    m.done()

# ---------------------------------------------------------------- family 3
def monster31():
    m = Mon("sMonster31", 160, 160, [("sMonster31Eye", 20, -26), ("sMonster31Eye", -20, -26)],
            ("ellipse", [-62, -56, 62, 60]))
    d = m.doc
    # antennae
    for sx in (-1, 1):
        line(d, f"M{sx*18},-52 Q{sx*24},-70 {sx*40},-74", sw=5)
        part(d, circle(sx * 42, -74, 9), F3B, (sx * 42 - 9, -83, sx * 42 + 9, -65), sw=4, hl=False)
    body = "M-66,56 Q-74,-8 -40,-44 Q0,-72 40,-44 Q74,-8 66,56 Q44,64 30,56 Q16,66 0,58 Q-16,66 -30,56 Q-44,64 -66,56 Z"
    part(d, path(body), F3A, (-72, -62, 72, 64))
    for x, y, r in ((-44, 6, 9), (48, 16, 7), (-24, 40, 6), (30, 42, 8), (0, -46, 6)):
        d.add(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{F3B[0]}" stroke="{INK}" stroke-width="3"/>')
    for sx in (-1, 1):
        socket(d, sx * 20, -26, 16, F3A[2], extra=5)
    mouth(d, "M-22,6 Q0,30 22,6 Q0,14 -22,6 Z", teeth=fangs_down(-10, 10, 10, 1, 9, 10), sw=4)
    m.done()

def monster32():
    m = Mon("sMonster32", 230, 250, [("sMonster32Eye", 0, -56)], ("ellipse", [-82, -116, 82, 70]))
    d = m.doc
    # tentacles
    for i, x in enumerate((-66, -34, 0, 34, 66)):
        sx = -1 if x < 0 else (1 if x > 0 else (1 if i % 2 else -1))
        tip = x + sx * 30
        dd = f"M{x-16},0 Q{x-18},70 {tip},100 Q{tip + sx*18},104 {tip+sx*14},92 Q{x+10},66 {x+16},0 Z"
        part(d, path(dd), F3B, (x - 20, 0, x + 40, 104), sw=5, hl=False)
        for k in (34, 56):
            d.add(f'<circle cx="{x + sx * (k - 30) * 0.4:.1f}" cy="{k}" r="4" fill="{F3B[1]}"/>')
    head = "M-84,10 Q-96,-120 0,-122 Q96,-120 84,10 Q0,34 -84,10 Z"
    part(d, path(head), F3A, (-92, -122, 92, 24))
    for x, y, r in ((-60, -80, 10), (64, -70, 8), (-70, -20, 7), (72, -16, 9), (40, -108, 6)):
        d.add(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{F3B[0]}" stroke="{INK}" stroke-width="3"/>')
    socket(d, 0, -56, 36, F3A[2])
    brow(d, -48, -104, -12, -92, sw=10)
    brow(d, 48, -104, 12, -92, sw=10)
    mouth(d, "M-40,-6 Q0,36 40,-6 Q0,6 -40,-6 Z", teeth=fangs_down(-32, 32, -2, 4, 12), sw=5)
    m.done()

# ---------------------------------------------------------------- family 4
def monster41():
    m = Mon("sMonster41", 300, 180, [("sMonster41Eye", 76, -26), ("sMonster41Eye", -76, -26)],
            ("ellipse", [-112, -52, 112, 72]))
    d = m.doc
    # legs
    for sx in (-1, 1):
        for k, y in enumerate((34, 50, 64)):
            line(d, f"M{sx*80},{y} L{sx*(112 + k*4)},{y + 14} L{sx*(118 + k*4)},{y + 28}", sw=11)
            line(d, f"M{sx*80},{y} L{sx*(112 + k*4)},{y + 14} L{sx*(118 + k*4)},{y + 28}", sw=4, col=F4B[0])
    # claws
    for sx in (-1, 1):
        cx = sx * 122
        line(d, f"M{sx*96},10 L{cx},-4", sw=14)
        line(d, f"M{sx*96},10 L{cx},-4", sw=6, col=F4B[0])
        upper = f"M{cx - sx*6},0 Q{cx + sx*4},-52 {cx + sx*26},-48 Q{cx + sx*16},-30 {cx + sx*6},-14 Z"
        lower = f"M{cx - sx*6},-2 Q{cx + sx*30},-40 {cx + sx*30},-20 Q{cx + sx*28},6 {cx - sx*2},10 Z"
        part(d, path(lower), F4B, (min(cx - 6, cx + sx * 30), -40, max(cx - 6, cx + sx * 30), 10), sw=5, hl=False)
        part(d, path(upper), F4B, (min(cx - 6, cx + sx * 26), -52, max(cx - 6, cx + sx * 26), 0), sw=5, hl=False)
    # eye stalks
    for sx in (-1, 1):
        part(d, rect(sx * 76 - 12, -30, 24, 40, 10), F4B, (sx * 76 - 12, -30, sx * 76 + 12, 10), sw=5, hl=False)
    shell = "M-114,18 Q-110,-52 0,-50 Q110,-52 114,18 Q100,72 0,74 Q-100,72 -114,18 Z"
    part(d, path(shell), F4A, (-114, -52, 114, 74))
    for x, y, r in ((-40, -30, 7), (30, -36, 6), (-60, 40, 6), (54, 44, 8), (0, -16, 5), (86, 10, 5), (-88, 8, 6)):
        d.add(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{F4B[0]}"/>')
    for sx in (-1, 1):
        socket(d, sx * 76, -26, 22, F4B[2], extra=5)
    brow(d, -104, -58, -60, -50, sw=8)
    brow(d, 104, -58, 60, -50, sw=8)
    mouth(d, "M-30,20 Q0,46 30,20 Q0,28 -30,20 Z", teeth=fangs_down(-22, 22, 24, 3, 9), sw=5)
    m.done()

def monster42():
    m = Mon("sMonster42", 250, 260, [("sMonster41Eye", 0, -31)], ("box", [-70, -112, 70, 118]))
    d = m.doc
    # head spikes
    for a in (-140, -115, -90, -65, -40):
        r = math.radians(a)
        cx, cy = 62 * math.cos(r), -56 + 60 * math.sin(r)
        tip = (cx + 26 * math.cos(r), cy + 26 * math.sin(r))
        l = (cx + 11 * math.cos(r + 1.57), cy + 11 * math.sin(r + 1.57))
        rr = (cx - 11 * math.cos(r + 1.57), cy - 11 * math.sin(r + 1.57))
        part(d, poly([l, tip, rr]), F4A, (min(l[0], tip[0], rr[0]), min(l[1], tip[1], rr[1]),
             max(l[0], tip[0], rr[0]), max(l[1], tip[1], rr[1])), sw=5, hl=False)
    worm = "M-70,110 L-70,-58 Q-70,-118 0,-118 Q70,-118 70,-58 L70,110 Z"
    part(d, path(worm), F4B, (-70, -118, 70, 110))
    for y in (72, 94):
        line(d, f"M-68,{y} Q0,{y + 12} 68,{y}", sw=5, col=F4B[2])
    socket(d, 0, -31, 22, F4B[2], extra=5)
    brow(d, -40, -70, -8, -58, sw=10)
    brow(d, 40, -70, 8, -58, sw=10)
    # round maw with a ring of teeth
    teeth = []
    for i in range(12):
        a = 2 * math.pi * i / 12
        ox, oy = 48 * math.cos(a), 34 * math.sin(a)
        ix, iy = 26 * math.cos(a), 16 * math.sin(a)
        px, py = -math.sin(a) * 9, math.cos(a) * 9
        teeth.append([(ox + px, 32 + oy + py), (ox - px, 32 + oy - py), (ix, 32 + iy)])
    mouth(d, "M-48,32 A48,34 0 1,0 48,32 A48,34 0 1,0 -48,32 Z", teeth=teeth, sw=6)
    d.add(f'<ellipse cx="0" cy="32" rx="14" ry="9" fill="#2a0c1c"/>')
    # sand mound
    mound = "M-122,126 Q-116,92 -60,96 Q0,84 60,96 Q116,92 122,126 Z"
    part(d, path(mound), F4A, (-122, 86, 122, 126), sw=6)
    for x, y in ((-90, 112), (-40, 104), (30, 110), (84, 106)):
        d.add(f'<circle cx="{x}" cy="{y}" r="4" fill="{F4A[2]}"/>')
    m.done()

# ---------------------------------------------------------------- family 5
def monster51():
    m = Mon("sMonster51", 160, 160, [("sMonster51Eye", 0, -11)], ("ellipse", [-60, -58, 60, 62]))
    d = m.doc
    for sx in (-1, 1):
        part(d, ellipse(sx * 30, 62, 20, 11), F5B, (sx * 30 - 20, 51, sx * 30 + 20, 73), sw=5, hl=False)
    # icicle horns
    for sx in (-1, 1):
        part(d, poly([(sx * 22, -52), (sx * 46, -50), (sx * 42, -84)]), F5B, (min(sx * 22, sx * 46), -84, max(sx * 22, sx * 46), -50), sw=5, hl=False)
    part(d, path(fluffy(0, 2, 62, 58, 16, 4)), F5A, (-66, -60, 66, 64))
    part(d, path(fluffy(0, 40, 34, 18, 10, 3)), F5B, (-37, 20, 37, 61), sw=4, hl=False)
    socket(d, 0, -11, 30, F5A[2])
    mouth(d, "M-20,26 Q0,46 20,26 Q0,32 -20,26 Z", teeth=[[(-9, 28), (-1, 28), (-1, 40), (-9, 40)], [(1, 28), (9, 28), (9, 40), (1, 40)]], sw=4)
    m.done()

def monster52():
    m = Mon("sMonster52", 240, 250, [("sMonster52Eye", 0, -30)], ("ellipse", [-84, -96, 84, 106]))
    d = m.doc
    # raised arms with claws
    for sx in (-1, 1):
        d.add(f'<g transform="rotate({sx * 24} {sx * 92} -18)">')
        for k in (-12, 0, 12):
            x = sx * 92 + k
            d.add(f'<polygon points="{x-6},-50 {x+6},-50 {x},-72" fill="{F5A[0]}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
        part(d, path(fluffy(sx * 92, -18, 22, 40, 9, 3)), F5B, (sx * 92 - 25, -61, sx * 92 + 25, 25), sw=5, hl=False)
        d.add("</g>")
    for sx in (-1, 1):
        part(d, ellipse(sx * 44, 104, 30, 14), F5B, (sx * 44 - 30, 90, sx * 44 + 30, 118), sw=5, hl=False)
    for sx in (-1, 1):
        part(d, poly([(sx * 36, -90), (sx * 70, -82), (sx * 72, -122)]), F5A, (min(sx * 36, sx * 72), -122, max(sx * 36, sx * 72), -82), sw=5, hl=False)
    part(d, path(fluffy(0, 6, 88, 102, 20, 4)), F5B, (-92, -100, 92, 112))
    part(d, ellipse(0, -6, 60, 74), F5A, (-60, -80, 60, 68), sw=5)
    socket(d, 0, -30, 38, F5A[2])
    brow(d, -50, -78, -12, -68, sw=10)
    brow(d, 50, -78, 12, -68, sw=10)
    mouth(d, "M-42,22 Q0,66 42,22 Q0,34 -42,22 Z",
          teeth=[[(-30, 24), (-16, 26), (-23, 50)], [(16, 26), (30, 24), (23, 50)]] + fangs_down(-12, 12, 28, 2, 8), sw=5, tongue=(0, 46, 12, 6))
    m.done()

# ---------------------------------------------------------------- family 6
def monster61():
    m = Mon("sMonster61", 200, 200, [("sMonster61Eye", 35, -44), ("sMonster61Eye", -36, -44)],
            ("ellipse", [-74, -62, 74, 76]), oy=104)
    d = m.doc
    # folded wings
    for sx in (-1, 1):
        w = f"M{sx*60},-6 Q{sx*100},-30 {sx*96},20 Q{sx*92},40 {sx*80},44 Q{sx*76},30 {sx*64},40 Z"
        part(d, path(w), F6B, (min(sx * 60, sx * 100), -30, max(sx * 60, sx * 100), 44), sw=5, hl=False)
    # ears
    for sx in (-1, 1):
        ear = f"M{sx*20},-60 L{sx*62},-98 L{sx*70},-40 Z"
        part(d, path(ear), F6A, (min(sx * 20, sx * 70), -98, max(sx * 20, sx * 70), -40), sw=5, hl=False)
        d.add(f'<polygon points="{sx*34},-58 {sx*60},-84 {sx*62},-50" fill="{F6B[0]}"/>')
    for sx in (-1, 1):
        part(d, ellipse(sx * 28, 78, 18, 10), F6A, (sx * 28 - 18, 68, sx * 28 + 18, 88), sw=5, hl=False)
    part(d, ellipse(0, 8, 80, 74), F6A, (-80, -66, 80, 82))
    part(d, ellipse(0, 42, 42, 30), F6B, (-42, 12, 42, 72), sw=4, hl=False)
    for sx, x in ((1, 35), (-1, -36)):
        socket(d, x, -44, 22, F6A[2], extra=5)
    mouth(d, "M-30,4 Q0,26 30,4 Q0,12 -30,4 Z", teeth=[[(-20, 6), (-10, 8), (-15, 22)], [(10, 8), (20, 6), (15, 22)]], sw=4)
    m.done()

def monster62():
    m = Mon("sMonster62", 250, 260, [("sMonster62Eye", 0, -31)], ("ellipse", [-86, -90, 86, 108]), oy=136)
    d = m.doc
    # tail
    line(d, "M60,80 Q120,90 110,40", sw=12)
    line(d, "M60,80 Q120,90 110,40", sw=5, col=F6A[0])
    part(d, poly([(98, 44), (122, 40), (110, 16)]), F6B, (98, 16, 122, 44), sw=4, hl=False)
    # arms with claws
    for sx in (-1, 1):
        part(d, ellipse(sx * 92, 34, 16, 34), F6A, (sx * 92 - 16, 0, sx * 92 + 16, 68), sw=5, hl=False,
             tr=f"rotate({sx * -20} {sx * 92} 34)")
        for k in (-8, 6):
            x = sx * 102 + k
            d.add(f'<polygon points="{x-5},62 {x+5},62 {x},76" fill="{TOOTH}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    for sx in (-1, 1):
        part(d, ellipse(sx * 42, 108, 26, 13), F6A, (sx * 42 - 26, 95, sx * 42 + 26, 121), sw=5, hl=False)
    # horns
    for sx in (-1, 1):
        horn = f"M{sx*30},-80 Q{sx*50},-126 {sx*96},-128 Q{sx*70},-108 {sx*66},-64 Z"
        part(d, path(horn), F6B, (min(sx * 30, sx * 96), -128, max(sx * 30, sx * 96), -64), sw=5, hl=False)
    body = "M0,-96 Q92,-96 90,10 Q88,104 0,112 Q-88,104 -90,10 Q-92,-96 0,-96 Z"
    part(d, path(body), F6A, (-92, -96, 92, 112))
    socket(d, 0, -31, 40, F6A[2])
    brow(d, -56, -84, -14, -70, sw=11)
    brow(d, 56, -84, 14, -70, sw=11)
    mouth(d, "M-62,28 Q0,100 62,28 Q0,48 -62,28 Z",
          teeth=fangs_down(-54, 54, 34, 7, 14) + fangs_up(-36, 36, 74, 5, 11), sw=6, tongue=(0, 68, 18, 8))
    m.done()

# ---------------------------------------------------------------- family 7
def monster71():
    m = Mon("sMonster71", 200, 230, [("sMonster71Eye", -35, -67), ("sMonster71Eye", 28, -67)],
            ("box", [-72, -104, 72, 104]), ox=102, oy=118)
    d = m.doc
    # jar body
    jar = "M-62,-8 Q-86,40 -56,98 Q0,112 56,98 Q86,40 62,-8 Z"
    part(d, path(jar), F7B, (-86, -8, 86, 108))
    for y, col in ((26, F7A[0]), (66, F7A[0])):
        d.add(f'<path d="M-80,{y} Q0,{y + 14} 80,{y}" stroke="{INK}" stroke-width="16" fill="none" stroke-linecap="round"/>')
        d.add(f'<path d="M-78,{y} Q0,{y + 14} 78,{y}" stroke="{col}" stroke-width="8" fill="none" stroke-linecap="round"/>')
    # striped headdress
    nemes = "M-70,-8 Q-84,-60 -62,-96 Q0,-122 62,-96 Q84,-60 70,-8 L40,-10 L-40,-10 Z"
    part(d, path(nemes), F7A, (-84, -116, 84, -8))
    cid = d.uid("n")
    d.defs.append(f'<clipPath id="{cid}"><path d="{nemes}"/></clipPath>')
    stripes = "".join(f'<rect x="-90" y="{y}" width="180" height="9" fill="{F7B[0]}"/>' for y in range(-112, -8, 20))
    d.add(f'<g clip-path="url(#{cid})">{stripes}</g>')
    d.add(f'<path d="{nemes}" fill="none" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')
    # face
    face = "M-58,-84 Q0,-98 58,-84 Q60,-30 40,-16 Q0,-4 -40,-16 Q-60,-30 -58,-84 Z"
    part(d, path(face), F7A, (-60, -98, 60, -8))
    # beard
    part(d, rect(-10, -16, 20, 30, 6), F7B, (-10, -16, 10, 14), sw=5, hl=False)
    # kohl wings
    line(d, "M-58,-62 L-72,-52", sw=7)
    line(d, "M49,-62 L66,-52", sw=7)
    for x in (-35, 28):
        socket(d, x, -67, 20, F7B[2], extra=5)
    brow(d, -56, -96, -20, -90, sw=8)
    brow(d, 48, -96, 14, -90, sw=8)
    mouth(d, "M-22,-32 Q0,-16 22,-32 Q0,-26 -22,-32 Z", teeth=fangs_down(-12, 12, -29, 2, 7, 9), sw=4)
    m.done()

def monster72():
    m = Mon("sMonster72", 260, 270, [("sMonster72Eye", 0, 0)], ("ellipse", [-96, -94, 96, 112]), oy=140)
    d = m.doc
    # legs
    for sx in (-1, 1):
        for y, dy in ((-30, -26), (20, 0), (70, 28)):
            pts = f"M{sx*80},{y} L{sx*114},{y + dy * 0.4} L{sx*124},{y + dy + 22}"
            line(d, pts, sw=12)
            line(d, pts, sw=5, col=F7A[2])
    # head, then the mandibles in front of it
    part(d, ellipse(0, -98, 44, 28), F7A, (-44, -126, 44, -70), sw=6)
    for sx in (-1, 1):
        mand = f"M{sx*16},-116 Q{sx*54},-140 {sx*14},-160 Q{sx*30},-136 {sx*4},-122 Z"
        part(d, path(mand), F7A, (min(sx * 4, sx * 54), -160, max(sx * 4, sx * 54), -116), sw=5, hl=False)
    d.add(f'<circle cx="-16" cy="-100" r="6" fill="{MOUTH}"/><circle cx="16" cy="-100" r="6" fill="{MOUTH}"/>')
    # shell halves
    for sx in (-1, 1):
        half = f"M0,-76 Q{sx*100},-80 {sx*98},10 Q{sx*92},110 0,122 Z"
        part(d, path(half), F7B, (min(0, sx * 100), -80, max(0, sx * 100), 122))
        line(d, f"M{sx*20},70 Q{sx*60},60 {sx*76},24", sw=5, col=F7B[2])
    # sun disk that carries the eye
    part(d, path(fluffy(0, 0, 58, 58, 16, 3)), F7A, (-62, -62, 62, 62))
    socket(d, 0, 0, 42, F7A[2])
    line(d, "M-56,-46 L-20,-50", sw=9)
    line(d, "M56,-46 L20,-50", sw=9)
    m.done()

def ring_shooter():
    m = Mon("sMonster2Shooting", 210, 210, [], ("ellipse", [-64, -64, 64, 64]))
    d = m.doc
    for i in range(8):
        a = 45 * i
        d.add(f'<g transform="rotate({-a})">')
        part(d, rect(46, -15, 50, 30, 9), F1B, (46, -15, 96, 15), sw=5, hl=False)
        d.add(f'<rect x="84" y="-9" width="8" height="18" rx="3" fill="{MOUTH}"/>')
        d.add("</g>")
    part(d, circle(0, 0, 66), F1A, (-66, -66, 66, 66))
    for i in range(8):
        a = math.radians(45 * i + 22.5)
        d.add(f'<circle cx="{48*math.cos(a):.1f}" cy="{48*math.sin(a):.1f}" r="6" fill="{F1B[0]}" stroke="{INK}" stroke-width="3"/>')
    d.add(f'<circle cx="0" cy="0" r="32" fill="{F1A[2]}" stroke="{INK}" stroke-width="5"/>')
    d.add(f'<circle cx="0" cy="0" r="22" fill="#ff4d3d" stroke="{INK}" stroke-width="4"/>')
    d.add(f'<circle cx="0" cy="0" r="12" fill="#ffd84a"/>')
    d.add(f'<circle cx="0" cy="0" r="5" fill="#ffffff"/>')
    m.done()

def mon11():
    m = Mon("sMon11", 150, 150, [("sMon11Eye", 0, -10)], ("ellipse", [-56, -58, 56, 58]))
    d = m.doc
    for sx in (-1, 1):
        line(d, f"M{sx*18},52 L{sx*22},68", sw=6)
        d.add(f'<path d="M{sx*22-8},68 L{sx*22},76 L{sx*22+8},68" stroke="{INK}" stroke-width="5" fill="none" stroke-linecap="round" stroke-linejoin="round"/>')
    part(d, path(fluffy(0, 0, 58, 58, 14, 3)), MON11, (-62, -62, 62, 62))
    socket(d, 0, -10, 32, MON11[2])
    mouth(d, "M-20,32 Q0,48 20,32 Q0,38 -20,32 Z", teeth=[[(-12, 34), (-4, 35), (-8, 45)], [(4, 35), (12, 34), (8, 45)]], sw=4)
    m.done()

def mon11_wings():
    W, H, N = 320, 190, 4
    d = Doc(W * N, H, prefix="wing")
    # tip heights per frame: up, mid, down, mid
    for i, lift in enumerate((-62, -10, 40, -10)):
        cx, cy = W * i + W / 2, 106
        d.add(f'<g transform="translate({cx},{cy})">')
        # hub that reaches down to the body below
        part(d, rect(-14, -12, 28, 44, 12), MON11, (-14, -12, 14, 32), sw=5, hl=False)
        for sx in (-1, 1):
            tip = (sx * 150, lift)
            p = (f"M{sx*10},-4 Q{sx*60},{lift * 0.9 - 30} {f(tip[0])},{f(tip[1])} "
                 f"Q{sx*128},{lift + 30} {sx*112},{lift*0.6 + 40} Q{sx*96},{lift*0.5 + 26} {sx*80},{lift*0.45 + 44} "
                 f"Q{sx*62},{lift*0.35 + 30} {sx*46},{lift*0.3 + 42} Q{sx*30},{lift*0.2 + 24} {sx*10},18 Z")
            part(d, path(p), MON11W, (min(sx * 10, sx * 150), lift - 40, max(sx * 10, sx * 150), lift + 60), sw=6, hl=False)
            line(d, f"M{sx*14},4 Q{sx*70},{lift*0.6} {f(tip[0] - sx*10)},{f(tip[1] + 4)}", sw=4, col=MON11[2])
        d.add("</g>")
    save(OUT, "sMon11Wings", d)
    M.row("sMon11Wings", W, H, frames=N, origin=[W // 2, 106], mask="none")

M = Manifest(OUT)

def build():
    monster1(); monster2(); monster21(); monster22(); monster31(); monster32()
    monster41(); monster42(); monster51(); monster52(); monster61(); monster62()
    monster71(); monster72(); ring_shooter(); mon11()
    eye_sprite("sMonster1Eye", 30, IRIS[1])
    eye_sprite("sMonster2Eye", 36, IRIS[2], slit=True)
    eye_sprite("sMonster21Eye", 30, IRIS[21])
    eye_sprite("sMonster22Eye", 38, IRIS[22], slit=True)
    eye_sprite("sMonster31Eye", 16, IRIS[31])
    eye_sprite("sMonster32Eye", 36, IRIS[32], slit=True)
    eye_sprite("sMonster41Eye", 22, IRIS[41])
    eye_sprite("sMonster51Eye", 30, IRIS[51])
    eye_sprite("sMonster52Eye", 38, IRIS[52], slit=True)
    eye_sprite("sMonster61Eye", 22, IRIS[61])
    eye_sprite("sMonster62Eye", 40, IRIS[62], slit=True)
    eye_sprite("sMonster71Eye", 20, IRIS[71])
    eye_sprite("sMonster72Eye", 42, IRIS[72], slit=True)
    eye_sprite("sMon11Eye", 32, IRIS[11])
    mon11_wings()
    M.write()

def previews(folder="/tmp/prev", angle=270):
    """Each monster with its eyes in place, eyes turned to `angle` (game degrees)."""
    import os
    os.makedirs(folder, exist_ok=True)
    for m in PREVIEWS:
        d = Doc(m.w if m.name != "sMon11" else 330, m.h + 10 if m.name != "sMon11" else m.h + 130)
        top = 130 if m.name == "sMon11" else 0
        dx0 = (330 - m.w) / 2 if m.name == "sMon11" else 0
        if m.name == "sMon11":
            d.add(f'<g transform="translate({dx0 + m.ox - 160},{top + m.oy - 80 - 106}) scale(1)">'
                  f'<svg width="320" height="190" viewBox="0 0 320 190">'
                  + open(os.path.join(OUT, "sMon11Wings.svg")).read().split("\n", 1)[1].rsplit("</svg>", 1)[0]
                  + "</svg></g>")
        d.add(f'<g transform="translate({dx0},{top})">' + m.doc.svg().split("\n", 1)[1].rsplit("</svg>", 1)[0] + "</g>")
        for en, dx, dy in m.eyes:
            R, iris, slit = EYES[en]
            draw_eye(d, dx0 + m.ox + dx, top + m.oy + dy, R, iris, slit, angle)
        with open(os.path.join(folder, m.name + ".svg"), "w") as fh:
            fh.write(d.svg())

if __name__ == "__main__":
    import sys
    build()
    if "--previews" in sys.argv:
        previews()
