"""Level backgrounds (seen from above, tiling vertically), the menu background and island scenery."""
import math, os, random
from lib import *

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "backgrounds")
M = Manifest(OUT)
W = 1152

def smooth(pts, closed=True):
    """Catmull-Rom through the points, as cubic Beziers."""
    n = len(pts)
    d = f"M{f(pts[0][0])},{f(pts[0][1])}"
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if closed or i > 0 else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if closed or i + 2 < n else pts[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{f(c1[0])},{f(c1[1])} {f(c2[0])},{f(c2[1])} {f(p2[0])},{f(p2[1])}"
    return d + (" Z" if closed else "")

def blob(cx, cy, rx, ry, rnd, n=10, jit=0.18, rot=0.0):
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n + rot
        k = 1 + rnd.uniform(-jit, jit)
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return smooth(pts)

def scallop(cx, cy, r, n, bump, phase=0.0):
    from enemies import fluffy
    return fluffy(cx, cy, r, r, n, bump, phase)

def scatter(rnd, n, box, min_d, tries=4000, avoid=()):
    """Points in box (x0,y0,x1,y1) at least min_d apart (vertically wrapped), away from `avoid` discs."""
    x0, y0, x1, y1 = box
    pts = []
    H = y1 - y0
    for _ in range(tries):
        if len(pts) >= n:
            break
        x, y = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
        ok = True
        for px, py in pts:
            dy = abs(py - y); dy = min(dy, H - dy)
            if (px - x) ** 2 + dy ** 2 < min_d ** 2:
                ok = False; break
        for ax, ay, ar in avoid:
            dy = abs(ay - y); dy = min(dy, H - dy)
            if (ax - x) ** 2 + dy ** 2 < ar ** 2:
                ok = False; break
        if ok:
            pts.append((x, y))
    return pts

class Tile:
    """Content drawn once and repeated above and below, so the top edge continues the bottom edge."""
    def __init__(self, name, h, base, w=W):
        self.name, self.w, self.h = name, w, h
        self.d = Doc(w, h, prefix=name)
        self.base = base
        self.items = []
    def add(self, s):
        self.items.append(s)
    def save(self, origin=(0, 0)):
        self.d.defs.append(f'<g id="{self.name}T">\n' + "\n".join(self.items) + "\n</g>")
        if self.base:
            self.d.add(f'<rect width="{self.w}" height="{self.h}" fill="{self.base}"/>')
        for y in (-self.h, 0, self.h):
            self.d.add(f'<use xlink:href="#{self.name}T" href="#{self.name}T" y="{y}"/>')
        save(OUT, self.name, self.d)
        M.row(self.name, self.w, self.h, origin=list(origin), mask="none")

def P(d, fill, extra=""):
    return f'<path d="{d}" fill="{fill}"{extra}/>'

def wavy_band(y, amp, period, h, phase=0.0, w=W):
    """A soft horizontal band whose edges wave gently; spans the full width."""
    top = [(x, y + amp * math.sin(2 * math.pi * x / period + phase)) for x in range(-40, w + 81, 48)]
    bot = [(x, y + h + amp * math.sin(2 * math.pi * x / period + phase + 1.3)) for x in range(w + 40, -81, -48)]
    d = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in top)
    d += " L" + " L".join(f"{f(x)},{f(y)}" for x, y in bot) + " Z"
    return d

def shape_with_shade(t, d_path, base, dark, light=None, off=10, hl=None):
    """Background shape: darker copy offset to the bottom-right, base on top, optional light patch."""
    t.add(P(d_path, dark, f' transform="translate({off},{off})"'))
    t.add(P(d_path, base))
    if hl:
        t.add(hl)

# ---------------------------------------------------------------- island sea
def palm_top(cx, cy, r, rnd, leaf="#4fa04a", dark="#37803a", trunk="#8a5a32"):
    out = []
    n = 6
    rot = rnd.uniform(0, 6.28)
    for k in range(n):
        a = rot + 2 * math.pi * k / n
        tip = (cx + r * math.cos(a), cy + r * math.sin(a))
        l = (cx + r * 0.45 * math.cos(a + 0.45), cy + r * 0.45 * math.sin(a + 0.45))
        rr = (cx + r * 0.45 * math.cos(a - 0.45), cy + r * 0.45 * math.sin(a - 0.45))
        d = f"M{f(cx)},{f(cy)} Q{f(l[0])},{f(l[1])} {f(tip[0])},{f(tip[1])} Q{f(rr[0])},{f(rr[1])} {f(cx)},{f(cy)} Z"
        out.append(P(d, dark, ' transform="translate(5,6)"'))
        out.append(P(d, leaf))
        mid = (cx + r * 0.75 * math.cos(a), cy + r * 0.75 * math.sin(a))
        out.append(f'<path d="M{f(cx)},{f(cy)} L{f(mid[0])},{f(mid[1])}" stroke="{dark}" stroke-width="4" stroke-linecap="round"/>')
    out.append(f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r * 0.14)}" fill="{trunk}"/>')
    return out

