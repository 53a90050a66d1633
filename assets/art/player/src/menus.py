"""The menus family: the main menu's buttons, title, score plaque and candy, the settings icons, the
chapter buttons with their five chapter pictures, the level buttons, lock marks, the credits roll and
the controls picture. Run with the other scripts of this folder: python3 menus.py"""
import math
from plib import *
import player
import pickups
import ui

FOLDER = "menus"
V = ui.V
WHITE = ("#ffffff", "#ffffff", "#d4e4fa")
GREY = ("#aab1c4", "#d3d8e6", "#7d859c", "#5b627a")
PURPLE = ("#8f6ff0", "#c2adff", "#6a4fd0", "#4a34a0")
STORM = ("#7c4fd0", "#b89cff", "#5a3aa8", "#3d2478")
PINKB = ("#ff6fb1", "#ffb0d6", "#e0408a", "#a8286a")


# --- icons drawn over buttons ----------------------------------------------------------------------
def speaker(cx, cy):
    d = poly_d([(cx - 40, cy - 14), (cx - 20, cy - 14), (cx + 4, cy - 36), (cx + 4, cy + 36), (cx - 20, cy + 14),
                (cx - 40, cy + 14)])
    return f'<path d="{d}" fill="#ffffff" {ink(6)}/>'


def sound_on():
    s = speaker(44, 50)
    for r in (22, 38):
        a = math.radians(40)
        d = (f"M{f(52 + r * math.cos(-a))},{f(50 + r * math.sin(-a))} "
             f"A{r},{r} 0 0 1 {f(52 + r * math.cos(a))},{f(50 + r * math.sin(a))}")
        s += stroke_icon(d, w=9, outline=4)
    return s


def sound_off():
    s = speaker(40, 50)
    s += stroke_icon("M62,36 L86,62 M86,36 L62,62", color="#ff4d6d", w=10, outline=4)
    return s


def note(cx, cy):
    s = f'<path d="M{cx - 14},{cy + 24} V{cy - 30} L{cx + 24},{cy - 38} V{cy + 16}" fill="none" {ink(18)}/>'
    s += f'<path d="M{cx - 14},{cy + 24} V{cy - 30} L{cx + 24},{cy - 38} V{cy + 16}" fill="none" stroke="#ffffff" stroke-width="8"/>'
    for x, y in ((cx - 24, cy + 26), (cx + 14, cy + 18)):
        s += f'<ellipse cx="{x}" cy="{y}" rx="14" ry="11" fill="#ffffff" {ink(5)} transform="rotate(-20 {x} {y})"/>'
    return s


def music_on():
    return note(50, 52)


def music_off():
    return note(46, 52) + stroke_icon("M20,22 L80,82", color="#ff4d6d", w=10, outline=4)


# the bolt of the storms: lit while the sky flashes and the screen shakes, crossed out while they are spared
def bolt(cx, cy):
    d = poly_d([(cx + 8, cy - 42), (cx - 26, cy + 6), (cx - 4, cy + 6), (cx - 14, cy + 42), (cx + 26, cy - 10),
                (cx + 4, cy - 10), (cx + 16, cy - 42)])
    return f'<path d="{d}" fill="#ffffff" {ink(6)}/>'


def flashes_on():
    sparks = "M12,30 L20,34 M10,52 L19,51 M84,60 L92,64 M80,78 L88,84"
    return bolt(50, 50) + f'<path d="{sparks}" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>'


def flashes_off():
    return bolt(50, 50) + stroke_icon("M20,22 L80,82", color="#ff4d6d", w=10, outline=4)


def icon_heart(cx, cy):
    return V(ui.heart_d(cx, cy, 0.78), pickups.RED, a=3, b=6, sw=5)


def icon_back(cx, cy):
    d = f"M{cx + 26},{cy} H{cx - 24} M{cx - 2},{cy - 26} L{cx - 28},{cy} L{cx - 2},{cy + 26}"
    return stroke_icon(d, w=15, outline=5)


