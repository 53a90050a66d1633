"""The power buttons' icons and the powers' effects: shield, shuriken, rockets, the 301 attack, the
triple warrior, grenades, the massive guns with their flash and bullets.

    python3 powers.py

writes the SVGs and manifest.json of assets/art/powers/ (the button icons) and of
assets/art/powers/effects/ (what the powers release). Shares the outline and shading helpers of
the enemies' pictures (assets/art/enemies/src/lib.py)."""
import math, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "enemies", "src"))
from lib import *  # noqa: E402,F403

# The icons are drawn every frame of a level, with the heads-up bars; the effects only while a power
# acts, so they are a family of their own at the end of the play pages.
OUT = os.path.join(HERE, "..")
M = Manifest(OUT)
FX_OUT = os.path.join(OUT, "effects")
FX = Manifest(FX_OUT)

WHITE = "#ffffff"; YEL = "#ffd83f"; ORANGE = "#ff8a1f"; RED = "#e8382a"; HOT = "#ff5a1f"
STEEL = ("#8d9bb0", "#d5dde8", "#5b6678"); DARK_STEEL = ("#4d5668", "#8791a3", "#2e3442")
BLUE = ("#2f86e8", "#9fd0ff", "#1c5fb4"); CYAN = ("#4fd6ff", "#c9f3ff", "#1f9ccc")
GREEN = ("#5fb83a", "#b5e68f", "#3a7d22"); OLIVE = ("#6f8a2e", "#b4c96a", "#465a17")
RED_P = ("#e8382a", "#ff9a8c", "#a8201a"); GOLD = ("#ffc43a", "#fff0a8", "#d08a12")
PURPLE = ("#8a5ad8", "#cdb2ff", "#5c36a0"); SKIN = ("#f2b48a", "#ffe0c8", "#c98458")


def frames_doc(name, w, h, n):
    return Doc(w * n, h, prefix=name)


def cell(d, i, w, h):
    d.add(f'<g transform="translate({f(i * w + w / 2)},{f(h / 2)})">')


def end(d):
    d.add("</g>")


def rrect(x, y, w, h, r):
    return path(f"M{f(x + r)},{f(y)} H{f(x + w - r)} A{f(r)},{f(r)} 0 0 1 {f(x + w)},{f(y + r)} V{f(y + h - r)} "
                f"A{f(r)},{f(r)} 0 0 1 {f(x + w - r)},{f(y + h)} H{f(x + r)} A{f(r)},{f(r)} 0 0 1 {f(x)},{f(y + h - r)} "
                f"V{f(y + r)} A{f(r)},{f(r)} 0 0 1 {f(x + r)},{f(y)} Z")


