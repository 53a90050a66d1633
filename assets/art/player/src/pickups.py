import math
from plib import *

FOLDER = "pickups"

PINK = ("#ff6fb1", "#ffb0d6", "#e0408a")
PINK_WRAP = ("#ffa3cf", "#ffd6ea", "#f06fa8")
YELLOW = ("#ffd23f", "#fff0a0", "#eba417")
ORANGE = ("#ff9a2a", "#ffc06a", "#e07412")
MINT = ("#4fe0a8", "#b4f7da", "#1fb07a")
MINT_WRAP = ("#a6f3d2", "#dcfff0", "#62d6a2")
RED = ("#ff4d6d", "#ffa0b2", "#d12a50")


def V(d, col, a=4, b=6, sw=4, extra=""):
    return vol(d, col[0], col[1], col[2], a=a, b=b, sw=sw, extra=extra)


def wrapped(cx, cy, rx, ry, wrap_len, wrap_h, body, wrap, stripes, sw):
    """A wrapped sweet: two twisted paper fans and a round middle."""
    s = ""
    for side in (-1, 1):
        x0 = cx + side * rx * 0.55
        x1 = cx + side * (rx * 0.55 + wrap_len)
        d = (f"M{f(x0)},{f(cy)} L{f(x1)},{f(cy - wrap_h)} Q{f(x1 + side * wrap_len * 0.2)},{f(cy)} "
             f"{f(x1)},{f(cy + wrap_h)} Z")
        s += V(d, wrap, a=2, b=3, sw=sw)
        # pleats on the paper
        s += (f'<path d="M{f(x0 + side * wrap_len * 0.45)},{f(cy - wrap_h * 0.45)} L{f(x0 + side * wrap_len * 0.6)},{f(cy)} '
              f'L{f(x0 + side * wrap_len * 0.45)},{f(cy + wrap_h * 0.45)}" fill="none" stroke="{wrap[2]}" '
              f'stroke-width="{f(sw * 0.8)}" stroke-linecap="round" stroke-linejoin="round"/>')
        s += (f'<path d="M{f(cx + side * rx * 0.72)},{f(cy - ry * 0.42)} L{f(cx + side * (rx * 0.55 + wrap_len * 0.12))},{f(cy)} '
              f'L{f(cx + side * rx * 0.72)},{f(cy + ry * 0.42)}" fill="none" {ink(sw)}/>')
    d = ellipse_d(cx, cy, rx, ry)
    s += V(d, body, a=max(2, rx * 0.1), b=max(3, rx * 0.16), sw=sw, extra=stripes)
    s += f'<ellipse cx="{f(cx - rx * 0.42)}" cy="{f(cy - ry * 0.45)}" rx="{f(rx * 0.2)}" ry="{f(ry * 0.13)}" fill="#ffffff" transform="rotate(-30 {f(cx - rx * 0.42)} {f(cy - ry * 0.45)})"/>'
    return s


def candy1():
    stripes = "".join(f'<path d="M{x},4 L{x + 14},44" stroke="#ffffff" stroke-width="5" fill="none"/>' for x in (24, 36, 48))
    return wrapped(38, 24, 17, 15, 17, 14, PINK, PINK_WRAP, stripes, 4)


def candy2():
    # a lollipop that stands upright (it does not spin)
    s = V(rrect_d(40, 64, 50, 126, 5), ("#ffffff", "#ffffff", "#d9dde8"), a=1, b=2, sw=4)
    cx, cy, r = 45, 40, 35
    swirl = ""
    for k in range(3):
        rot = k * 120
        swirl += (f'<path d="M{cx},{cy} C{cx + 10},{cy - 30} {cx + 40},{cy - 20} {cx + 38},{cy + 8}" '
                  f'fill="none" stroke="{ORANGE[0]}" stroke-width="9" stroke-linecap="round" '
                  f'transform="rotate({rot} {cx} {cy})"/>')
    s += V(circle_d(cx, cy, r), YELLOW, a=4, b=6, sw=5, extra=swirl)
    s += f'<ellipse cx="{cx - 14}" cy="{cy - 17}" rx="9" ry="5" fill="#ffffff" transform="rotate(-35 {cx - 14} {cy - 17})"/>'
    bow = "M45,78 L28,68 Q24,78 28,88 Z"
    s += V(bow, PINK, a=1, b=2, sw=4) + V(mirror_d(bow, 45), PINK, a=1, b=2, sw=4)
    s += f'<circle cx="45" cy="78" r="6" fill="{PINK[0]}" {ink(4)}/>'
    return s