def credits_icon():
    # a rolled-up page of names with a gold star: the people who made the game
    s = V("M34,18 H132 V86 H34 Z", ("#fffbf0", "#ffffff", "#ecd5a8"), a=2, b=4, sw=5)
    for y in (34, 48, 62, 74):
        s += f'<path d="M48,{y} H{118 if y != 74 else 96}" stroke="#c9a86a" stroke-width="6" stroke-linecap="round"/>'
    for x in (34, 132):
        s += V(rrect_d(x - 10, 10, x + 10, 94, 10), ("#ff9a2a", "#ffc46e", "#e07412"), a=2, b=3, sw=5)
    s += f'<path d="{star_d(118, 74, 24, 11)}" fill="{ui.GOLD[0]}" {ink(5)}/>'
    return s


def padlock(cx, cy, k=1.0, col=GREY):
    s = stroke_icon(f"M{f(cx - 24 * k)},{f(cy - 4 * k)} V{f(cy - 28 * k)} A{f(24 * k)},{f(24 * k)} 0 0 1 "
                    f"{f(cx + 24 * k)},{f(cy - 28 * k)} V{f(cy - 4 * k)}", color=col[1], w=12 * k, outline=5)
    s += V(rrect_d(cx - 40 * k, cy - 8 * k, cx + 40 * k, cy + 50 * k, 12 * k), ui.GOLD, a=3, b=6, sw=5)
    s += f'<path d="{circle_d(cx, cy + 14 * k, 8 * k)}" fill="{INK}"/>'
    s += f'<path d="M{f(cx)},{f(cy + 18 * k)} V{f(cy + 34 * k)}" {ink(8 * k)}/>'
    return s


# --- a stroke set for the level digits --------------------------------------------------------------
DIGITS = {
    1: "M0.18,0.22 L0.5,0 V1 M0.16,1 H0.84",
    2: "M0.08,0.24 C0.16,-0.08 0.86,-0.08 0.86,0.3 C0.86,0.56 0.3,0.7 0.08,1 H0.9",
    3: "M0.1,0.14 C0.3,-0.06 0.86,-0.04 0.84,0.26 C0.82,0.48 0.52,0.5 0.4,0.5 C0.6,0.5 0.92,0.54 0.9,0.78 "
       "C0.88,1.06 0.26,1.08 0.08,0.86",
    4: "M0.66,1 V0 L0.04,0.7 H0.94",
    5: "M0.84,0 H0.2 L0.14,0.44 C0.34,0.34 0.9,0.34 0.9,0.7 C0.9,1.06 0.28,1.08 0.08,0.88",
}


# --- main menu -------------------------------------------------------------------------------------
def menu_logo():
    s = ""
    for x, y, r in ((40, 40, 26), (800, 50, 20), (790, 210, 14), (30, 200, 12)):
        s += f'<path d="{sparkle_d(x, y, r, r * 0.3)}" fill="#ffffff" {ink(4)}/>'
    s += ui.lettering("KESTRAVA", 420, 50, 90, "#ffd23f", "#ff8a1f", 30, 10, gap=0.22)
    s += f'<path d="M180,206 Q420,180 660,206" fill="none" stroke="#ffffff" stroke-width="10" stroke-linecap="round" opacity="0.85"/>'
    return s


def wide_button(col, pressed):
    return ui.rim_button(460, 180, col, lambda cx, cy: "", pressed, radius=52)


def score_plaque():
    s = V(rrect_d(8, 10, 712, 122, 50), ui.CREAM, a=4, b=8)
    s += f'<path d="{rrect_d(408, 24, 698, 108, 30)}" fill="{ui.NAVYF}" {ink(5)}/>'
    s += f'<g transform="translate(22,6) scale(0.45)">{ui.trophy(60, 20)}</g>'
    return s


def candy_bar_menu():
    s = V(rrect_d(40, 14, 392, 82, 32), ui.CREAM, a=3, b=5)
    stripes = "".join(f'<path d="M{x},6 L{x + 20},90" stroke="#ffffff" stroke-width="7" fill="none"/>'
                      for x in (34, 52, 70))
    s += pickups.wrapped(56, 48, 30, 26, 20, 22, pickups.PINK, pickups.PINK_WRAP, stripes, 5)
    return s


def menu_candy():
    stripes = "".join(f'<path d="M{x},30 L{x + 60},230" stroke="#ffffff" stroke-width="16" fill="none"/>'
                      for x in (88, 128, 168))
    return pickups.wrapped(130, 130, 66, 58, 50, 46, pickups.MINT, pickups.MINT_WRAP, stripes, 7)


# --- chapters --------------------------------------------------------------------------------------
CW, CH = 640, 540  # the chapter button


