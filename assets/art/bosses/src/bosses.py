"""The bosses' pictures and the boss bar: python3 bosses.py (writes ../*.svg and ../manifest.json).

Bosses 2 and 3 are drawn by platforms.py, boss 5 by boss5.py. Boss 1 is a horned, bat-winged beast seen from above, drawn around its origin (the instance's
position): its eyes are a picture of their own (the weak spot, which the game places 86 px below the
origin), so the body shows shut lids where they sit, and the charge form's roaring face has angry
slits instead, for no eyes can be hit while it charges. Its shots start 256 px above the origin and
are drawn behind the body, so they drop out from under its jaw. Needs nothing but Python.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "player", "src"))
from plib import *  # noqa: E402,F401
import ui  # noqa: E402
import platforms  # noqa: E402
import boss5  # noqa: E402

FOLDER = "bosses"

PURPLE = ("#7d46b0", "#a677d6", "#542a80")
BELLY = ("#9a68c8", "#c49ee8", "#7446a0")
WING = ("#b0407a", "#d8709e", "#7a2452")
BONE = ("#efe2c0", "#fffbe8", "#c9b88e")
SOCKET = ("#3b1f5c", "#56307e", "#26123e")
YELLOW = ("#ffe04a", "#fff3a0", "#e0a800")
MOUTH = "#3a0f2a"
TONGUE = ("#ff5a7a", "#ff9ab0", "#c8304f")
FIRE = ("#ff4fa0", "#ffb0dc", "#c21d6e")
BAR = ("#b04cff", "#d99bff", "#7a22c0")
WHITE = "#ffffff"
RED = "#ff2d55"


def at(ox, oy, body):
    return f'<g transform="translate({f(ox)},{f(oy)})">{body}</g>'


def path_pts(pts):
    return poly_d(pts)


# ---------------------------------------------------------------- boss 1
B1W, B1H, B1OX, B1OY = 780, 560, 390, 315
EYES_DY = 86


def wing(side, lift):
    """A bat wing from the shoulder; `lift` raises the outer edge (flapping)."""
    s = side
    S, E, T = (165, -80), (292, -222 - lift), (382, -172 - lift * 1.3)
    P = [(374, -22 - lift * 0.9), (318, 44 - lift * 0.6), (246, 72 - lift * 0.3)]
    end = (175, 40)

    def pt(p):
        return f"{f(p[0] * s)},{f(p[1])}"

    def scallop(a, b):
        # the membrane sags in toward the elbow between two finger tips
        cx, cy = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        cx, cy = cx + (E[0] - cx) * 0.28, cy + (E[1] - cy) * 0.28
        return f" Q{pt((cx, cy))} {pt(b)}"

    d = f"M{pt(S)} L{pt(E)} L{pt(T)}" + scallop(T, P[0]) + scallop(P[0], P[1]) + scallop(P[1], P[2]) + scallop(P[2], end) + " Z"
    out = vol(d, *WING, a=5, b=9, sw=6)
    for b in P:
        out += f'<path d="M{pt(E)} L{pt(b)}" fill="none" stroke="{WING[2]}" stroke-width="6" stroke-linecap="round"/>'
    out += f'<path d="M{pt(S)} L{pt(E)} L{pt(T)}" fill="none" {ink(9)}/>'
    out += vol(circle_d(E[0] * s, E[1], 9), *BONE, a=1, b=2, sw=4)
    return out


def horn(side):
    s = side
    d = (f"M{f(-78 * s)},{f(-205)} C{f(-120 * s)},{f(-250)} {f(-165 * s)},{f(-270)} {f(-205 * s)},{f(-305)} "
         f"C{f(-190 * s)},{f(-255)} {f(-165 * s)},{f(-215)} {f(-135 * s)},{f(-178)} Z")
    return vol(d, *BONE, a=3, b=5, sw=6)


def spikes():
    out = ""
    for k, a in enumerate((-128, -108, -90, -72, -52)):
        r = math.radians(a)
        bx, by = 228 * math.cos(r), -10 + 215 * math.sin(r)
        tx, ty = 268 * math.cos(r), -10 + 258 * math.sin(r)
        nx, ny = -math.sin(r) * 16, math.cos(r) * 16
        out += vol(path_pts([(bx - nx, by - ny), (tx, ty), (bx + nx, by + ny)]), *BONE, a=2, b=4, sw=5)
    return out


def body_base(lift):
    out = wing(-1, lift) + wing(1, lift)
    out += horn(1) + horn(-1)
    out += spikes()
    out += vol(ellipse_d(0, -10, 222, 218), *PURPLE, a=8, b=14, sw=7)
    # spots on the back, a darker crest down the middle
    for (sx, sy, rx, ry) in ((-150, -95, 26, 18), (-118, -150, 16, 11), (152, -92, 24, 17), (120, -148, 15, 10),
                             (-185, 20, 14, 20), (186, 18, 14, 20)):
        out += f'<ellipse cx="{f(sx)}" cy="{f(sy)}" rx="{f(rx)}" ry="{f(ry)}" fill="{PURPLE[2]}" opacity="0.8"/>'
    out += f'<path d="M0,-225 C-30,-170 -30,-110 0,-60 C30,-110 30,-170 0,-225 Z" fill="{PURPLE[2]}" opacity="0.55"/>'
    out += vol(ellipse_d(0, 112, 178, 108), *BELLY, a=4, b=8, sw=5)
    # cheeks
    for s in (-1, 1):
        out += f'<ellipse cx="{f(140 * s)}" cy="128" rx="24" ry="14" fill="#ff7fb0" opacity="0.7"/>'
    # the brow ridge over the eyes
    brow = path_pts([(-128, 34), (-12, 64), (0, 54), (12, 64), (128, 34), (122, 18), (0, 38), (-122, 18)])
    out += vol(brow, *SOCKET, a=2, b=4, sw=5)
    return out


def shut_lids():
    out = ""
    for s in (-1, 1):
        cx = 55 * s
        out += vol(ellipse_d(cx, EYES_DY, 48, 42), *SOCKET, a=3, b=6, sw=6)
        out += f'<path d="M{f(cx - 36)},{f(EYES_DY + 4)} Q{f(cx)},{f(EYES_DY + 26)} {f(cx + 36)},{f(EYES_DY + 4)}" fill="none" {ink(5)}/>'
        for k in (-1, 0, 1):
            out += (f'<path d="M{f(cx + 18 * k)},{f(EYES_DY + 15 + (4 if k == 0 else 0))} l{f(4 * k)},10" '
                    f'fill="none" {ink(4)}/>')
    return out


def angry_slits():
    out = ""
    for s in (-1, 1):
        cx = 55 * s
        out += vol(ellipse_d(cx, EYES_DY, 48, 42), *SOCKET, a=3, b=6, sw=6)
        slit = path_pts([(cx - 38 * s, EYES_DY - 12), (cx + 38 * s, EYES_DY + 8), (cx + 30 * s, EYES_DY + 20), (cx - 36 * s, EYES_DY + 2)])
        out += f'<path d="{slit}" fill="{RED}" opacity="0.55" transform="translate(0,2) scale(1)"/>'
        out += vol(slit, YELLOW[0], YELLOW[1], YELLOW[2], a=1, b=2, sw=4)
    return out


def fangs(y, n_side, down=True, spread=34):
    out = ""
    for k in range(-n_side, n_side + 1):
        if k == 0:
            continue
        x = k * spread - (spread / 2 if k > 0 else -spread / 2)
        h = 22 if abs(k) == 1 else 16
        tip = y + h if down else y - h
        out += vol(path_pts([(x - 10, y), (x, tip), (x + 10, y)]), WHITE, "#ffffff", "#d8d0e0", a=1, b=2, sw=4)
    return out


def grin():
    d = "M-108,150 Q0,232 108,150 Q0,186 -108,150 Z"
    out = f'<path d="{d}" fill="{MOUTH}" {ink(6)}/>'
    out += fangs(166, 2)
    return out


def roar():
    out = vol(ellipse_d(0, 168, 100, 64), MOUTH, "#5a1f44", "#22081a", a=2, b=4, sw=7)
    out += vol(ellipse_d(0, 196, 52, 24), *TONGUE, a=2, b=4, sw=4)
    out += fangs(110, 2, down=True)
    out += fangs(226, 2, down=False)
    return out


def boss1(k):
    lift = (0, 30, 56, 28)[k]
    return at(B1OX, B1OY, body_base(lift) + shut_lids() + grin())


def boss1_attack(k):
    lift = (50, 70, 84, 66)[k]
    out = ""
    # the rush of the charge: streaks above it
    for (x, h) in ((-150, 70), (-60, 110), (40, 90), (130, 75)):
        out += f'<path d="M{f(x)},{f(-238 - (k % 2) * 8)} l0,{f(-h)}" stroke="#ffffff" stroke-width="8" stroke-linecap="round" opacity="0.7"/>'
    out += body_base(lift) + angry_slits() + roar()
    return at(B1OX, B1OY, out)


def boss1_eyes():
    out = ""
    for s in (-1, 1):
        cx = 55 * s
        out += f'<ellipse cx="{f(cx)}" cy="0" rx="54" ry="50" fill="{RED}" opacity="0.35"/>'
        out += vol(ellipse_d(cx, 0, 46, 42), *YELLOW, a=3, b=6, sw=6)
        out += f'<ellipse cx="{f(cx + 6)}" cy="2" rx="22" ry="28" fill="{RED}" {ink(4)}/>'
        out += f'<ellipse cx="{f(cx + 8)}" cy="2" rx="6" ry="22" fill="{INK}"/>'
        out += f'<ellipse cx="{f(cx - 16)}" cy="-18" rx="11" ry="7" fill="#ffffff" transform="rotate(-30 {f(cx - 16)} -18)"/>'
    return at(120, 60, out)


def boss1_shot():
    out = f'<circle cx="0" cy="0" r="30" fill="{FIRE[0]}" opacity="0.35"/>'
    out += vol(star_d(0, 0, 29, 17, 7), *FIRE, a=2, b=4, sw=4)
    out += vol(circle_d(0, 0, 12), "#ffe0f2", "#ffffff", "#ff9ad0", a=1, b=2, sw=3)
    return at(32, 32, out)


def child(k):
    lift = (0, 10, 18, 8)[k]
    out = ""
    for s in (-1, 1):
        pts = [(22 * s, -8), (52 * s, -30 - lift), (70 * s, -18 - lift), (64 * s, 6 - lift * 0.5), (50 * s, 0), (40 * s, 14), (24 * s, 10)]
        out += vol(path_pts(pts), *WING, a=2, b=4, sw=4)
        out += vol(path_pts([(12 * s, -24), (24 * s, -44), (24 * s, -20)]), *BONE, a=1, b=2, sw=3)
    out += vol(circle_d(0, 0, 30), *PURPLE, a=3, b=6, sw=5)
    out += vol(ellipse_d(0, -2, 15, 14), *YELLOW, a=1, b=3, sw=4)
    out += f'<ellipse cx="2" cy="-1" rx="5" ry="10" fill="{RED}"/><ellipse cx="3" cy="-1" rx="2" ry="8" fill="{INK}"/>'
    out += f'<path d="M-12,17 Q0,26 12,17" fill="{MOUTH}" {ink(3)}/>'
    out += vol(path_pts([(-7, 18), (-4, 26), (-1, 19)]), WHITE, WHITE, "#d8d0e0", a=0, b=1, sw=2)
    out += vol(path_pts([(1, 19), (4, 26), (7, 18)]), WHITE, WHITE, "#d8d0e0", a=0, b=1, sw=2)
    return at(75, 55, out)


def child_shot():
    d = "M0,18 C-10,6 -10,-6 -8,-12 C-5,-20 5,-20 8,-12 C10,-6 10,6 0,18 Z"
    return at(14, 22, vol(d, *FIRE, a=1, b=3, sw=3))


# The burst of the fallen beast: a white flash, then fireballs that go off one after another over
# the whole body, scraps of its hide and horns thrown out, a shock ring and smoke that thins away.
# The frame's centre lies BLAST_LIFT above the origin, because the burst starts at the eyes, which sit
# low on the body; at the game's scale of 2.5 it so covers the beast from horns to jaw.
BLAST_W, BLAST_N, BLAST_LIFT = 400, 14, 40
FIREBALL = (("#ff9f1c", "#ffc65c", "#e8551f"), ("#ffd23f", "#fff3a6", "#ff9f1c"), ("#fff3b0", "#ffffff", "#ffd84a"))
SMOKE = ("#8b7f9e", "#b3a9c4", "#5e5570")
# (x, y, radius, first frame) of each fireball, about the burst's centre
BLAST_BURSTS = ((0, 0, 78, 0), (-78, -42, 50, 1), (80, -30, 52, 2), (-48, 56, 46, 3), (66, 60, 44, 4),
                (0, -92, 48, 5), (-112, 14, 40, 6), (112, 20, 40, 7))
BLAST_LIFE = 7


def scallop_d(cx, cy, r, n=9, bump=0.1, phase=0.0):
    """A cartoon cloud's outline: a circle of n bulges."""
    pts = [(cx + r * math.cos(2 * math.pi * (i + phase) / n), cy + r * math.sin(2 * math.pi * (i + phase) / n))
           for i in range(n)]
    d = f"M{f(pts[0][0])},{f(pts[0][1])}"
    for i in range(n):
        p, q = pts[i], pts[(i + 1) % n]
        mx, my = (p[0] + q[0]) / 2 - cx, (p[1] + q[1]) / 2 - cy
        ln = math.hypot(mx, my) or 1
        d += f" Q{f(cx + mx + mx / ln * r * bump * 2)},{f(cy + my + my / ln * r * bump * 2)} {f(q[0])},{f(q[1])}"
    return d + " Z"


