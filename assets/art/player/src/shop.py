"""The shop family: the character screen's stand, pilot, select buttons, price badge and arrows, the
forward button, the shops' candy bar, the not-enough popup with its turning eye, and the power
shop's row card, level bar, selector and buy button. The power icons of the rows are drawn with
the power buttons' icons (assets/art/powers/src/powers.py). Run with the other scripts of this
folder: python3 shop.py"""
import math
from plib import *
import player
import pickups
import ui

FOLDER = "shop"
V = ui.V
GREY = ("#aab1c4", "#d3d8e6", "#7d859c", "#5b627a")
GLOW = "#7fe6ff"


# --- the character screen --------------------------------------------------------------------------
BW, BH = 560, 170  # the stand


def char_base():
    """A hover pad on a podium: the ship's flame plays on the glowing pad, the pilot's name sits on
    the plate in front."""
    cx = BW / 2
    s = f'<ellipse cx="{cx}" cy="{BH - 12}" rx="{cx - 20}" ry="12" fill="{INK}" opacity="0.25"/>'
    # the podium: a short drum, its front a band between the top ellipse and the bottom arc
    body = (f"M20,30 V{BH - 34} A{cx - 20},22 0 0 0 {BW - 20},{BH - 34} V30 Z")
    s += V(body, ui.CREAM, a=5, b=10)
    s += f'<path d="M20,{BH - 60} A{cx - 20},22 0 0 0 {BW - 20},{BH - 60}" fill="none" stroke="#f0c98a" stroke-width="5" stroke-dasharray="18 14" stroke-linecap="round"/>'
    # the pad on top
    s += f'<ellipse cx="{cx}" cy="30" rx="{cx - 20}" ry="26" fill="{ui.NAVYF}" {ink(6)}/>'
    s += f'<ellipse cx="{cx}" cy="30" rx="{cx - 56}" ry="17" fill="none" stroke="{GLOW}" stroke-width="6" opacity="0.9"/>'
    s += f'<ellipse cx="{cx}" cy="30" rx="{cx - 120}" ry="11" fill="none" stroke="{GLOW}" stroke-width="4" opacity="0.55"/>'
    s += f'<ellipse cx="{cx}" cy="30" rx="70" ry="8" fill="#ffffff" opacity="0.55"/>'
    # the name plate, centred 50 px above the stand's origin
    s += f'<path d="{rrect_d(110, 54, BW - 110, 124, 26)}" fill="{ui.NAVYF}" {ink(6)}/>'
    s += f'<path d="M134,62 H{BW - 134}" stroke="#1b2147" stroke-width="6" stroke-linecap="round"/>'
    for x in (86, BW - 86):
        s += f'<circle cx="{x}" cy="89" r="9" fill="{ui.GOLD[0]}" {ink(4)}/>'
    return s


def pilot_idle():
    """The pilot in the cockpit, looking out with a smile and one hand raised."""
    s = player.face("normal")
    hand = "M66,58 C64,48 70,40 76,44 C80,47 79,56 76,62 Z"
    s += V(hand, player.SKIN, a=1, b=2, sw=3)
    return s


def select_button(col, k):
    # frame 0 is the pressed look, frame 1 the normal one
    return ui.rim_button(380, 150, col, lambda cx, cy: "", k == 0, radius=50)


def candy_badge():
    stripes = "".join(f'<path d="M{x},8 L{x + 18},72" stroke="#ffffff" stroke-width="6" fill="none"/>'
                      for x in (30, 44, 58))
    return pickups.wrapped(40, 40, 22, 19, 15, 16, pickups.PINK, pickups.PINK_WRAP, stripes, 5)


def chevron(direction):
    def icon(cx, cy):
        d = (f"M{f(cx - direction * 12)},{f(cy - 30)} L{f(cx + direction * 16)},{f(cy)} "
             f"L{f(cx - direction * 12)},{f(cy + 30)}")
        return stroke_icon(d, w=18, outline=5)
    return icon


def icon_forward(cx, cy):
    d = f"M{cx - 26},{cy} H{cx + 24} M{cx + 2},{cy - 26} L{cx + 28},{cy} L{cx + 2},{cy + 26}"
    return stroke_icon(d, w=15, outline=5)


# Long enough for a six-figure balance: a player saving up for full powers gets past 99999.
CB2_W = 420