def island(t, cx, cy, rx, ry, rnd, palms=1, rocks=2):
    shallow = blob(cx, cy, rx * 1.35, ry * 1.35, rnd, 12, 0.12)
    t.add(P(shallow, "#67c4d2"))
    t.add(P(blob(cx, cy, rx * 1.18, ry * 1.18, rnd, 12, 0.1), "#86d6d8"))
    sand = blob(cx, cy, rx, ry, rnd, 11, 0.14)
    shape_with_shade(t, sand, "#f1d999", "#d9b975", off=max(6, rx * 0.08))
    t.add(f'<ellipse cx="{f(cx - rx * 0.3)}" cy="{f(cy - ry * 0.35)}" rx="{f(rx * 0.35)}" ry="{f(ry * 0.16)}" fill="#f8e8bd" transform="rotate(-20 {f(cx - rx*0.3)} {f(cy - ry*0.35)})"/>')
    if rx > 90:
        grass = blob(cx + rx * 0.05, cy + ry * 0.02, rx * 0.55, ry * 0.5, rnd, 9, 0.2)
        shape_with_shade(t, grass, "#79b957", "#5e9c45", off=6)
    for _ in range(rocks):
        a = rnd.uniform(0, 6.28)
        rxx, ryy = cx + rx * 0.75 * math.cos(a), cy + ry * 0.75 * math.sin(a)
        rr = rnd.uniform(10, 18)
        t.add(f'<circle cx="{f(rxx + 3)}" cy="{f(ryy + 3)}" r="{f(rr)}" fill="#8e8a86"/>')
        t.add(f'<circle cx="{f(rxx)}" cy="{f(ryy)}" r="{f(rr)}" fill="#b3aea6"/>')
    for k in range(palms):
        a = rnd.uniform(0, 6.28)
        px, py = cx + rx * 0.3 * math.cos(a), cy + ry * 0.3 * math.sin(a)
        t.items.extend(palm_top(px, py, rnd.uniform(44, 60), rnd))

def bLevel01():
    H = 1728
    rnd = random.Random(101)
    t = Tile("bLevel01", H, "#3a9bc1")
    for i in range(6):
        t.add(P(wavy_band(i * H / 6 + 60, 18, 380, 110, i), "#3595bb"))
    isl = [(120, 200, 150, 110), (1040, 520, 140, 120), (170, 980, 120, 95), (600, 1400, 70, 50),
           (1010, 1290, 110, 90), (420, 640, 46, 34), (780, 90, 52, 40)]
    avoid = [(x, y, max(rx, ry) * 1.5) for x, y, rx, ry in isl]
    for x, y in scatter(rnd, 70, (20, 0, W - 20, H), 90, avoid=avoid):
        w = rnd.uniform(26, 44)
        t.add(f'<path d="M{f(x - w)},{f(y)} Q{f(x - w/2)},{f(y - 9)} {f(x)},{f(y)} Q{f(x + w/2)},{f(y + 9)} {f(x + w)},{f(y)}" '
              f'fill="none" stroke="#5bb6d6" stroke-width="6" stroke-linecap="round"/>')
    for x, y, rx, ry in isl:
        island(t, x, y, rx, ry, rnd, palms=(2 if rx > 120 else (1 if rx > 60 else 0)), rocks=(2 if rx > 60 else 1))
    t.save()

# ---------------------------------------------------------------- forest
def canopy(t, cx, cy, r, rnd, base, dark, light, bumps=9):
    d = scallop(cx, cy, r, bumps, r * 0.08, rnd.random())
    t.add(P(d, "#00000033".replace("#00000033", dark), f' transform="translate({f(r*0.14)},{f(r*0.16)})"'))
    t.add(P(d, base))
    t.add(P(scallop(cx - r * 0.18, cy - r * 0.2, r * 0.55, 7, r * 0.05, rnd.random()), light))

def winding(y, H, cx, a1, a2, ph):
    return cx + a1 * math.sin(2 * math.pi * y / H + ph) + a2 * math.sin(4 * math.pi * y / H + ph * 2)

def river(t, H, cx, a1, a2, ph, width, col, edge, step=24):
    left = [(winding(y, H, cx, a1, a2, ph) - width / 2 - edge, y) for y in range(-step * 2, H + step * 3, step)]
    right = [(winding(y, H, cx, a1, a2, ph) + width / 2 + edge, y) for y in range(H + step * 2, -step * 3, -step)]
    d = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in left) + " L" + " L".join(f"{f(x)},{f(y)}" for x, y in right) + " Z"
    t.add(P(d, col))

