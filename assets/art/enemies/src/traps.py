"""The traps: the gear cutter, the spike sphere, the flame pipes and their flame, the crushing studs and
the swarm trigger's marker. (The snowball is drawn with the effects, effects.py.)

Traps cannot be shot down, so they look like machinery rather than creatures: bare steel with sharp
edges, and the yellow-and-black warning stripes on whatever hurts. Each is drawn as the game shows it
at drawing angle 0:
- the gear cutter's teeth lean clockwise, the way it spins; the game draws it at twice this size;
- the flame points up from its base at the origin; the game turns it across the level and stretches
  it 1.5 times across and 3 times along, so it is drawn short and slim, with a thin outline;
- a pipe's origin sits 10 pixels behind its mouth, where the flame starts inside the nozzle;
- a stud's origin is where its spikes begin: the spikes reach 44 pixels further, so the two studs
  meet tip to tip in the middle of the level when they turn back (at x 532 and 620).

The family is its own folder, enemies/traps/, at the end of the play pages: python3 traps.py
"""
import math, os
from lib import *

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "traps")

STEEL = ("#a7b0c2", "#dde3ee", "#6c7489")
DARK_STEEL = ("#5a6178", "#8a93a8", "#3a3f52")
IRON = ("#4b4a5e", "#77768c", "#2c2b3a")
WARN = "#ffc61a"; WARN_DARK = "#1d1b33"
RED = ("#e8382a", "#ff7a5c", "#a51c16")
HOT = "#ff5a1f"; YEL = "#ffd83f"; WHITE = "#ffffff"

M = Manifest(OUT)
row = M.row


def stripes(d, shape, x0, y0, x1, y1, width=14, angle=45):
    """Warning stripes clipped to `shape` over the box (x0, y0, x1, y1)."""
    cid = d.uid("warn")
    d.defs.append(f'<clipPath id="{cid}">{el(shape)}</clipPath>')
    d.add(f'<g clip-path="url(#{cid})">')
    d.add(el(shape, fill=WARN))
    span = (x1 - x0) + (y1 - y0)
    k = 0
    x = x0 - (y1 - y0)
    while x < x1 + span:
        if k % 2:
            d.add(f'<polygon points="{f(x)},{f(y1)} {f(x + width)},{f(y1)} {f(x + width + (y1 - y0))},{f(y0)} '
                  f'{f(x + (y1 - y0))},{f(y0)}" fill="{WARN_DARK}"/>')
        x += width
        k += 1
    d.add("</g>")
    d.add(el(shape, fill="none", **stroke(4)))


