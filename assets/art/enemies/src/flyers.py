"""The flyers and the snakes, seen from above like everything that flies over the levels.

- the tougher winged eye (its eye and wings are the winged eye's own pictures);
- the bomber, drawn facing left at angle 0 and the same on both sides of its flight line, so that
  the game may mirror and turn it either way; two wing beats; its bomb, nose to the right at angle 0;
- the bubble, a glassy ball with its rider curled up inside, and the rider alone, flailing;
- the three snakes, head up at angle 0 (the game turns each part to its direction - 90): head, body
  segments that overlap the one in front at the game's gaps, the third snake's thinning segments,
  and a tail; one skin pattern runs through every part so a chain reads as one animal.

The pictures are a family of their own, enemies/flyers/, with its own manifest: python3 flyers.py
"""
import math, os
from lib import *
from enemies import fluffy, socket, mouth, MON11, IRIS

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "flyers")
M = Manifest(OUT)

MON112 = ("#7a5cd6", "#ae97f2", "#4d3596")
PLATE = ("#c3cad8", "#eef1f7", "#8a93a8")
BOMBER = ("#3f8fd8", "#8cc8ff", "#24609e")
BOMBER_WING = ("#9fd8ff", "#e2f4ff", "#5fa4d4")
BELLY = ("#ffd05a", "#fff0b0", "#d69a1c")
BOMB = ("#4a4656", "#7a7688", "#2e2b38")
RIDER = ("#ffb347", "#ffd99a", "#d98214")
GLASS = "#bfe9ff"
WHITE = "#ffffff"
RED = "#ff4d3d"
YEL = "#ffd83f"

# The three snakes' skins: (base, light, dark), the stripe across each segment, and the spots.
SKINS = {
    "11": (("#5cc24a", "#a8ec7a", "#2f8a2c"), "#2a6e22", "#e8f56a"),
    "2": (("#f08a2c", "#ffc27a", "#b85a12"), "#8f3c0c", "#ffe36a"),
    "3": (("#b04ad8", "#de9af5", "#7a2a9e"), "#571d73", "#ff8ad0"),
}