def bLevel02():
    H = 1728
    rnd = random.Random(202)
    t = Tile("bLevel02", H, "#5b9a44")
    for k in range(9):
        x, y = rnd.uniform(100, W - 100), k * H / 9 + rnd.uniform(0, 80)
        t.add(P(blob(x, y, rnd.uniform(140, 240), rnd.uniform(80, 130), rnd, 10, 0.2), "#64a34c"))
    river(t, H, 560, 150, 60, 0.4, 110, "#a98b5f", 14)
    river(t, H, 560, 150, 60, 0.4, 110, "#b99a6b", 0)
    for y in range(0, H, 70):
        x = winding(y, H, 560, 150, 60, 0.4) + rnd.uniform(-30, 30)
        t.add(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(rnd.uniform(4, 7))}" fill="#a58760"/>')
    # flowers and tufts in the open
    for x, y in scatter(rnd, 60, (40, 0, W - 40, H), 70):
        if abs(x - winding(y, H, 560, 150, 60, 0.4)) < 90:
            continue
        if rnd.random() < 0.5:
            t.add(f'<path d="M{f(x-10)},{f(y+6)} L{f(x-4)},{f(y-8)} M{f(x)},{f(y+6)} L{f(x)},{f(y-11)} M{f(x+10)},{f(y+6)} L{f(x+4)},{f(y-8)}" stroke="#4a8738" stroke-width="5" stroke-linecap="round"/>')
        else:
            c = rnd.choice(["#f3e27a", "#f4a7c6", "#ffffff"])
            for k in range(5):
                a = 2 * math.pi * k / 5
                t.add(f'<circle cx="{f(x + 7 * math.cos(a))}" cy="{f(y + 7 * math.sin(a))}" r="5" fill="{c}"/>')
            t.add(f'<circle cx="{f(x)}" cy="{f(y)}" r="4" fill="#e89a2c"/>')
    # tree crowns, thick at the sides
    for side in (0, 1):
        for x, y in scatter(rnd, 16, (-40 + side * 930, 0, 260 + side * 930, H), 150):
            canopy(t, x, y, rnd.uniform(90, 130), rnd, "#3f7f36", "#2f6529", "#4f9240")
    for x, y in scatter(rnd, 5, (330, 0, 820, H), 340):
        if abs(x - winding(y, H, 560, 150, 60, 0.4)) < 150:
            continue
        canopy(t, x, y, rnd.uniform(55, 75), rnd, "#47883b", "#346d2d", "#5a9d48")
    t.save()

def bLevel03():
    H = 1728
    rnd = random.Random(303)
    t = Tile("bLevel03", H, "#34603f")
    for k in range(8):
        x, y = rnd.uniform(100, W - 100), k * H / 8 + rnd.uniform(0, 80)
        t.add(P(blob(x, y, rnd.uniform(150, 250), rnd.uniform(90, 140), rnd, 10, 0.2), "#3a6845"))
    river(t, H, 600, 120, 50, 2.0, 130, "#2c5a4f", 18)
    river(t, H, 600, 120, 50, 2.0, 130, "#3d7d83", 0)
    for y in range(20, H, 90):
        x = winding(y, H, 600, 120, 50, 2.0) + rnd.uniform(-35, 35)
        w = rnd.uniform(20, 34)
        t.add(f'<path d="M{f(x-w)},{f(y)} Q{f(x)},{f(y-10)} {f(x+w)},{f(y)}" fill="none" stroke="#5a9aa0" stroke-width="6" stroke-linecap="round"/>')
    # mushrooms and ferns
    for x, y in scatter(rnd, 30, (200, 0, W - 200, H), 110):
        if abs(x - winding(y, H, 600, 120, 50, 2.0)) < 120:
            continue
        if rnd.random() < 0.45:
            t.add(f'<circle cx="{f(x+3)}" cy="{f(y+3)}" r="13" fill="#22432d"/>')
            t.add(f'<circle cx="{f(x)}" cy="{f(y)}" r="13" fill="#c8503f"/>')
            t.add(f'<circle cx="{f(x-4)}" cy="{f(y-4)}" r="3.5" fill="#f3e6d0"/><circle cx="{f(x+5)}" cy="{f(y+2)}" r="3" fill="#f3e6d0"/>')
        else:
            for k in range(5):
                a = 2 * math.pi * k / 5 + rnd.random()
                t.add(f'<path d="M{f(x)},{f(y)} Q{f(x + 20*math.cos(a+0.4))},{f(y + 20*math.sin(a+0.4))} {f(x + 34*math.cos(a))},{f(y + 34*math.sin(a))}" fill="none" stroke="#4e8a4f" stroke-width="7" stroke-linecap="round"/>')
    # fallen log
    for (x, y, a) in ((330, 420, 20), (820, 1240, -25)):
        t.add(f'<g transform="rotate({a} {x} {y})"><rect x="{x-90+6}" y="{y-20+6}" width="180" height="40" rx="20" fill="#22432d"/>'
              f'<rect x="{x-90}" y="{y-20}" width="180" height="40" rx="20" fill="#7a5a3a"/>'
              f'<ellipse cx="{x+80}" cy="{y}" rx="12" ry="18" fill="#b08a5e"/><path d="M{x-70},{y-6} L{x+40},{y-6}" stroke="#5e4428" stroke-width="5" stroke-linecap="round"/>'
              f'<path d="M{x-40},{y-20} q20,-10 40,0" fill="#5f9a4a"/></g>')
    for side in (0, 1):
        for x, y in scatter(rnd, 20, (-60 + side * 960, 0, 250 + side * 960, H), 130):
            canopy(t, x, y, rnd.uniform(100, 140), rnd, "#244c33", "#193826", "#2f5d3e")
    t.save()

