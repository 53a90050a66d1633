import math
import random
from plib import *

FOLDER = "player"

GLASS = ("#aeeaff", "#e8fcff", "#62c2ea")
GREY = ("#66739a", "#9aa7c8", "#434d6c")
BLUE = ("#2f7fe0", "#74bbff", "#1c58b4")
TEAL = ("#1fb5a5", "#72e6d6", "#0f857a")
WHITE = ("#f2f7ff", "#ffffff", "#c3d0e8")
SKY = ("#41c3f4", "#9ae6ff", "#1e90c6")
NAVY = ("#2a52bd", "#5d86e6", "#1a378a")
INDIGO = ("#5661e0", "#8f98ff", "#3a3eaa")
COBALT = ("#2b62d8", "#6a98ff", "#1c3f9c")

SHIP_W, SHIP_H = 240, 300
COCKPIT = (122, 78)


def V(d, col, a=6, b=8, sw=6, extra=""):
    return vol(d, col[0], col[1], col[2], a=a, b=b, sw=sw, extra=extra)


def nozzle(w_top=50, w_bot=38):
    x0, x1 = 120 - w_top / 2, 120 + w_top / 2
    b0, b1 = 120 - w_bot / 2, 120 + w_bot / 2
    d = f"M{f(x0)},248 L{f(x1)},248 L{f(b1)},288 Q120,294 {f(b0)},288 Z"
    ring = f'<path d="M{f(b0 + 2)},278 L{f(b1 - 2)},278" fill="none" {ink(4)}/>'
    return V(d, GREY, a=4, b=6) + ring


def canopy():
    cx, cy = COCKPIT
    collar = f'<circle cx="{cx}" cy="{cy}" r="53" fill="#ffffff" {ink(6)}/>'
    glass = V(circle_d(cx, cy, 46), GLASS, a=5, b=8)
    glint = (f'<ellipse cx="{cx - 28}" cy="{cy - 24}" rx="9" ry="5" fill="#ffffff" '
             f'transform="rotate(-40 {cx - 28} {cy - 24})"/>')
    return collar + glass + glint


def both(d, col, **kw):
    return V(d, col, **kw) + V(mirror_d(d, 120), col, **kw)




def ship1():
    hull = ("M120,16 C152,16 170,72 170,132 C170,198 156,250 120,262 C84,250 70,198 70,132 "
            "C70,72 88,16 120,16 Z")
    wing = "M94,118 L36,166 C12,186 8,214 18,232 C24,242 38,242 48,234 L98,206 Z"
    fin = "M94,214 L64,256 Q62,270 76,268 L106,244 Z"
    tip = "M20,222 C26,236 38,238 48,232 L58,226 C48,214 34,206 22,204 Z"
    s = nozzle()
    s += both(fin, TEAL)
    s += both(wing, WHITE, a=5, b=8)
    s += clip_to(wing, f'<path d="{tip}" fill="{TEAL[0]}"/>') + clip_to(
        mirror_d(wing, 120), f'<path d="{mirror_d(tip, 120)}" fill="{TEAL[0]}"/>')
    s += both(wing, ("none", "none", "none"), a=0, b=0)  # re-ink the wing edge over the tip stripe
    stripe = rrect_d(110, 136, 130, 240, 10)
    s += V(hull, BLUE, a=7, b=10, extra=f'<path d="{stripe}" fill="#ffffff"/>')
    s += f'<path d="{stripe}" fill="none" {ink(4)}/>'
    s += canopy()
    return s


def cheering_ship():
    """The first ship with its pilot cheering, as the title screens show it."""
    return ship1() + f'<g transform="translate({f(COCKPIT[0] - 40)},{f(COCKPIT[1] - 42)})">{face("cheer")}</g>'