def candy3():
    cx, cy, r = 75, 48, 38
    spokes = ""
    for k in range(6):
        a0 = k * 60
        a1 = a0 + 30
        p0 = (cx + 40 * math.cos(math.radians(a0)), cy + 40 * math.sin(math.radians(a0)))
        p1 = (cx + 40 * math.cos(math.radians(a1)), cy + 40 * math.sin(math.radians(a1)))
        spokes += f'<path d="M{cx},{cy} Q{f(cx + 30 * math.cos(math.radians(a0 + 40)))},{f(cy + 30 * math.sin(math.radians(a0 + 40)))} {f(p0[0])},{f(p0[1])} L{f(p1[0])},{f(p1[1])} Z" fill="#ffffff"/>'
    return wrapped(cx, cy, r, r, 30, 28, MINT, PINK_WRAP, spokes, 5)


def health():
    heart = ("M50,88 C22,70 8,54 8,36 C8,20 19,11 31,11 C41,11 47,17 50,25 C53,17 59,11 69,11 "
             "C81,11 92,20 92,36 C92,54 78,70 50,88 Z")
    s = '<circle cx="50" cy="50" r="48" fill="#ffffff" opacity="0.35"/>'
    s += V(heart, RED, a=4, b=7, sw=5)
    s += f'<path d="{rrect_d(44, 30, 56, 66, 3)}" fill="#ffffff" {ink(3)}/>'
    s += f'<path d="{rrect_d(32, 42, 68, 54, 3)}" fill="#ffffff" {ink(3)}/>'
    s += f'<path d="{rrect_d(45, 31, 55, 65, 2)}" fill="#ffffff"/>'
    s += '<ellipse cx="26" cy="28" rx="8" ry="5" fill="#ffffff" transform="rotate(-40 26 28)"/>'
    return s


def star():
    d = star_d(40, 43, 37, 17)
    s = V(d, YELLOW, a=4, b=6, sw=5)
    s += f'<ellipse cx="33" cy="42" rx="3" ry="4.5" fill="{INK}"/><ellipse cx="47" cy="42" rx="3" ry="4.5" fill="{INK}"/>'
    s += f'<path d="M35,51 Q40,55 45,51" fill="none" {ink(3)}/>'
    s += '<ellipse cx="28" cy="50" rx="3.5" ry="2" fill="#ff9f6a" opacity="0.8"/><ellipse cx="52" cy="50" rx="3.5" ry="2" fill="#ff9f6a" opacity="0.8"/>'
    return s


def flash(k, n=6):
    c = 80
    t = k / (n - 1)
    s = ""
    if k < 4:
        s += f'<circle cx="{c}" cy="{c}" r="{f(34 - k * 8)}" fill="#ffffff" opacity="{f(1 - k * 0.2)}"/>'
    r = 20 + k * 10
    s += f'<circle cx="{c}" cy="{c}" r="{r}" fill="none" stroke="#fff3a0" stroke-width="{f(14 - 2.2 * k)}" opacity="{f(1 - t * 0.7)}"/>'
    if k >= 1:
        for j in range(4):
            a = math.radians(45 + j * 90 + k * 8)
            rr = 24 + k * 9
            size = 17 - k * 2
            s += (f'<path d="{sparkle_d(c + rr * math.cos(a), c + rr * math.sin(a), size, size * 0.3)}" '
                  f'fill="#ffffff" {ink(3)} opacity="{f(1 - t * 0.6)}"/>')
        for j in range(4):
            a = math.radians(j * 90 + k * 8)
            rr = 32 + k * 8
            s += f'<circle cx="{f(c + rr * math.cos(a))}" cy="{f(c + rr * math.sin(a))}" r="{f(max(2, 6 - k))}" fill="#ffd23f" opacity="{f(1 - t * 0.6)}"/>'
    return s


# ---- weapon pickups and special weapons -----------------------------------------------------------