# ---------------------------------------------------------------- desert
def cactus(x, y, r, rnd):
    out = [f'<circle cx="{f(x+6)}" cy="{f(y+7)}" r="{f(r)}" fill="#b58a55"/>',
           f'<path d="{scallop(x, y, r, 8, r * 0.1)}" fill="#6e9a48"/>',
           f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r*0.55)}" fill="#7fae55"/>']
    for k in range(8):
        a = 2 * math.pi * k / 8
        out.append(f'<path d="M{f(x + r*0.25*math.cos(a))},{f(y + r*0.25*math.sin(a))} L{f(x + r*0.85*math.cos(a))},{f(y + r*0.85*math.sin(a))}" stroke="#5a8538" stroke-width="4" stroke-linecap="round"/>')
    out.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r*0.2)}" fill="#f07aa0"/>')
    return out

def bLevel04():
    H = 1728
    rnd = random.Random(404)
    t = Tile("bLevel04", H, "#d8a96c")
    for i in range(8):
        y = i * H / 8
        t.add(P(wavy_band(y + 30 + (i % 3) * 20, 30, 460 + (i % 3) * 90, 80, i * 1.7), "#deb176"))
        t.add(P(wavy_band(y + 104 + (i % 3) * 20, 30, 460 + (i % 3) * 90, 10, i * 1.7 + 0.2), "#cf9f63"))
    for x, y in scatter(rnd, 9, (120, 0, W - 120, H), 380):
        t.add(P(blob(x, y, rnd.uniform(70, 110), rnd.uniform(40, 60), rnd, 9, 0.2), "#cf9d60"))
        cx, cy = x, y
        for k in range(4):
            a = rnd.uniform(0, 6.28)
            t.add(f'<path d="M{f(cx)},{f(cy)} l{f(30*math.cos(a))},{f(30*math.sin(a))} l{f(16*math.cos(a+0.7))},{f(16*math.sin(a+0.7))}" fill="none" stroke="#b98650" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>')
    for x, y in scatter(rnd, 14, (30, 0, W - 30, H), 250):
        if rnd.random() < 0.55:
            t.items.extend(cactus(x, y, rnd.uniform(26, 40), rnd))
        else:
            for k in range(rnd.randint(1, 3)):
                rx, ry, r = x + rnd.uniform(-30, 30), y + rnd.uniform(-24, 24), rnd.uniform(14, 30)
                t.add(f'<path d="{blob(rx + 6, ry + 6, r, r * 0.8, rnd, 7, 0.15)}" fill="#a9794a"/>')
                t.add(f'<path d="{blob(rx, ry, r, r * 0.8, rnd, 7, 0.15)}" fill="#c28d58"/>')
                t.add(f'<ellipse cx="{f(rx - r*0.3)}" cy="{f(ry - r*0.3)}" rx="{f(r*0.35)}" ry="{f(r*0.2)}" fill="#d6a670"/>')
    t.save()

# ---------------------------------------------------------------- ice
def floe(rnd, cx, cy, r):
    n = rnd.randint(6, 8)
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n + rnd.uniform(-0.2, 0.2)
        k = rnd.uniform(0.75, 1.15)
        pts.append((cx + r * k * math.cos(a) * 1.15, cy + r * k * math.sin(a)))
    return "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts) + " Z", pts

def bLevel05():
    H = 1728
    rnd = random.Random(505)
    t = Tile("bLevel05", H, "#2d6a94")
    for i in range(6):
        t.add(P(wavy_band(i * H / 6 + 80, 14, 420, 90, i), "#2a6490"))
    cells = []
    for x, y in scatter(rnd, 18, (-30, 0, W + 30, H), 265):
        cells.append((x, y))
    for x, y in cells:
        r = rnd.uniform(95, 135)
        d, pts = floe(rnd, x, y, r)
        t.add(P(d, "#7fa9c6", ' transform="translate(9,11)"'))
        t.add(P(d, "#bcd8ea"))
        t.add(f'<path d="{floe(random.Random(int(x*y)%9999), x - r*0.12, y - r*0.14, r * 0.5)[0]}" fill="#cbe2f0"/>')
        # cracks
        a = rnd.uniform(0, 6.28)
        t.add(f'<path d="M{f(x - r*0.5*math.cos(a))},{f(y - r*0.5*math.sin(a))} L{f(x + rnd.uniform(-14,14))},{f(y + rnd.uniform(-14,14))} L{f(x + r*0.45*math.cos(a+0.5))},{f(y + r*0.45*math.sin(a+0.5))}" '
              f'fill="none" stroke="#a3c6de" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>')
    # small chunks of ice in the water
    for x, y in scatter(rnd, 40, (0, 0, W, H), 80, avoid=[(x, y, 150) for x, y in cells]):
        r = rnd.uniform(10, 20)
        d, _ = floe(rnd, x, y, r)
        t.add(P(d, "#a9cbe2"))
    t.save()