def ship2():
    hull = ("M120,22 C178,22 198,92 198,150 C198,214 164,258 120,262 C76,258 42,214 42,150 "
            "C42,92 62,22 120,22 Z")
    stub = "M70,146 L28,164 L28,204 L74,200 Z"
    pod = ellipse_d(30, 184, 22, 46)
    band = f'<path d="M30,166 H210 V196 H30 Z" fill="#ffffff"/><path d="M30,196 H210 V204 H30 Z" fill="{TEAL[2]}"/>'
    s = nozzle(60, 44)
    s += both(stub, WHITE)
    s += both(pod, BLUE, a=5, b=8)
    s += both(f"M16,150 Q30,130 44,150 Z", ("#ffd23f", "#fff2a0", "#e0a818"), a=2, b=3, sw=4)
    s += V(hull, TEAL, a=7, b=11, extra=band)
    s += clip_to(hull, f'<path d="M30,166 H210 M30,200 H210" fill="none" {ink(4)}/>')
    s += V(hull, ("none",) * 3, a=0, b=0)
    s += canopy()
    return s


def ship3():
    delta = ("M120,34 L214,232 Q222,254 202,254 L142,242 L120,256 L98,242 L38,254 Q18,254 26,232 Z")
    hull = "M120,8 C142,8 150,62 150,120 L150,230 Q150,254 120,262 Q90,254 90,230 L90,120 C90,62 98,8 120,8 Z"
    chevron = "M44,226 L120,150 L196,226"
    s = nozzle(44, 34)
    s += V(delta, WHITE, a=6, b=10)
    s += clip_to(delta, stroke_icon(chevron, color=BLUE[0], w=14, outline=4))
    s += V(delta, ("none",) * 3, a=0, b=0)
    s += both("M98,96 L78,150 L98,150 Z", COBALT, a=3, b=4, sw=5)
    s += V(hull, BLUE, a=6, b=9)
    s += f'<circle cx="120" cy="196" r="11" fill="#ffd23f" {ink(4)}/>'
    s += canopy()
    return s


def ship4():
    wing = ("M120,70 C60,80 14,150 10,210 C30,198 50,198 66,216 C82,204 102,206 120,218 "
            "C138,206 158,204 174,216 C190,198 210,198 230,210 C226,150 180,80 120,70 Z")
    hull = ("M120,20 C156,20 164,80 162,140 C160,208 146,254 120,262 C94,254 80,208 78,140 "
            "C76,80 84,20 120,20 Z")
    spots = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" {ink(4)}/>'
                    for x, y, r in ((56, 164, 12), (184, 164, 12), (36, 194, 7), (204, 194, 7)))
    s = nozzle(46, 36)
    s += V(wing, SKY, a=6, b=10)
    s += spots
    s += V(hull, NAVY, a=6, b=9)
    s += f'<path d="M104,228 Q120,238 136,228" fill="none" stroke="{SKY[1]}" stroke-width="8" stroke-linecap="round"/>'
    s += canopy()
    return s


def ship5():
    fin = "M90,166 C54,182 28,220 30,264 L94,240 Z"
    stub = "M88,108 L46,146 L52,166 L90,150 Z"
    body = ("M120,8 C160,28 170,100 168,160 C166,220 154,256 120,264 C86,256 74,220 72,160 "
            "C70,100 80,28 120,8 Z")
    nose = "M60,0 H180 V34 Q120,22 60,34 Z"
    bands = (f'<path d="{nose}" fill="#ff6b6b"/>'
             f'<path d="M60,150 H180 V168 H60 Z M60,192 H180 V208 H60 Z" fill="{COBALT[0]}"/>')
    s = nozzle(50, 40)
    s += both(fin, COBALT)
    s += both(stub, TEAL, a=4, b=5, sw=5)
    s += V(body, WHITE, a=6, b=10, extra=bands)
    s += clip_to(body, f'<path d="M60,34 Q120,22 180,34 M60,150 H180 M60,168 H180 M60,192 H180 M60,208 H180" '
                       f'fill="none" {ink(4)}/>')
    s += V(body, ("none",) * 3, a=0, b=0)
    s += f'<path d="M120,222 V252" fill="none" {ink(8)}/>'
    s += canopy()
    return s


