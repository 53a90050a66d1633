"""Bosses 2 and 3, the gun platforms, seen from above: imported by bosses.py, which writes them.

Boss 2 is a hovering steel war-barge: a riveted hull on four jet pods, a command dome whose warning
lamps (sBoss2Color, drawn 49 px above the origin) blink, two long-barrelled side guns hung 133 px
left and right and 108 px down, and a triple-barrelled middle gun 70 px down that is shuttered
until the side guns are gone. Its side guns fire from 200 px below their pivot; the middle gun from
80 px below (its centre barrel) and 194 px (its twin barrels, 24 px either side).

Each platform's body (its mask) is its hull: the lower it reaches, the earlier the platform
arrives, and so the higher in the view it settles, as the view climbs on for 70 (75) frames after.

Boss 3 is a wider red-and-bronze fortress with a reactor core in its middle (the middle gun, at the
boss's own position), three ball turrets along its front
106 px down, and a laser lens under the core's right (the laser leaves 20 px right, 141 px down).
"""
import math

from plib import *  # noqa: F401,F403

STEEL = ("#8193a8", "#b5c4d6", "#56657a")
DARK_STEEL = ("#4d5a6c", "#6d7c90", "#323c4a")
HAZARD = ("#ffc93c", "#ffe28a", "#d99a00")
GLOW = ("#5ff2ff", "#c8fbff", "#1fb4d6")
RUST = ("#c0462f", "#e2745a", "#8a2a1a")
BRONZE = ("#c8903c", "#e8bb6e", "#8e5f1e")
SOOT = ("#3a3434", "#5a5050", "#221e1e")
CORE = ("#ff4f6e", "#ffb0bf", "#b81d3c")
LAMP_ON = ("#ff3b30", "#ffb3ad", "#b31710")
SHOT_HOT = ("#fff27a", "#ffffff", "#ffb21f")


def at(ox, oy, body):
    return f'<g transform="translate({f(ox)},{f(oy)})">{body}</g>'


def rivets(pts, r=5):
    return "".join(f'<circle cx="{f(x)}" cy="{f(y)}" r="{r}" fill="{STEEL[1]}" {ink(2)}/>' for x, y in pts)


def jet(x, y, r, k):
    """A hover jet pod; its glow breathes over the frames."""
    glow = r * (1.25 + 0.12 * math.sin(k * math.pi / 2))
    out = f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(glow)}" fill="{GLOW[0]}" opacity="0.35"/>'
    out += vol(circle_d(x, y, r), *DARK_STEEL, a=3, b=5, sw=5)
    out += vol(circle_d(x, y, r * 0.55), *GLOW, a=2, b=3, sw=3)
    return out


def hazard_stripes(x0, y0, x1, y1, n):
    out = vol(rrect_d(x0, y0, x1, y1, 6), *HAZARD, a=2, b=3, sw=4)
    w = (x1 - x0) / n
    for i in range(0, n, 2):
        out += f'<path d="{poly_d([(x0 + i * w + 6, y1 - 2), (x0 + (i + 1) * w + 6, y0 + 2), (x0 + (i + 2) * w - 2, y0 + 2), (x0 + (i + 1) * w - 2, y1 - 2)])}" fill="{INK}" opacity="0.8"/>'
    return out


# ---------------------------------------------------------------- boss 2
B2W, B2H, B2OX, B2OY = 500, 380, 250, 200


def boss2(k):
    out = ""
    for (x, y) in ((-170, -120), (170, -120), (-180, 70), (180, 70)):
        out += jet(x, y, 42, k)
    hull = poly_d([(-120, -175), (120, -175), (205, -95), (215, 60), (150, 130), (-150, 130), (-215, 60), (-205, -95)])
    out += vol(hull, *STEEL, a=8, b=14, sw=8)
    deck = poly_d([(-95, -140), (95, -140), (160, -80), (165, 40), (115, 95), (-115, 95), (-165, 40), (-160, -80)])
    out += vol(deck, *DARK_STEEL, a=4, b=8, sw=5)
    # armour plates and their seams
    for x in (-110, 110):
        out += vol(rrect_d(x - 40, -100, x + 40, 40, 10), *STEEL, a=3, b=6, sw=4)
        out += f'<path d="M{f(x - 26)},-70 H{f(x + 26)} M{f(x - 26)},-30 H{f(x + 26)} M{f(x - 26)},10 H{f(x + 26)}" stroke="{STEEL[2]}" stroke-width="5" stroke-linecap="round"/>'
    out += hazard_stripes(-90, 100, 90, 124, 8)
    # the command dome, with the lamps' sockets 49 px above the origin
    out += vol(ellipse_d(0, -40, 74, 62), *DARK_STEEL, a=4, b=6, sw=6)
    out += vol(ellipse_d(0, -52, 50, 36), *GLOW, a=3, b=5, sw=5)
    out += f'<path d="M-30,-66 Q-12,-80 12,-74" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round" opacity="0.8"/>'
    for s in (-1, 1):
        out += f'<circle cx="{f(38 * s)}" cy="-49" r="13" fill="#5a1010" {ink(4)}/>'
    out += rivets([(-180, -90), (180, -90), (-190, 40), (190, 40), (-100, -160), (100, -160), (-130, 115), (130, 115)])
    # the middle gun's bay below the dome
    out += vol(rrect_d(-58, 36, 58, 108, 12), *SOOT, a=2, b=4, sw=5)
    return at(B2OX, B2OY, out)


