import math
from plib import *
import player
import pickups

FOLDER = "ui"

CREAM = ("#fff4dc", "#fffbf0", "#ecd5a8")
NAVYF = "#28305f"
NAVYF_LINE = "#3a4482"
BTN_BLUE = ("#2f86e8", "#70b8ff", "#1c5fb4", "#164680")
BTN_GREEN = ("#3cc45a", "#82e88e", "#23953f", "#186a2e")
BTN_ORANGE = ("#ff9a2a", "#ffc46e", "#e07412", "#a8520b")
GOLD = ("#ffc928", "#fff08a", "#e39a10")
RED = pickups.RED


def V(d, col, a=6, b=8, sw=6, extra=""):
    return vol(d, col[0], col[1], col[2], a=a, b=b, sw=sw, extra=extra)


def heart_d(cx, cy, s):
    base = ("M50,88 C22,70 8,54 8,36 C8,20 19,11 31,11 C41,11 47,17 50,25 C53,17 59,11 69,11 "
            "C81,11 92,20 92,36 C92,54 78,70 50,88 Z")
    return scale_d(base, s, s, cx - 50 * s, cy - 50 * s)


# --- HUD -------------------------------------------------------------------------------------------
def health_frame():
    s = V(rrect_d(64, 28, 376, 78, 25), CREAM, a=3, b=5)
    s += f'<path d="{rrect_d(88, 37, 366, 68, 10)}" fill="#3a2d4d" {ink(4)}/>'
    s += '<path d="M94,44 H360" stroke="#2a2038" stroke-width="4" stroke-linecap="round"/>'
    s += V(heart_d(46, 50, 0.9), RED, a=4, b=7, sw=5)
    s += '<ellipse cx="27" cy="31" rx="8" ry="5" fill="#ffffff" transform="rotate(-40 27 31)"/>'
    return s


def health_fill():
    return (f'<rect x="0" y="0" width="268" height="21" fill="{RED[0]}"/>'
            f'<rect x="0" y="0" width="268" height="6" fill="{RED[1]}"/>'
            f'<rect x="0" y="15" width="268" height="6" fill="{RED[2]}"/>'
            '<rect x="0" y="3" width="268" height="2" fill="#ffffff" opacity="0.6"/>')


def candy_bar():
    s = V(rrect_d(34, 12, 232, 66, 27), CREAM, a=3, b=5)
    stripes = "".join(f'<path d="M{x},8 L{x + 18},68" stroke="#ffffff" stroke-width="6" fill="none"/>'
                      for x in (26, 40, 54))
    s += pickups.wrapped(44, 38, 24, 21, 16, 18, pickups.PINK, pickups.PINK_WRAP, stripes, 5)
    return s


def way_bar():
    s = f'<path d="{rrect_d(14, 30, 34, 186, 10)}" fill="{NAVYF}" {ink(5)}/>'
    s += '<path d="M24,50 V170" stroke="#ffffff" stroke-opacity="0.55" stroke-width="4" stroke-dasharray="2 12" stroke-linecap="round"/>'
    # chequered finish flag on top
    s += f'<path d="M8,4 H40 V30 H8 Z" fill="#ffffff"/>'
    for r in range(2):
        for c in range(4):
            if (r + c) % 2 == 0:
                s += f'<rect x="{8 + c * 8}" y="{4 + r * 13}" width="8" height="13" fill="{INK}"/>'
    s += f'<path d="M8,4 H40 V30 H8 Z" fill="none" {ink(4)}/>'
    s += V(circle_d(24, 194, 13), ("#3cc45a", "#82e88e", "#23953f"), a=2, b=3, sw=4)
    return s


def pointer():
    d = "M28,4 L50,48 Q50,52 46,50 L28,40 L10,50 Q6,52 6,48 Z"
    s = V(d, player.BLUE, a=3, b=4, sw=4)
    s += '<path d="M28,16 L34,34 L28,31 L22,34 Z" fill="#ffffff"/>'
    return s