def play_pill(pressed):
    return ui.rim_button(360, 130, ui.BTN_GREEN, lambda cx, cy: "", pressed, radius=50)


def chapter_frame_full():
    s = V(rrect_d(10, 10, CW - 10, CH - 10, 60), ui.CREAM, a=8, b=14)
    s += (f'<path d="{rrect_d(32, 26, CW - 32, CH - 26, 44)}" fill="none" stroke="#f0c98a" stroke-width="5" '
          f'stroke-dasharray="18 14" stroke-linecap="round"/>')
    s += f'<g transform="translate({CW / 2 - 180},{CH / 2 + 170 - 65})">{play_pill(False)}</g>'
    return s


PW, PH = 568, 320  # a chapter picture; it sits in the upper part of the chapter button


def window(inner):
    box = rrect_d(0, 0, PW, PH, 34)
    return clip_to(box, inner) + f'<path d="{box}" fill="none" {ink(7)}/>'


def sky(top, bottom, n=6):
    s = ""
    for i in range(n):
        t = i / (n - 1)
        c = mix(top, bottom, t)
        s += f'<rect x="0" y="{f(i * PH / n)}" width="{PW}" height="{f(PH / n + 2)}" fill="{c}"/>'
    return s


def mix(a, b, t):
    a = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(a, b))


def chapter_badge(n):
    s = V(circle_d(66, 66, 46), ui.BTN_ORANGE, a=4, b=7)
    s += ui.stroke_lettering(scale_d(DIGITS[n], 40, 50, 50, 41), "#ffffff", "#ffd9a8", 10, 4)
    return s


def soft_cloud(cx, cy, k, op=0.9):
    return f'<g opacity="{op}">{ui.cloud(cx, cy, k, "#ffffff", outline=False)}</g>'


def ch1_islands():
    s = sky("#57b4e6", "#b2e2f5")
    s += '<circle cx="500" cy="80" r="46" fill="#ffe27a"/>'
    s += soft_cloud(160, 80, 0.5) + soft_cloud(420, 120, 0.35, 0.7)
    s += f'<rect x="0" y="210" width="{PW}" height="110" fill="#3a9bc1"/>'
    for x in range(20, PW, 90):
        s += f'<path d="M{x},250 q20,-10 40,0" fill="none" stroke="#5bb6d6" stroke-width="6" stroke-linecap="round"/>'
    for cx, cy, rx in ((170, 230, 130), (470, 260, 90)):
        s += f'<path d="M{cx - rx},{cy} Q{cx},{cy - rx * 0.7} {cx + rx},{cy} Z" fill="#6fb552" {ink(5)}/>'
        s += f'<path d="M{cx - rx},{cy} Q{cx},{cy + 22} {cx + rx},{cy} Z" fill="#f1d999" {ink(5)}/>'
        px = cx + rx * 0.2
        s += f'<path d="M{px},{cy - rx * 0.35} q10,-60 30,-90" fill="none" {ink(12)}/><path d="M{px},{cy - rx * 0.35} q10,-60 30,-90" fill="none" stroke="#a0734a" stroke-width="6"/>'
        for a in (-150, -100, -40, 10):
            x2, y2 = px + 30 + 60 * math.cos(math.radians(a)), cy - rx * 0.35 - 90 + 40 * math.sin(math.radians(a)) + 20
            s += f'<path d="M{px + 30},{cy - rx * 0.35 - 90} Q{f((px + 30 + x2) / 2)},{f(y2 - 30)} {f(x2)},{f(y2)}" fill="none" stroke="#3f8f3a" stroke-width="14" stroke-linecap="round"/>'
    return window(s)