BOX = 110  # the flashing pickup box, one frame
# the box's colour climbs with the pattern's strength, from the plain start pattern to the widest
BOX_COLOURS = {
    0: ("#8e9bc2", "#c9d3f0", "#5f6b92"),
    1: ("#8e9bc2", "#c9d3f0", "#5f6b92"),
    2: ("#33c6b4", "#a4f2e8", "#178f82"),
    3: ("#45b4f0", "#b6e6ff", "#1f7fc0"),
    4: ("#4f7cf0", "#b0c6ff", "#2c4fc0"),
    5: ("#3fd49a", "#b8f7dc", "#15a06a"),
    6: ("#56a0ff", "#c4dcff", "#2a68d0"),
    7: ("#8a6cf0", "#d0c4ff", "#5a40c0"),
    8: ("#c05ce0", "#f0c4ff", "#8a2eb0"),
    9: ("#ffb02a", "#ffe0a0", "#e07a12"),
}
# the directions each pattern fires in (degrees, counterclockwise, 0 = right), drawn as a fan
FANS = {
    1: [90], 2: [90], 3: [75, 105], 4: [80, 90, 100], 5: [45, 90, 135, 225, 315],
    6: [45, 90, 135, 225, 315], 7: [40, 70, 110, 140], 8: [30, 60, 90, 120, 150],
    9: [30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330],
}
BOX_MASK = ("box", [8, 8, 102, 102])


def box_shell(col):
    s = f'<circle cx="55" cy="55" r="54" fill="#ffffff" opacity="0.25"/>'
    s += V(rrect_d(8, 8, 102, 102, 22), col, a=4, b=7, sw=5)
    s += f'<path d="{rrect_d(20, 20, 90, 90, 14)}" fill="#1d1b33" opacity="0.55"/>'
    s += f'<path d="{rrect_d(20, 20, 90, 90, 14)}" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="2"/>'
    # corner rivets and a glint
    for cx, cy in ((15, 15), (95, 15), (15, 95), (95, 95)):
        s += f'<circle cx="{cx}" cy="{cy}" r="3" fill="{INK}"/>'
    s += '<ellipse cx="26" cy="14" rx="9" ry="3.5" fill="#ffffff" opacity="0.9"/>'
    return s


def bullet_copy(pattern, cx, cy, d, scale):
    """One of the pattern's bullets, its middle at (cx, cy), pointing along direction d."""
    import player
    if pattern == 8:
        w, h, body = 64, 64, player.bullet8_frame(0)
    else:
        w, h, body, _ = player.bullets()[1 if pattern == 1 else pattern]
    return (f'<g transform="translate({f(cx)},{f(cy)}) rotate({f(90.0 - d)}) scale({f(scale)}) '
            f'translate({f(-w / 2)},{f(-h / 2)})">{body}</g>')


def pickup_bullet(n):
    s = box_shell(BOX_COLOURS[n])
    dirs = FANS[n]
    backwards = any(d > 180 for d in dirs)
    cx, cy = (55, 55) if backwards else (55, 70)
    reach = 24 if backwards else (20 if len(dirs) > 1 else 0)
    scale = {1: 0.8, 2: 0.72, 3: 0.6, 4: 0.55, 5: 0.44, 6: 0.4, 7: 0.52, 8: 0.42, 9: 0.3}[n]
    if len(dirs) == 1:
        cy = 55
    for d in dirs:
        a = math.radians(d)
        s += bullet_copy(n, cx + reach * math.cos(a), cy - reach * math.sin(a), d, scale)
    # strength pips along the bottom edge: one for the start pattern, more for the stronger ones
    pips = {1: 1, 2: 2, 3: 2, 4: 3, 5: 3, 6: 4, 7: 4, 8: 5, 9: 5}[n]
    for k in range(pips):
        x = 55 + (k - (pips - 1) / 2) * 11
        s += f'<circle cx="{f(x)}" cy="100" r="4" fill="#fff6a8" {ink(2)}/>'
    return s


def pickup_box():
    return box_shell(BOX_COLOURS[0])


def pickup_light():
    s = f'<path d="{rrect_d(6, 6, 104, 104, 24)}" fill="none" stroke="#fffbe0" stroke-width="7" opacity="0.95"/>'
    s += f'<path d="{rrect_d(2, 2, 108, 108, 27)}" fill="none" stroke="#fff3a0" stroke-width="3" opacity="0.6"/>'
    s += f'<path d="{rrect_d(20, 20, 90, 90, 14)}" fill="#ffffff" opacity="0.28"/>'
    s += f'<path d="{sparkle_d(92, 18, 16, 4)}" fill="#ffffff" {ink(2)}/>'
    s += f'<path d="{sparkle_d(18, 92, 10, 3)}" fill="#ffffff" {ink(2)}/>'
    return s