# --- buttons ---------------------------------------------------------------------------------------
def rim_button(w, h, col, icon, pressed, radius=40, sw=6, shine=True):
    depth = 14
    x0, x1 = 8, w - 8
    top = 8 + (10 if pressed else 0)
    bot_face = h - 8 - depth + (10 if pressed else 0)
    s = f'<path d="{rrect_d(x0, 8 + depth, x1, h - 8, radius)}" fill="{col[3]}" {ink(sw)}/>'
    face = rrect_d(x0, top, x1, bot_face, radius)
    if pressed:
        s += V(face, (col[2], col[0], col[3]), a=4, b=6, sw=sw)
    else:
        s += V(face, (col[0], col[1], col[2]), a=5, b=8, sw=sw)
    if not pressed and shine:
        s += (f'<ellipse cx="{f(x0 + radius * 0.9)}" cy="{f(top + radius * 0.55)}" rx="{f(radius * 0.42)}" '
              f'ry="{f(radius * 0.2)}" fill="#ffffff" opacity="0.8" transform="rotate(-25 {f(x0 + radius * 0.9)} {f(top + radius * 0.55)})"/>')
    cx, cy = w / 2, (top + bot_face) / 2
    s += icon(cx, cy)
    return s


def round_button(w, col, icon, pressed, r=None, sw=6):
    r = r or (w / 2 - 8)
    cx = w / 2
    depth = 10
    cy_face = 8 + r + (depth if pressed else 0)
    s = f'<path d="{circle_d(cx, 8 + r + depth, r)}" fill="{col[3]}" {ink(sw)}/>'
    face = circle_d(cx, cy_face, r)
    if pressed:
        s += V(face, (col[2], col[0], col[3]), a=3, b=5, sw=sw)
    else:
        s += V(face, (col[0], col[1], col[2]), a=4, b=7, sw=sw)
        s += (f'<ellipse cx="{f(cx - r * 0.45)}" cy="{f(cy_face - r * 0.5)}" rx="{f(r * 0.28)}" ry="{f(r * 0.14)}" '
              f'fill="#ffffff" opacity="0.8" transform="rotate(-35 {f(cx - r * 0.45)} {f(cy_face - r * 0.5)})"/>')
    s += icon(cx, cy_face)
    return s


def icon_levels(cx, cy):
    s = ""
    for r in range(3):
        for c in range(3):
            x, y = cx - 52 + c * 38, cy - 52 + r * 38
            s += f'<path d="{rrect_d(x, y, x + 28, y + 28, 7)}" fill="#ffffff" {ink(5)}/>'
    return s


def icon_restart(cx, cy):
    r = 36
    a0, a1 = math.radians(-62), math.radians(218)
    p0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
    p1 = (cx + r * math.cos(a1), cy + r * math.sin(a1))
    d = f"M{f(p0[0])},{f(p0[1])} A{r},{r} 0 1 1 {f(p1[0])},{f(p1[1])}"
    s = stroke_icon(d, w=17, outline=5)
    # arrow head at the end of the clockwise stroke, pointing on round the circle
    tx, ty = -math.sin(a1), math.cos(a1)
    nx, ny = math.cos(a1), math.sin(a1)
    tip = (p1[0] + tx * 26, p1[1] + ty * 26)
    b1 = (p1[0] + nx * 22 - tx * 2, p1[1] + ny * 22 - ty * 2)
    b2 = (p1[0] - nx * 22 - tx * 2, p1[1] - ny * 22 - ty * 2)
    s += f'<path d="{poly_d([tip, b1, b2])}" fill="#ffffff" {ink(5)}/>'
    s += f'<path d="M{f(p1[0] - tx * 6)},{f(p1[1] - ty * 6)} L{f(p1[0] + tx * 2)},{f(p1[1] + ty * 2)}" stroke="#ffffff" stroke-width="17"/>'
    return s


