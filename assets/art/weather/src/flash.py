#!/usr/bin/env python3
"""Writes the sky's flash sThunderSheet (run from assets/art/weather/).

A small picture that the game stretches over the whole view: a pale violet light, strongest at the
top where the bolt comes from and with a brighter patch about it, fading towards the bottom, so
that even fully shown it lets the play below shine through.
"""

W, H = 96, 144

svg = f'''<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">
<defs>
<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#f4ecff" stop-opacity="0.78"/>
<stop offset="0.45" stop-color="#e2cdff" stop-opacity="0.5"/>
<stop offset="1" stop-color="#c9a8ff" stop-opacity="0.26"/>
</linearGradient>
<radialGradient id="glare" cx="0.5" cy="0.12" r="0.55">
<stop offset="0" stop-color="#ffffff" stop-opacity="0.55"/>
<stop offset="1" stop-color="#ffffff" stop-opacity="0"/>
</radialGradient>
</defs>
<rect width="{W}" height="{H}" fill="url(#sky)"/>
<rect width="{W}" height="{H}" fill="url(#glare)"/>
</svg>
'''

with open("sThunderSheet.svg", "w") as f:
    f.write(svg)