SPECIAL = 120
ORANGE_BADGE = ("#ff9a2a", "#ffd08a", "#d9650c")
RED_BADGE = ("#ff5a3c", "#ffb09a", "#c8301a")
VIOLET_BADGE = ("#9a5cff", "#d6c0ff", "#6430d0")
STEEL = ("#c4cde0", "#f4f7ff", "#7d88a6")


def badge(col):
    """The round badge of a special pickup, with a ring of points so it never reads as a bullet box."""
    s = f'<path d="{star_d(60, 60, 58, 48, n=12)}" fill="#ffffff" opacity="0.35"/>'
    s += V(circle_d(60, 60, 46), col, a=4, b=7, sw=5)
    s += f'<circle cx="60" cy="60" r="34" fill="{INK}" opacity="0.5"/>'
    s += '<ellipse cx="38" cy="30" rx="10" ry="4" fill="#ffffff" opacity="0.9" transform="rotate(-35 38 30)"/>'
    return s


def saw_d(cx, cy, r, teeth=8, depth=0.28):
    pts = []
    for k in range(teeth):
        a0 = math.radians(k * 360 / teeth)
        a1 = math.radians((k + 0.62) * 360 / teeth)
        pts.append((cx + r * (1 - depth) * math.cos(a0), cy + r * (1 - depth) * math.sin(a0)))
        pts.append((cx + r * math.cos(a1), cy + r * math.sin(a1)))
    return poly_d(pts)


def blade(cx, cy, r, sw=4):
    s = V(saw_d(cx, cy, r), STEEL, a=2, b=4, sw=sw)
    s += f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r * 0.55)}" fill="none" stroke="#7d88a6" stroke-width="{f(sw * 0.8)}"/>'
    s += V(circle_d(cx, cy, r * 0.3), ORANGE_BADGE, a=1, b=2, sw=sw * 0.8)
    s += f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r * 0.1)}" fill="{INK}"/>'
    return s


def pickup_cutter():
    s = badge(ORANGE_BADGE)
    s += blade(60, 60, 28, sw=3)
    return s


def flame_d(cx, base, w, h, wob=0.0):
    return (f"M{f(cx - w / 2)},{f(base)} C{f(cx - w / 2)},{f(base - h * 0.45)} {f(cx - w * 0.2 + wob)},{f(base - h * 0.7)} "
            f"{f(cx + wob)},{f(base - h)} C{f(cx + w * 0.2 + wob)},{f(base - h * 0.7)} {f(cx + w / 2)},{f(base - h * 0.45)} "
            f"{f(cx + w / 2)},{f(base)} Q{f(cx)},{f(base + w * 0.35)} {f(cx - w / 2)},{f(base)} Z")


def flame(cx, base, w, h, wob=0.0, sw=4):
    if h <= 1 or w <= 1:
        return ""
    s = vol(flame_d(cx, base, w, h, wob), "#ff7a1f", "#ffb54d", "#d9480f", a=2, b=4, outline=False)
    s += f'<path d="{flame_d(cx, base, w, h, wob)}" fill="none" {ink(sw)}/>'
    s += f'<path d="{flame_d(cx, base - h * 0.04, w * 0.62, h * 0.7, wob * 0.7)}" fill="#ffd23f"/>'
    s += f'<path d="{flame_d(cx, base - h * 0.06, w * 0.3, h * 0.4, wob * 0.4)}" fill="#fff7dc"/>'
    return s


def pickup_fire():
    s = badge(RED_BADGE)
    s += flame(60, 84, 34, 52, 3, sw=3)
    return s


def pickup_laser():
    s = badge(VIOLET_BADGE)
    s += f'<path d="M60,22 V98" stroke="#7ff6ff" stroke-width="16" stroke-linecap="round" opacity="0.5"/>'
    s += f'<path d="M60,24 V96" {ink(12)}/>'
    s += f'<path d="M60,24 V96" stroke="#7ff6ff" stroke-width="7" stroke-linecap="round"/>'
    s += f'<path d="M60,26 V94" stroke="#ffffff" stroke-width="3" stroke-linecap="round"/>'
    s += f'<path d="{sparkle_d(60, 30, 14, 4)}" fill="#ffffff" {ink(2)}/>'
    return s


def end_marker():
    s = f'<path d="M12,6 V74" {ink(6)}/>'
    cells = ""
    for r in range(3):
        for c in range(4):
            if (r + c) % 2 == 0:
                cells += f'<path d="M{14 + c * 14},{8 + r * 10} h14 v10 h-14 Z" fill="{INK}"/>'
    s += f'<path d="M14,8 H70 V38 H14 Z" fill="#ffffff" {ink(4)}/>' + cells
    return s