def icon_next(cx, cy):
    d = (f"M{f(cx - 36)},{f(cy - 32)} L{f(cx - 4)},{f(cy)} L{f(cx - 36)},{f(cy + 32)} "
         f"M{f(cx + 2)},{f(cy - 32)} L{f(cx + 34)},{f(cy)} L{f(cx + 2)},{f(cy + 32)}")
    return stroke_icon(d, w=17, outline=5)


def icon_play(cx, cy):
    d = poly_d([(cx - 24, cy - 38), (cx + 40, cy), (cx - 24, cy + 38)])
    return f'<path d="{d}" fill="#ffffff" {ink(6)}/>'


def icon_close(cx, cy):
    d = f"M{f(cx - 20)},{f(cy - 20)} L{f(cx + 20)},{f(cy + 20)} M{f(cx + 20)},{f(cy - 20)} L{f(cx - 20)},{f(cy + 20)}"
    return stroke_icon(d, w=14, outline=5)


def icon_pause(cx, cy):
    s = ""
    for dx in (-14, 14):
        s += f'<path d="{rrect_d(cx + dx - 8, cy - 24, cx + dx + 8, cy + 24, 5)}" fill="#ffffff" {ink(5)}/>'
    return s


# --- boxes -----------------------------------------------------------------------------------------
def panel(x0, y0, x1, y1, r=56):
    s = V(rrect_d(x0, y0, x1, y1, r), CREAM, a=8, b=16)
    s += (f'<path d="{rrect_d(x0 + 22, y0 + 22, x1 - 22, y1 - 22, r - 18)}" fill="none" stroke="#f0c98a" '
          f'stroke-width="5" stroke-dasharray="18 14" stroke-linecap="round"/>')
    return s


def field(x0, y0, x1, y1, rows=()):
    s = f'<path d="{rrect_d(x0, y0, x1, y1, 28)}" fill="{NAVYF}" {ink(6)}/>'
    s += clip_to(rrect_d(x0, y0, x1, y1, 28),
                 f'<path d="M{x0},{y0 + 4} H{x1}" stroke="#1b2147" stroke-width="14"/>')
    for y in rows:
        s += f'<path d="M{x0 + 26},{y} H{x1 - 26}" stroke="{NAVYF_LINE}" stroke-width="4" stroke-linecap="round"/>'
    s += f'<path d="{rrect_d(x0, y0, x1, y1, 28)}" fill="none" {ink(6)}/>'
    return s


def ribbon(cx, cy, w, h, col):
    tail = h * 0.55
    x0, x1, y0, y1 = cx - w / 2, cx + w / 2, cy - h / 2, cy + h / 2
    s = ""
    for side in (-1, 1):
        xe = cx + side * (w / 2 + tail)
        xi = cx + side * (w / 2 - 30)
        d = poly_d([(xi, y0 + 26), (xe, y0 + 26), (xe - side * 26, (y0 + y1) / 2 + 13), (xe, y1 + 26), (xi, y1 + 26)])
        s += V(d, (col[2], col[0], col[2]), a=3, b=4)
        fold = poly_d([(cx + side * (w / 2 - 30), y1), (cx + side * (w / 2 - 30), y1 + 26), (cx + side * (w / 2), y1)])
        s += f'<path d="{fold}" fill="{INK}" opacity="0.55"/>'
    d = (f"M{f(x0)},{f(y0)} Q{f(cx)},{f(y0 - 14)} {f(x1)},{f(y0)} L{f(x1)},{f(y1)} "
         f"Q{f(cx)},{f(y1 - 14)} {f(x0)},{f(y1)} Z")
    s += V(d, col, a=5, b=8)
    return s