def ship6():
    wing = "M30,136 L210,136 Q224,168 210,200 L30,200 Q16,168 30,136 Z"
    boom = rrect_d(18, 84, 60, 252, 21)
    cone = "M18,104 C18,80 60,80 60,104 Z"
    hull = ("M120,18 C152,18 160,80 158,140 C156,200 146,250 120,262 C94,250 84,200 82,140 "
            "C80,80 88,18 120,18 Z")
    s = nozzle(46, 36)
    s += V(wing, INDIGO, a=6, b=9)
    for d in (boom, mirror_d(boom, 120)):
        s += V(d, TEAL, a=5, b=8)
    for d in (cone, mirror_d(cone, 120)):
        s += V(d, WHITE, a=2, b=4, sw=5)
    for x in (39, 201):
        s += f'<circle cx="{x}" cy="232" r="9" fill="#ffd23f" {ink(4)}/>'
    s += V(hull, INDIGO, a=6, b=9)
    s += f'<path d="M104,140 L120,128 L136,140 M104,164 L120,152 L136,164" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>'
    s += canopy()
    return s


SHIPS = [ship1, ship2, ship3, ship4, ship5, ship6]
SHIP_MASK = ("ellipse", [34, 30, 206, 268], False)


# ---------------------------------------------------------------------------------------------------
SKIN = ("#ffd6ae", "#ffedd9", "#ecae83")


def pilot_head(cx, cy, r, sw=4):
    """Round face with a blue flying cap and goggles pushed up; scaled from r."""
    k = r / 30.0
    s = V(circle_d(cx, cy, r), SKIN, a=3 * k, b=5 * k, sw=sw)
    cap = (f"M{f(cx - r - 1 * k)},{f(cy - 2 * k)} C{f(cx - r)},{f(cy - 28 * k)} {f(cx - 16 * k)},{f(cy - 35 * k)} "
           f"{f(cx)},{f(cy - 35 * k)} C{f(cx + 16 * k)},{f(cy - 35 * k)} {f(cx + r)},{f(cy - 28 * k)} "
           f"{f(cx + r + 1 * k)},{f(cy - 2 * k)} Q{f(cx + 18 * k)},{f(cy - 15 * k)} {f(cx)},{f(cy - 15 * k)} "
           f"Q{f(cx - 18 * k)},{f(cy - 15 * k)} {f(cx - r - 1 * k)},{f(cy - 2 * k)} Z")
    s += V(cap, BLUE, a=2 * k, b=4 * k, sw=sw)
    strap = f'<path d="M{f(cx - 16 * k)},{f(cy - 22 * k)} H{f(cx + 16 * k)}" fill="none" {ink(sw + 2 * k)}/>'
    s += strap
    for gx in (-11, 11):
        s += V(circle_d(cx + gx * k, cy - 22 * k, 8 * k), ("#5fe0d0", "#c8fff6", "#2aa89a"),
               a=1.5 * k, b=2.5 * k, sw=sw)
    return s