def bolt(d, x, y, r=5, pal=DARK_STEEL):
    d.add(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="{pal[0]}" stroke="{INK}" stroke-width="2.5"/>')
    d.add(f'<circle cx="{f(x - r * 0.3)}" cy="{f(y - r * 0.3)}" r="{f(r * 0.35)}" fill="{pal[1]}"/>')


# ---------------------------------------------------------------- the gear cutter
def gear_cutter():
    name, W = "sGearCutter", 124
    R, r_root, teeth = 56, 44, 14
    d = Doc(W, W, prefix=name)
    c = W / 2
    d.add(f'<g transform="translate({f(c)},{f(c)})">')
    # hooked teeth: each rises slowly and drops sharply, leaning clockwise (the way the blade turns)
    pts = []
    for i in range(teeth):
        a0 = 2 * math.pi * i / teeth
        a1 = a0 + 2 * math.pi / teeth
        pts.append((r_root * math.cos(a0), r_root * math.sin(a0)))
        tip = a0 + (a1 - a0) * 0.15
        pts.append((R * math.cos(tip), R * math.sin(tip)))
        pts.append(((r_root + 4) * math.cos(a1 - 0.05), (r_root + 4) * math.sin(a1 - 0.05)))
    # y down in the picture, so the points run clockwise on screen and the sharp edge leads clockwise
    part(d, poly(pts), STEEL, (-R, -R, R, R), sw=3.5, shade=0.08, hl=False)
    # the bright bevel along the cutting edge
    d.add(el(circle(0, 0, r_root - 3), fill="none", **stroke(2.5, STEEL[2])))
    stripes(d, circle(0, 0, 30), -30, -30, 30, 30, width=9)
    part(d, circle(0, 0, 17), RED, (-17, -17, 17, 17), sw=3, shade=0.15)
    d.add(el(circle(0, 0, 6), fill=INK))
    for i in range(5):
        a = 2 * math.pi * i / 5
        bolt(d, 11.5 * math.cos(a), 11.5 * math.sin(a), r=2.6)
    d.add("</g>")
    save(OUT, name, d)
    # the blade cuts with its teeth: the mask reaches halfway into them
    row(name, W, W, mask="ellipse", rect=[c - 50, c - 50, c + 50, c + 50])


# ---------------------------------------------------------------- the spike sphere
def spike_sphere():
    name, W = "sSpikeSphere", 200
    R, spikes, reach = 52, 10, 94
    d = Doc(W, W, prefix=name)
    c = W / 2
    d.add(f'<g transform="translate({f(c)},{f(c)})">')
    for i in range(spikes):
        a = 360 * i / spikes + 9
        spike = poly([(R - 6, -13), (reach, 0), (R - 6, 13)])
        part(d, spike, STEEL, (R - 6, -13, reach, 13), sw=4, shade=0.2, hl=False, tr=f"rotate({f(a)})")
        # a pale, sharpened tip
        d.add(f'<g transform="rotate({f(a)})">' + el(poly([(reach - 16, -3.5), (reach, 0), (reach - 16, 3.5)]), fill=WHITE) + "</g>")
    part(d, circle(0, 0, R), IRON, (-R, -R, R, R), sw=6, shade=0.14)
    # a riveted band round its middle
    d.add(el(path(f"M{-R + 3},0 Q0,{R * 0.42} {R - 3},0"), fill="none", **stroke(10, DARK_STEEL[2])))
    d.add(el(path(f"M{-R + 3},0 Q0,{R * 0.42} {R - 3},0"), fill="none", **stroke(5, DARK_STEEL[1])))
    for u in (-0.7, -0.35, 0, 0.35, 0.7):
        bolt(d, u * (R - 3), R * 0.42 * (1 - u * u) / 2, r=4)
    d.add("</g>")
    save(OUT, name, d)
    row(name, W, W, mask="ellipse", rect=[c - 74, c - 74, c + 74, c + 74])


# ---------------------------------------------------------------- the flame pipes
PIPE_W, PIPE_H = 224, 108


def pipe(name, mirrored):
    d = Doc(PIPE_W, PIPE_H, prefix=name)
    tr = f"translate({PIPE_W},0) scale(-1,1)" if mirrored else None
    d.add(f'<g{" transform=" + chr(34) + tr + chr(34) if tr else ""}>')
    cy = PIPE_H / 2
    # the wall bracket it comes out of
    part(d, rect(2, 6, 40, PIPE_H - 12, rx=6), DARK_STEEL, (2, 6, 42, PIPE_H - 6), sw=5, hl=False)
    for y in (20, PIPE_H - 20):
        bolt(d, 20, y, r=5)
    # the pipe, with a warning band
    part(d, rect(38, cy - 24, 130, 48, rx=6), STEEL, (38, cy - 24, 168, cy + 24), sw=5, shade=0.16, hl=False)
    stripes(d, rect(84, cy - 24, 34, 48), 84, cy - 24, 118, cy + 24, width=10)
    # the nozzle flaring to a wide, soot-black mouth
    noz = poly([(160, cy - 26), (PIPE_W - 6, cy - 46), (PIPE_W - 6, cy + 46), (160, cy + 26)])
    part(d, noz, DARK_STEEL, (160, cy - 46, PIPE_W - 6, cy + 46), sw=5, shade=0.14, hl=False)
    part(d, rect(PIPE_W - 20, cy - 50, 16, 100, rx=5), STEEL, (PIPE_W - 20, cy - 50, PIPE_W - 4, cy + 50), sw=5, hl=False)
    d.add(el(ellipse(PIPE_W - 12, cy, 5, 38), fill=INK))
    # the pilot light, always lit: the pipe is never safe to fly over for long
    d.add(el(ellipse(PIPE_W - 12, cy, 3, 14), fill=HOT))
    d.add(el(ellipse(PIPE_W - 12, cy, 1.5, 6), fill=YEL))
    d.add("</g>")
    save(OUT, name, d)
    ox = 20 if mirrored else 200
    row(name, PIPE_W, PIPE_H, origin=[ox, int(cy)], mask="box", rect=[0, 4, PIPE_W, PIPE_H - 4])


# ---------------------------------------------------------------- the flame
FLAME_W, FLAME_H, FLAME_N = 64, 128, 6


def flame():
    name = "sPipeFire"
    d = Doc(FLAME_W * FLAME_N, FLAME_H, prefix=name)
    base_y = FLAME_H - 8
    layers = [("#e8382a", 1.0, 1.0), (HOT, 0.78, 0.86), ("#ffae2b", 0.56, 0.7), (YEL, 0.36, 0.52), ("#fff6c8", 0.18, 0.3)]
    for i in range(FLAME_N):
        ph = 2 * math.pi * i / FLAME_N
        cx = FLAME_W * i + FLAME_W / 2
        for k, (col, wk, hk) in enumerate(layers):
            w = (FLAME_W / 2 - 3) * wk
            h = (FLAME_H - 14) * hk * (1 + 0.07 * math.sin(ph + k))
            sway = 5 * math.sin(ph + k * 0.8) * hk
            top = base_y - h
            # a tongue: round at the base, licking up to a swaying point, with a flick either side
            dpath = (f"M{f(cx - w)},{f(base_y - w * 0.2)} "
                     f"C{f(cx - w * 1.05)},{f(base_y - h * 0.45)} {f(cx - w * 0.35 + sway)},{f(top + h * 0.35)} {f(cx + sway * 1.6)},{f(top)} "
                     f"C{f(cx + w * 0.45 + sway)},{f(top + h * 0.4)} {f(cx + w * 1.05)},{f(base_y - h * 0.45)} {f(cx + w)},{f(base_y - w * 0.2)} "
                     f"Q{f(cx)},{f(base_y + w * 0.8)} {f(cx - w)},{f(base_y - w * 0.2)} Z")
            extra = stroke(2.5) if k == 0 else {}
            d.add(el(path(dpath), fill=col, **extra))
        # sparks thrown off the tongue
        for s in range(3):
            sy = base_y - (FLAME_H - 20) * ((i / FLAME_N + s / 3) % 1)
            sx = cx + 18 * math.sin(ph * 2 + s * 2.1)
            d.add(el(circle(sx, sy, 2.2), fill=YEL, **stroke(1)))
    save(OUT, name, d)
    # the burning core, not the thin tips of the tongues; it turns with the flame
    row(name, FLAME_W, FLAME_H, frames=FLAME_N, origin=[FLAME_W // 2, base_y],
        mask="box", rect=[12, 14, FLAME_W - 12, base_y + 4], rotates=True)


# ---------------------------------------------------------------- the crushing studs
STUD_W, STUD_H, STUD_BODY, STUD_REACH = 330, 160, 280, 44


def studs(name, mirrored):
    d = Doc(STUD_W, STUD_H, prefix=name)
    tr = f"translate({STUD_W},0) scale(-1,1)" if mirrored else None
    d.add(f'<g{" transform=" + chr(34) + tr + chr(34) if tr else ""}>')
    top, bot = 10, STUD_H - 10
    # the ram's heavy body
    part(d, rect(0, top, STUD_BODY, bot - top, rx=10), IRON, (0, top, STUD_BODY, bot), sw=6, shade=0.1)
    for x in (30, 110, 190):
        d.add(el(rect(x, top + 14, 50, bot - top - 28, rx=6), fill="none", **stroke(4, IRON[2])))
        for y in (top + 24, bot - 24):
            bolt(d, x + 25, y, r=5)
    # the warning face the spikes stand on
    stripes(d, rect(STUD_BODY - 34, top, 34, bot - top), STUD_BODY - 34, top, STUD_BODY, bot, width=12)
    # the studs: four steel cones, pale tips
    n = 4
    step = (bot - top - 8) / n
    for k in range(n):
        y0 = top + 4 + step * k
        cone = poly([(STUD_BODY - 2, y0 + 2), (STUD_BODY + STUD_REACH, y0 + step / 2), (STUD_BODY - 2, y0 + step - 2)])
        part(d, cone, STEEL, (STUD_BODY - 2, y0, STUD_BODY + STUD_REACH, y0 + step), sw=4, shade=0.2, hl=False)
        d.add(el(poly([(STUD_BODY + STUD_REACH - 14, y0 + step / 2 - 3.5), (STUD_BODY + STUD_REACH, y0 + step / 2),
                       (STUD_BODY + STUD_REACH - 14, y0 + step / 2 + 3.5)]), fill=WHITE))
    d.add("</g>")
    save(OUT, name, d)
    ox = STUD_W - STUD_BODY if mirrored else STUD_BODY
    row(name, STUD_W, STUD_H, origin=[ox, STUD_H // 2], mask="box", rect=[0, top, STUD_W, bot])


# ---------------------------------------------------------------- the swarm trigger
def shake_marker():
    """The swarm trigger is never drawn in play; its picture gives it a mask and marks it on the sheet."""
    name, W = "sShake", 96
    d = Doc(W, W, prefix=name)
    c = W / 2
    d.add(el(rect(4, 4, W - 8, W - 8, rx=12), fill="none", stroke=INK, stroke_width=4, stroke_dasharray="10 8"))
    # a scarab
    part(d, ellipse(c, c + 6, 22, 28), ("#2f8f7a", "#6fd3b8", "#1d5e50"), (c - 22, c - 22, c + 22, c + 34), sw=4)
    d.add(el(path(f"M{c},{c - 18} L{c},{c + 34}"), fill="none", **stroke(3)))
    part(d, ellipse(c, c - 22, 12, 9), ("#2f8f7a", "#6fd3b8", "#1d5e50"), (c - 12, c - 31, c + 12, c - 13), sw=4, hl=False)
    for s in (-1, 1):
        for k in range(3):
            y = c - 4 + 14 * k
            d.add(el(path(f"M{c + s * 20},{y} L{c + s * 34},{y - 6 + 6 * k}"), fill="none", **stroke(3)))
    save(OUT, name, d)
    row(name, W, W, mask="box", rect=[0, 0, W, W])


def build():
    gear_cutter()
    spike_sphere()
    pipe("sPipeL", False)
    pipe("sPipeR", True)
    flame()
    studs("sStudsL", False)
    studs("sStudsR", True)
    shake_marker()
    M.write()


if __name__ == "__main__":
    build()