def trophy(cx, top):
    cup = (f"M{cx - 70},{top} H{cx + 70} C{cx + 70},{top + 90} {cx + 50},{top + 150} {cx},{top + 160} "
           f"C{cx - 50},{top + 150} {cx - 70},{top + 90} {cx - 70},{top} Z")
    handle = f"M{cx - 66},{top + 26} C{cx - 120},{top + 20} {cx - 116},{top + 100} {cx - 46},{top + 112}"
    s = stroke_icon(handle, color=GOLD[0], w=16, outline=6) + stroke_icon(mirror_d(handle, cx), color=GOLD[0], w=16, outline=6)
    s += V(rrect_d(cx - 16, top + 150, cx + 16, top + 206, 6), GOLD, a=3, b=5)
    s += V(rrect_d(cx - 62, top + 200, cx + 62, top + 236, 12), ("#6a4fd0", "#9a86ff", "#4a34a0"), a=3, b=5)
    s += V(rrect_d(cx - 44, top + 186, cx + 44, top + 210, 8), GOLD, a=2, b=4)
    s += V(cup, GOLD, a=8, b=14)
    s += f'<path d="{star_d(cx, top + 72, 36, 16)}" fill="#ffffff" {ink(5)}/>'
    s += f'<path d="M{cx - 76},{top} H{cx + 76}" fill="none" {ink(8)}/>'
    s += f'<ellipse cx="{cx - 38}" cy="{top + 40}" rx="10" ry="26" fill="#ffffff" opacity="0.75" transform="rotate(12 {cx - 38} {top + 40})"/>'
    return s


def win_box():
    s = panel(100, 70, 960, 870)
    s += ribbon(590, 165, 470, 98, BTN_ORANGE)
    for x, y, r in ((338, 104, 20), (842, 104, 20), (300, 170, 12)):
        s += f'<path d="{star_d(x, y, r, r * 0.45)}" fill="{GOLD[0]}" {ink(4)}/>'
    s += field(352, 262, 930, 502, rows=(354, 424))
    s += f'<g transform="translate(236,330) scale(0.88) translate(-236,-330)">{trophy(236, 330)}</g>'
    for x, y in ((150, 640), (290, 720), (196, 760)):
        s += f'<path d="{sparkle_d(x, y, 22, 7)}" fill="#ffffff" {ink(4)}/>'
    return s


def gameover_box():
    s = panel(20, 150, 822, 948)
    s += f'<circle cx="421" cy="243" r="150" fill="#d6efff" {ink(6)}/>'
    s += f'<circle cx="421" cy="243" r="128" fill="none" stroke="#b5def8" stroke-width="10"/>'
    s += ribbon(426, 436, 430, 94, ("#6f74e6", "#a2a6ff", "#4b4fbf"))
    s += field(140, 508, 702, 724, rows=(586, 656))
    return s


def pause_box():
    s = panel(40, 320, 832, 930)
    s += V(circle_d(436, 212, 112), BTN_BLUE, a=8, b=12)
    s += f'<circle cx="436" cy="212" r="88" fill="none" stroke="#ffffff" stroke-opacity="0.5" stroke-width="8"/>'
    for dx in (-30, 30):
        s += V(rrect_d(436 + dx - 18, 160, 436 + dx + 18, 264, 10), ("#ffffff", "#ffffff", "#d4e4fa"), a=2, b=4, sw=6)
    s += ribbon(440, 416, 400, 90, BTN_GREEN)
    s += field(120, 466, 752, 664, rows=(562,))
    return s