def ch2_night_forest():
    s = sky("#1d2250", "#4a4f9a")
    s += '<circle cx="470" cy="86" r="44" fill="#fff3bf"/><circle cx="490" cy="74" r="40" fill="#2a3064"/>'
    rnd = [(60, 40), (140, 90), (250, 50), (330, 110), (560, 40), (590, 150), (40, 150)]
    for x, y in rnd:
        s += f'<path d="{sparkle_d(x, y, 10, 3)}" fill="#ffffff"/>'
    for i, (x, h, c) in enumerate(((40, 170, "#24603a"), (140, 210, "#2f7a48"), (250, 160, "#24603a"),
                                   (360, 230, "#2f7a48"), (470, 180, "#24603a"), (580, 220, "#2f7a48"))):
        d = poly_d([(x - 70, PH), (x, PH - h), (x + 70, PH)])
        s += f'<path d="{d}" fill="{c}" {ink(5)}/>'
        s += f'<path d="M{x - 40},{PH - h * 0.45} L{x},{PH - h * 0.65} L{x + 40},{PH - h * 0.45}" fill="none" stroke="#3d9a5c" stroke-width="6"/>'
    for x, y in ((200, 250), (420, 270)):
        s += f'<circle cx="{x}" cy="{y}" r="8" fill="#fff08a"/><circle cx="{x + 16}" cy="{y}" r="8" fill="#fff08a"/>'
    return window(s)


def ch3_desert():
    s = sky("#ffb347", "#ffe2a0")
    s += '<circle cx="130" cy="90" r="54" fill="#fff3bf" opacity="0.9"/>'
    s += f'<path d="M0,250 Q160,200 320,240 T{PW},230 V{PH} H0 Z" fill="#e9b866" {ink(5)}/>'
    for cx, w, h in ((330, 260, 200), (500, 180, 140)):
        left = poly_d([(cx - w / 2, 260), (cx, 260 - h), (cx, 260)])
        right = poly_d([(cx, 260 - h), (cx + w / 2, 260), (cx, 260)])
        s += f'<path d="{left}" fill="#f6d08a" {ink(5)}/><path d="{right}" fill="#cf9a4e" {ink(5)}/>'
    s += f'<path d="M0,290 Q200,260 400,290 T{PW},280 V{PH} H0 Z" fill="#f1c77a" {ink(5)}/>'
    s += f'<path d="M90,300 V230 M90,255 H70 V240 M90,265 H110 V245" fill="none" {ink(16)}/>'
    s += f'<path d="M90,300 V230 M90,255 H70 V240 M90,265 H110 V245" fill="none" stroke="#4fa24a" stroke-width="8" stroke-linecap="round"/>'
    return window(s)


def ch4_ice():
    s = sky("#7fc8f2", "#e6f6ff")
    s += soft_cloud(480, 70, 0.45)
    for cx, w, h, c in ((150, 320, 230, "#cfe8f8"), (420, 380, 260, "#b9dcf3"), (600, 260, 180, "#cfe8f8")):
        d = poly_d([(cx - w / 2, PH), (cx, PH - h), (cx + w / 2, PH)])
        s += f'<path d="{d}" fill="{c}" {ink(5)}/>'
        cap = poly_d([(cx - w * 0.16, PH - h * 0.68), (cx, PH - h), (cx + w * 0.16, PH - h * 0.68),
                      (cx + w * 0.06, PH - h * 0.6), (cx - w * 0.04, PH - h * 0.7)])
        s += f'<path d="{cap}" fill="#ffffff" {ink(4)}/>'
    s += f'<rect x="0" y="280" width="{PW}" height="40" fill="#ffffff"/>'
    for x, y in ((60, 60), (250, 120), (340, 40), (560, 160), (120, 180)):
        s += f'<path d="M{x - 9},{y} H{x + 9} M{x},{y - 9} V{y + 9} M{x - 6},{y - 6} L{x + 6},{y + 6} M{x + 6},{y - 6} L{x - 6},{y + 6}" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>'
    return window(s)


def ch5_storm():
    s = sky("#3b2a5a", "#8b5a7a")
    s += soft_cloud(140, 70, 0.6, 0.5) + soft_cloud(470, 90, 0.7, 0.45)
    bolt = poly_d([(330, 40), (290, 140), (320, 140), (280, 230), (370, 120), (336, 120), (370, 40)])
    s += f'<path d="{bolt}" fill="#ffe14f" {ink(5)}/>'
    s += f'<path d="M0,250 L90,200 L160,240 L250,180 L350,250 L450,190 L540,240 L{PW},210 V{PH} H0 Z" fill="#2b1e3f" {ink(5)}/>'
    # the last boss's fortress on the ridge
    s += f'<path d="M420,250 V150 H440 V130 H460 V150 H490 V130 H510 V150 H530 V250 Z" fill="#4a3566" {ink(5)}/>'
    s += '<rect x="465" y="180" width="20" height="30" rx="10" fill="#ff9a2a"/>'
    s += f'<path d="M0,290 Q160,270 320,290 T{PW},285 V{PH} H0 Z" fill="#ff6a3d" opacity="0.55"/>'
    return window(s)