def fireball(x, y, r, age, seed):
    """One fireball at its age (0 .. BLAST_LIFE - 1): it swells and burns, then is smoke that shrinks."""
    t = age / (BLAST_LIFE - 1)
    out = ""
    if t < 0.55:
        grow = 0.6 + 0.4 * min(1, t / 0.3)
        for layer, pal in enumerate(FIREBALL):
            rr = r * grow * (1 - 0.3 * layer)
            out += vol(scallop_d(x, y, rr, 10, 0.09, seed + layer), *pal, a=2, b=4, sw=5, outline=layer == 0)
    else:
        u = (t - 0.55) / 0.45
        for j in range(3):
            a = 2 * math.pi * j / 3 + seed
            rr = r * 0.55 * (1 - u * 0.85)
            if rr > 3:
                out += vol(scallop_d(x + r * 0.45 * math.cos(a), y + r * 0.45 * math.sin(a) - 12 * u, rr, 7, 0.1, seed + j),
                           *SMOKE, a=2, b=3, sw=4)
    return out


def scrap(x, y, s, turn, pal):
    """A scrap of the beast thrown out by the burst: a pointed chip turned along its flight."""
    pts = [(x + 1.6 * s * math.cos(turn), y + 1.6 * s * math.sin(turn)),
           (x + s * math.cos(turn + 2.3), y + s * math.sin(turn + 2.3)),
           (x + 0.5 * s * math.cos(turn + math.pi), y + 0.5 * s * math.sin(turn + math.pi)),
           (x + s * math.cos(turn - 2.3), y + s * math.sin(turn - 2.3))]
    return vol(path_pts(pts), *pal, a=1, b=2, sw=3)