def face(kind, cx=40, cy=42, r=30, sw=4):
    k = r / 30.0
    s = pilot_head(cx, cy, r, sw)

    def P(x, y):
        return f"{f(cx + x * k)},{f(cy + y * k)}"

    blush = "#ff8fa8"
    if kind == "normal":
        for ex in (-10, 10):
            s += f'<ellipse cx="{f(cx + ex * k)}" cy="{f(cy + 3 * k)}" rx="{f(3.6 * k)}" ry="{f(5 * k)}" fill="{INK}"/>'
            s += f'<circle cx="{f(cx + (ex + 1) * k)}" cy="{f(cy + 1 * k)}" r="{f(1.4 * k)}" fill="#ffffff"/>'
        s += f'<path d="M{P(-9, 13)} Q{P(0, 21)} {P(9, 13)}" fill="none" {ink(sw)}/>'
        for bx in (-18, 18):
            s += f'<ellipse cx="{f(cx + bx * k)}" cy="{f(cy + 12 * k)}" rx="{f(5 * k)}" ry="{f(3 * k)}" fill="{blush}" opacity="0.7"/>'
    elif kind == "hurt":
        s += f'<path d="M{P(-15, -2)} L{P(-6, 3)} L{P(-15, 8)} M{P(15, -2)} L{P(6, 3)} L{P(15, 8)}" fill="none" {ink(sw)}/>'
        s += (f'<path d="M{P(-11, 17)} Q{P(-7, 11)} {P(-3, 17)} Q{P(1, 23)} {P(5, 17)} Q{P(9, 11)} {P(12, 17)}" '
              f'fill="none" {ink(sw)}/>')
        drop = f"M{P(25, -20)} C{P(31, -10)} {P(33, -6)} {P(29, -2)} C{P(26, 1)} {P(20, -2)} {P(21, -8)} C{P(22, -12)} {P(24, -16)} {P(25, -20)} Z"
        s += f'<path d="{drop}" fill="#7fd6ff" {ink(sw * 0.8)}/>'
    elif kind == "cheer":
        s += f'<path d="M{P(-15, 5)} Q{P(-10, -4)} {P(-5, 5)} M{P(5, 5)} Q{P(10, -4)} {P(15, 5)}" fill="none" {ink(sw)}/>'
        mouth = f"M{P(-12, 10)} L{P(12, 10)} Q{P(11, 26)} {P(0, 26)} Q{P(-11, 26)} {P(-12, 10)} Z"
        tongue = f'<ellipse cx="{f(cx)}" cy="{f(cy + 22 * k)}" rx="{f(6 * k)}" ry="{f(4 * k)}" fill="#ff7a8a"/>'
        s += clip_to(mouth, f'<path d="{mouth}" fill="#8a1f3d"/>{tongue}')
        s += f'<path d="{mouth}" fill="none" {ink(sw)}/>'
        for bx in (-19, 19):
            s += f'<ellipse cx="{f(cx + bx * k)}" cy="{f(cy + 11 * k)}" rx="{f(6 * k)}" ry="{f(3.5 * k)}" fill="{blush}"/>'
    return s


# ---------------------------------------------------------------------------------------------------
def flame_frame(L, W, wob):
    def outline(L, W, wob, y0=0):
        x0, x1 = 40 - W / 2, 40 + W / 2
        return (f"M{f(x0)},{f(y0)} C{f(x0)},{f(L * 0.45)} {f(40 - W * 0.22 + wob)},{f(L * 0.75)} {f(40 + wob)},{f(L)} "
                f"C{f(40 + W * 0.22 + wob)},{f(L * 0.75)} {f(x1)},{f(L * 0.45)} {f(x1)},{f(y0)}")
    outer = outline(L, W, wob)
    s = vol(outer + " Z", "#ff8a1f", "#ffb54d", "#e2601a", a=3, b=5, outline=False)
    s += f'<path d="{outer}" fill="none" {ink(4)}/>'
    s += f'<path d="{outline(L * 0.72, W * 0.6, wob * 0.7)} Z" fill="#ffd23f"/>'
    s += f'<path d="{outline(L * 0.42, W * 0.3, wob * 0.4)} Z" fill="#fff7dc"/>'
    return s


FIRE = [(104, 46, 0), (116, 42, 4), (96, 48, -3), (120, 40, -5), (108, 44, 3), (98, 48, 1)]


# ---------------------------------------------------------------------------------------------------
def shadow():
    hull = ("M120,16 C152,16 170,72 170,132 C170,198 156,250 120,262 C84,250 70,198 70,132 "
            "C70,72 88,16 120,16 Z")
    wing = "M94,118 L36,166 C12,186 8,214 18,232 C24,242 38,242 48,234 L98,206 Z"
    fid = nid("b")
    return (f'<defs><filter id="{fid}" x="-20%" y="-20%" width="140%" height="140%">'
            f'<feGaussianBlur stdDeviation="5"/></filter></defs>'
            f'<g filter="url(#{fid})" fill="{INK}" opacity="0.5">'
            f'<path d="{hull}"/><path d="{wing}"/><path d="{mirror_d(wing, 120)}"/>'
            f'<path d="M96,248 L144,248 L138,288 L102,288 Z"/></g>')


def collector():
    return ('<circle cx="140" cy="140" r="136" fill="#bff3ff" fill-opacity="0.07"/>'
            '<circle cx="140" cy="140" r="134" fill="none" stroke="#ffffff" stroke-opacity="0.4" stroke-width="4"/>'
            '<circle cx="140" cy="140" r="122" fill="none" stroke="#8eeaff" stroke-opacity="0.3" '
            'stroke-width="3" stroke-dasharray="14 12" stroke-linecap="round"/>')