def chapter_locked():
    s = sky("#8d95aa", "#c7ccd8")
    s += soft_cloud(150, 110, 0.7, 0.5) + soft_cloud(470, 200, 0.8, 0.5)
    s += f'<rect x="0" y="0" width="{PW}" height="{PH}" fill="#5b627a" opacity="0.35"/>'
    s += f'<g transform="translate({PW / 2},{PH / 2 - 10}) scale(1.5) translate({-PW / 2},{-PH / 2})">{padlock(PW / 2, PH / 2 - 8)}</g>'
    return window(s)


def chapter_picture(fn, n):
    return fn() + (chapter_badge(n) if n else "")


# --- levels ----------------------------------------------------------------------------------------
def level_button(k):
    col = (ui.BTN_BLUE, ui.BTN_BLUE, GREY)[k]
    return ui.rim_button(220, 220, col, lambda cx, cy: "", k == 1, radius=56)


def level_number(n):
    return ui.stroke_lettering(scale_d(DIGITS[n], 64, 84, 28, 24), "#ffffff", "#c9d6ee", 18, 7)


def level_locked():
    return padlock(55, 62, 1.0)


# --- controls screen -------------------------------------------------------------------------------
def controls_picture():
    s = V(rrect_d(10, 10, 630, 470, 56), ("#8fd3f1", "#c5e9f7", "#63bce9"), a=6, b=12)
    s += soft_cloud(140, 110, 0.5) + soft_cloud(500, 330, 0.4)
    # the ship, with the path the finger drags it along
    s += ('<path d="M150,400 C230,300 360,360 420,230" fill="none" stroke="#ffffff" stroke-width="10" '
          'stroke-dasharray="4 22" stroke-linecap="round"/>')
    g = player.cheering_ship()
    s += f'<g transform="translate(340,60) scale(0.75)">{g}</g>'
    # a finger below the ship
    hand = ("M470,470 V330 C470,312 498,312 498,330 V262 C498,244 526,244 526,262 V380 "
            "C540,370 560,376 560,396 V470 Z")
    s += V(hand, player.SKIN, a=3, b=5, sw=6)
    for r in (24, 44):
        s += f'<circle cx="512" cy="256" r="{r}" fill="none" stroke="#ffffff" stroke-width="6" opacity="0.8"/>'
    return s


# --- credits roll ----------------------------------------------------------------------------------
CRW, CRH = 900, 1287
FONT = 'font-family="Noto Sans CJK JP, Noto Sans, DejaVu Sans" font-weight="bold" text-anchor="middle"'


def words(x, y, size, text, fill="#ffffff"):
    return (f'<text x="{x}" y="{y}" font-size="{size}" {FONT} fill="{fill}" stroke="{INK}" '
            f'stroke-width="{f(size * 0.16)}" stroke-linejoin="round" paint-order="stroke">{text}</text>')


def credit_block(y, role, names):
    s = words(CRW / 2, y, 44, role, "#ffd23f")
    for i, n in enumerate(names):
        s += words(CRW / 2, y + 70 + i * 62, 52, n)
    return s


def credits1():
    s = ui.lettering("KESTRAVA", CRW / 2, 60, 96, "#ffd23f", "#ff8a1f", 32, 10, gap=0.22)
    s += f'<g transform="translate({CRW / 2 - 360 * 0.7},240) scale(0.7)">{ui.company_logo()}</g>'
    s += credit_block(720, "GAME DESIGN", ["Mira Okonkwo", "Tavi Lindqvist"])
    s += credit_block(960, "PROGRAMMING", ["Jonas Reyes", "Ana Sokolova"])
    s += credit_block(1200, "ART", ["Lea Fontaine"])
    return s


def credits2():
    s = credit_block(80, "LEVELS", ["Tavi Lindqvist", "Kofi Mensah"])
    s += credit_block(320, "MUSIC AND SOUND", ["Noor Haddad"])
    s += credit_block(500, "TRANSLATION", ["Snorkelbee Studio", "and friends"])
    s += credit_block(740, "TESTING", ["Everyone who flew", "the first builds"])
    g = player.cheering_ship()
    s += f'<g transform="translate({CRW / 2 - 90},930) scale(0.75)">{g}</g>'
    s += words(CRW / 2, 1250, 60, "THANKS FOR PLAYING!", "#7fe6ff")
    return s