def boss2_light():
    out = ""
    for s in (-1, 1):
        out += f'<circle cx="{f(60 + 38 * s)}" cy="20" r="22" fill="{LAMP_ON[0]}" opacity="0.45"/>'
        out += vol(circle_d(60 + 38 * s, 20, 12), *LAMP_ON, a=2, b=3, sw=3)
        out += f'<circle cx="{f(56 + 38 * s)}" cy="16" r="4" fill="#ffffff"/>'
    return out


def long_barrel(x, top, length, w, broken=False):
    out = vol(rrect_d(x - w / 2, top, x + w / 2, top + length, w / 3), *DARK_STEEL, a=2, b=4, sw=5)
    if broken:
        tip = top + length * 0.55
        out = vol(poly_d([(x - w / 2, top), (x + w / 2, top), (x + w / 2, tip - 10), (x + 4, tip + 8), (x - 6, tip - 6), (x - w / 2, tip + 4)]),
                  *SOOT, a=2, b=4, sw=5)
        return out
    for j in range(3):
        yy = top + length * (0.35 + 0.2 * j)
        out += f'<path d="M{f(x - w / 2 + 3)},{f(yy)} H{f(x + w / 2 - 3)}" stroke="{DARK_STEEL[2]}" stroke-width="4"/>'
    out += vol(rrect_d(x - w / 2 - 5, top + length - 22, x + w / 2 + 5, top + length, 5), *STEEL, a=2, b=3, sw=5)
    out += f'<ellipse cx="{f(x)}" cy="{f(top + length - 4)}" rx="{f(w / 2 - 3)}" ry="4" fill="{INK}"/>'
    return out


SG_W, SG_H, SG_OX, SG_OY = 110, 250, 55, 40


def side_gun2(side, broken=False):
    out = ""
    if broken:
        out += long_barrel(5, 10, 190, 30, broken=True)
        out += vol(ngon_d(0, 0, 44, 8), *SOOT, a=3, b=5, sw=6)
        out += vol(ngon_d(0, 0, 26, 8), *RUST, a=2, b=3, sw=4)
        for (x, y, r) in ((-14, -8, 10), (12, 10, 8)):
            out += f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="{INK}" opacity="0.7"/>'
        return at(SG_OX, SG_OY, out)
    out += long_barrel(5, 10, 190, 30)
    out += vol(ngon_d(0, 0, 44, 8), *STEEL, a=4, b=6, sw=6)
    out += vol(circle_d(0, 0, 26), *DARK_STEEL, a=2, b=4, sw=4)
    out += vol(circle_d(-8 * side, -6, 9), *LAMP_ON, a=1, b=2, sw=3)
    out += rivets([(-30, -30), (30, -30), (-30, 30), (30, 30)], r=4)
    return at(SG_OX, SG_OY, out)


def ngon_d(cx, cy, r, n, rot=22.5):
    return poly_d([(cx + r * math.cos(math.radians(rot + 360 * i / n)), cy + r * math.sin(math.radians(rot + 360 * i / n)))
                   for i in range(n)])


MG_W, MG_H, MG_OX, MG_OY = 150, 240, 75, 40


def middle_gun2():
    out = long_barrel(-24, 0, 176, 24) + long_barrel(24, 0, 176, 24)
    out += long_barrel(0, 10, 62, 34)
    out += vol(rrect_d(-56, -30, 56, 22, 16), *STEEL, a=3, b=5, sw=6)
    out += hazard_stripes(-44, -18, 44, 6, 6)
    return at(MG_OX, MG_OY, out)


def side_bul2():
    out = f'<rect x="2" y="0" width="16" height="64" rx="8" fill="{SHOT_HOT[2]}" opacity="0.45"/>'
    out += vol(rrect_d(4, 14, 16, 64, 6), *SHOT_HOT, a=1, b=2, sw=3)
    return out


def mid_bul2():
    out = f'<circle cx="22" cy="22" r="21" fill="{CORE[0]}" opacity="0.35"/>'
    out += vol(circle_d(22, 22, 14), *CORE, a=2, b=3, sw=4)
    out += '<circle cx="18" cy="18" r="4" fill="#ffffff"/>'
    return out