# --- faces and fireworks ---------------------------------------------------------------------------
def crying_face(k):
    cx, cy, r = 140, 128, 92
    kk = r / 30.0
    s = player.pilot_head(cx, cy, r, sw=6)

    def P(x, y):
        return f"{f(cx + x * kk)},{f(cy + y * kk)}"

    for side in (-1, 1):
        ex = side * 10
        # sad brows, inner ends raised
        s += f'<path d="M{P(ex + side * 7, -6)} L{P(ex - side * 4, -10 - (k % 2))}" fill="none" {ink(6)}/>'
        # a stream of tears from each shut eye, with drops falling off the chin at this frame's place
        stream = (f"M{P(ex - 4, 4)} C{P(ex - 4, 12)} {P(ex - 2, 20)} {P(ex - 3, 27)} "
                  f"L{P(ex + 4, 27)} C{P(ex + 3, 20)} {P(ex + 4, 12)} {P(ex + 4, 4)} Z")
        s += f'<path d="{stream}" fill="#7fd6ff" {ink(5)}/>'
        s += f'<path d="M{P(ex - 1, 8)} V{P(ex - 1, 22)[P(ex - 1, 22).index(",") + 1:]}" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.8"/>'
        for j in range(2):
            t = ((k / 4.0) + j * 0.5) % 1.0
            dy = 30 + t * 13
            dx = ex + side * (1 + t * 3)
            rr = 2.6 - t * 0.8
            s += (f'<path d="M{P(dx, dy - rr * 1.7)} C{P(dx + rr, dy - rr * 0.3)} {P(dx + rr, dy + rr)} {P(dx, dy + rr)} '
                  f'C{P(dx - rr, dy + rr)} {P(dx - rr, dy - rr * 0.3)} {P(dx, dy - rr * 1.7)} Z" fill="#7fd6ff" {ink(4)}/>')
        s += f'<path d="M{P(ex - 7, 3)} Q{P(ex, 6)} {P(ex + 7, 3)}" fill="none" {ink(6)}/>'
    h = [0, 2, 1, 3][k]
    mouth = (f"M{P(-10, 22 + h)} Q{P(-9, 11 - h)} {P(0, 11 - h)} Q{P(9, 11 - h)} {P(10, 22 + h)} "
             f"Q{P(0, 18 + h)} {P(-10, 22 + h)} Z")
    s += clip_to(mouth, f'<path d="{mouth}" fill="#8a1f3d"/><ellipse cx="{f(cx)}" cy="{f(cy + (21 + h) * kk)}" '
                        f'rx="{f(6 * kk)}" ry="{f(3.5 * kk)}" fill="#ff7a8a"/>')
    s += f'<path d="{mouth}" fill="none" {ink(6)}/>'
    return s


def firework(k, n, palette):
    c = 180
    s = ""
    t = (k + 1) / n
    e = 1 - (1 - t) ** 2.2
    if k == 0:
        s += f'<path d="{sparkle_d(c, c, 70, 18)}" fill="#ffffff" {ink(4)}/>'
        s += f'<circle cx="{c}" cy="{c}" r="14" fill="{palette[0]}"/>'
        return s
    rays = 12
    R = 40 + 126 * e
    fade = 1.0 if k < n - 3 else [0.8, 0.55, 0.3][k - (n - 3)]
    for j in range(rays):
        a = math.radians(j * 360 / rays + 8)
        col = palette[j % len(palette)]
        r_in = R * (0.45 + 0.35 * t)
        p_in = (c + r_in * math.cos(a), c + r_in * math.sin(a))
        p_out = (c + (R - 10) * math.cos(a), c + (R - 10) * math.sin(a))
        wdt = max(5, 13 - k)
        s += (f'<path d="M{f(p_in[0])},{f(p_in[1])} L{f(p_out[0])},{f(p_out[1])}" stroke="{col}" stroke-width="{wdt}" '
              f'stroke-linecap="round" opacity="{f(fade * 0.9)}"/>')
        hx, hy = c + R * math.cos(a), c + R * math.sin(a)
        size = 28 if k < n - 3 else 26 - 5 * (k - (n - 3))
        s += f'<path d="{sparkle_d(hx, hy, size, size * 0.32, j * 15)}" fill="{col}" {ink(3)} opacity="{f(fade)}"/>'
        if k >= 3 and j % 2 == 0:
            a2 = a + math.radians(15)
            rr = R * 0.7
            s += f'<circle cx="{f(c + rr * math.cos(a2))}" cy="{f(c + rr * math.sin(a2))}" r="5" fill="#ffffff" opacity="{f(fade)}"/>'
    if k < 3:
        s += f'<circle cx="{c}" cy="{c}" r="{f(22 - k * 6)}" fill="#ffffff"/>'
    return s