# ---------------------------------------------------------------------------------------------------
def bullets():
    out = {}
    # 1: plain start shot, a blue capsule with a white-hot core
    d = rrect_d(8, 6, 28, 66, 10)
    out[1] = (36, 72, V(d, ("#5fd0ff", "#c4f2ff", "#2d8fe0"), a=3, b=4, sw=4) +
              f'<path d="{rrect_d(14, 12, 21, 44, 3.5)}" fill="#ffffff"/>', [8, 6, 28, 66])
    # 2: heavier pointed teal slug
    d = "M22,4 C34,16 36,30 36,46 L36,70 Q36,80 22,80 Q8,80 8,70 L8,46 C8,30 10,16 22,4 Z"
    out[2] = (44, 84, V(d, ("#2fd6c4", "#a4f6ea", "#12948a"), a=3, b=5, sw=4) +
              '<path d="M22,16 C27,26 27,40 27,52 L17,52 C17,40 17,26 22,16 Z" fill="#ffffff"/>', [8, 4, 36, 80])
    # 3: slim sweeping dart
    d = "M16,2 L26,30 L24,74 Q16,80 8,74 L6,30 Z"
    out[3] = (32, 80, V(d, ("#58d8ff", "#c8f4ff", "#2a98d8"), a=2, b=4, sw=4) +
              '<path d="M16,14 L20,32 L19,56 L13,56 L12,32 Z" fill="#ffffff"/>', [6, 2, 26, 78])
    # 4: spread diamond
    d = "M22,2 L40,36 L22,70 L4,36 Z"
    out[4] = (44, 72, V(d, ("#4f8cff", "#afccff", "#2a5fd0"), a=3, b=4, sw=4) +
              '<path d="M22,16 L31,36 L22,56 L13,36 Z" fill="#ffffff"/>', [8, 8, 36, 64])
    # 5: mint teardrop orb
    d = "M24,4 C34,18 44,30 44,42 A20,20 0 0 1 4,42 C4,30 14,18 24,4 Z"
    out[5] = (48, 66, V(d, ("#3fe0b8", "#b2f7e2", "#17a583"), a=3, b=5, sw=4) +
              '<circle cx="24" cy="42" r="9" fill="#ffffff"/>', [6, 14, 42, 62])
    # 6: crescent wave
    d = "M4,38 C10,4 54,4 60,38 Q60,44 54,42 C44,26 20,26 10,42 Q4,44 4,38 Z"
    out[6] = (64, 48, V(d, ("#7fd8ff", "#d8f6ff", "#3a9be6"), a=2, b=4, sw=4) +
              '<path d="M14,26 C22,12 42,12 50,26 C40,20 24,20 14,26 Z" fill="#ffffff"/>', [6, 6, 58, 40])
    # 7: mini missile
    body = "M16,2 C26,12 26,24 26,34 L26,64 L16,70 L6,64 L6,34 C6,24 6,12 16,2 Z"
    tip = f'<path d="M0,0 H32 V26 H0 Z" fill="{BLUE[0]}"/>'
    fins = "M6,48 L0,68 L8,66 Z"
    s = V(fins, TEAL, a=1, b=2, sw=4) + V(mirror_d(fins, 16), TEAL, a=1, b=2, sw=4)
    s += V(body, WHITE, a=2, b=4, sw=4, extra=tip)
    s += clip_to(body, f'<path d="M0,26 H32" fill="none" {ink(4)}/>') + V(body, ("none",) * 3, a=0, b=0, sw=4)
    out[7] = (32, 76, s, [4, 2, 28, 72])
    # 9: widest pattern, a teal lance with a sparkling tip
    d = "M24,2 L38,30 L34,88 Q24,96 14,88 L10,30 Z"
    s = V(d, ("#4fe8d8", "#c8fff8", "#1aa898"), a=3, b=5, sw=4)
    s += '<path d="M24,30 L29,44 L27,78 L21,78 L19,44 Z" fill="#ffffff"/>'
    s += f'<path d="{sparkle_d(24, 22, 16, 5)}" fill="#fff6a8" {ink(3)}/>'
    out[9] = (48, 96, s, [10, 4, 38, 92])
    return out