def main():
    rows = []

    one = picture_writer(FOLDER, rows)

    one("sMenuLogo", 840, 240, menu_logo, [420, 120])
    for name, col in (("sStart", ui.BTN_GREEN), ("sStore", ui.BTN_ORANGE), ("sSettings", ui.BTN_BLUE)):
        one(name, 460, 180, lambda k, c=col: wide_button(c, k == 1), [230, 83], ("box", [8, 8, 452, 172]), n=2)
    # help and credits keep their pressed look in frame 0 and their normal look in frame 1
    for name, col in (("sHelp", PURPLE), ("sCredits", PINKB)):
        one(name, 290, 140, lambda k, c=col: ui.rim_button(290, 140, c, lambda cx, cy: "", k == 0, radius=44),
            [145, 63], ("box", [8, 8, 282, 132]), n=2)
    one("sSound", 130, 140, lambda k: ui.round_button(130, ui.BTN_ORANGE, lambda cx, cy: "", k == 0), [65, 65],
        ("box", [8, 8, 122, 132]), n=2)
    # the music switch is drawn as large as the sound switch, which the settings show at 1.2
    one("sMusic", 156, 166, lambda k: ui.round_button(156, ui.BTN_ORANGE, lambda cx, cy: "", k == 1), [78, 78],
        ("box", [8, 8, 148, 158]), n=2)
    one("sSoundOn", 100, 100, sound_on, [50, 50])
    one("sSoundOff", 100, 100, sound_off, [50, 50])
    one("sMusicOn", 100, 100, music_on, [50, 50])
    one("sMusicOff", 100, 100, music_off, [50, 50])
    # the flashes switch stands beside the music switch in the settings, as large as it
    one("sFlashes", 156, 166, lambda k: ui.round_button(156, STORM, lambda cx, cy: "", k == 1), [78, 78],
        ("box", [8, 8, 148, 158]), n=2)
    one("sFlashesOn", 100, 100, flashes_on, [50, 50])
    one("sFlashesOff", 100, 100, flashes_off, [50, 50])
    one("sLike", 130, 140, lambda: ui.round_button(130, WHITE + ("#9aa8c4",), icon_heart, False), [65, 65],
        ("box", [8, 8, 122, 132]))
    one("sButtonBack", 130, 140, lambda k: ui.round_button(130, ui.BTN_BLUE, icon_back, k == 1), [65, 65],
        ("box", [8, 8, 122, 132]), n=2)
    one("sUCredits", 166, 104, credits_icon, [83, 54])
    one("sBestScore", 720, 132, score_plaque, [440, 66])
    one("sCandyBarMenu", 400, 96, candy_bar_menu, [160, 48])
    one("sMenuCandy", 260, 260, menu_candy, [130, 130])
    one("sChapter", CW, CH, chapter_frame_full, [CW // 2, CH // 2], ("box", [10, 10, CW - 10, CH - 10]))
    one("sChapterPress", 360, 130, lambda: play_pill(True), [180, 65])
    for name, fn, n in (("sPorte", ch1_islands, 1), ("sHogsmea", ch2_night_forest, 2), ("sPuddle", ch3_desert, 3),
                        ("sGodri", ch4_ice, 4), ("sFalmou", ch5_storm, 5)):
        one(name, PW, PH, lambda fn=fn, n=n: chapter_picture(fn, n), [PW // 2, PH // 2 + 90])
    one("sChLock", PW, PH, chapter_locked, [PW // 2, PH // 2 + 90])
    one("sLevelSelect", 220, 220, level_button, [110, 103], ("box", [8, 8, 212, 212]), n=3)
    for n in range(1, 6):
        one(f"sNumber{n}", 120, 130, lambda n=n: level_number(n), [60, 58])
    one("sLevelLocked", 110, 120, level_locked, [55, 60])
    one("sControls", 640, 480, controls_picture, [320, 240])
    one("sCredits1", CRW, CRH, credits1, [CRW // 2, 0])
    one("sCredits2", CRW, CRH, credits2, [CRW // 2, 0])
    manifest(FOLDER, rows)


if __name__ == "__main__":
    main()