def candy_bar2():
    s = V(rrect_d(40, 14, CB2_W - 8, 82, 32), ui.CREAM, a=3, b=5)
    s += f'<path d="{rrect_d(104, 22, CB2_W - 20, 74, 24)}" fill="#f6e3bd"/>'
    stripes = "".join(f'<path d="M{x},6 L{x + 20},90" stroke="#ffffff" stroke-width="7" fill="none"/>'
                      for x in (34, 52, 70))
    s += pickups.wrapped(56, 48, 30, 26, 20, 22, pickups.PINK, pickups.PINK_WRAP, stripes, 5)
    return s


# --- the not-enough popup --------------------------------------------------------------------------
PW, PH = 720, 820
POX, POY = 360, 470  # the popup's origin: the eye stands 328 above it, the words 193 below


def not_enough():
    s = ui.panel(20, POY - 230, PW - 20, POY + 330, r=60)
    # the eye's socket on the panel's top edge
    s += V(circle_d(POX, POY - 328, 132), ui.CREAM, a=6, b=10)
    s += f'<circle cx="{POX}" cy="{POY - 328}" r="112" fill="{ui.NAVYF}" {ink(6)}/>'
    # the panel's edge gives way to the socket: only along the socket's own chord, so nothing stands
    # proud of the edge beside it
    chord = math.sqrt(132 ** 2 - 98 ** 2) - 8
    s += f'<path d="M{f(POX - chord)},{POY - 230} H{f(POX + chord)}" stroke="{ui.CREAM[0]}" stroke-width="12"/>'
    # an empty wrapper: the candies are gone
    cx, cy = POX - 30, POY - 40
    s += f'<path d="{rrect_d(cx - 250, cy - 100, cx + 190, cy + 100, 40)}" fill="{ui.NAVYF}" {ink(6)}/>'
    stripes = "".join(f'<path d="M{x},{cy - 70} L{x + 40},{cy + 70}" stroke="#ffffff" stroke-width="12" fill="none" opacity="0.5"/>'
                      for x in (cx - 70, cx - 30, cx + 10))
    s += f'<g opacity="0.55">{pickups.wrapped(cx - 30, cy, 64, 54, 46, 44, GREY, GREY, stripes, 6)}</g>'
    s += f'<path d="{circle_d(cx - 30, cy, 86)}" fill="none" stroke="#ff4d6d" stroke-width="16"/>'
    s += f'<path d="M{cx - 90},{cy + 60} L{cx + 30},{cy - 60}" stroke="#ff4d6d" stroke-width="16" stroke-linecap="round"/>'
    for x, y, r in ((cx + 120, cy - 50, 16), (cx + 150, cy + 20, 10), (cx - 200, cy + 60, 12)):
        s += f'<path d="{sparkle_d(x, y, r, r * 0.3)}" fill="#ffffff" opacity="0.8"/>'
    return s


def dizzy_eye():
    """A round eye with a spiral in it; the popup turns it, so it looks dizzy with want."""
    c, r = 120, 104
    s = V(circle_d(c, c, r), ("#ffffff", "#ffffff", "#d4e4fa"), a=5, b=9)
    iris = 70
    s += f'<circle cx="{c}" cy="{c}" r="{iris}" fill="#ff6fb1" {ink(5)}/>'
    # a spiral of two arms
    for arm in (0, 180):
        pts = []
        for i in range(0, 60):
            t = i / 59
            a = math.radians(arm + t * 540)
            rr = 6 + t * (iris - 10)
            pts.append((c + rr * math.cos(a), c + rr * math.sin(a)))
        d = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts)
        s += f'<path d="{d}" fill="none" stroke="#8a1f5a" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>'
    s += f'<circle cx="{c}" cy="{c}" r="14" fill="{INK}"/>'
    s += f'<ellipse cx="{c - 44}" cy="{c - 52}" rx="16" ry="9" fill="#ffffff" transform="rotate(-35 {c - 44} {c - 52})"/>'
    return s


# --- the power shop --------------------------------------------------------------------------------
RW, RH = 830, 392
ROX, ROY = 415, 188  # the row card's origin
BAR_X, BAR_Y = ROX - 174, ROY - 36  # the level bar's top-left corner on the card
SEG, SEG_TOP, SEG_BOT = 100, 10, 62


def segment_d(k, x0, y0):
    return rrect_d(x0 + k * SEG + 6, y0 + SEG_TOP, x0 + (k + 1) * SEG - 6, y0 + SEG_BOT, 14)