def bullet8_frame(i, n=4):
    rot = i * 90.0 / n
    pulse = [0, 2, 3, 1][i % 4]
    s = f'<circle cx="32" cy="32" r="{28 + pulse}" fill="#a8b8ff" opacity="0.35"/>'
    for k in range(4):
        a = math.radians(rot + k * 90)
        x, y = 32 + 22 * math.cos(a), 32 + 22 * math.sin(a)
        s += f'<path d="{sparkle_d(x, y, 10, 3, rot)}" fill="#fff6b0"/>'
    s += V(circle_d(32, 32, 19), ("#7b8cff", "#c9d1ff", "#4a55d8"), a=3, b=5, sw=4)
    s += f'<path d="{sparkle_d(32, 32, 12, 4, rot)}" fill="#ffffff"/>'
    return s


# ---------------------------------------------------------------------------------------------------
def blob(circles, fill, sw=3, hl=None):
    """Circles merged under one outline."""
    s = "".join(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r + sw)}" fill="{INK}"/>' for x, y, r in circles)
    s += "".join(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="{fill}"/>' for x, y, r in circles)
    if hl:
        cx0 = sum(c[0] for c in circles) / len(circles)
        cy0 = sum(c[1] for c in circles) / len(circles)
        s += "".join(f'<circle cx="{f(x - r * 0.3)}" cy="{f(y - r * 0.3)}" r="{f(r * 0.45)}" fill="{hl}"/>'
                     for x, y, r in circles if r > 8 and (x - cx0) + (y - cy0) < -r * 0.5)
    return s


def ring_circles(cx, cy, R, r, n, phase=0.0, jitter=None):
    out = []
    for k in range(n):
        a = math.radians(phase + k * 360 / n)
        rr = r if jitter is None else r * jitter[k % len(jitter)]
        out.append((cx + R * math.cos(a), cy + R * math.sin(a), rr))
    return out


def shard(cx, cy, s, ang, col):
    pts = [(-1, -0.6), (1, -0.9), (0.6, 0.8), (-0.8, 0.7)]
    a = math.radians(ang)
    P = [(cx + s * (x * math.cos(a) - y * math.sin(a)), cy + s * (x * math.sin(a) + y * math.cos(a))) for x, y in pts]
    return f'<path d="{poly_d(P)}" fill="{col}" {ink(3)}/>'


def blast_frame(t):
    c = 100
    s = ""
    jit = [1.0, 0.85, 1.1, 0.9, 1.05, 0.8, 1.0, 0.95]
    if t == 0:
        s += f'<path d="{star_d(c, c, 46, 16, 8, -90)}" fill="#ffffff" {ink(3)}/>'
        s += f'<circle cx="{c}" cy="{c}" r="16" fill="#fff3a0"/>'
    elif t == 1:
        s += f'<path d="{star_d(c, c, 66, 34, 8, -67.5)}" fill="#ffd23f" {ink(3)}/>'
        s += f'<circle cx="{c}" cy="{c}" r="30" fill="#ffffff"/>'
    elif t in (2, 3, 4):
        R = [56, 70, 78][t - 2]
        s += blob([(c, c, R * 0.7)] + ring_circles(c, c, R * 0.55, R * 0.42, 8, t * 20, jit), "#ff7a1f", hl="#ffa64a")
        s += blob([(c, c, R * 0.5)] + ring_circles(c, c, R * 0.32, R * 0.3, 6, t * 35, jit), "#ffd23f", sw=0)
        s += f'<circle cx="{c - 4}" cy="{c - 4}" r="{f(R * 0.28)}" fill="#ffffff"/>'
        for k in range(6):
            a = k * 60 + 25 + t * 12
            rr = R + 6 + (t - 2) * 6
            x, y = c + rr * math.cos(math.radians(a)), c + rr * math.sin(math.radians(a))
            s += shard(x, y, 8 - (t - 2), a * 2, [BLUE[0], "#ffffff", TEAL[0]][k % 3])
    elif t == 5:
        s += blob(ring_circles(c, c, 46, 30, 6, 15, jit) + [(c, c, 34)], "#e8501e", hl="#ff8a3a")
        s += blob([(c, c, 20)] + ring_circles(c, c, 14, 12, 4, 30), "#ffd23f", sw=0)
        for k in range(6):
            a = k * 60 + 25 + 36
            x, y = c + 94 * math.cos(math.radians(a)), c + 94 * math.sin(math.radians(a))
            s += shard(x, y, 5, a * 2, [BLUE[0], "#ffffff", TEAL[0]][k % 3])
    else:
        k = t - 6
        R = [58, 66, 72, 76][k]
        r = [28, 22, 14, 7][k]
        col = ["#8a7fa8", "#9a91b6", "#aaa3c2", "#bab4cf"][k]
        hl = ["#b0a7c8", "#bdb6d2", "#cbc6dc", None][k]
        g = blob(ring_circles(c, c, R * 0.75, r, 7, 10 + k * 8, jit) +
                 ([(c, c, r * 1.2)] if k < 2 else []), col, sw=3 if k < 3 else 2, hl=hl)
        if k < 2:
            for e in range(5):
                a = e * 72 + 40
                x, y = c + (R + 8) * math.cos(math.radians(a)), c + (R + 8) * math.sin(math.radians(a))
                g += f'<circle cx="{f(x)}" cy="{f(y)}" r="{5 - 2 * k}" fill="#ffb12a" {ink(2)}/>'
        s += f'<g opacity="{[1, 0.9, 0.75, 0.55][k]}">{g}</g>'
    return s


def main():
    rows = []
    for i, fn in enumerate(SHIPS, 1):
        reset_ids()
        write(FOLDER, f"sPlayer{i}", svg(SHIP_W, SHIP_H, fn()))
        rows.append(dict(name=f"sPlayer{i}", w=SHIP_W, h=SHIP_H, origin=[120, 150], mask=SHIP_MASK))
    for kind, name in (("normal", "sFaceNormal"), ("hurt", "sFaceHurt"), ("cheer", "sFaceCheer")):
        reset_ids()
        write(FOLDER, name, svg(80, 80, face(kind)))
        rows.append(dict(name=name, w=80, h=80, origin=[40, 42]))
    reset_ids()
    write(FOLDER, "sFire", frames(80, 130, [flame_frame(*p) for p in FIRE]))
    rows.append(dict(name="sFire", frames=len(FIRE), w=80, h=130, origin=[40, 0]))
    reset_ids()
    write(FOLDER, "sPlayerShadow", svg(SHIP_W, SHIP_H, shadow()))
    rows.append(dict(name="sPlayerShadow", w=SHIP_W, h=SHIP_H, origin=[120, 150]))
    reset_ids()
    write(FOLDER, "sStarCollector", svg(280, 280, collector()))
    rows.append(dict(name="sStarCollector", w=280, h=280, origin=[140, 140], mask=("ellipse", [0, 0, 280, 280])))
    bl = bullets()
    for i in range(1, 10):
        reset_ids()
        if i == 8:
            write(FOLDER, "sPlayerBullet8", frames(64, 64, [bullet8_frame(k) for k in range(4)]))
            rows.append(dict(name="sPlayerBullet8", frames=4, w=64, h=64, origin=[32, 32],
                             mask=("ellipse", [13, 13, 51, 51], False)))
            continue
        w, h, body, m = bl[i]
        write(FOLDER, f"sPlayerBullet{i}", svg(w, h, body))
        rows.append(dict(name=f"sPlayerBullet{i}", w=w, h=h, origin=[w // 2, h // 2], mask=("box", m, True)))
    reset_ids()
    write(FOLDER, "sHeroBlast", frames(200, 200, [blast_frame(t) for t in range(10)]))
    rows.append(dict(name="sHeroBlast", frames=10, w=200, h=200, origin=[100, 100]))
    manifest(FOLDER, rows)


if __name__ == "__main__":
    main()