# ---------------------------------------------------------------- boss 3
B3W, B3H, B3OX, B3OY = 660, 400, 330, 200


def boss3(k):
    out = ""
    for (x, y) in ((-260, -110), (260, -110), (-270, 80), (270, 80), (0, -170)):
        out += jet(x, y, 38, k)
    hull = poly_d([(-170, -170), (170, -170), (290, -70), (300, 70), (240, 140), (-240, 140), (-300, 70), (-290, -70)])
    out += vol(hull, *RUST, a=8, b=14, sw=8)
    inner = poly_d([(-140, -140), (140, -140), (245, -55), (250, 50), (200, 100), (-200, 100), (-250, 50), (-245, -55)])
    out += vol(inner, *BRONZE, a=4, b=8, sw=5)
    # towers at the corners and a crest of spikes along the back
    for s in (-1, 1):
        out += vol(ngon_d(200 * s, -40, 46, 6, 0), *RUST, a=3, b=5, sw=5)
        out += vol(circle_d(200 * s, -40, 20), *SOOT, a=2, b=3, sw=4)
        out += vol(circle_d(200 * s, -40, 9), *CORE, a=1, b=2, sw=3)
    for x in (-90, -45, 0, 45, 90):
        out += vol(poly_d([(x - 16, -150), (x, -196), (x + 16, -150)]), *BRONZE, a=1, b=3, sw=4)
    # the reactor's housing, where the middle gun sits
    out += vol(circle_d(0, 0, 84), *SOOT, a=4, b=6, sw=6)
    for j in range(8):
        a = math.radians(22.5 + 45 * j)
        out += f'<path d="M{f(66 * math.cos(a))},{f(66 * math.sin(a))} L{f(88 * math.cos(a))},{f(88 * math.sin(a))}" stroke="{BRONZE[2]}" stroke-width="8" stroke-linecap="round"/>'
    # the laser lens under the core's right
    out += vol(rrect_d(-2, 110, 42, 142, 10), *SOOT, a=2, b=3, sw=4)
    out += vol(circle_d(20, 128, 11), *CORE, a=1, b=2, sw=3)
    out += hazard_stripes(-220, 108, -90, 128, 8) + hazard_stripes(90, 108, 220, 128, 8)
    out += rivets([(-270, -50), (270, -50), (-280, 60), (280, 60), (-150, -158), (150, -158)])
    return at(B3OX, B3OY, out)


SG3_W, SG3_H, SG3_OX, SG3_OY = 110, 120, 55, 50


def side_gun3(broken=False):
    out = ""
    for a in (240, 270, 300):
        r = math.radians(a)
        x, y = 46 * math.cos(r), -46 * math.sin(r)
        pal = SOOT if broken else DARK_STEEL
        if broken and a != 270:
            continue
        out += f'<path d="M0,0 L{f(x)},{f(y)}" stroke="{INK}" stroke-width="22" stroke-linecap="round"/>'
        out += f'<path d="M0,0 L{f(x)},{f(y)}" stroke="{pal[0]}" stroke-width="13" stroke-linecap="round"/>'
    out += vol(circle_d(0, 0, 34), *(SOOT if broken else BRONZE), a=3, b=5, sw=6)
    if broken:
        out += vol(circle_d(0, 0, 18), *RUST, a=2, b=3, sw=4)
        out += f'<path d="M-20,-12 L-4,2 L-14,18 M8,-20 L14,-2 L26,6" fill="none" {ink(4)}/>'
    else:
        out += vol(circle_d(0, 0, 17), *CORE, a=2, b=3, sw=4)
        out += '<circle cx="-6" cy="-6" r="5" fill="#ffffff" opacity="0.8"/>'
    return at(SG3_OX, SG3_OY, out)


# the middle gun, the reactor core, stands at the boss's origin (it is made 70 px lower, but every
# frame puts it back on the boss), clear of the side guns' balls along the front
MG3_W, MG3_H, MG3_OX, MG3_OY = 150, 150, 75, 75


def middle_gun3(k):
    out = ""
    pulse = 1 + 0.08 * math.sin(k * math.pi / 2)
    out += f'<circle cx="0" cy="0" r="{f(68 * pulse)}" fill="{CORE[0]}" opacity="0.25"/>'
    for j in range(8):
        a = math.radians(45 * j)
        x, y = 52 * math.cos(a), 52 * math.sin(a)
        out += vol(circle_d(x, y, 11), *DARK_STEEL, a=1, b=2, sw=4)
        out += f'<circle cx="{f(x)}" cy="{f(y)}" r="5" fill="{INK}"/>'
    out += vol(circle_d(0, 0, 45), *BRONZE, a=3, b=5, sw=6)
    out += vol(circle_d(0, 0, 30 * pulse), *CORE, a=2, b=4, sw=5)
    out += f'<path d="{sparkle_d(-7, -8, 14, 4)}" fill="#ffffff" opacity="0.85"/>'
    return at(MG3_OX, MG3_OY, out)