# ---------------------------------------------------------------- night
def bLevel06():
    H = 1728
    rnd = random.Random(606)
    t = Tile("bLevel06", H, "#2b2752")
    for k in range(9):
        x, y = rnd.uniform(100, W - 100), k * H / 9 + rnd.uniform(0, 80)
        t.add(P(blob(x, y, rnd.uniform(140, 240), rnd.uniform(80, 130), rnd, 10, 0.2), "#2f2b5a"))
    river(t, H, 576, 170, 40, 1.1, 120, "#3a3570", 0)
    # stepping stones along the path
    for y in range(0, H, 96):
        x = winding(y, H, 576, 170, 40, 1.1) + rnd.uniform(-20, 20)
        d = blob(x, y, rnd.uniform(26, 34), rnd.uniform(18, 24), rnd, 8, 0.15)
        t.add(P(d, "#24204a", ' transform="translate(5,6)"'))
        t.add(P(d, "#4a4488"))
    # gravestones and dark bushes
    for x, y in scatter(rnd, 10, (260, 0, W - 260, H), 260):
        if abs(x - winding(y, H, 576, 170, 40, 1.1)) < 130:
            continue
        t.add(f'<rect x="{f(x-26+6)}" y="{f(y-34+7)}" width="52" height="68" rx="24" fill="#1f1c40"/>')
        t.add(f'<rect x="{f(x-26)}" y="{f(y-34)}" width="52" height="68" rx="24" fill="#57528f"/>')
        t.add(f'<path d="M{f(x)},{f(y-16)} L{f(x)},{f(y+12)} M{f(x-12)},{f(y-4)} L{f(x+12)},{f(y-4)}" stroke="#3d3873" stroke-width="6" stroke-linecap="round"/>')
    for side in (0, 1):
        for x, y in scatter(rnd, 18, (-50 + side * 950, 0, 250 + side * 950, H), 140):
            canopy(t, x, y, rnd.uniform(90, 130), rnd, "#221e45", "#191636", "#2c2858")
    # glowing mushrooms and fireflies
    for x, y in scatter(rnd, 36, (60, 0, W - 60, H), 90):
        if rnd.random() < 0.4:
            t.add(f'<circle cx="{f(x)}" cy="{f(y)}" r="14" fill="#5a3f8c"/><circle cx="{f(x)}" cy="{f(y)}" r="8" fill="#c86ad8"/><circle cx="{f(x-2)}" cy="{f(y-2)}" r="3" fill="#f3c4f7"/>')
        else:
            t.add(f'<circle cx="{f(x)}" cy="{f(y)}" r="9" fill="#4c4a6a"/><circle cx="{f(x)}" cy="{f(y)}" r="4" fill="#f5e68a"/>')
    t.save()

# ---------------------------------------------------------------- egypt
def glyph(x, y, k, col, s=1.0):
    sw = 6
    st = f'fill="none" stroke="{col}" stroke-width="{sw}" stroke-linecap="round" stroke-linejoin="round"'
    if k == 0:  # eye
        return (f'<path d="M{x-26*s},{y} Q{x},{y-20*s} {x+26*s},{y} Q{x},{y+16*s} {x-26*s},{y} Z M{x-6*s},{y+10*s} L{x-12*s},{y+26*s} M{x+8*s},{y+10*s} Q{x+18*s},{y+28*s} {x+28*s},{y+18*s}" {st}/>'
                f'<circle cx="{x}" cy="{y}" r="{6*s}" fill="{col}"/>')
    if k == 1:  # ankh
        return f'<path d="M{x},{y-6*s} Q{x-16*s},{y-22*s} {x},{y-34*s} Q{x+16*s},{y-22*s} {x},{y-6*s} Z M{x-20*s},{y-4*s} L{x+20*s},{y-4*s} M{x},{y-4*s} L{x},{y+30*s}" {st}/>'
    if k == 2:  # water
        return f'<path d="M{x-30*s},{y} l10,-8 l10,8 l10,-8 l10,8 l10,-8 l10,8 M{x-30*s},{y+16*s} l10,-8 l10,8 l10,-8 l10,8 l10,-8 l10,8" {st}/>'
    if k == 3:  # bird
        return f'<path d="M{x-22*s},{y+20*s} Q{x-8*s},{y+4*s} {x},{y-14*s} Q{x+6*s},{y-24*s} {x+16*s},{y-18*s} L{x+8*s},{y-10*s} Q{x+10*s},{y+8*s} {x+24*s},{y+20*s} Z" {st}/>'
    if k == 4:  # sun
        return f'<circle cx="{x}" cy="{y}" r="{16*s}" {st}/><circle cx="{x}" cy="{y}" r="{5*s}" fill="{col}"/>'
    return f'<path d="M{x-24*s},{y+18*s} L{x},{y-22*s} L{x+24*s},{y+18*s} Z" {st}/>'  # pyramid

