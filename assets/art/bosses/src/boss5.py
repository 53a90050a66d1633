"""Boss 5, the spider queen of chapter 5, seen from above: imported by bosses.py, which writes it.

A broad teal-and-violet carapace on eight jointed legs, its cluster of eyes (the weak spot, a picture
of its own that the game places 123 px below the origin) under a horned brow, with fangs below them.
It walks (sBoss5Walk: the legs step in turn), rears to charge (sBoss5Attack: legs thrown forward,
fangs spread), and while its brood guards it, it crouches (sBoss5Idle: legs drawn in, breathing). Everything faces down the screen: its shots and its children are
drawn pointing down, and the game turns them to their flight.
"""
import math

from plib import *  # noqa: F401,F403

SHELL = ("#2fa39a", "#6fd8cc", "#1b6e68")
SHELL_DARK = ("#22766f", "#3fa39a", "#134a46")
VIOLET = ("#7b4bc4", "#a884e6", "#52298c")
LEG = ("#3b2f5e", "#5e4c8e", "#241b3d")
FANG = ("#f4efe0", "#ffffff", "#c9bfa4")
EYE = ("#ffe04a", "#fff3a0", "#e0a800")
RED = "#ff2d55"
VENOM = ("#9cff4f", "#e2ffc0", "#4fbf1a")

B5W, B5H, B5OX, B5OY = 760, 620, 380, 280
EYES_DY = 123


def at(ox, oy, body):
    return f'<g transform="translate({f(ox)},{f(oy)})">{body}</g>'


def leg(side, i, swing, tuck=0.0):
    """One of eight legs: from the body's rim out to a knee, then down to a pointed foot."""
    s = side
    base_a = (-60, -20, 20, 60)[i] + swing
    a = math.radians(base_a)
    hip = (s * 150 * math.cos(a) * 0.9, 40 + 150 * math.sin(a) * 0.9)
    reach = 1 - tuck
    knee = (s * (250 + 60 * math.cos(a)) * reach + s * 120 * tuck, 40 + (-150 + 90 * i) * (0.6 + 0.4 * reach) - 60 * reach)
    foot = (s * (300 + 20 * i) * reach + s * 140 * tuck, knee[1] + 150 * reach + 40 * tuck)
    out = ""
    for (p, q, w) in ((hip, knee, 30), (knee, foot, 22)):
        out += f'<path d="M{f(p[0])},{f(p[1])} L{f(q[0])},{f(q[1])}" stroke="{INK}" stroke-width="{w + 10}" stroke-linecap="round"/>'
        out += f'<path d="M{f(p[0])},{f(p[1])} L{f(q[0])},{f(q[1])}" stroke="{LEG[0]}" stroke-width="{w}" stroke-linecap="round"/>'
        out += f'<path d="M{f(p[0])},{f(p[1] - w / 4)} L{f(q[0])},{f(q[1] - w / 4)}" stroke="{LEG[1]}" stroke-width="{w / 3}" stroke-linecap="round"/>'
    out += vol(circle_d(knee[0], knee[1], 16), *VIOLET, a=1, b=2, sw=5)
    return out


def carapace(shut=False, breathe=0.0):
    out = ""
    r = 1 + breathe
    # the abdomen behind, striped
    out += vol(ellipse_d(0, -120, 170 * r, 150 * r), *VIOLET, a=6, b=10, sw=7)
    for k, y in enumerate((-200, -150, -100)):
        out += f'<path d="M{f(-120 + 25 * k)},{f(y)} Q0,{f(y + 30)} {f(120 - 25 * k)},{f(y)}" fill="none" stroke="{VIOLET[2]}" stroke-width="10" stroke-linecap="round"/>'
    out += vol(star_d(0, -150, 38, 18, 6), "#ff5fa0", "#ffb0d0", "#c2306e", a=2, b=3, sw=4)
    # the head-and-body shell
    out += vol(ellipse_d(0, 50, 200 * r, 150 * r), *SHELL, a=8, b=14, sw=8)
    out += vol(ellipse_d(0, 40, 140 * r, 100 * r), *SHELL_DARK, a=3, b=6, sw=5)
    for s in (-1, 1):
        out += vol(poly_d([(s * 60, -30), (s * 120, -110), (s * 100, -20)]), *FANG, a=2, b=3, sw=5)
    if shut:
        # armour plates drawn over the face
        for k in range(3):
            y = 70 + 34 * k
            out += vol(rrect_d(-120 + 18 * k, y, 120 - 18 * k, y + 40, 18), *SHELL, a=2, b=4, sw=5)
    return out