def blast(k):
    t = k / (BLAST_N - 1)
    out = ""
    # the shock ring, thinning as it spreads
    if 1 <= k <= 9:
        u = (k - 1) / 8
        rr = 70 + 120 * u
        out += (f'<circle cx="0" cy="0" r="{f(rr)}" fill="none" stroke="{INK}" stroke-width="{f(16 * (1 - u) + 5)}" '
                f'opacity="{f(1 - u * 0.7)}"/>')
        out += (f'<circle cx="0" cy="0" r="{f(rr)}" fill="none" stroke="{FIRE[1]}" stroke-width="{f(10 * (1 - u) + 2)}" '
                f'opacity="{f(1 - u * 0.7)}"/>')
    # fireballs, the later ones drawn under the earlier, so the first burst stays in front
    for j in reversed(range(len(BLAST_BURSTS))):
        x, y, r, first = BLAST_BURSTS[j]
        if 0 <= k - first < BLAST_LIFE:
            out += fireball(x, y, r, k - first, j * 0.37)
    # scraps of purple hide and of horn, flung out and spinning
    if 1 <= k <= BLAST_N - 3:
        u = (k - 1) / (BLAST_N - 4)
        for j in range(12):
            a = 2 * math.pi * j / 12 + 0.3 * math.sin(j * 2.1)
            dist = 40 + 150 * u ** 0.7 * (0.85 + 0.3 * ((j * 7) % 5) / 4)
            s = (13 if j % 3 else 10) * (1 - 0.5 * u)
            out += scrap(dist * math.cos(a), dist * math.sin(a), s, a + k * 0.7 * (1 if j % 2 else -1),
                         BONE if j % 3 == 0 else PURPLE)
    # the flash of the first frames, over everything
    if k <= 1:
        r = 150 if k == 0 else 110
        out += f'<path d="{sparkle_d(0, 0, r, r * 0.22)}" fill="#fff3a6" {ink(6)}/>'
        out += f'<circle cx="0" cy="0" r="{f(r * 0.4)}" fill="#ffffff"/>'
    return at(BLAST_W / 2, BLAST_W / 2, out)