def bLevel07():
    H = 1728
    rnd = random.Random(707)
    t = Tile("bLevel07", H, "#c89a62")
    TW, TH = 192, 144
    for row in range(H // TH):
        off = (row % 2) * TW / 2
        for c in range(-1, W // TW + 2):
            x, y = c * TW + off, row * TH
            shade = rnd.choice(["#cda068", "#c4955c", "#d1a56d", "#c89a62"])
            t.add(f'<rect x="{f(x + 5)}" y="{f(y + 5)}" width="{TW - 10}" height="{TH - 10}" rx="8" fill="{shade}"/>')
            t.add(f'<rect x="{f(x + 5)}" y="{f(y + TH - 17)}" width="{TW - 10}" height="12" rx="6" fill="#b98a52"/>')
    # engraved glyphs on some stones
    for row in range(H // TH):
        off = (row % 2) * TW / 2
        for c in range(0, W // TW + 1):
            if rnd.random() < 0.3:
                x, y = c * TW + off + TW / 2, row * TH + TH / 2 - 4
                if 0 < x < W:
                    t.add(glyph(round(x), round(y), rnd.randint(0, 5), "#b1824c"))
    # sand blown over the floor, and a few cracked stones
    for x, y in scatter(rnd, 7, (220, 0, W - 220, H), 380):
        t.add(P(blob(x, y, rnd.uniform(90, 150), rnd.uniform(40, 60), rnd, 10, 0.25), "#d9b47c"))
        t.add(P(blob(x - 20, y - 8, rnd.uniform(40, 70), rnd.uniform(16, 24), rnd, 8, 0.2), "#e2c08a"))
    for x, y in scatter(rnd, 8, (220, 0, W - 220, H), 300):
        t.add(f'<path d="M{f(x-40)},{f(y-20)} L{f(x-8)},{f(y+4)} L{f(x+6)},{f(y-14)} L{f(x+38)},{f(y+18)}" fill="none" stroke="#a97c48" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>')
    # turquoise water channels down both sides
    for x0 in (40, W - 40 - 90):
        t.add(f'<rect x="{x0 - 16}" y="-10" width="122" height="{H + 20}" fill="#a97e4a"/>')
        t.add(f'<rect x="{x0}" y="-10" width="90" height="{H + 20}" fill="#2aa7a0"/>')
        t.add(f'<rect x="{x0 + 60}" y="-10" width="30" height="{H + 20}" fill="#22908a"/>')
        for y in range(20, H, 110):
            t.add(f'<path d="M{x0 + 20},{y} q12,-10 24,0 q12,10 24,0" fill="none" stroke="#62cfc6" stroke-width="5" stroke-linecap="round"/>')
    # gold inlays at the channel edges
    for x0 in (140, W - 150):
        for y in range(0, H, 144):
            t.add(f'<rect x="{x0}" y="{y + 50}" width="10" height="44" rx="4" fill="#e2b347"/>')
    t.save()

# ---------------------------------------------------------------- boss arena
def bBoss():
    H = 1536
    t = Tile("bBoss", H, "#363b52")
    PW, PH = 192, 192
    for row in range(H // PH):
        for c in range(W // PW):
            x, y = c * PW, row * PH
            t.add(f'<rect x="{x + 6}" y="{y + 6}" width="{PW - 12}" height="{PH - 12}" rx="10" fill="#2c3044"/>')
            t.add(f'<rect x="{x + 6}" y="{y + 6}" width="{PW - 18}" height="{PH - 18}" rx="10" fill="#41475f"/>')
            for rx, ry in ((22, 22), (PW - 28, 22), (22, PH - 28), (PW - 28, PH - 28)):
                t.add(f'<circle cx="{x + rx}" cy="{y + ry}" r="6" fill="#2c3044"/><circle cx="{x + rx - 1}" cy="{y + ry - 1}" r="4" fill="#5a6180"/>')
            if (row * 3 + c) % 5 == 0:
                for k in range(4):
                    t.add(f'<rect x="{x + 50}" y="{y + 62 + k * 20}" width="{PW - 100}" height="9" rx="4" fill="#2a2e40"/>')
            elif (row + c) % 4 == 1:
                t.add(f'<circle cx="{x + PW/2}" cy="{y + PH/2}" r="46" fill="#3a3f57"/><circle cx="{x + PW/2}" cy="{y + PH/2}" r="30" fill="#2f3347"/>')
    # hazard rails at the sides
    for x0 in (0, W - 64):
        t.add(f'<rect x="{x0}" y="-10" width="64" height="{H + 20}" fill="#2a2d3c"/>')
        for y in range(-64, H + 64, 64):
            t.add(f'<path d="M{x0 + 8},{y} L{x0 + 56},{y - 40} L{x0 + 56},{y - 8} L{x0 + 8},{y + 32} Z" fill="#b89a3c"/>')
        t.add(f'<rect x="{x0 + (60 if x0 == 0 else -4)}" y="-10" width="8" height="{H + 20}" fill="#1f2130"/>')
    # a glowing seam down the middle lanes
    for x in (384, 768):
        t.add(f'<rect x="{x - 5}" y="-10" width="10" height="{H + 20}" fill="#2a2e40"/>')
        for y in range(40, H, 192):
            t.add(f'<rect x="{x - 4}" y="{y}" width="8" height="34" rx="4" fill="#e0506a"/>')
    t.save()

# ---------------------------------------------------------------- menu
def bMenu():
    Hm = 1728
    d = Doc(W, Hm, prefix="menu")
    rnd = random.Random(808)
    bands = ["#57b4e6", "#63bce9", "#70c4ec", "#7fcbee", "#8fd3f1", "#a0daf3", "#b2e2f5", "#c5e9f7"]
    bh = 1180 / len(bands)
    for i, c in enumerate(bands):
        d.add(f'<rect x="0" y="{f(i * bh)}" width="{W}" height="{f(bh + 2)}" fill="{c}"/>')
    # sun
    d.add('<circle cx="880" cy="300" r="150" fill="#fff1b8" opacity="0.55"/>')
    d.add('<circle cx="880" cy="300" r="104" fill="#ffe27a"/>')
    d.add('<circle cx="850" cy="270" r="40" fill="#fff3bf"/>')
    # distant hills
    hill = "M0,1180 " + " ".join(f"L{x},{f(1120 - 60 * math.sin(x / 170) - 30 * math.sin(x / 61 + 1))}" for x in range(0, W + 1, 32)) + f" L{W},1180 Z"
    d.add(f'<path d="{hill}" fill="#8fc6b0"/>')
    # sea
    d.add(f'<rect x="0" y="1180" width="{W}" height="{Hm - 1180}" fill="#3a9bc1"/>')
    for i, c in enumerate(["#47a7cc", "#3fa0c6"]):
        d.add(f'<path d="{wavy_band(1200 + i * 70, 8, 300, 30, i)}" fill="{c}"/>')
    for x, y in scatter(rnd, 26, (20, 1300, W - 20, Hm - 20), 110):
        w = rnd.uniform(26, 44)
        d.add(f'<path d="M{f(x - w)},{f(y)} Q{f(x - w/2)},{f(y - 9)} {f(x)},{f(y)} Q{f(x + w/2)},{f(y + 9)} {f(x + w)},{f(y)}" fill="none" stroke="#5bb6d6" stroke-width="6" stroke-linecap="round"/>')
    # islands in the sea, seen at a slant
    for cx, cy, rx in ((190, 1420, 230), (980, 1560, 200), (600, 1250, 110)):
        d.add(f'<ellipse cx="{cx}" cy="{cy + 16}" rx="{rx * 1.2:.0f}" ry="{rx * 0.22:.0f}" fill="#67c4d2"/>')
        d.add(f'<path d="M{cx - rx},{cy + 10} Q{cx - rx * 0.5},{cy - rx * 0.42} {cx},{cy - rx * 0.46} Q{cx + rx * 0.55},{cy - rx * 0.42} {cx + rx},{cy + 10} Z" fill="#6fb552"/>')
        d.add(f'<path d="M{cx - rx},{cy + 10} Q{cx},{cy + rx * 0.16} {cx + rx},{cy + 10} Q{cx},{cy - rx * 0.1} {cx - rx},{cy + 10} Z" fill="#f1d999"/>')
        d.add(f'<path d="M{cx - rx * 0.6},{cy - rx * 0.2} Q{cx - rx * 0.2},{cy - rx * 0.44} {cx + rx * 0.1},{cy - rx * 0.4}" fill="none" stroke="#9ad477" stroke-width="10" stroke-linecap="round"/>')
        # palm trees
        for px in (cx - rx * 0.25, cx + rx * 0.3):
            base = cy - rx * 0.3
            top = base - rx * 0.55
            d.add(f'<path d="M{f(px)},{f(base)} Q{f(px + 14)},{f((base + top) / 2)} {f(px + 6)},{f(top)}" fill="none" stroke="{INK}" stroke-width="16" stroke-linecap="round"/>')
            d.add(f'<path d="M{f(px)},{f(base)} Q{f(px + 14)},{f((base + top) / 2)} {f(px + 6)},{f(top)}" fill="none" stroke="#9a6538" stroke-width="8" stroke-linecap="round"/>')
            for a in (-160, -120, -60, -20, 20, 160):
                r = math.radians(a)
                tx, ty = px + 6 + rx * 0.32 * math.cos(r), top + rx * 0.2 * math.sin(r) + rx * 0.08
                d.add(f'<path d="M{f(px + 6)},{f(top)} Q{f(px + 6 + rx*0.2*math.cos(r))},{f(top - rx*0.12)} {f(tx)},{f(ty)}" fill="none" stroke="{INK}" stroke-width="18" stroke-linecap="round"/>')
                d.add(f'<path d="M{f(px + 6)},{f(top)} Q{f(px + 6 + rx*0.2*math.cos(r))},{f(top - rx*0.12)} {f(tx)},{f(ty)}" fill="none" stroke="#4fa04a" stroke-width="10" stroke-linecap="round"/>')
    # birds
    for x, y, s in ((260, 420, 1.0), (330, 470, 0.8), (420, 380, 0.7), (690, 640, 0.9)):
        d.add(f'<path d="M{x - 22*s},{y} Q{x - 10*s},{y - 14*s} {x},{y} Q{x + 10*s},{y - 14*s} {x + 22*s},{y}" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>')
    save(OUT, "bMenu", d)
    M.row("bMenu", W, Hm, origin=[0, 0], mask="none")

# ---------------------------------------------------------------- island scenery
def floating_island(d, cx, cy, R, rnd, trees=2, sw=6, palms=0):
    """A floating island seen from above: shadow far below, rocky rim, sand, grass, trees."""
    d.add(f'<path d="{blob(cx + R * 0.28, cy + R * 0.34, R * 0.95, R * 0.9, rnd, 10, 0.1)}" fill="#1d1b33" opacity="0.22"/>')
    rim = blob(cx, cy, R, R * 0.95, rnd, 11, 0.12)
    part(d, path(rim), ("#a08870", "#c2ab92", "#74604f"), (cx - R, cy - R, cx + R, cy + R), sw=sw, hl=False)
    sand = blob(cx - R * 0.04, cy - R * 0.05, R * 0.84, R * 0.8, rnd, 11, 0.1)
    part(d, path(sand), ("#f1d999", "#fbeec6", "#d9b975"), (cx - R * 0.88, cy - R * 0.85, cx + R * 0.8, cy + R * 0.75), sw=4)
    grass = blob(cx - R * 0.06, cy - R * 0.08, R * 0.66, R * 0.62, rnd, 10, 0.14)
    part(d, path(grass), ("#79b957", "#a6d97c", "#5a9a42"), (cx - R * 0.72, cy - R * 0.7, cx + R * 0.6, cy + R * 0.54), sw=4)
    spots = []
    for k in range(trees):
        a = rnd.uniform(0, 6.28) if k else -2.3
        r = R * (0.3 if k else 0.12)
        spots.append((cx + r * math.cos(a) - R * 0.05, cy + r * math.sin(a) - R * 0.08))
    for px, py in spots:
        tr = R * rnd.uniform(0.22, 0.3)
        dd = scallop(px, py, tr, 8, tr * 0.1, rnd.random())
        d.add(f'<path d="{dd}" fill="#2f6529" transform="translate({f(tr*0.25)},{f(tr*0.3)})" opacity="0.6"/>')
        part(d, path(dd), ("#3f8f3a", "#6cc05a", "#2c6a28"), (px - tr, py - tr, px + tr, py + tr), sw=5)
    for k in range(palms):
        a = rnd.uniform(0, 6.28)
        px, py = cx + R * 0.5 * math.cos(a), cy + R * 0.48 * math.sin(a)
        pr = R * rnd.uniform(0.3, 0.38)
        for el_ in palm_top(px, py, pr, rnd, leaf="#5cb04f", dark="#2f6a2c"):
            d.add(el_.replace("/>", f' stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>', 1) if el_.startswith("<path d=\"M") and "fill=\"#5cb04f\"" in el_ else el_)

def bL1Island3():
    """Parallax layer of floating islands drifting past the sides."""
    H = 1728
    rnd = random.Random(903)
    t = Tile("bL1Island3", H, None)
    d = Doc(W, H, prefix="isl")
    for cx, cy, R, tr, pa in ((96, 260, 150, 2, 0), (1070, 900, 170, 1, 2), (120, 1420, 120, 0, 2), (1090, 120, 80, 1, 0), (40, 820, 70, 0, 1)):
        floating_island(d, cx, cy, R, rnd, trees=tr, palms=pa)
    t.d.defs.extend(d.defs)
    t.items.extend(d.body)
    t.save()

def bL1Tree1():
    """Parallax layer of tree crowns close to the camera, at the room's sides."""
    H = 1728
    rnd = random.Random(904)
    t = Tile("bL1Tree1", H, None)
    d = Doc(W, H, prefix="tree")
    for side in (0, 1):
        for x, y in scatter(rnd, 6, (-60 + side * 1010, 0, 140 + side * 1010, H), 260):
            r = rnd.uniform(100, 140)
            dd = scallop(x, y, r, 10, r * 0.08, rnd.random())
            d.add(f'<path d="{dd}" fill="#1d1b33" opacity="0.25" transform="translate({f(r*0.3)},{f(r*0.36)})"/>')
            part(d, path(dd), ("#4fa04a", "#82cc6a", "#367a34"), (x - r, y - r, x + r, y + r), sw=6)
            for k in range(3):
                a = rnd.uniform(0, 6.28)
                d.add(f'<circle cx="{f(x + r*0.5*math.cos(a))}" cy="{f(y + r*0.5*math.sin(a))}" r="{f(r*0.1)}" fill="#e8483a" stroke="{INK}" stroke-width="4"/>')
    t.d.defs.extend(d.defs)
    t.items.extend(d.body)
    t.save()

SCENERY = [("sBG1", 190, 2, 0, 11), ("sBG11", 180, 3, 0, 12), ("sBG2", 170, 0, 3, 13), ("sBG21", 200, 1, 2, 14),
           ("sBG3", 160, 1, 1, 15), ("sBG31", 185, 0, 2, 16)]

def scenery_pieces():
    for name, R, trees, palms, seed in SCENERY:
        rnd = random.Random(seed)
        S = int(R * 2.7)
        S += S % 2
        d = Doc(S, S, prefix=name)
        floating_island(d, S / 2 - R * 0.12, S / 2 - R * 0.14, R, rnd, trees=trees, palms=palms)
        save(OUT, name, d)
        M.row(name, S, S, origin=[S // 2, S // 2], mask="none")

def build():
    bLevel01(); bLevel02(); bLevel03(); bLevel04(); bLevel05(); bLevel06(); bLevel07(); bBoss(); bMenu()
    bL1Island3(); bL1Tree1(); scenery_pieces()
    M.write()

if __name__ == "__main__":
    build()