def brow_and_fangs(spread=0.0):
    out = vol(poly_d([(-110, 88), (0, 70), (110, 88), (100, 100), (0, 86), (-100, 100)]), *SHELL_DARK, a=1, b=2, sw=5)
    for s in (-1, 1):
        a = s * spread
        tip = (s * (40 + 30 * spread), 230 + 10 * spread)
        out += vol(poly_d([(s * 26, 176), (s * 58, 176), tip]), *FANG, a=1, b=3, sw=5)
    return out


def shut_eyes():
    out = ""
    for (x, y, r) in ((-38, EYES_DY, 22), (38, EYES_DY, 22), (-80, EYES_DY - 12, 13), (80, EYES_DY - 12, 13)):
        out += vol(circle_d(x, y, r), *SHELL_DARK, a=1, b=2, sw=4)
        out += f'<path d="M{f(x - r * 0.7)},{f(y)} Q{f(x)},{f(y + r * 0.6)} {f(x + r * 0.7)},{f(y)}" fill="none" {ink(4)}/>'
    return out


def boss5(k):
    swing = (0, 4, 0, -4)[k]
    out = "".join(leg(s, i, swing * (1 if i % 2 else -1)) for s in (-1, 1) for i in range(4))
    return at(B5OX, B5OY, out + carapace() + brow_and_fangs() + shut_eyes())


def boss5_walk(k):
    # the legs step in two sets, left front with right back and so on
    swing = (14, 5, -14, -5)[k]
    out = "".join(leg(s, i, swing * (1 if (i + (s > 0)) % 2 else -1)) for s in (-1, 1) for i in range(4))
    return at(B5OX, B5OY, out + carapace() + brow_and_fangs() + shut_eyes())


def boss5_attack(k):
    out = ""
    for (x, h) in ((-160, 90), (-60, 120), (60, 110), (160, 85)):
        out += f'<path d="M{f(x)},{f(-280 - (k % 2) * 10)} l0,{f(-h)}" stroke="#ffffff" stroke-width="8" stroke-linecap="round" opacity="0.7"/>'
    out += "".join(leg(s, i, 22 + (k % 2) * 6) for s in (-1, 1) for i in range(4))
    out += carapace() + brow_and_fangs(spread=1.0)
    for (x, y, r) in ((-38, EYES_DY, 22), (38, EYES_DY, 22), (-80, EYES_DY - 12, 13), (80, EYES_DY - 12, 13)):
        out += vol(circle_d(x, y, r), "#ff5a5a", "#ffb3b3", "#b31717", a=1, b=2, sw=4)
    return at(B5OX, B5OY, out)


def boss5_idle(k):
    breathe = 0.02 * math.sin(k * math.pi / 2)
    out = "".join(leg(s, i, 0, tuck=0.55) for s in (-1, 1) for i in range(4))
    out += carapace(breathe=breathe) + brow_and_fangs()
    return at(B5OX, B5OY, out)


def boss5_eyes():
    out = ""
    for (x, y, r) in ((-38, 0, 24), (38, 0, 24), (-80, -12, 14), (80, -12, 14), (-14, -30, 10), (14, -30, 10)):
        out += f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r + 6)}" fill="{RED}" opacity="0.35"/>'
        out += vol(circle_d(x, y, r), *EYE, a=2, b=4, sw=5)
        out += f'<ellipse cx="{f(x + 2)}" cy="{f(y + 1)}" rx="{f(r * 0.35)}" ry="{f(r * 0.7)}" fill="{INK}"/>'
        out += f'<circle cx="{f(x - r * 0.35)}" cy="{f(y - r * 0.4)}" r="{f(r * 0.22)}" fill="#ffffff"/>'
    return at(110, 50, out)


