"""Turrets, their bases and light, their wrecks, the walker, the dropper, and the turrets' shots.

Every turret is drawn as the game shows it at drawing angle 0: its main barrel (the muzzle at offset
270) points straight down, toward the ship. The barrels end exactly at the muzzles the game fires
from, so a shot leaves the barrel's mouth. Shots point down at angle 0 too (the game turns them to
direction + 90). Wrecks are the same housings burnt out, with their barrels broken off short.

The pictures are a family of their own, enemies/turrets/, with its own manifest, so that the pages
of the levels without turrets stay as they are: python3 turrets.py
"""
import json, math, os
from lib import *

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "turrets")

# the families' colours are the ground monsters'
from enemies import F1A, F1B, F2A, F2B, F3A, F3B, F4A, F4B, F5A, F5B, F6A, F6B, F7A, F7B
METAL = ("#8a93a8", "#c3cad8", "#5a6178")
DARK_METAL = ("#5a6178", "#8a93a8", "#3a3f52")
STONE = ("#9aa0ad", "#c9ced8", "#6b7180")
CHAR = ("#4a4656", "#6e6a7c", "#2e2b38")
CHAR_METAL = ("#3e3b48", "#5c5868", "#26242e")
LENS = "#ff2d55"; LENS_HOT = "#ffd83f"; EMBER = "#ff8a1f"
RED = "#ff2d55"; YEL = "#ffd83f"; WHITE = "#ffffff"

M = Manifest(OUT)
row = M.row

def svg_xy(dist, offset):
    """A point `dist` from the origin in game direction `offset` (degrees, counterclockwise, y down)."""
    a = math.radians(offset)
    return dist * math.cos(a), -dist * math.sin(a)

def ngon(r, sides, rot=0.0):
    if sides == 0:
        return circle(0, 0, r)
    pts = []
    for i in range(sides):
        a = math.radians(rot + 360 * i / sides)
        pts.append((r * math.cos(a), r * math.sin(a)))
    return poly(pts)

# ---------------------------------------------------------------- turrets
# muzzle: (distance, offset) turned with the turret, or ("fixed", dx, dy) for muzzles that do not turn
TURRETS = [
    # name, palette, housing radius, sides, barrel width, muzzles
    ("sShooter01", F1A, 50, 0, 22, [(114, 0), (114, 90), (114, 180), (114, 270)]),
    ("sShooter02", F1B, 78, 8, 30, [(183, 0), (183, 90), (183, 180), (183, 270)]),
    ("sShooter21", F2A, 66, 6, 26, [(140, 225), (197, 270), (140, 315)]),
    ("sShooter22", F2B, 58, 0, 24, [(137, 225), (137, 315)]),
    ("sShooter31", F3A, 58, 4, 22, [("para", 133, 240), ("para", 133, 300)]),
    ("sShooter32", F3B, 52, 0, 30, [("pod", 25, 230)]),
    ("sShooter41", F4A, 60, 8, 24, [(140, 0), (140, 180), (130, 270)]),
    ("sShooter42", F4B, 62, 6, 30, [(230, 270)]),
    ("sShooter51", F5A, 70, 4, 22, [("fixed", -80, 32), ("fixed", 77, 32), ("fixed", -40, 73), ("fixed", 37, 73)]),
    ("sShooter52", F5B, 56, 0, 22, [(106, 0), (95, 90), (106, 180), (106, 270)]),
    ("sShooter61", F6A, 60, 5, 24, [(142, 216), (142, 324)]),
    ("sShooter62", F6B, 64, 6, 0, [("vents", 6)]),
    ("sShooter71", F7A, 62, 0, 28, [(134, 270)]),
]

def reach(muzzles, r):
    far = r + 10
    for m in muzzles:
        if m[0] == "fixed":
            far = max(far, math.hypot(m[1], m[2]) + 24)
        elif m[0] == "para":
            far = max(far, m[1] + 16)
        elif m[0] in ("pod", "vents"):
            pass
        else:
            far = max(far, m[0] + 16)
    return far