# --- logo and loading screen -----------------------------------------------------------------------
def lettering(word, cx, top, h, color, shade, stroke, outline, gap=0.3):
    d, w = word_d(word, 0, 0, h, gap)
    return stroke_lettering(scale_d(d, 1, 1, cx - w / 2, top), color, shade, stroke, outline)


def stroke_lettering(d, color, shade, stroke, outline):
    """Stroked letters or digits: an ink outline with a drop, a shade, the colour and a light edge."""
    s = f'<path d="{d}" fill="none" {ink(stroke + 2 * outline)} transform="translate(0,{f(outline * 0.8)})"/>'
    s += f'<path d="{d}" fill="none" {ink(stroke + 2 * outline)}/>'
    s += (f'<path d="{d}" fill="none" stroke="{shade}" stroke-width="{f(stroke)}" stroke-linecap="round" '
          f'stroke-linejoin="round" transform="translate(0,{f(outline * 0.7)})"/>')
    s += (f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{f(stroke)}" stroke-linecap="round" '
          f'stroke-linejoin="round"/>')
    s += (f'<path d="{d}" fill="none" stroke="#ffffff" stroke-opacity="0.55" stroke-width="{f(stroke * 0.22)}" '
          f'stroke-linecap="round" stroke-linejoin="round" transform="translate({f(-stroke * 0.18)},{f(-stroke * 0.2)})"/>')
    return s


def bee(cx, cy):
    s = ""
    # wings behind
    for side in (-1, 1):
        s += (f'<ellipse cx="{cx + side * 44}" cy="{cy - 70}" rx="34" ry="50" fill="#e6f8ff" {ink(6)} '
              f'transform="rotate({side * 28} {cx + side * 44} {cy - 70})"/>')
    # antennae
    for side in (-1, 1):
        s += f'<path d="M{cx + side * 20},{cy - 52} Q{cx + side * 30},{cy - 96} {cx + side * 52},{cy - 102}" fill="none" {ink(6)}/>'
        s += f'<circle cx="{cx + side * 54}" cy="{cy - 102}" r="10" fill="{INK}"/>'
    body = ellipse_d(cx, cy, 84, 66)
    stripes = "".join(f'<path d="M{cx + x},{cy - 80} Q{cx + x - 14},{cy} {cx + x},{cy + 80}" stroke="{INK}" stroke-width="18" fill="none"/>'
                      for x in (36, 70))
    s += V(body, ("#ffd23f", "#fff0a0", "#eba417"), a=6, b=10, extra=stripes)
    # snorkel mask over the eyes
    mask = rrect_d(cx - 70, cy - 36, cx + 24, cy + 6, 20)
    s += V(mask, ("#7fe6ff", "#d8fbff", "#3ab4d8"), a=3, b=5)
    s += f'<path d="M{cx - 23},{cy - 36} V{cy + 6}" fill="none" {ink(5)}/>'
    for ex in (-46, 0):
        s += f'<circle cx="{cx + ex}" cy="{cy - 14}" r="7" fill="{INK}"/><circle cx="{cx + ex + 2}" cy="{cy - 17}" r="2.5" fill="#ffffff"/>'
    s += f'<path d="M{cx - 40},{cy + 26} Q{cx - 22},{cy + 40} {cx - 4},{cy + 26}" fill="none" {ink(6)}/>'
    # snorkel tube up the side of the head
    tube = f"M{cx - 4},{cy + 30} Q{cx + 30},{cy + 40} {cx + 40},{cy + 10} L{cx + 52},{cy - 70}"
    s += stroke_icon(tube, color="#ff8a1f", w=16, outline=6)
    s += f'<path d="{rrect_d(cx + 40, cy - 92, cx + 66, cy - 66, 6)}" fill="#ff8a1f" {ink(6)}/>'
    return s