def eye(d, x, y, r, iris):
    d.add(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="{WHITE}" stroke="{INK}" stroke-width="3"/>')
    d.add(f'<circle cx="{f(x)}" cy="{f(y - r * 0.15)}" r="{f(r * 0.55)}" fill="{iris}" stroke="{INK}" stroke-width="2"/>')
    d.add(f'<circle cx="{f(x)}" cy="{f(y - r * 0.2)}" r="{f(r * 0.28)}" fill="{INK}"/>')
    d.add(f'<circle cx="{f(x - r * 0.22)}" cy="{f(y - r * 0.42)}" r="{f(max(1.5, r * 0.16))}" fill="{WHITE}"/>')

# ---------------------------------------------------------------- the tougher winged eye
def mon112():
    W, H = 150, 160
    ox, oy = 75, 75
    d = Doc(W, H, prefix="m112")
    d.add(f'<g transform="translate({ox},{oy})">')
    for sx in (-1, 1):
        line(d, f"M{sx*18},52 L{sx*22},70", sw=6)
        d.add(f'<path d="M{sx*22-8},70 L{sx*22},78 L{sx*22+8},70" stroke="{INK}" stroke-width="5" fill="none" '
              f'stroke-linecap="round" stroke-linejoin="round"/>')
    part(d, path(fluffy(0, 0, 58, 58, 14, 3)), MON112, (-62, -62, 62, 62))
    # an armoured brow and cheek plates: it takes a beating before it falls
    part(d, path("M-50,-30 Q0,-74 50,-30 L40,-20 Q0,-52 -40,-20 Z"), PLATE, (-50, -62, 50, -20), sw=5, hl=False)
    for sx in (-1, 1):
        part(d, path(f"M{sx*56},-4 Q{sx*64},22 {sx*44},40 L{sx*38},30 Q{sx*50},16 {sx*46},0 Z"), PLATE,
             (min(sx * 38, sx * 64), -4, max(sx * 38, sx * 64), 40), sw=4, hl=False)
        for ry in (-40, -30):
            d.add(f'<circle cx="{sx*28}" cy="{ry + (6 if ry == -30 else 0)}" r="3.5" fill="{PLATE[2]}" stroke="{INK}" stroke-width="2"/>')
    socket(d, 0, -10, 32, MON112[2])
    mouth(d, "M-20,32 Q0,48 20,32 Q0,38 -20,32 Z", teeth=[[(-12, 34), (-4, 35), (-8, 45)], [(4, 35), (12, 34), (8, 45)]], sw=4)
    d.add("</g>")
    save(OUT, "sMon112", d)
    M.row("sMon112", W, H, origin=[ox, oy], mask="ellipse", rect=[ox - 56, oy - 58, ox + 56, oy + 58])

# ---------------------------------------------------------------- the bomber and its bomb
def bomber():
    W, H, N = 200, 200, 2
    d = Doc(W * N, H, prefix="bomb")
    for i, spread in enumerate((1.0, 0.62)):
        d.add(f'<g transform="translate({W * i + W / 2},{H / 2})">')
        # the wings, one on each side of the flight line, swept back toward the tail (right)
        for sy in (-1, 1):
            reach = 92 * spread
            p = (f"M-6,{sy*14} Q10,{sy*(reach * 0.7)} 34,{sy*reach} Q52,{sy*(reach + 6)} 58,{sy*(reach - 10)} "
                 f"Q50,{sy*(reach * 0.6)} 38,{sy*22} Z")
            part(d, path(p), BOMBER_WING, (-6, min(sy * 14, sy * reach), 58, max(sy * 14, sy * reach)), sw=5, hl=False)
            line(d, f"M6,{sy*18} Q22,{sy*(reach * 0.6)} 40,{sy*(reach - 8)}", sw=3, col=BOMBER_WING[2])
        # the tail fins
        for sy in (-1, 1):
            part(d, path(f"M54,{sy*6} L88,{sy*26} L82,{sy*4} Z"), BOMBER, (54, min(sy * 6, sy * 26), 88, max(sy * 6, sy * 26)), sw=4, hl=False)
        # body: a plump fuselage, head to the left
        part(d, ellipse(8, 0, 62, 34), BOMBER, (-54, -34, 70, 34))
        # the bomb bay along its back, with a bomb showing
        d.add(el(ellipse(18, 0, 26, 13), fill=BELLY[2], **stroke(4)))
        d.add(el(ellipse(16, 0, 16, 7), fill=BOMB[0], **stroke(3)))
        # head, eyes and a hooked beak pointing the way it flies
        part(d, circle(-46, 0, 26), BOMBER, (-72, -26, -20, 26), sw=5)
        part(d, path("M-66,-10 Q-94,0 -66,10 Q-72,0 -66,-10 Z"), BELLY, (-94, -10, -66, 10), sw=4, hl=False)
        for sy in (-1, 1):
            eye(d, -48, sy * 12, 8, "#e03a2a")
        # goggles strap: an aviator
        line(d, "M-40,-24 Q-30,0 -40,24", sw=4, col=BOMBER[2])
        d.add("</g>")
    save(OUT, "sMon2", d)
    M.row("sMon2", W, H, frames=N, origin=[W // 2, H // 2], mask="ellipse", rect=[W / 2 - 80, H / 2 - 40, W / 2 + 75, H / 2 + 40])

def bomb():
    W, H = 56, 32
    d = Doc(W, H, prefix="bb")
    d.add(f'<g transform="translate({W / 2},{H / 2})">')
    for sy in (-1, 1):
        part(d, path(f"M-14,{sy*2} L-26,{sy*13} L-20,{sy*2} Z"), BOMB, (-26, min(sy * 2, sy * 13), -14, max(sy * 2, sy * 13)), sw=3, hl=False)
    part(d, ellipse(2, 0, 18, 10), BOMB, (-16, -10, 20, 10), sw=4)
    d.add(el(rect(-6, -10, 4, 20), fill=RED, **stroke(2)))
    d.add(f'<circle cx="{f(13)}" cy="-3" r="3" fill="{YEL}"/>')
    d.add("</g>")
    save(OUT, "sMon2Bul", d)
    M.row("sMon2Bul", W, H, origin=[W // 2, H // 2], mask="ellipse", rect=[8, 6, 48, 26], rotates=True)

# ---------------------------------------------------------------- the bubble and its rider
def rider(d, x, y, s, arms_up=False):
    d.add(f'<g transform="translate({f(x)},{f(y)}) scale({s})">')
    for sx in (-1, 1):
        ay = -30 if arms_up else 6
        line(d, f"M{sx*14},-2 Q{sx*26},{ay * 0.5} {sx*30},{ay}", sw=6)
        d.add(f'<circle cx="{sx*30}" cy="{ay}" r="6" fill="{RIDER[0]}" stroke="{INK}" stroke-width="3"/>')
        line(d, f"M{sx*8},18 L{sx*14},32", sw=6)
    part(d, circle(0, 0, 22), RIDER, (-22, -22, 22, 22), sw=5)
    for sx in (-1, 1):
        eye(d, sx * 8, -4, 6, "#3a5fd0")
    d.add(f'<path d="M-7,9 Q0,15 7,9" fill="none" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>')
    d.add("</g>")

def bubble():
    W = H = 160
    d = Doc(W, H, prefix="bub")
    c = W / 2
    d.add(f'<circle cx="{c}" cy="{c}" r="70" fill="{GLASS}" fill-opacity="0.55"/>')
    rider(d, c + 6, c + 10, 1.0)
    # the glass: a rim, a wide sheen and a few glints that show it turning
    d.add(f'<path d="M{c - 52},{c - 26} Q{c - 40},{c - 56} {c - 8},{c - 62}" fill="none" stroke="{WHITE}" stroke-width="9" '
          f'stroke-linecap="round" stroke-opacity="0.9"/>')
    d.add(f'<circle cx="{c + 40}" cy="{c + 38}" r="7" fill="{WHITE}" fill-opacity="0.8"/>')
    d.add(f'<circle cx="{c + 52}" cy="{c + 20}" r="4" fill="{WHITE}" fill-opacity="0.8"/>')
    d.add(f'<path d="M{c + 30},{c - 58} Q{c + 56},{c - 44} {c + 64},{c - 14}" fill="none" stroke="#7ccfff" stroke-width="5" stroke-linecap="round"/>')
    d.add(f'<circle cx="{c}" cy="{c}" r="70" fill="none" stroke="{INK}" stroke-width="5"/>')
    d.add(f'<circle cx="{c}" cy="{c}" r="64" fill="none" stroke="#8fd6ff" stroke-width="3"/>')
    save(OUT, "sMon3", d)
    M.row("sMon3", W, H, origin=[W // 2, H // 2], mask="ellipse", rect=[14, 14, 146, 146])

def falling_rider():
    W = H = 90
    d = Doc(W, H, prefix="rid")
    rider(d, W / 2, H / 2 + 4, 1.0, arms_up=True)
    save(OUT, "sMon3Falling", d)
    M.row("sMon3Falling", W, H, origin=[W // 2, H // 2], mask="none")

# ---------------------------------------------------------------- the snakes
def segment(d, r, skin, stretch=1.12, spots=True):
    """One body segment seen from above: a round scale plate, a dark band across, spots on the back."""
    pal, band, spot = skin
    ry = r * stretch
    part(d, ellipse(0, 0, r, ry), pal, (-r, -ry, r, ry), sw=max(3, r * 0.1), hl=True,
         hl_box=(-r * 0.3, -ry * 0.45, r * 0.32, ry * 0.16, -30))
    d.add(f'<path d="M{f(-r * 0.92)},{f(ry * 0.18)} Q0,{f(ry * 0.5)} {f(r * 0.92)},{f(ry * 0.18)}" fill="none" '
          f'stroke="{band}" stroke-width="{f(max(3, r * 0.16))}" stroke-linecap="round"/>')
    if spots:
        for sx in (-1, 1):
            d.add(f'<ellipse cx="{f(sx * r * 0.42)}" cy="{f(-ry * 0.12)}" rx="{f(r * 0.14)}" ry="{f(ry * 0.18)}" fill="{spot}" '
                  f'stroke="{INK}" stroke-width="{f(max(1.5, r * 0.04))}"/>')
    d.add(f'<ellipse cx="0" cy="{f(-ry * 0.2)}" rx="{f(r * 0.12)}" ry="{f(ry * 0.22)}" fill="{spot}" stroke="{INK}" '
          f'stroke-width="{f(max(1.5, r * 0.04))}"/>')

def head(d, r, skin, iris):
    pal, band, spot = skin
    ry = r * 1.18
    # the forked tongue, flicking ahead
    d.add(f'<path d="M0,{f(-ry * 0.9)} L0,{f(-ry * 1.32)} M0,{f(-ry * 1.32)} L{f(-r * 0.16)},{f(-ry * 1.5)} '
          f'M0,{f(-ry * 1.32)} L{f(r * 0.16)},{f(-ry * 1.5)}" stroke="{RED}" stroke-width="{f(max(3, r * 0.09))}" '
          f'stroke-linecap="round" fill="none"/>')
    shape = path(f"M0,{f(-ry)} Q{f(r * 1.05)},{f(-ry * 0.85)} {f(r)},{f(ry * 0.2)} Q{f(r * 0.9)},{f(ry)} 0,{f(ry)} "
                 f"Q{f(-r * 0.9)},{f(ry)} {f(-r)},{f(ry * 0.2)} Q{f(-r * 1.05)},{f(-ry * 0.85)} 0,{f(-ry)} Z")
    part(d, shape, pal, (-r, -ry, r, ry), sw=max(3, r * 0.1), hl_box=(-r * 0.3, -ry * 0.1, r * 0.3, ry * 0.18, -20))
    # the band of the neck, in the pattern of the body behind it
    d.add(f'<path d="M{f(-r * 0.9)},{f(ry * 0.5)} Q0,{f(ry * 0.8)} {f(r * 0.9)},{f(ry * 0.5)}" fill="none" '
          f'stroke="{band}" stroke-width="{f(max(3, r * 0.14))}" stroke-linecap="round"/>')
    for sx in (-1, 1):
        d.add(f'<circle cx="{f(sx * r * 0.18)}" cy="{f(-ry * 0.78)}" r="{f(max(1.5, r * 0.05))}" fill="{INK}"/>')
        eye(d, sx * r * 0.5, -ry * 0.28, r * 0.27, iris)
        # a brow that makes it look cross
        d.add(f'<path d="M{f(sx * r * 0.22)},{f(-ry * 0.52)} L{f(sx * r * 0.78)},{f(-ry * 0.38)}" stroke="{INK}" '
              f'stroke-width="{f(max(3, r * 0.09))}" stroke-linecap="round"/>')

def tail(d, r, length, skin):
    pal, band, spot = skin
    shape = path(f"M{f(-r)},{f(-length * 0.3)} Q{f(-r)},{f(length * 0.25)} 0,{f(length * 0.7)} "
                 f"Q{f(r)},{f(length * 0.25)} {f(r)},{f(-length * 0.3)} Q0,{f(-length * 0.45)} {f(-r)},{f(-length * 0.3)} Z")
    part(d, shape, pal, (-r, -length * 0.45, r, length * 0.7), sw=max(3, r * 0.1), hl=False)
    d.add(f'<path d="M{f(-r * 0.8)},{f(-length * 0.05)} Q0,{f(length * 0.12)} {f(r * 0.8)},{f(-length * 0.05)}" fill="none" '
          f'stroke="{band}" stroke-width="{f(max(3, r * 0.16))}" stroke-linecap="round"/>')
    d.add(f'<ellipse cx="0" cy="{f(-length * 0.22)}" rx="{f(r * 0.14)}" ry="{f(r * 0.2)}" fill="{spot}" stroke="{INK}" stroke-width="2"/>')

def snake(key, head_r, body_r, tail_r, tail_len, iris, taper=()):
    skin = SKINS[key]
    pad = 8
    # head: room for the tongue above it
    w = int(2 * head_r + 2 * pad)
    h = int(head_r * 1.18 * 2 + head_r * 0.6 + 2 * pad)
    oy = int(pad + head_r * 1.18 * 1.55)
    d = Doc(w, h, prefix="h" + key)
    d.add(f'<g transform="translate({w / 2},{oy})">')
    head(d, head_r, skin, iris)
    d.add("</g>")
    save(OUT, f"sSnake{key}Head", d)
    m = head_r * 0.85
    M.row(f"sSnake{key}Head", w, h, origin=[w // 2, oy], mask="ellipse",
          rect=[w / 2 - m, oy - m * 1.1, w / 2 + m, oy + m * 1.1], rotates=True)
    for n, r in [("Body1", body_r)] + [(f"Body{i + 2}", tr) for i, tr in enumerate(taper)]:
        ry = r * 1.12
        w, h = int(2 * r + 2 * pad), int(2 * ry + 2 * pad)
        d = Doc(w, h, prefix=n + key)
        d.add(f'<g transform="translate({w / 2},{h / 2})">')
        segment(d, r, skin)
        d.add("</g>")
        save(OUT, f"sSnake{key}{n}", d)
        M.row(f"sSnake{key}{n}", w, h, origin=[w // 2, h // 2], mask="ellipse",
              rect=[pad + r * 0.12, pad + ry * 0.12, w - pad - r * 0.12, h - pad - ry * 0.12], rotates=True)
    w, h = int(2 * tail_r + 2 * pad), int(tail_len * 1.15 + 2 * pad)
    oy = int(pad + tail_len * 0.45)
    d = Doc(w, h, prefix="t" + key)
    d.add(f'<g transform="translate({w / 2},{oy})">')
    tail(d, tail_r, tail_len, skin)
    d.add("</g>")
    save(OUT, f"sSnake{key}Tail", d)
    M.row(f"sSnake{key}Tail", w, h, origin=[w // 2, oy], mask="ellipse",
          rect=[pad + tail_r * 0.2, pad, w - pad - tail_r * 0.2, h - pad - tail_len * 0.2], rotates=True)

def build():
    mon112()
    bomber()
    bomb()
    bubble()
    falling_rider()
    # gaps in the game: 75 / 63, 85 / 70, and 30, 28, 24, 20 / 15 for the small boss snake
    snake("11", 52, 46, 38, 96, "#e0a21c")
    snake("2", 58, 52, 44, 110, "#2c7fd0")
    snake("3", 30, 24, 17, 44, "#ffd83f", taper=(22, 19, 16))
    M.write()

if __name__ == "__main__":
    build()