def barrel(d, length, width, tr, pal=METAL, broken=False, start=0.0, breech=None):
    """A barrel along +x from `start` to `length`, turned by `tr`; broken barrels end short and jagged."""
    w2 = width / 2
    if broken:
        end = max(start, 40) + (length - max(start, 40)) * 0.35
        shape = poly([(start, -w2), (end, -w2), (end - 8, -w2 * 0.3), (end + 4, w2 * 0.2), (end - 6, w2), (start, w2)])
        part(d, shape, pal, (start, -w2, end, w2), sw=5, hl=False, tr=tr)
        return
    part(d, rect(start, -w2, length - start, width, rx=5), pal, (start, -w2, length, w2), sw=5, hl=False, tr=tr)
    # the breech, where the barrel leaves the housing
    at = start + 20 if breech is None else breech - 6
    d.add(f'<g transform="{tr}">' + el(rect(at, -w2 - 5, 22, width + 10, rx=4), fill=DARK_METAL[1], **stroke(4)) + "</g>")
    # a cooling band and the mouth: a dark ring round the muzzle
    d.add(f'<g transform="{tr}">' + el(rect(start + (length - start) * 0.45, -w2 - 1, 8, width + 2, rx=2),
          fill=METAL[2], **stroke(3)) + "</g>")
    d.add(f'<g transform="{tr}">' + el(rect(length - 16, -w2 - 4, 16, width + 8, rx=4), fill=DARK_METAL[0], **stroke(5))
          + el(ellipse(length - 3, 0, 3, w2 * 0.55), fill=INK) + "</g>")

def lens(d, x, y, r, hot=True):
    d.add(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r + 5)}" fill="{DARK_METAL[2]}" stroke="{INK}" stroke-width="4"/>')
    d.add(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="{LENS if hot else CHAR[2]}"/>')
    if hot:
        d.add(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r * 0.55)}" fill="{LENS_HOT}"/>')
        d.add(f'<circle cx="{f(x - r * 0.3)}" cy="{f(y - r * 0.3)}" r="{f(max(2, r * 0.25))}" fill="{WHITE}"/>')

def housing(d, r, sides, pal, broken=False):
    rot = 180 / sides if sides else 0
    shape = ngon(r, sides, rot if sides % 2 == 0 else -90)
    part(d, shape, pal, (-r, -r, r, r), sw=6)
    # an inner ring of plating and rivets
    inner = ngon(r * 0.68, sides, rot if sides % 2 == 0 else -90)
    d.add(el(inner, fill="none", **stroke(4, pal[2])))
    n = sides if sides else 8
    for i in range(n):
        a = math.radians(360 * i / n + (rot if sides else 22.5))
        d.add(f'<circle cx="{f(r * 0.84 * math.cos(a))}" cy="{f(r * 0.84 * math.sin(a))}" r="3.5" fill="{pal[2]}"/>')
    if broken:
        for (x0, y0, x1, y1, x2, y2) in ((-r * 0.2, -r * 0.9, r * 0.05, -r * 0.3, -r * 0.25, r * 0.2),
                                         (r * 0.8, r * 0.3, r * 0.3, r * 0.1, r * 0.1, r * 0.5)):
            line(d, f"M{f(x0)},{f(y0)} L{f(x1)},{f(y1)} L{f(x2)},{f(y2)}", sw=4)
        for (x, y, s) in ((-r * 0.4, r * 0.3, r * 0.32), (r * 0.35, -r * 0.35, r * 0.26)):
            d.add(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(s)}" fill="#1d1b33" opacity="0.35"/>')
        for (x, y) in ((-r * 0.1, r * 0.1), (r * 0.25, r * 0.35), (-r * 0.45, -r * 0.25)):
            d.add(f'<circle cx="{f(x)}" cy="{f(y)}" r="4" fill="{EMBER}"/>')
        d.add(f'<circle cx="0" cy="0" r="{f(r * 0.22)}" fill="{CHAR_METAL[2]}" stroke="{INK}" stroke-width="4"/>')

