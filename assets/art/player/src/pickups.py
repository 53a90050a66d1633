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
    manifest(FOLDER, rows)


if __name__ == "__main__":
    main()
