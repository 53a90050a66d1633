#!/usr/bin/env python3
"""Writes the three cloud pictures sCloud1..sCloud3 (run from assets/art/scenery/).

A cloud is a union of puffs: every puff is drawn once with the soft ink outline, then once more
filled on top, so that only the outer edge of the union keeps an outline. A lighter puff set gives
the top-left highlight and a shaded band, clipped to the cloud, the bottom-right volume.
"""

W, H = 400, 220
INK = "#1d1b33"
BODY = "#f2f7fc"
LIGHT = "#ffffff"
SHADE = "#d6e6f5"
DEEP = "#b8cfe8"

# puffs: (cx, cy, r), flat base at y = base
CLOUDS = {
    "sCloud1": dict(base=176, puffs=[(92, 136, 52), (160, 100, 70), (240, 92, 78), (312, 130, 58), (200, 146, 60)]),
    "sCloud2": dict(base=184, puffs=[(110, 128, 64), (196, 84, 80), (282, 118, 70), (340, 150, 40), (60, 158, 34)]),
    "sCloud3": dict(base=168, puffs=[(70, 140, 36), (128, 118, 52), (196, 102, 62), (262, 116, 54), (322, 136, 40), (200, 140, 40)]),
}


def shape(c, grow=0.0):
    parts = [f'<circle cx="{x}" cy="{y}" r="{r + grow}"/>' for x, y, r in c["puffs"]]
    xs = [x - r for x, y, r in c["puffs"]] + [x + r for x, y, r in c["puffs"]]
    left, right = min(xs) + 24, max(xs) - 24
    top = c["base"] - 40
    parts.append(f'<rect x="{left - grow}" y="{top - grow}" width="{right - left + 2 * grow}" '
                 f'height="{40 + 2 * grow}" rx="{20 + grow}"/>')
    return "".join(parts)


def svg(name, c):
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">',
           f'<defs><clipPath id="{name}Body">{shape(c)}</clipPath></defs>',
           '<g opacity="0.9">',
           # outline: the union grown by half the stroke, in soft ink
           f'<g fill="{INK}" fill-opacity="0.45">{shape(c, 4)}</g>',
           f'<g fill="{BODY}">{shape(c)}</g>',
           f'<g clip-path="url(#{name}Body)">',
           # bottom-right shade, then a deeper band along the base
           f'<ellipse cx="{W * 0.62}" cy="{c["base"] + 18}" rx="{W * 0.46}" ry="58" fill="{SHADE}"/>',
           f'<ellipse cx="{W * 0.66}" cy="{c["base"] + 34}" rx="{W * 0.36}" ry="34" fill="{DEEP}"/>',
           '</g>']
    # top-left highlight: small bright puffs inside the two upper-left puffs
    x, y, r = sorted(c["puffs"], key=lambda p: p[1] - p[2])[0]
    out.append(f'<ellipse cx="{x - r * 0.3}" cy="{y - r * 0.42}" rx="{r * 0.42}" ry="{r * 0.24}" '
               f'fill="{LIGHT}" stroke="{SHADE}" stroke-width="0" transform="rotate(-18 {x - r * 0.3} {y - r * 0.42})"/>')
    out.append('</g></svg>\n')
    return "".join(out)


for name, c in CLOUDS.items():
    with open(f"{name}.svg", "w") as f:
        f.write(svg(name, c))