def company_logo():
    s = f'<circle cx="360" cy="210" r="178" fill="#ffffff" {ink(8)}/>'
    s += clip_to(circle_d(360, 210, 166),
                 f'<rect x="150" y="0" width="420" height="420" fill="#8fdcff"/>'
                 f'<path d="M150,290 Q200,270 250,290 T350,290 T450,290 T550,290 T650,290 V420 H150 Z" fill="#3aa6e8"/>'
                 f'<path d="M150,300 Q200,280 250,300 T350,300 T450,300 T550,300 T650,300" fill="none" stroke="#ffffff" stroke-width="6" opacity="0.7"/>'
                 + "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" fill-opacity="0.35" stroke="#ffffff" stroke-width="4"/>'
                           for x, y, r in ((250, 150, 14), (236, 106, 9), (478, 120, 11), (500, 80, 7))))
    s += f'<circle cx="360" cy="210" r="166" fill="none" {ink(6)}/>'
    s += bee(350, 240)
    s += lettering("SNORKELBEE", 360, 410, 62, "#ffd23f", "#ff8a1f", 17, 7, gap=0.32)
    s += lettering("STUDIO", 360, 504, 34, "#7fe6ff", "#2f86e8", 10, 5, gap=0.45)
    return s


def cloud(cx, cy, s_, fill="#ffffff", outline=True):
    circ = [(cx - 70 * s_, cy + 10 * s_, 44 * s_), (cx - 10 * s_, cy - 18 * s_, 60 * s_),
            (cx + 58 * s_, cy + 2 * s_, 48 * s_), (cx + 110 * s_, cy + 22 * s_, 32 * s_),
            (cx + 10 * s_, cy + 30 * s_, 44 * s_), (cx - 110 * s_, cy + 28 * s_, 28 * s_)]
    s = ""
    if outline:
        s += "".join(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r + 6)}" fill="{INK}"/>' for x, y, r in circ)
    s += "".join(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="{fill}"/>' for x, y, r in circ)
    if outline:
        s += f'<path d="M{f(cx - 138 * s_)},{f(cy + 46 * s_)} H{f(cx + 142 * s_)} V{f(cy + 70 * s_)} H{f(cx - 138 * s_)} Z" fill="none"/>'
        s += "".join(f'<circle cx="{f(x + r * 0.2)}" cy="{f(y + r * 0.25)}" r="{f(r * 0.75)}" fill="#e3f2fb"/>'
                     for x, y, r in circ[:1] + circ[2:4])
        s += "".join(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r * 0.8)}" fill="{fill}"/>' for x, y, r in circ[1:2])
    return s