def invisible(w, h):
    return f'<rect x="0" y="0" width="{w}" height="{h}" fill="#ffffff" fill-opacity="0"/>'


def skull_icon():
    out = horn_icon(-1) + horn_icon(1)
    out += vol(circle_d(46, 52, 30), *PURPLE, a=3, b=6, sw=5)
    for s in (-1, 1):
        out += vol(ellipse_d(46 + 11 * s, 50, 9, 8), *YELLOW, a=1, b=2, sw=3)
        out += f'<ellipse cx="{f(47 + 11 * s)}" cy="50" rx="2" ry="6" fill="{INK}"/>'
    out += f'<path d="M32,66 Q46,78 60,66" fill="{MOUTH}" {ink(3)}/>'
    return out


def horn_icon(s):
    return vol(path_pts([(46 + 14 * s, 26), (46 + 34 * s, 6), (46 + 26 * s, 32)]), *BONE, a=1, b=2, sw=4)


def health_boss():
    s = ui.V(rrect_d(64, 28, 376, 78, 25), ui.CREAM, a=3, b=5)
    s += f'<path d="{rrect_d(88, 37, 366, 68, 10)}" fill="#3a2d4d" {ink(4)}/>'
    s += '<path d="M94,44 H360" stroke="#2a2038" stroke-width="4" stroke-linecap="round"/>'
    return s + skull_icon()