def side_bul3():
    out = f'<circle cx="12" cy="12" r="11" fill="{GLOW[0]}" opacity="0.4"/>'
    out += vol(circle_d(12, 12, 7), *GLOW, a=1, b=2, sw=3)
    return out


def mid_bul3():
    out = f'<circle cx="20" cy="20" r="19" fill="{CORE[0]}" opacity="0.35"/>'
    out += vol(star_d(20, 20, 17, 8, 4), *CORE, a=1, b=3, sw=3)
    out += '<circle cx="20" cy="20" r="5" fill="#ffffff"/>'
    return out


def laser_lens(k):
    r = 26 + 6 * (k % 2)
    out = f'<circle cx="40" cy="40" r="{f(r + 12)}" fill="{CORE[0]}" opacity="0.35"/>'
    out += f'<path d="{sparkle_d(40, 40, r + 10, 8, 45 * (k % 2))}" fill="#ffd1da"/>'
    out += vol(circle_d(40, 40, r * 0.6), "#ffffff", "#ffffff", CORE[1], a=1, b=2, sw=3)
    return out


def laser_segment(k):
    # a segment of the beam, 40 px tall before the game doubles it; neighbours overlap into one beam
    out = f'<rect x="0" y="0" width="60" height="44" fill="{CORE[0]}" opacity="0.45"/>'
    out += f'<rect x="10" y="0" width="40" height="44" fill="{CORE[1]}"/>'
    out += f'<rect x="22" y="0" width="16" height="44" fill="#ffffff"/>'
    return out


def rows(one):
    one("sBoss2", B2W, B2H, boss2, [B2OX, B2OY], ("box", [35, 25, 465, 330]), n=4)
    one("sBoss2Color", 120, 40, lambda k: boss2_light(), [60, 20])
    one("sBoss2MiddleGun", MG_W, MG_H, lambda k: middle_gun2(), [MG_OX, MG_OY], ("box", [15, 5, 135, 225]))
    one("sBoss2SideGun", SG_W, SG_H, lambda k: side_gun2(-1), [SG_OX, SG_OY], ("box", [8, 0, 102, 240]))
    one("sBoss2SideGun2", SG_W, SG_H, lambda k: side_gun2(1), [SG_OX, SG_OY], ("box", [8, 0, 102, 240]))
    one("sBoss2SideGunBlast", SG_W, SG_H, lambda k: side_gun2(-1, broken=True), [SG_OX, SG_OY])
    one("sBoss2SideGunBlast2", SG_W, SG_H, lambda k: side_gun2(1, broken=True), [SG_OX, SG_OY])
    one("sBoss2SideBul", 20, 64, lambda k: side_bul2(), [10, 32], ("box", [4, 10, 16, 64]))
    one("sBoss2MidBul", 44, 44, lambda k: mid_bul2(), [22, 22], ("ellipse", [8, 8, 36, 36]))
    one("sBoss3", B3W, B3H, boss3, [B3OX, B3OY], ("box", [30, 25, 630, 345]), n=4)
    one("sBoss3Col", B3W, B3H, lambda k: invisible(B3W, B3H), [B3OX, B3OY], ("box", [30, 25, 630, 300]))
    one("sBoss3MiddleGun", MG3_W, MG3_H, middle_gun3, [MG3_OX, MG3_OY], ("ellipse", [22, 22, 128, 128]), n=4)
    for n in ("", "2", "3"):
        one("sBoss3SideGun" + n, SG3_W, SG3_H, lambda k: side_gun3(), [SG3_OX, SG3_OY], ("ellipse", [14, 10, 96, 100]))
    for n in ("", "2", "3"):
        one("sBoss3SideGunBlast" + n, SG3_W, SG3_H, lambda k: side_gun3(broken=True), [SG3_OX, SG3_OY])
    one("sBoss3SideBul", 24, 24, lambda k: side_bul3(), [12, 12], ("ellipse", [4, 4, 20, 20]))
    one("sBoss3MidBul", 40, 40, lambda k: mid_bul3(), [20, 20], ("ellipse", [8, 8, 32, 32]))
    one("sBoss3Lazer", 80, 80, laser_lens, [40, 40], None, n=2)
    one("sBoss3LazerBul", 60, 44, laser_segment, [30, 0], ("box", [14, 0, 46, 44]), n=1)


def invisible(w, h):
    return f'<rect x="0" y="0" width="{w}" height="{h}" fill="#ffffff" fill-opacity="0"/>'