def venom(k):
    wob = (0, 2, -2)[k]
    d = f"M0,26 C-12,10 {f(-10 + wob)},-10 0,-26 C{f(10 + wob)},-10 12,10 0,26 Z"
    out = f'<ellipse cx="0" cy="4" rx="16" ry="26" fill="{VENOM[0]}" opacity="0.3"/>'
    out += vol(d, *VENOM, a=1, b=3, sw=4)
    out += f'<circle cx="-3" cy="{f(8 + wob)}" r="4" fill="#ffffff" opacity="0.8"/>'
    return at(20, 30, out)


def spiderling(k, flying=False):
    """A small spider of the brood, head down; `flying` gives it little wings."""
    swing = (0, 8, 0, -8)[k]
    out = ""
    if flying:
        for s in (-1, 1):
            out += vol(ellipse_d(s * 26, -14 - (k % 2) * 4, 22, 12), "#d8f6ff", "#ffffff", "#a0d0e0", a=1, b=2, sw=3)
    for s in (-1, 1):
        for i in range(4):
            a = math.radians(-50 + 33 * i + swing * (1 if i % 2 else -1))
            x1, y1 = s * 14 * math.cos(a), 14 * math.sin(a)
            x2, y2 = s * 34 * math.cos(a), 6 + 34 * math.sin(a)
            out += f'<path d="M{f(x1)},{f(y1)} L{f(x2)},{f(y2 - 8)} L{f(x2 + s * 4)},{f(y2 + 6)}" fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>'
            out += f'<path d="M{f(x1)},{f(y1)} L{f(x2)},{f(y2 - 8)} L{f(x2 + s * 4)},{f(y2 + 6)}" fill="none" stroke="{LEG[0]}" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>'
    out += vol(circle_d(0, -10, 16), *VIOLET, a=2, b=3, sw=4)
    out += vol(circle_d(0, 10, 13), *SHELL, a=2, b=3, sw=4)
    for s in (-1, 1):
        out += f'<circle cx="{f(s * 5)}" cy="14" r="4" fill="{EYE[0]}" {ink(2)}/>'
        out += vol(poly_d([(s * 3, 21), (s * 8, 21), (s * 5, 29)]), *FANG, a=0, b=1, sw=2)
    return at(45, 45, out)


def child_shot():
    d = "M0,16 C-8,6 -8,-6 -6,-12 C-4,-18 4,-18 6,-12 C8,-6 8,6 0,16 Z"
    return at(12, 20, vol(d, *VENOM, a=1, b=3, sw=3))


def invisible(w, h):
    return f'<rect x="0" y="0" width="{w}" height="{h}" fill="#ffffff" fill-opacity="0"/>'


def rows(one):
    body_mask = ("ellipse", [180, 90, 580, 480])
    one("sBoss5", B5W, B5H, boss5, [B5OX, B5OY], body_mask, n=4)
    one("sBoss5Walk", B5W, B5H, boss5_walk, [B5OX, B5OY], body_mask, n=4)
    one("sBoss5Attack", B5W, B5H, boss5_attack, [B5OX, B5OY], body_mask, n=4)
    # crouched, it swallows bullets above its eyes, which stay open to the ship's fire below
    one("sBoss5Idle", B5W, B5H, boss5_idle, [B5OX, B5OY], ("ellipse", [170, 40, 590, 370]), n=4)
    # the armour: the shell and abdomen above the eyes, from the boss's own origin
    one("sBoss5Collision", B5W, B5H, lambda k: invisible(B5W, B5H), [B5OX, B5OY], ("ellipse", [190, 90, 570, 380]))
    one("sBoss5Eyes", 220, 100, lambda k: boss5_eyes(), [110, 50], ("box", [16, 10, 204, 84]))
    one("sBoss5Bul", 40, 60, venom, [20, 30], ("ellipse", [8, 6, 32, 56]), n=3)
    one("sBoss5ChildRot", 90, 90, lambda k: spiderling(k), [45, 45], ("ellipse", [14, 14, 76, 76]), n=4)
    one("sBoss5Child", 90, 90, lambda k: spiderling(k, flying=True), [45, 45], ("ellipse", [14, 14, 76, 76]), n=4)
    one("sBoss5ChildBul", 24, 40, lambda k: child_shot(), [12, 20], ("ellipse", [4, 4, 20, 36]))