# the cutter set: a frame strapped under the ship, from the base's place 49 px above the ship's
# centre. Its rails run round the ship from blade to blade rather than through the cockpit, so the
# side rails show between the blades and the pilot stays in sight.
CUTTER_ARMS = [(-61, -77), (62, -77), (-88, 64), (88, 64)]
CUTTER_RAILS = [(0, 2), (1, 3), (0, 1), (2, 3)]
BASE_W, BASE_H, BASE_O = 210, 180, (105, 95)


def cutter_base():
    ox, oy = BASE_O
    ends = [(ox + dx, oy + dy) for dx, dy in CUTTER_ARMS]
    s = ""
    for a, b in CUTTER_RAILS:
        (x0, y0), (x1, y1) = ends[a], ends[b]
        s += f'<path d="M{x0},{y0} L{x1},{y1}" {ink(14)}/>'
    for a, b in CUTTER_RAILS:
        (x0, y0), (x1, y1) = ends[a], ends[b]
        s += f'<path d="M{x0},{y0} L{x1},{y1}" stroke="{STEEL[2]}" stroke-width="7" stroke-linecap="round"/>'
        s += f'<path d="M{x0},{y0} L{x1},{y1}" stroke="{STEEL[1]}" stroke-width="2" stroke-linecap="round" transform="translate(-1,-1)"/>'
    for x, y in ends:
        s += V(circle_d(x, y, 9), ORANGE_BADGE, a=1, b=2, sw=3)
    return s


def special_cutter():
    return blade(52, 52, 48, sw=4)


def fire_gun():
    s = V("M20,88 L50,88 L46,52 L24,52 Z", STEEL, a=2, b=3, sw=4)
    s += V(rrect_d(14, 40, 56, 58, 6), RED_BADGE, a=2, b=3, sw=4)
    s += V("M16,30 L54,30 L50,44 L20,44 Z", ("#5a6380", "#8a93b0", "#3a4058"), a=1, b=2, sw=4)
    s += V(rrect_d(10, 18, 60, 32, 5), STEEL, a=2, b=3, sw=4)
    s += f'<path d="M18,25 H52" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>'
    s += f'<circle cx="35" cy="70" r="6" fill="#ffd23f" {ink(2)}/>'
    return s


FLAME_W, FLAME_H, FLAME_BASE = 84, 128, 118


def fire_start(k, n=5):
    t = (k + 1) / n
    return flame(42, FLAME_BASE, 24 + 50 * t, 20 + 92 * t, wob=[0, 2, -2, 3, 0][k])


FIRE_LOOP = [(76, 110, 0), (72, 116, 4), (80, 104, -3), (70, 118, -5), (76, 108, 3), (74, 112, 1)]


def fire_loop(k):
    w, h, wob = FIRE_LOOP[k]
    s = flame(42, FLAME_BASE, w, h, wob)
    # sparks that leave the tip
    for j in range(2):
        y = FLAME_BASE - h - 4 - ((k * 5 + j * 9) % 12)
        x = 42 + (j * 2 - 1) * (8 + (k % 3) * 4)
        s += f'<circle cx="{f(x)}" cy="{f(y)}" r="2.5" fill="#ffd23f"/>'
    return s


def fire_end(k, n=4):
    t = k / (n - 1)
    s = flame(42, FLAME_BASE, 74 * (1 - 0.6 * t), 110 * (1 - 0.75 * t), wob=(-1) ** k * 2)
    # puffs of smoke that rise off the dying flame
    for j in range(3):
        r = 6 + 4 * t + j
        y = FLAME_BASE - 60 - 30 * t - j * 16
        x = 42 + (j - 1) * (12 + 10 * t)
        s += f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="#9aa3bc" opacity="{f(0.35 + 0.4 * t)}" {ink(2)}/>'
    return s


def lazer_gun():
    s = V("M14,84 L46,84 L42,44 L18,44 Z", ("#5a6380", "#8a93b0", "#3a4058"), a=2, b=3, sw=4)
    s += V(rrect_d(8, 32, 52, 52, 8), VIOLET_BADGE, a=2, b=3, sw=4)
    s += V("M30,4 L42,22 L30,40 L18,22 Z", ("#7ff6ff", "#e0ffff", "#2fb8d8"), a=2, b=3, sw=4)
    s += '<path d="M30,12 L35,22 L30,32 L25,22 Z" fill="#ffffff"/>'
    s += f'<circle cx="30" cy="66" r="5" fill="#7ff6ff" {ink(2)}/>'
    return s