def turret(name, pal, r, sides, bw, muzzles, broken=False):
    far = reach(muzzles, r)
    if broken:
        # the broken barrels reach a third of the way out: the wreck's frame is cut to them
        far = max(r + 12, 40 + (far - 56) * 0.35 + 24, max((math.hypot(m[1], m[2]) + 24 for m in muzzles if m[0] == "fixed"), default=0))
    size = int(math.ceil(2 * far + 12))
    size += size % 2
    c = size / 2
    d = Doc(size, size, prefix=name + ("D" if broken else ""))
    d.add(f'<g transform="translate({f(c)},{f(c)})">')
    metal = CHAR_METAL if broken else METAL
    body = CHAR if broken else pal
    if any(m[0] == "fixed" for m in muzzles):
        # a gun deck that carries the fixed barrels out beyond the housing
        span = max(abs(m[1]) for m in muzzles if m[0] == "fixed") + 16
        part(d, rect(-span, -8, 2 * span, 40, rx=10), CHAR_METAL if broken else DARK_METAL, (-span, -8, span, 32), sw=5, hl=False)
    for m in muzzles:
        if m[0] == "fixed":
            dx, dy = m[1], m[2]
            # barrels hang straight down from the housing's underside to the fixed muzzles
            top = min(dy - 10, r * 0.2)
            length = dy + 14 - top
            barrel(d, length, bw * 1.25, f"translate({f(dx)},{f(top)}) rotate(90)", metal, broken)
        elif m[0] == "para":
            dist, off = m[1], m[2]
            px, py = svg_xy(dist, off)
            # parallel barrels: they run straight down to muzzles either side of the main line
            barrel(d, py + 14, bw * 1.25, f"translate({f(px)},0) rotate(90)", metal, broken)
        elif m[0] == "pod":
            pass
        elif m[0] == "vents":
            pass
        else:
            dist, off = m
            barrel(d, dist + 14, bw * 1.25, f"rotate({f(-off)})", metal, broken, start=r * 0.3, breech=r)
    housing(d, r, sides, body, broken)
    for m in muzzles:
        if m[0] == "pod":
            # the missile pod: a launch tube opening where the missile leaves, down and to the left
            dist, off = m[1], m[2]
            px, py = svg_xy(dist, off)
            d.add(f'<circle cx="{f(px)}" cy="{f(py)}" r="{f(bw / 2 + 6)}" fill="{metal[0]}" stroke="{INK}" stroke-width="5"/>')
            d.add(f'<circle cx="{f(px)}" cy="{f(py)}" r="{f(bw / 2 - 2)}" fill="{INK}"/>')
            if not broken:
                d.add(f'<polygon points="{f(px - 6)},{f(py - 4)} {f(px + 6)},{f(py - 4)} {f(px)},{f(py + 10)}" fill="{RED}"/>')
            for k in (-1, 1):
                qx, qy = svg_xy(30, 230 + 70 * k)
                d.add(f'<circle cx="{f(qx)}" cy="{f(qy)}" r="9" fill="{metal[2]}" stroke="{INK}" stroke-width="4"/>')
        elif m[0] == "vents":
            for i in range(m[1]):
                vx, vy = svg_xy(r * 0.62, 60 * i)
                d.add(f'<circle cx="{f(vx)}" cy="{f(vy)}" r="11" fill="{metal[2]}" stroke="{INK}" stroke-width="4"/>')
                d.add(f'<circle cx="{f(vx)}" cy="{f(vy)}" r="5" fill="{INK if broken else YEL}"/>')
    if not broken:
        if any(m[0] == "vents" for m in muzzles):
            lens(d, 0, 0, r * 0.24)
        elif any(m[0] == "pod" for m in muzzles):
            lens(d, r * 0.25, -r * 0.2, r * 0.16)
        else:
            # the sensor looks the way the main barrel points
            lens(d, 0, r * 0.12, r * 0.2)
    d.add("</g>")
    save(OUT, name + ("D" if broken else ""), d)
    row(name + ("D" if broken else ""), size, size, origin=[size // 2, size // 2],
        mask="none" if broken else "ellipse", rect=None if broken else [c - r, c - r, c + r, c + r])

# ---------------------------------------------------------------- bases and the light
BASES = [
    # name, housing radius of its turret, sides, accent
    ("sShooter21Base", 66, 8, F2A),
    ("sShooter31Base", 58, 4, F3A),
    ("sShooter42Base", 62, 0, F4B),
    ("sShooter52Base", 56, 0, F5A),
    ("sShooter71Base", 62, 4, F7A),
]

def base(name, r, sides, accent):
    R = r + 30
    size = int(2 * R + 16)
    size += size % 2
    c = size / 2
    d = Doc(size, size, prefix=name)
    d.add(f'<g transform="translate({f(c)},{f(c)})">')
    rot = 180 / sides if sides else 0
    part(d, ngon(R, sides, rot), STONE, (-R, -R, R, R), sw=6, hl=False)
    # a ring of warning stripes round the turret's seat
    ring = ngon(R * 0.82, sides, rot)
    d.add(el(ring, fill="none", stroke=accent[2], stroke_width=10))
    d.add(el(ring, fill="none", stroke=YEL, stroke_width=10, stroke_dasharray="12 12"))
    n = sides if sides else 10
    for i in range(n):
        a = math.radians(360 * i / n + rot)
        d.add(f'<circle cx="{f(R * 0.93 * math.cos(a))}" cy="{f(R * 0.93 * math.sin(a))}" r="4" fill="{STONE[2]}"'
              f' stroke="{INK}" stroke-width="2"/>')
    d.add(f'<circle cx="0" cy="0" r="{f(r * 0.9)}" fill="{DARK_METAL[2]}" stroke="{INK}" stroke-width="4"/>')
    d.add("</g>")
    save(OUT, name, d)
    row(name, size, size, origin=[size // 2, size // 2], mask="none")

def light32():
    """The missile turret's warning lamp, drawn over it every other half second."""
    name = "sShooter32Base"
    size = 120
    d = Doc(size, size, prefix=name)
    c = size / 2
    lx, ly = c + 52 * 0.25, c - 52 * 0.2
    for rr, op in ((40, 0.18), (28, 0.3), (18, 0.5)):
        d.add(f'<circle cx="{f(lx)}" cy="{f(ly)}" r="{rr}" fill="{RED}" opacity="{op}"/>')
    d.add(f'<circle cx="{f(lx)}" cy="{f(ly)}" r="10" fill="{LENS_HOT}"/>')
    d.add(f'<circle cx="{f(lx)}" cy="{f(ly)}" r="5" fill="{WHITE}"/>')
    save(OUT, name, d)
    row(name, size, size, origin=[size // 2, size // 2], mask="none")

# ---------------------------------------------------------------- the walker and the dropper
def walker():
    """A six-legged gun-less crawler seen from above, head down; four frames of its stride."""
    name, W, H, N = "sShooter72", 200, 200, 4
    d = Doc(W * N, H, prefix=name)
    for i in range(N):
        d.add(f'<g transform="translate({i * W + W / 2},{H / 2})">')
        swing = [14, 0, -14, 0][i]
        for k, y in enumerate((-34, 0, 34)):
            s = swing if k % 2 == 0 else -swing
            for sx in (-1, 1):
                line(d, f"M{sx * 30},{y} L{sx * 62},{y + s * sx * 0.4 - 10} L{sx * 80},{y + s + 14}", sw=9, col=INK)
                line(d, f"M{sx * 30},{y} L{sx * 62},{y + s * sx * 0.4 - 10} L{sx * 80},{y + s + 14}", sw=4, col=F7B[2])
        part(d, ellipse(0, -14, 40, 52), F7B, (-40, -66, 40, 38), sw=6)
        part(d, ellipse(0, 44, 30, 24), F7A, (-30, 20, 30, 68), sw=5, hl=False)
        for x in (-14, 14):
            d.add(f'<circle cx="{x}" cy="52" r="7" fill="{LENS}" stroke="{INK}" stroke-width="3"/>')
            d.add(f'<circle cx="{x - 2}" cy="50" r="2.5" fill="{WHITE}"/>')
        for y in (-40, -16, 8):
            line(d, f"M-30,{y} Q0,{y + 8} 30,{y}", sw=4, col=F7B[2])
        d.add("</g>")
    save(OUT, name, d)
    row(name, W, H, frames=N, origin=[W // 2, H // 2], mask="ellipse", rect=[W / 2 - 42, H / 2 - 68, W / 2 + 42, H / 2 + 70])

def dropper():
    """A spiked mine that swells and glows as it falls; four frames."""
    name, W, H, N = "sShooter72Still", 170, 170, 4
    d = Doc(W * N, H, prefix=name)
    for i in range(N):
        d.add(f'<g transform="translate({i * W + W / 2},{H / 2})">')
        grow = [0, 3, 6, 3][i]
        r = 50 + grow
        for k in range(8):
            a = math.radians(45 * k + 22.5)
            tip = ((r + 26) * math.cos(a), (r + 26) * math.sin(a))
            l = ((r - 4) * math.cos(a - 0.28), (r - 4) * math.sin(a - 0.28))
            rr = ((r - 4) * math.cos(a + 0.28), (r - 4) * math.sin(a + 0.28))
            part(d, poly([l, tip, rr]), METAL, (min(l[0], tip[0], rr[0]), min(l[1], tip[1], rr[1]),
                 max(l[0], tip[0], rr[0]), max(l[1], tip[1], rr[1])), sw=4, hl=False)
        part(d, circle(0, 0, r), F7A, (-r, -r, r, r), sw=6)
        d.add(el(circle(0, 0, r * 0.66), fill="none", **stroke(4, F7A[2])))
        glow = [0.35, 0.6, 0.9, 0.6][i]
        d.add(f'<circle cx="0" cy="0" r="{f(r * 0.42)}" fill="{RED}" opacity="{glow}"/>')
        lens(d, 0, 0, 12)
        d.add("</g>")
    save(OUT, name, d)
    row(name, W, H, frames=N, origin=[W // 2, H // 2], mask="ellipse", rect=[W / 2 - 52, H / 2 - 52, W / 2 + 52, H / 2 + 52])

# ---------------------------------------------------------------- shots
SHOTS = [
    # name, glow colour, core, kind
    ("sShooter01Bul", "#ff2d55", YEL, "bolt"),
    ("sShooter02Bul", "#ff5a1f", YEL, "star"),
    ("sShooter21Bul", "#ff2d55", "#ffb02e", "bolt"),
    ("sShooter22Bul", "#e8382a", YEL, "bolt"),
    ("sShooter31Bul", "#ff4fa3", YEL, "needle"),
    ("sShooter41Bul", "#ff8a1f", YEL, "bolt"),
    ("sShooter42Bul", "#ff2d55", WHITE, "slug"),
    ("sShooter51Bul", "#3fb8ff", WHITE, "needle"),
    ("sShooter52Bul", "#ff4fa3", YEL, "bolt"),
    ("sShooter61Bul", "#c04fff", "#ffd0ff", "bolt"),
    ("sShooter62Bul", "#ff4fa3", YEL, "orb"),
    ("sShooter71Bul", "#ff8a1f", YEL, "slug"),
]

def shot(name, glow, core, kind):
    if kind == "star":
        W = H = 64
        d = Doc(W, H, prefix=name)
        pts = star_pts(W / 2, H / 2, 29, 13, 4, rot=-90)
        d.add(f'<polygon points="{" ".join(f"{f(x)},{f(y)}" for x, y in pts)}" fill="{glow}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
        d.add(f'<circle cx="{W / 2}" cy="{H / 2}" r="11" fill="{core}"/>')
        d.add(f'<circle cx="{W / 2 - 2}" cy="{H / 2 - 2}" r="5" fill="{WHITE}"/>')
        save(OUT, name, d)
        row(name, W, H, mask="ellipse", rect=[12, 12, W - 12, H - 12])
        return
    if kind == "orb":
        W = H = 52
        d = Doc(W, H, prefix=name)
        c = W / 2
        d.add(f'<circle cx="{c}" cy="{c}" r="22" fill="{glow}" stroke="{INK}" stroke-width="4"/>')
        d.add(f'<circle cx="{c + 2}" cy="{c + 2}" r="15" fill="#c8143c"/>')
        d.add(f'<circle cx="{c - 1}" cy="{c - 1}" r="13" fill="{core}"/>')
        d.add(f'<circle cx="{c - 2}" cy="{c - 2}" r="6" fill="{WHITE}"/>')
        save(OUT, name, d)
        row(name, W, H, mask="ellipse", rect=[6, 6, 46, 46])
        return
    # a shot with its head at the bottom and a flame tail above it (the game turns it along its flight)
    hw = {"bolt": 17, "needle": 11, "slug": 20}[kind]
    tail = {"bolt": 40, "needle": 52, "slug": 36}[kind]
    W = 2 * hw + 12
    H = tail + 2 * hw + 12
    d = Doc(W, H, prefix=name)
    cx, hy = W / 2, H - hw - 6
    d.add(f'<path d="M{f(cx - hw)},{f(hy)} Q{f(cx - hw * 0.6)},{f(hy - tail * 0.6)} {f(cx)},{f(hy - tail - hw)} '
          f'Q{f(cx + hw * 0.6)},{f(hy - tail * 0.6)} {f(cx + hw)},{f(hy)} Z" fill="{glow}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    d.add(f'<path d="M{f(cx - hw * 0.5)},{f(hy)} Q{f(cx)},{f(hy - tail * 0.7)} {f(cx + hw * 0.5)},{f(hy)} Z" fill="{core}"/>')
    d.add(f'<circle cx="{f(cx)}" cy="{f(hy)}" r="{hw}" fill="{glow}" stroke="{INK}" stroke-width="4"/>')
    d.add(f'<circle cx="{f(cx)}" cy="{f(hy)}" r="{f(hw * 0.62)}" fill="{core}"/>')
    d.add(f'<circle cx="{f(cx - hw * 0.2)}" cy="{f(hy - hw * 0.2)}" r="{f(hw * 0.3)}" fill="{WHITE}"/>')
    save(OUT, name, d)
    row(name, W, H, origin=[int(cx), int(hy)], mask="ellipse",
        rect=[cx - hw * 0.85, hy - hw * 0.85, cx + hw * 0.85, hy + hw * 0.85], rotates=True)

def missile():
    name, W, H = "sShooter32Bul", 44, 96
    d = Doc(W, H, prefix=name)
    cx = W / 2
    # fins at the top (the tail), the warhead at the bottom
    for sx in (-1, 1):
        d.add(f'<polygon points="{f(cx + sx * 8)},18 {f(cx + sx * 20)},6 {f(cx + sx * 20)},30 {f(cx + sx * 8)},36" '
              f'fill="{F3B[2]}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    part(d, rect(cx - 10, 10, 20, 62, rx=8), METAL, (cx - 10, 10, cx + 10, 72), sw=4, hl=False)
    d.add(f'<rect x="{f(cx - 10)}" y="40" width="20" height="8" fill="{F3B[0]}" stroke="{INK}" stroke-width="3"/>')
    d.add(f'<path d="M{f(cx - 10)},70 Q{f(cx)},96 {f(cx + 10)},70 Z" fill="{RED}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    d.add(f'<circle cx="{f(cx - 2)}" cy="76" r="3" fill="{WHITE}"/>')
    save(OUT, name, d)
    row(name, W, H, origin=[int(cx), 56], mask="ellipse", rect=[cx - 12, 20, cx + 12, 90], rotates=True)

# ---------------------------------------------------------------- the manifest
def build():
    for t in TURRETS:
        turret(*t)
    for b in BASES:
        base(*b)
    light32()
    walker()
    dropper()
    for t in TURRETS:
        turret(*t, broken=True)
    for s in SHOTS:
        shot(*s)
    missile()
    M.write()

if __name__ == "__main__":
    build()