def power_row():
    s = ui.panel(6, 6, RW - 6, RH - 6, r=48)
    # the icon's frame
    s += f'<path d="{rrect_d(ROX - 268 - 100, ROY - 2 - 100, ROX - 268 + 100, ROY - 2 + 100, 34)}" fill="{ui.NAVYF}" {ink(6)}/>'
    # the empty level bar: five slots
    s += f'<path d="{rrect_d(BAR_X - 4, BAR_Y + 2, BAR_X + 5 * SEG + 4, BAR_Y + 70, 22)}" fill="{ui.NAVYF}" {ink(6)}/>'
    for k in range(5):
        s += f'<path d="{segment_d(k, BAR_X, BAR_Y)}" fill="#1b2147" stroke="{ui.NAVYF_LINE}" stroke-width="4"/>'
    return s


def power_full():
    s = ""
    for k in range(5):
        d = segment_d(k, 0, 0)
        s += V(d, ("#4fe0a8", "#b4f7da", "#1fb07a"), a=3, b=5, sw=4)
        s += f'<path d="{sparkle_d(k * SEG + 26, SEG_TOP + 14, 7, 2)}" fill="#ffffff" opacity="0.85"/>'
    return s


def power_select(k):
    col = ui.BTN_GREEN if k == 1 else ui.BTN_BLUE
    return ui.rim_button(240, 110, col, lambda cx, cy: "", False, radius=36)


# The buy button reaches further left of its origin than right, so that the price drawn from 110
# left of the origin stands clear of the button's rounded end, and carries no shine under it.
BUY_W, BUY_OX = 270, 140


def buy_power(k):
    if k == 0:
        s = ui.rim_button(BUY_W, 110, ui.BTN_ORANGE, lambda cx, cy: "", False, radius=36, shine=False)
        cx = BUY_OX + 82
        stripes = "".join(f'<path d="M{x},30 L{x + 14},76" stroke="#ffffff" stroke-width="5" fill="none"/>'
                          for x in (cx - 9, cx + 1, cx + 11))
        s += pickups.wrapped(cx, 50, 17, 15, 13, 13, pickups.PINK, pickups.PINK_WRAP, stripes, 4)
        return s
    # a full power: the button turns gold, with stars where the price was
    s = ui.rim_button(BUY_W, 110, ui.GOLD + ("#b07008",), lambda cx, cy: "", False, radius=36)
    for x, r in ((BUY_W / 2 - 55, 20), (BUY_W / 2, 28), (BUY_W / 2 + 55, 20)):
        s += f'<path d="{star_d(x, 50, r, r * 0.45)}" fill="#ffffff" {ink(4)}/>'
    return s


def main():
    rows = []
    one = picture_writer(FOLDER, rows)

    one("sCharBase", BW, BH, char_base, [BW // 2, 138])
    one("sTitoIdle", 80, 80, pilot_idle, [40, 47])
    for name, col in (("sCharSel", ui.BTN_BLUE), ("sCharSelChosen", ui.BTN_GREEN), ("sCharSelBuy", ui.BTN_ORANGE)):
        one(name, 380, 150, lambda k, c=col: select_button(c, k), [190, 68], ("box", [8, 8, 372, 142]), n=2)
    # its origin is left of its middle, so the candy stands clear of the price before it
    one("sBuyWithCandy", 80, 80, candy_badge, [26, 40])
    for name, direction in (("sCharSelLeft", -1), ("sCharSelRight", 1)):
        one(name, 130, 140, lambda k, dr=direction: ui.round_button(130, ui.BTN_ORANGE, chevron(dr), k == 1), [65, 65],
            ("box", [8, 8, 122, 132]), n=2)
    one("sButtonForward", 130, 140, lambda k: ui.round_button(130, ui.BTN_GREEN, icon_forward, k == 1), [65, 65],
        ("box", [8, 8, 122, 132]), n=2)
    one("sCandyBar2", CB2_W, 96, candy_bar2, [130, 48])
    one("sNotEnough", PW, PH, not_enough, [POX, POY])
    one("sNotEnoughEye", 240, 240, dizzy_eye, [120, 120])
    one("sPowerRow", RW, RH, power_row, [ROX, ROY])
    one("sPowerFull", 5 * SEG, 85, power_full, [0, 0])
    one("sPowerSelect", 240, 110, power_select, [120, 48], ("box", [8, 8, 232, 102]), n=2)
    one("sBuyPower", BUY_W, 110, buy_power, [BUY_OX, 48], ("box", [8, 8, BUY_W - 8, 102]), n=2)
    manifest(FOLDER, rows)


if __name__ == "__main__":
    main()