def loading_screen():
    bands = ["#49b3f3", "#5cbdf5", "#70c8f8", "#86d3fa", "#9cdcfc", "#b3e7fd", "#c8effe"]
    s = "".join(f'<rect x="0" y="{i * 206}" width="960" height="{206 + 2}" fill="{c}"/>' for i, c in enumerate(bands))
    # far clouds, then near clouds
    for x, y, sc in ((150, 240, 0.9), (820, 560, 1.1), (120, 1080, 1.0), (860, 1260, 0.8)):
        s += f'<g opacity="0.55">{cloud(x, y, sc, "#ffffff", outline=False)}</g>'
    s += cloud(760, 180, 0.9) + cloud(190, 700, 1.0) + cloud(800, 1010, 0.8)
    # speed streaks
    for x, y, l in ((300, 560, 120), (660, 640, 150), (250, 1180, 110), (720, 1240, 90), (380, 1320, 130)):
        s += f'<path d="M{x},{y} V{y + l}" stroke="#ffffff" stroke-opacity="0.7" stroke-width="10" stroke-linecap="round"/>'
    # title
    s += lettering("KESTRAVA", 480, 300, 108, "#ffd23f", "#ff8a1f", 30, 10, gap=0.24)
    s += (f'<path d="M250,462 Q480,440 710,462" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round" opacity="0.8"/>')
    # the hero ship climbing
    sc = 1.55
    shipx, shipy = 480, 840
    g = player.cheering_ship()
    g += f'<g transform="translate(80,290)">{player.flame_frame(*player.FIRE[3])}</g>'
    s += f'<g transform="translate({f(shipx - 120 * sc)},{f(shipy - 150 * sc)}) scale({sc})">{g}</g>'
    # candies and stars around it
    for x, y, fn, sc2, rot in ((200, 930, pickups.candy1, 1.6, -20), (760, 760, pickups.star, 1.3, 12),
                               (170, 1180, pickups.star, 0.9, -8), (790, 1160, pickups.candy1, 1.3, 25),
                               (690, 470 + 520, pickups.star, 0.8, 0)):
        g = fn()
        s += f'<g transform="translate({x},{y}) rotate({rot}) scale({sc2}) translate(-40,-42)">{g}</g>'
    # loading dots
    for i, col in enumerate(("#ffffff", "#ffd23f", "#ffffff")):
        s += f'<circle cx="{420 + i * 60}" cy="1350" r="16" fill="{col}" {ink(6)}/>'
    return s


def main():
    rows = []

    one = picture_writer(FOLDER, rows)

    one("sHealth", 380, 96, health_frame, [0, 0])
    one("sHealthBarFull", 268, 21, health_fill, [0, 0])
    one("sCandyBar", 240, 76, candy_bar, [120, 38])
    one("sWay", 48, 212, way_bar, [24, 106])
    one("sPointer", 56, 56, pointer, [28, 28])
    one("sPause", 112, 122, lambda k: round_button(112, BTN_BLUE, icon_pause, k == 1), [56, 56],
        ("box", [8, 8, 104, 114]), n=2)
    for name, col, icon in (("sButtonLevels", BTN_BLUE, icon_levels), ("sButtonRestart", BTN_ORANGE, icon_restart),
                            ("sButtonNext", BTN_GREEN, icon_next), ("sButtonPlay", BTN_GREEN, icon_play)):
        one(name, 190, 180, lambda k, c=col, i=icon: rim_button(190, 180, c, i, k == 1), [95, 90],
            ("box", [8, 8, 182, 172]), n=2)
    one("sButtonClose", 124, 134, lambda k: round_button(124, BTN_ORANGE, icon_close, k == 1), [62, 62],
        ("box", [8, 8, 116, 126]), n=2)
    one("sDarken", 64, 64, lambda: '<rect x="0" y="0" width="64" height="64" fill="#000000"/>', [0, 0])
    one("sCryingFace", 280, 280, crying_face, [140, 140], n=4)
    one("sWinStars", 360, 360, lambda k: firework(k, 8, ["#ff6fb1", "#ffd23f", "#ffffff", "#ff9a2a"]), [180, 180], n=8)
    one("sWinStars2", 360, 360, lambda k: firework(k, 8, ["#7fe6ff", "#4fe0a8", "#ffffff", "#b7a4ff"]), [180, 180], n=8)
    one("sWinBox", 1010, 920, win_box, [0, 0])
    one("sGameOverBox", 842, 960, gameover_box, [0, 0])
    one("sPauseBox", 872, 986, pause_box, [0, 0])
    one("sCompanyLogo", 720, 560, company_logo, [360, 280])
    one("sLoadingScreen", 960, 1440, loading_screen, [0, 0])
    manifest(FOLDER, rows)


if __name__ == "__main__":
    main()