def pts_path(pts):
    return path("M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts) + " Z")


# ---------------------------------------------------------------- the pieces each picture is made of
def shield_emblem(d, s=1.0):
    top, bot, half = -44 * s, 48 * s, 40 * s
    shape = path(f"M0,{f(top)} Q{f(half * 0.6)},{f(top + 10 * s)} {f(half)},{f(top + 6 * s)} "
                 f"Q{f(half + 4 * s)},{f(22 * s)} 0,{f(bot)} Q{f(-half - 4 * s)},{f(22 * s)} {f(-half)},{f(top + 6 * s)} "
                 f"Q{f(-half * 0.6)},{f(top + 10 * s)} 0,{f(top)} Z")
    part(d, shape, BLUE, (-half, top, half, bot), sw=5 * s)
    inner = path(f"M0,{f(top + 14 * s)} Q{f(half * 0.45)},{f(top + 20 * s)} {f(half * 0.7)},{f(top + 18 * s)} "
                 f"Q{f(half * 0.7)},{f(14 * s)} 0,{f(bot - 16 * s)} Z")
    flat(d, inner, "#9fd0ff", opacity="0.55")


def shuriken_shape(d, r, s=1.0, pal=STEEL):
    pts = []
    for k in range(4):
        a = math.radians(90 * k - 90)
        b = math.radians(90 * k - 45)
        pts.append((r * math.cos(a), r * math.sin(a)))
        pts.append((0.3 * r * math.cos(b), 0.3 * r * math.sin(b)))
    part(d, poly(pts), pal, (-r, -r, r, r), sw=5 * s, hl=False)
    # the bright edge of each blade
    for k in range(4):
        a = math.radians(90 * k - 90)
        b = math.radians(90 * k - 45)
        line(d, f"M{f(0.35 * r * math.cos(b))},{f(0.35 * r * math.sin(b))} L{f(0.9 * r * math.cos(a))},{f(0.9 * r * math.sin(a))}",
             sw=3 * s, col=STEEL[1])
    flat(d, circle(0, 0, 0.16 * r), DARK_STEEL[0], sw=4 * s)


def rocket_shape(d, s=1.0, flame=0):
    # nose up; body from y -70 to +40, fins at the bottom, flame below
    if flame is not None:
        fl = [34, 46, 40][flame % 3] * s
        flat(d, path(f"M{f(-12 * s)},{f(40 * s)} Q0,{f(40 * s + fl * 1.6)} {f(12 * s)},{f(40 * s)} Z"), ORANGE, sw=3 * s)
        flat(d, path(f"M{f(-6 * s)},{f(40 * s)} Q0,{f(40 * s + fl)} {f(6 * s)},{f(40 * s)} Z"), YEL)
    for side in (-1, 1):
        fin = pts_path([(side * 14 * s, 8 * s), (side * 30 * s, 34 * s), (side * 30 * s, 46 * s), (side * 12 * s, 36 * s)])
        part(d, fin, RED_P, (-30 * s, 8 * s, 30 * s, 46 * s), sw=4 * s, hl=False)
    body = path(f"M0,{f(-72 * s)} Q{f(18 * s)},{f(-48 * s)} {f(16 * s)},{f(-10 * s)} L{f(14 * s)},{f(42 * s)} "
                f"L{f(-14 * s)},{f(42 * s)} L{f(-16 * s)},{f(-10 * s)} Q{f(-18 * s)},{f(-48 * s)} 0,{f(-72 * s)} Z")
    part(d, body, ("#f4f4f8", WHITE, "#b9bccb"), (-18 * s, -72 * s, 18 * s, 42 * s), sw=4.5 * s)
    nose = path(f"M0,{f(-72 * s)} Q{f(13 * s)},{f(-56 * s)} {f(15 * s)},{f(-42 * s)} L{f(-15 * s)},{f(-42 * s)} "
                f"Q{f(-13 * s)},{f(-56 * s)} 0,{f(-72 * s)} Z")
    part(d, nose, RED_P, (-15 * s, -72 * s, 15 * s, -42 * s), sw=4 * s, hl=False)
    flat(d, circle(0, -18 * s, 7 * s), "#4fd6ff", sw=3.5 * s)


DIGITS = {  # stroke paths of the digits, in a 20 x 34 box
    "3": "M2,4 Q10,-2 17,5 Q20,12 10,16 Q21,19 17,28 Q10,36 2,30",
    "0": "M10,1 Q19,1 19,17 Q19,33 10,33 Q1,33 1,17 Q1,1 10,1 Z",
    "1": "M5,7 L12,1 L12,33 M5,33 L19,33",
}


def number(d, text, x, y, s, col=WHITE):
    for k, ch in enumerate(text):
        tr = f"translate({f(x + k * 24 * s)},{f(y)}) scale({f(s)})"
        d.add(f'<path d="{DIGITS[ch]}" fill="none" stroke="{INK}" stroke-width="{f(10)}" stroke-linecap="round" '
              f'stroke-linejoin="round" transform="{tr}"/>')
        d.add(f'<path d="{DIGITS[ch]}" fill="none" stroke="{col}" stroke-width="{f(5)}" stroke-linecap="round" '
              f'stroke-linejoin="round" transform="{tr}"/>')


def jet(d, s=1.0, flame=0):
    # a little fighter, nose up, with "301" on its wings
    if flame is not None:
        fl = [22, 30][flame % 2] * s
        for side in (-1, 1):
            flat(d, path(f"M{f(side * 12 - 6 * s)},{f(44 * s)} Q{f(side * 12)},{f(44 * s + fl)} {f(side * 12 + 6 * s)},{f(44 * s)} Z"),
                 ORANGE, sw=3 * s)
    wing = pts_path([(0, -18 * s), (58 * s, 18 * s), (58 * s, 30 * s), (0, 22 * s), (-58 * s, 30 * s), (-58 * s, 18 * s)])
    part(d, wing, PURPLE, (-58 * s, -18 * s, 58 * s, 30 * s), sw=4.5 * s, hl=False)
    tail = pts_path([(0, 24 * s), (24 * s, 46 * s), (-24 * s, 46 * s)])
    part(d, tail, PURPLE, (-24 * s, 24 * s, 24 * s, 46 * s), sw=4 * s, hl=False)
    body = path(f"M0,{f(-62 * s)} Q{f(14 * s)},{f(-40 * s)} {f(13 * s)},{f(0)} L{f(11 * s)},{f(46 * s)} L{f(-11 * s)},{f(46 * s)} "
                f"L{f(-13 * s)},0 Q{f(-14 * s)},{f(-40 * s)} 0,{f(-62 * s)} Z")
    part(d, body, ("#b49cf0", "#e8ddff", "#7c5cc8"), (-14 * s, -62 * s, 14 * s, 46 * s), sw=4.5 * s)
    flat(d, ellipse(0, -28 * s, 6 * s, 12 * s), "#4fd6ff", sw=3 * s)


def warrior(d, x, y, s=1.0, step=0, pal=RED_P):
    # a helmeted soldier seen from above, marching up, spear forward
    leg = 8 * s * (1 if step % 2 == 0 else -1)
    for side, dy in ((-1, leg), (1, -leg)):
        flat(d, ellipse(x + side * 12 * s, y + 26 * s + dy, 8 * s, 12 * s), "#4a3a2a", sw=3.5 * s)
    part(d, ellipse(x, y + 6 * s, 26 * s, 20 * s), pal, (x - 26 * s, y - 14 * s, x + 26 * s, y + 26 * s), sw=4.5 * s)
    line(d, f"M{f(x + 24 * s)},{f(y + 20 * s)} L{f(x + 24 * s)},{f(y - 54 * s)}", sw=5 * s, col="#8a5a2a")
    flat(d, pts_path([(x + 24 * s, y - 72 * s), (x + 31 * s, y - 52 * s), (x + 17 * s, y - 52 * s)]), STEEL[1], sw=3.5 * s)
    part(d, circle(x, y - 6 * s, 17 * s), GOLD, (x - 17 * s, y - 23 * s, x + 17 * s, y + 11 * s), sw=4.5 * s)
    line(d, f"M{f(x)},{f(y - 23 * s)} L{f(x)},{f(y + 11 * s)}", sw=4 * s, col=RED_P[2])
    part(d, ellipse(x - 22 * s, y + 2 * s, 9 * s, 14 * s), STEEL, (x - 31 * s, y - 12 * s, x - 13 * s, y + 16 * s), sw=4 * s, hl=False)


def grenade(d, s=1.0):
    part(d, ellipse(0, 8 * s, 27 * s, 33 * s), OLIVE, (-27 * s, -25 * s, 27 * s, 41 * s), sw=5 * s)
    for k in (-1, 0, 1):
        line(d, f"M{f(-24 * s)},{f(8 * s + k * 13 * s)} Q0,{f(12 * s + k * 13 * s)} {f(24 * s)},{f(8 * s + k * 13 * s)}",
             sw=3 * s, col=OLIVE[2])
    line(d, f"M{f(-9 * s)},{f(-22 * s)} Q0,{f(12 * s)} {f(9 * s)},{f(-22 * s)}", sw=3 * s, col=OLIVE[2])
    part(d, rrect(-11 * s, -37 * s, 22 * s, 14 * s, 3 * s), STEEL, (-11 * s, -37 * s, 11 * s, -23 * s), sw=4 * s, hl=False)
    line(d, f"M{f(8 * s)},{f(-34 * s)} Q{f(30 * s)},{f(-36 * s)} {f(24 * s)},{f(-8 * s)}", sw=5 * s, col=STEEL[2])
    flat(d, circle(-10 * s, -44 * s, 8 * s), "none", sw=4 * s)


def cannon(d, s=1.0):
    # a heavy gun pointing right: origin at its breech, barrel out to x = 200
    part(d, rrect(-60 * s, -38 * s, 110 * s, 76 * s, 14 * s), DARK_STEEL, (-60 * s, -38 * s, 50 * s, 38 * s), sw=5 * s)
    part(d, rrect(30 * s, -20 * s, 160 * s, 40 * s, 8 * s), STEEL, (30 * s, -20 * s, 190 * s, 20 * s), sw=5 * s)
    part(d, rrect(176 * s, -27 * s, 24 * s, 54 * s, 6 * s), DARK_STEEL, (176 * s, -27 * s, 200 * s, 27 * s), sw=5 * s, hl=False)
    for k in range(3):
        line(d, f"M{f((70 + 34 * k) * s)},{f(-18 * s)} L{f((70 + 34 * k) * s)},{f(18 * s)}", sw=4 * s, col=STEEL[2])
    flat(d, circle(-20 * s, 0, 14 * s), RED_P[0], sw=4 * s)
    flat(d, circle(-24 * s, -4 * s, 5 * s), RED_P[1])


# ---------------------------------------------------------------- the button icons
ICON = 120


def icon_frame(d, pal):
    part(d, rrect(-56, -56, 112, 112, 22), pal, (-56, -56, 56, 56), sw=6)
    flat(d, rrect(-44, -44, 88, 88, 14), "#000000", opacity="0.18")


def icon(name, pal, draw, size=ICON, folder=OUT, manifest=M):
    d = Doc(size, size, prefix=name)
    cell(d, 0, size, size)
    if size != ICON:
        d.add(f'<g transform="scale({f(size / ICON)})">')
    icon_frame(d, pal)
    draw(d)
    if size != ICON:
        d.add("</g>")
    end(d)
    save(folder, name, d)
    if folder == OUT:
        manifest.row(name, size, size, mask="box", rect=[2, 2, size - 2, size - 2])
    else:
        manifest.row(name, size, size)


def rockets(d):
    d.add('<g transform="translate(-20,6) rotate(-12) scale(0.62)">'); rocket_shape(d, 1, 1); d.add("</g>")
    d.add('<g transform="translate(20,-2) rotate(12) scale(0.62)">'); rocket_shape(d, 1, 0); d.add("</g>")


def attack(d):
    d.add('<g transform="translate(0,-10) rotate(-90) scale(0.55)">'); jet(d, 1, 1); d.add("</g>")
    number(d, "301", -33, 14, 0.9)


def three(d):
    for k, (x, y) in enumerate(((-28, 8), (28, 8), (0, -6))):
        d.add(f'<g transform="translate({x},{y}) scale(0.55)">'); warrior(d, 0, 0, 1, k); d.add("</g>")


def guns(d):
    d.add('<g transform="translate(-38,-16) scale(0.36)">'); cannon(d); d.add("</g>")
    d.add('<g transform="translate(38,18) scale(-0.36,0.36)">'); cannon(d); d.add("</g>")
    flat(d, ellipse(36, -16, 10, 5), YEL, sw=3)
    flat(d, ellipse(-36, 18, 10, 5), YEL, sw=3)


# power number: the frame's colours and what the icon shows; every frame is coloured, so that no
# power's button reads as the grey empty slot
ICONS = {
    1: (CYAN, lambda d: shield_emblem(d, 0.9)),
    2: (("#6a4fb0", "#b39cf0", "#45307a"), lambda d: shuriken_shape(d, 42, 0.9)),
    3: (("#3a4a8a", "#7f8fd0", "#232e5e"), rockets),
    4: (("#e07a2a", "#ffc08a", "#a84e12"), attack),
    5: (("#c0392b", "#ff8c7a", "#85231a"), three),
    6: (("#6b8f2e", "#b6d77a", "#445f17"), lambda d: grenade(d, 1.05)),
    7: (("#23877f", "#86d9d2", "#145c56"), guns),
}


def icons():
    # an empty slot: a dim frame with a dash. First of the family: every level without two powers
    # draws it, so it should share the page of the heads-up bars
    d = Doc(ICON, ICON, prefix="none")
    cell(d, 0, ICON, ICON)
    part(d, rrect(-56, -56, 112, 112, 22), ("#5a5a6e", "#7c7c92", "#3e3e4e"), (-56, -56, 56, 56), sw=6, hl=False)
    flat(d, rrect(-44, -44, 88, 88, 14), "#000000", opacity="0.25")
    line(d, "M-22,0 L22,0", sw=9, col="#9a9ab0")
    end(d)
    save(OUT, "sIconNone", d)
    M.row("sIconNone", ICON, ICON, mask="box", rect=[2, 2, ICON - 2, ICON - 2])
    for n in range(1, 8):
        icon(f"sPower{n}Icon", *ICONS[n])


# The power shop's rows show the same icons, larger; they are a family of their own, drawn only by
# the shop (assets/art/powers/shop/).
SHOP_OUT = os.path.join(OUT, "shop")
SHOP = Manifest(SHOP_OUT)
SHOP_ICON = 168
SHOP_NAMES = {1: "sPowerShield", 2: "sPowerShuriken", 3: "sPowerRocket", 4: "sPower301", 5: "sPowerTriple",
              6: "sPowerGren", 7: "sPowerMassive"}


def shop_icons():
    for n in range(1, 8):
        icon(SHOP_NAMES[n], *ICONS[n], size=SHOP_ICON, folder=SHOP_OUT, manifest=SHOP)



# ---------------------------------------------------------------- the effects
def shield():
    # opens from a spark into a bubble round the ship in eleven pictures, then holds the twelfth
    W, N = 340, 12
    d = frames_doc("sh", W, W, N)
    for i in range(N):
        cell(d, i, W, W)
        t = min(1.0, (i + 1) / 11)
        r = 40 + 120 * (1 - (1 - t) ** 2)
        glow = 0.38 if i < 11 else 0.3
        flat(d, circle(0, 0, r), "#4fd6ff", opacity=f(glow))
        flat(d, circle(0, 0, r + 3), "none", sw=None, stroke=INK, stroke_width="5", opacity="0.5")
        flat(d, circle(0, 0, r - 4), "none", sw=None, stroke="#9ff0ff", stroke_width=f(14 if i < 11 else 11))
        flat(d, circle(0, 0, r - 16), "none", sw=None, stroke="#1f9ccc", stroke_width="5", opacity="0.8")
        # hexagon plates on the bubble
        for k in range(6):
            a = math.radians(60 * k + 15 * i)
            hx, hy = 0.62 * r * math.cos(a), 0.62 * r * math.sin(a)
            hex_pts = [(hx + 0.17 * r * math.cos(math.radians(60 * j)), hy + 0.17 * r * math.sin(math.radians(60 * j))) for j in range(6)]
            flat(d, poly(hex_pts), "none", sw=None, stroke="#c9f3ff", stroke_width="3", opacity=f(0.5 * t))
        flat(d, ellipse(-0.45 * r, -0.5 * r, 0.25 * r, 0.1 * r), WHITE, opacity="0.75", tr=f"rotate(-35 {f(-0.45 * r)} {f(-0.5 * r)})")
        end(d)
    save(FX_OUT, "sShield", d)
    FX.row("sShield", W, W, frames=N, mask="ellipse", rect=[10, 10, W - 10, W - 10])


def shuriken():
    W, N = 160, 2
    d = frames_doc("su", W, W, N)
    for i in range(N):
        cell(d, i, W, W)
        d.add(f'<g transform="rotate({45 * i})">')
        shuriken_shape(d, 72, 1.6)
        d.add("</g>")
        if i == 1:
            sparkle(d, 18)
        end(d)
    save(FX_OUT, "sShuriken", d)
    FX.row("sShuriken", W, W, frames=N, mask="ellipse", rect=[12, 12, W - 12, W - 12])


def sparkle(d, r):
    flat(d, pts_path([(0, -r), (r * 0.25, -r * 0.25), (r, 0), (r * 0.25, r * 0.25), (0, r), (-r * 0.25, r * 0.25),
                      (-r, 0), (-r * 0.25, -r * 0.25)]), WHITE, tr="translate(-40,-40)")


def rocket():
    W, H, N = 80, 200, 3
    d = frames_doc("ro", W, H, N)
    for i in range(N):
        cell(d, i, W, H)
        d.add('<g transform="translate(0,-10)">')
        rocket_shape(d, 1.0, i)
        d.add("</g>")
        end(d)
    save(FX_OUT, "sRocket", d)
    FX.row("sRocket", W, H, frames=N, mask="box", rect=[20, 10, 60, 140])


def attack301():
    W, H, N = 150, 150, 2
    d = frames_doc("at", W, H, N)
    for i in range(N):
        cell(d, i, W, H)
        d.add('<g transform="translate(0,-4)">')
        jet(d, 1.0, i)
        d.add("</g>")
        number(d, "301", -33, -12, 0.9)
        end(d)
    save(FX_OUT, "s301Attack", d)
    FX.row("s301Attack", W, H, frames=N, mask="ellipse", rect=[15, 10, 135, 135], rotates=True)


def triple_warrior():
    W, H, N = 300, 200, 4
    d = frames_doc("tw", W, H, N)
    for i in range(N):
        cell(d, i, W, H)
        for k, (x, y) in enumerate(((-92, 22), (0, -4), (92, 22))):
            warrior(d, x, y, 1.15, i + k)
        end(d)
    save(FX_OUT, "sTripleWarrior", d)
    FX.row("sTripleWarrior", W, H, frames=N, mask="box", rect=[10, 10, W - 10, H - 10])


def grenade_pic():
    W = 100
    d = Doc(W, W, prefix="gr")
    cell(d, 0, W, W)
    d.add('<g transform="translate(0,4)">')
    grenade(d, 1.0)
    d.add("</g>")
    end(d)
    save(FX_OUT, "sGrenade", d)
    FX.row("sGrenade", W, W, mask="ellipse", rect=[20, 15, 80, 95])


def massive_gun():
    W, H = 280, 100
    ox = 70
    d = Doc(W, H, prefix="mg")
    d.add(f'<g transform="translate({ox},{H / 2})">')
    cannon(d)
    d.add("</g>")
    save(FX_OUT, "sMassiveGun", d)
    FX.row("sMassiveGun", W, H, origin=[ox, H // 2], mask="none")


def muzzle_fire():
    # drawn at scale 2 by the game; its origin lies 95 px behind the flash, where the gun stands
    W, H, N = 80, 80, 3
    d = frames_doc("mf", W, H, N)
    for i in range(N):
        cell(d, i, W, H)
        r = [34, 38, 30][i]
        pts = star_pts(0, 0, r, r * 0.45, 7, rot=i * 20)
        flat(d, poly(pts), ORANGE, sw=3)
        pts = star_pts(0, 0, r * 0.65, r * 0.3, 7, rot=i * 20 + 10)
        flat(d, poly(pts), YEL)
        flat(d, circle(0, 0, r * 0.22), WHITE)
        end(d)
    save(FX_OUT, "sMuzzleFire", d)
    FX.row("sMuzzleFire", W, H, frames=N, origin=[-55, H // 2], mask="none")


def massive_bullet():
    # longer than one frame's flight (90 px), so that it sweeps everything it passes
    W, H = 150, 30
    d = Doc(W, H, prefix="mb")
    flat(d, path(f"M4,15 Q40,3 120,6 Q146,8 146,15 Q146,22 120,24 Q40,27 4,15 Z"), ORANGE, sw=3)
    flat(d, path(f"M30,15 Q70,9 122,11 Q138,12 138,15 Q138,18 122,19 Q70,21 30,15 Z"), YEL)
    flat(d, ellipse(122, 15, 14, 4), WHITE)
    save(FX_OUT, "sMassiveBul", d)
    FX.row("sMassiveBul", W, H, origin=[W // 2, H // 2], mask="box", rect=[0, 4, W, H - 4])


if __name__ == "__main__":
    icons()
    shop_icons()
    shield()
    shuriken()
    rocket()
    attack301()
    triple_warrior()
    grenade_pic()
    massive_gun()
    muzzle_fire()
    massive_bullet()
    M.write()
    FX.write()
    SHOP.write()