def health_boss_fill():
    return (f'<rect x="0" y="0" width="268" height="21" fill="{BAR[0]}"/>'
            f'<rect x="0" y="0" width="268" height="6" fill="{BAR[1]}"/>'
            f'<rect x="0" y="15" width="268" height="6" fill="{BAR[2]}"/>'
            '<rect x="0" y="3" width="268" height="2" fill="#ffffff" opacity="0.6"/>')


def main():
    rows = []

    def one(name, w, h, body, origin, mask=None, n=1):
        reset_ids()
        write(FOLDER, name, frames(w, h, [body(k) for k in range(n)]))
        rows.append(dict(name=name, frames=n, w=w, h=h, origin=origin, mask=mask))

    one("sBoss1", B1W, B1H, boss1, [B1OX, B1OY], ("ellipse", [150, 83, 630, 530]), n=4)
    one("sBoss1Attack", B1W, B1H, boss1_attack, [B1OX, B1OY], ("ellipse", [150, 83, 630, 530]), n=4)
    # the armour: the upper body above the eyes, from its own origin 20 px above the boss's
    one("sBoss1Collision", 500, 300, lambda k: invisible(500, 300), [250, 215], ("box", [20, 0, 480, 275]))
    one("sBoss1Eyes", 240, 120, lambda k: boss1_eyes(), [120, 60], ("box", [8, 14, 232, 106]))
    one("sBoss1Bul", 64, 64, lambda k: boss1_shot(), [32, 32], ("ellipse", [12, 12, 52, 52]))
    one("sBoss1Child", 150, 110, child, [75, 55], ("ellipse", [40, 22, 110, 88]), n=4)
    one("sBoss1ChildBul", 28, 44, lambda k: child_shot(), [14, 22], ("ellipse", [4, 6, 24, 40]))
    one("sBossBlast", BLAST_W, BLAST_W, blast, [BLAST_W // 2, BLAST_W // 2 + BLAST_LIFT], None, n=BLAST_N)
    one("sBossWall", 64, 512, lambda k: invisible(64, 512), [0, 0], ("box", [0, 0, 64, 512]))
    one("sHealthBoss", 380, 96, lambda k: health_boss(), [0, 0])
    one("sHealthBossFull", 268, 21, lambda k: health_boss_fill(), [0, 0])
    platforms.rows(one)
    boss5.rows(one)
    manifest(FOLDER, rows)


if __name__ == "__main__":
    main()