def lazer_bul():
    s = '<path d="M14,4 V60" stroke="#7ff6ff" stroke-width="24" stroke-linecap="round" opacity="0.35"/>'
    s += '<path d="M14,6 V58" stroke="#7ff6ff" stroke-width="13" stroke-linecap="round"/>'
    s += '<path d="M14,8 V56" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>'
    return s


# The special weapons that ride on the ship draw only while one is armed, so they have a family of
# their own that the atlas pages list after everything a level draws each frame.
WEAPONS = "weapons"


def weapon_part_rows(one, anim, rows):
    one("sCutterBase", BASE_W, BASE_H, list(BASE_O), cutter_base())
    one("sSpecialCutter", 104, 104, [52, 52], special_cutter(), ("ellipse", [6, 6, 98, 98]))
    one("sFireGun", 70, 92, [35, 46], fire_gun())
    flame_mask = ("ellipse", [6, 6, 78, 122])
    anim("sFireAnim", FLAME_W, FLAME_H, [42, FLAME_BASE], [fire_start(k) for k in range(5)], flame_mask)
    anim("sFireAnimLoop", FLAME_W, FLAME_H, [42, FLAME_BASE], [fire_loop(k) for k in range(len(FIRE_LOOP))], flame_mask)
    anim("sFireEnd", FLAME_W, FLAME_H, [42, FLAME_BASE], [fire_end(k) for k in range(4)], flame_mask)
    one("sLazerGun", 60, 88, [30, 44], lazer_gun())
    one("sLazerBul", 28, 64, [14, 32], lazer_bul(), ("box", [4, 2, 24, 62]))
    return rows


def weapon_rows(folder=FOLDER, parts=False):
    rows = []

    def one(name, w, h, origin, body, mask=None):
        reset_ids()
        write(folder, name, svg(w, h, body))
        rows.append(dict(name=name, w=w, h=h, origin=origin, mask=mask))

    def anim(name, w, h, origin, bodies, mask=None):
        reset_ids()
        write(folder, name, frames(w, h, bodies))
        rows.append(dict(name=name, frames=len(bodies), w=w, h=h, origin=origin, mask=mask))

    if parts:
        return weapon_part_rows(one, anim, rows)
    one("sPickupBullet", BOX, BOX, [55, 55], pickup_box(), BOX_MASK)
    one("sPickupBulletLight", BOX, BOX, [55, 55], pickup_light())
    for n in range(1, 10):
        one(f"sPickupBullet{n}", BOX, BOX, [55, 55], pickup_bullet(n), BOX_MASK)
    for name, body in (("sPickupCutter", pickup_cutter), ("sPickupFireGun", pickup_fire), ("sPickupLazer", pickup_laser)):
        one(name, SPECIAL, SPECIAL, [60, 60], body(), ("ellipse", [12, 12, 108, 108]))
    one("sSpecialPickupEnd", 80, 80, [40, 40], end_marker(), ("box", [0, 0, 80, 80]))
    return rows


def main():
    rows = []
    items = [
        ("sCandy1", 76, 48, [38, 24], candy1, ("ellipse", [16, 6, 60, 42])),
        ("sCandy2", 90, 130, [45, 65], candy2, ("box", [8, 4, 82, 124])),
        ("sCandy3", 150, 96, [75, 48], candy3, ("ellipse", [30, 8, 120, 88])),
        ("sPickupHealth", 100, 100, [50, 50], health, ("ellipse", [8, 10, 92, 90])),
        ("sStar", 80, 80, [40, 42], star, ("ellipse", [6, 8, 74, 76])),
    ]
    for name, w, h, o, fn, m in items:
        reset_ids()
        write(FOLDER, name, svg(w, h, fn()))
        rows.append(dict(name=name, w=w, h=h, origin=o, mask=m))
    reset_ids()
    write(FOLDER, "sPickupAnim", frames(160, 160, [flash(k) for k in range(6)]))
    rows.append(dict(name="sPickupAnim", frames=6, w=160, h=160, origin=[80, 80]))
    rows += weapon_rows()
    manifest(FOLDER, rows)
    manifest(WEAPONS, weapon_rows(WEAPONS, parts=True))


if __name__ == "__main__":
    main()
