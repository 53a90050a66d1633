"""Enemy shots, sparks, explosions and the snowball."""
import math, os, random
from lib import *

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "effects")
M = Manifest(OUT)

RED = "#ff2d55"; PINK = "#ff4fa3"; HOT = "#ff5a1f"; YEL = "#ffd83f"; WHITE = "#ffffff"
ORANGE = "#ff8a1f"; FIRE_RED = "#e8382a"; SMOKE = ("#8b7f9e", "#b3a9c4", "#5e5570")

def frames_doc(name, w, h, n):
    return Doc(w * n, h, prefix=name)

def cell(d, i, w, h):
    d.add(f'<g transform="translate({i * w + w / 2},{h / 2})">')

def end(d):
    d.add("</g>")

# ---------------------------------------------------------------- shots
def shooter_bullet():
    W = 52
    d = Doc(W, W, prefix="sb")
    c = W / 2
    d.add(f'<circle cx="{c}" cy="{c}" r="22" fill="{RED}" stroke="{INK}" stroke-width="4"/>')
    d.add(f'<circle cx="{c + 2}" cy="{c + 2}" r="15" fill="#c8143c"/>')
    d.add(f'<circle cx="{c - 1}" cy="{c - 1}" r="13.5" fill="{YEL}"/>')
    d.add(f'<circle cx="{c - 2}" cy="{c - 2}" r="7" fill="{WHITE}"/>')
    save(OUT, "sShooterBullet", d)
    M.row("sShooterBullet", W, W, mask="ellipse", rect=[6, 6, 46, 46])

def enemy_bullet():
    W, H = 76, 44
    d = Doc(W, H, prefix="eb")
    hx, hy = 52, 22
    tail = f"M{hx},{hy - 18} Q{hx - 30},{hy - 14} 4,{hy} Q{hx - 30},{hy + 14} {hx},{hy + 18} Z"
    d.add(f'<path d="{tail}" fill="{PINK}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    d.add(f'<path d="M{hx},{hy - 9} Q{hx - 22},{hy - 6} 18,{hy} Q{hx - 22},{hy + 6} {hx},{hy + 9} Z" fill="{YEL}"/>')
    d.add(f'<circle cx="{hx}" cy="{hy}" r="18" fill="{PINK}" stroke="{INK}" stroke-width="4"/>')
    d.add(f'<circle cx="{hx + 2}" cy="{hy + 2}" r="12" fill="#d42a7c"/>')
    d.add(f'<circle cx="{hx}" cy="{hy}" r="11" fill="{YEL}"/>')
    d.add(f'<circle cx="{hx - 1}" cy="{hy - 1}" r="6" fill="{WHITE}"/>')
    save(OUT, "sEnemyBullet", d)
    M.row("sEnemyBullet", W, H, origin=[hx, hy], mask="ellipse", rect=[hx - 15, hy - 15, hx + 15, hy + 15], rotates=True)

def ring_bullet():
    W, H = 64, 40
    d = Doc(W, H, prefix="rb")
    body = "M6,20 Q6,6 22,5 L40,5 Q60,8 60,20 Q60,32 40,35 L22,35 Q6,34 6,20 Z"
    d.add(f'<path d="{body}" fill="{HOT}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    d.add('<path d="M16,20 Q16,13 24,13 L40,13 Q52,15 52,20 Q52,25 40,27 L24,27 Q16,27 16,20 Z" fill="#ffb02e"/>')
    d.add(f'<ellipse cx="36" cy="20" rx="12" ry="6" fill="{YEL}"/>')
    d.add(f'<ellipse cx="38" cy="19" rx="6" ry="3.5" fill="{WHITE}"/>')
    save(OUT, "sMonsterShootingBullet", d)
    M.row("sMonsterShootingBullet", W, H, origin=[34, 20], mask="ellipse", rect=[9, 7, 58, 33], rotates=True)

# ---------------------------------------------------------------- sparks
def sparkle(d, r, col, core, sw=6, diag=0.55):
    if r <= 0:
        return
    big = star_pts(0, 0, r, r * 0.22, 4)
    small = star_pts(0, 0, r * diag, r * 0.16, 4, rot=-45)
    pts = lambda p: " ".join(f"{f(x)},{f(y)}" for x, y in p)
    d.add(f'<polygon points="{pts(small)}" fill="{col}" stroke="{INK}" stroke-width="{sw}" stroke-linejoin="round"/>')
    d.add(f'<polygon points="{pts(big)}" fill="{col}" stroke="{INK}" stroke-width="{sw}" stroke-linejoin="round"/>')
    d.add(f'<polygon points="{pts(star_pts(0, 0, r * 0.55, r * 0.14, 4))}" fill="{core}"/>')
    d.add(f'<circle cx="0" cy="0" r="{f(r * 0.16)}" fill="{WHITE}"/>')

def spark(name, col, core):
    W, N = 128, 6
    d = frames_doc(name, W, W, N)
    for i, s in enumerate((0.4, 0.85, 1.0, 0.8, 0.55, 0.3)):
        cell(d, i, W, W)
        d.add(f'<g transform="rotate({i * 8})">')
        sparkle(d, 58 * s, col, core)
        d.add("</g>")
        end(d)
    save(OUT, name, d)
    M.row(name, W, W, frames=N, mask="none")

def spark2():
    W, N = 160, 7
    d = frames_doc("sSpark2", W, W, N)
    for i in range(N):
        t = i / (N - 1)
        cell(d, i, W, W)
        # shock ring
        rr = 18 + 50 * t
        ring_w = 16 * (1 - t) + 4
        if i < N - 1:
            d.add(f'<circle r="{f(rr)}" fill="none" stroke="{INK}" stroke-width="{f(ring_w + 8)}" opacity="1"/>')
            d.add(f'<circle r="{f(rr)}" fill="none" stroke="{PINK}" stroke-width="{f(ring_w)}"/>')
        # core flash
        core = 34 * (1 - t) ** 1.3
        if core > 3:
            d.add(f'<circle r="{f(core)}" fill="{YEL}" stroke="{INK}" stroke-width="4"/>')
            d.add(f'<circle r="{f(core * 0.55)}" fill="{WHITE}"/>')
        # shards
        for k, (ang, dm) in enumerate(((12, 1.0), (70, 0.8), (128, 1.05), (176, 0.85), (232, 1.0), (290, 0.75), (330, 0.95))):
            a = math.radians(ang)
            dist = (34 + 42 * t) * dm
            sz = 11 * (1 - t) + 3
            x, y = dist * math.cos(a), dist * math.sin(a)
            p = [(x + sz * 1.6 * math.cos(a), y + sz * 1.6 * math.sin(a)),
                 (x + sz * math.cos(a + 1.8), y + sz * math.sin(a + 1.8)),
                 (x + sz * math.cos(a - 1.8), y + sz * math.sin(a - 1.8))]
            d.add(f'<polygon points="{" ".join(f"{f(px)},{f(py)}" for px, py in p)}" fill="{YEL}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
        end(d)
    save(OUT, "sSpark2", d)
    M.row("sSpark2", W, W, frames=N, mask="none")

# ---------------------------------------------------------------- explosions
def puff(d, x, y, r, pal, sw=6, n=9, bump=None, seed=0):
    """A cartoon cloud: scalloped blob with a darker crescent and a light highlight."""
    if r < 2:
        return
    from enemies import fluffy
    bump = r * 0.09 if bump is None else bump
    dd = fluffy(x, y, r, r, n, bump, phase=seed * 0.37)
    part(d, path(dd), pal, (x - r, y - r, x + r, y + r), sw=sw, shade=0.14,
         hl_box=(x - r * 0.35, y - r * 0.38, r * 0.3, r * 0.16, -35), outline=sw > 0.5)

FIREBALL = [("#fff3b0", "#ffffff", "#ffd84a"), ("#ffd23f", "#fff3a6", "#ff9f1c"),
            ("#ff9f1c", "#ffc65c", "#e8551f"), ("#e8551f", "#ff8a4a", "#b3261e")]

def debris(d, n, dist, size, col, seed, sw=4, spin=0):
    """Shards thrown outward: small pointed chips, each turned along its flight."""
    rnd = random.Random(seed)
    for k in range(n):
        a = 2 * math.pi * k / n + rnd.uniform(-0.35, 0.35) + 0.5
        dd = dist * rnd.uniform(0.8, 1.15)
        x, y = dd * math.cos(a), dd * math.sin(a)
        s = size * rnd.uniform(0.7, 1.3)
        if s < 2.5:
            continue
        b = a + spin
        p = [(x + 1.7 * s * math.cos(b), y + 1.7 * s * math.sin(b)),
             (x + s * math.cos(b + 2.2), y + s * math.sin(b + 2.2)),
             (x + s * math.cos(b - 2.2), y + s * math.sin(b - 2.2))]
        d.add(f'<polygon points="{" ".join(f"{f(px)},{f(py)}" for px, py in p)}" fill="{col}" stroke="{INK}" stroke-width="{f(sw)}" stroke-linejoin="round"/>')

def explosion(name, W, N, scale_sw=1.0, fire=FIREBALL, smoke=SMOKE, ring=None, seed=1, debris_col="#ffd23f"):
    """Flash, fireball, smoke, gone: the blast grows fast, then thins into puffs that shrink away."""
    d = frames_doc(name, W, W, N)
    R = W / 2 - 10
    rnd = random.Random(seed)
    offs = [(rnd.uniform(0.75, 1.2), rnd.uniform(0.7, 1.25), rnd.uniform(-0.3, 0.3)) for _ in range(7)]
    for i in range(N):
        t = i / (N - 1)
        cell(d, i, W, W)
        sw = 6 * scale_sw
        if i == 0:
            sparkle(d, R * 0.55, "#fff3a6", WHITE, sw=sw)
            d.add(f'<circle r="{f(R * 0.22)}" fill="{fire[1][0]}" stroke="{INK}" stroke-width="{f(sw)}"/>')
            d.add(f'<circle r="{f(R * 0.12)}" fill="{WHITE}"/>')
            end(d)
            continue
        # shock ring early on
        if ring and i <= N // 2:
            rr = R * (0.45 + 0.55 * t * 2)
            d.add(f'<circle r="{f(min(rr, R))}" fill="none" stroke="{INK}" stroke-width="{f(sw + 8 * (1 - 2 * t))}"/>')
            d.add(f'<circle r="{f(min(rr, R))}" fill="none" stroke="{ring}" stroke-width="{f(max(2, 8 * (1 - 2 * t)))}"/>')
        grow = min(1.0, 0.55 + t * 1.4)  # size of the cloud
        fade = min(0.88, max(0.0, (t - 0.35) / 0.65))  # 0 while burning, wisps at the end
        # smoke puffs around, appearing as the fire dies
        if t > 0.3:
            for k, (dm, rm, da) in enumerate(offs):
                a = 2 * math.pi * k / len(offs) + 0.3 + da
                dist = R * (0.36 + 0.3 * t) * dm
                r = R * 0.3 * (1 - fade ** 1.6) * rm
                if r < 4:
                    continue
                puff(d, dist * math.cos(a), dist * math.sin(a) - R * 0.12 * t, r, smoke, sw=sw * 0.8, n=7, seed=k)
        # fireball layers
        fr = R * 0.7 * grow * (1 - fade ** 0.8)
        if fr > 4:
            for li, pal in enumerate(reversed(fire)):
                layer = len(fire) - 1 - li  # 3 outermost .. 0 core
                rr = fr * (0.4 + 0.2 * layer)
                if rr < 3:
                    continue
                if layer == len(fire) - 1:
                    puff(d, 0, 0, rr, pal, sw=sw, n=10, seed=i)
                else:
                    off = (len(fire) - 1 - layer) * fr * 0.05
                    puff(d, -off, -off, rr, pal, sw=0.01, n=8, seed=i + layer)
        # flying debris
        if 0 < i < N - 2:
            debris(d, 5, R * (0.55 + 0.45 * t), R * 0.09 * (1 - t), debris_col, seed, sw=max(3, sw * 0.6), spin=i * 0.6)
        end(d)
    save(OUT, name, d)
    M.row(name, W, W, frames=N, mask="none")

def bubble_burst():
    W, N = 200, 8
    d = frames_doc("sExplosion4Bubble", W, W, N)
    BUB = ("#9fe6ff", "#e6f9ff", "#5cc2ea")
    for i in range(N):
        t = i / (N - 1)
        cell(d, i, W, W)
        if i == 0:
            part(d, circle(0, 0, 70), BUB, (-70, -70, 70, 70), sw=6)
            d.add(f'<ellipse cx="-30" cy="-34" rx="16" ry="9" fill="{WHITE}" transform="rotate(-35 -30 -34)"/>')
        elif i == 1:
            dd = "M-82,0 Q-80,-66 0,-74 Q80,-66 82,0 Q78,70 0,68 Q-78,70 -82,0 Z"
            part(d, path(dd), BUB, (-82, -74, 82, 70), sw=6)
            d.add(f'<ellipse cx="-34" cy="-38" rx="18" ry="9" fill="{WHITE}" transform="rotate(-35 -34 -38)"/>')
        else:
            # torn ring fragments fly apart, droplets shrink
            rr = 74 + 14 * t
            for k in range(6):
                a0 = k * 60 + 8 + i * 3
                a1 = a0 + 26 * (1 - t) + 4
                if t > 0.75:
                    break
                x0, y0 = rr * math.cos(math.radians(a0)), rr * math.sin(math.radians(a0))
                x1, y1 = rr * math.cos(math.radians(a1)), rr * math.sin(math.radians(a1))
                arc = f"M{f(x0)},{f(y0)} A{f(rr)},{f(rr)} 0 0,1 {f(x1)},{f(y1)}"
                line(d, arc, sw=16 * (1 - t) + 8)
                line(d, arc, sw=16 * (1 - t), col=BUB[0])
            for k in range(8):
                a = math.radians(k * 45 + 22 + (k % 3) * 7)
                dist = (34 + 56 * t) * (0.85 + 0.1 * (k % 3))
                r = 13 * (1 - t) + 3
                x, y = dist * math.cos(a), dist * math.sin(a) + 10 * t * t
                d.add(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="{BUB[0]}" stroke="{INK}" stroke-width="4"/>')
                if r > 6:
                    d.add(f'<circle cx="{f(x - r * 0.3)}" cy="{f(y - r * 0.3)}" r="{f(r * 0.3)}" fill="{WHITE}"/>')
            if i == 2:
                sparkle(d, 40, WHITE, BUB[1], sw=5)
        end(d)
    save(OUT, "sExplosion4Bubble", d)
    M.row("sExplosion4Bubble", W, W, frames=N, mask="none")

# ---------------------------------------------------------------- snowball
def snowball():
    W, N, R = 210, 4, 88
    d = frames_doc("sSnowBall", W, W, N)
    from enemies import fluffy
    SNOW = ("#f4fbff", "#ffffff", "#a9cde6")
    feats = [(-40, 0, 16), (30, 90, 20), (-10, 180, 14), (50, 270, 12), (0, 45, 10), (-55, 135, 11), (25, 225, 15), (-30, 315, 9)]
    for i in range(N):
        cell(d, i, W, W)
        outline = fluffy(0, 0, R, R, 18, 4, phase=i * 18 / N / 4)
        part(d, path(outline), SNOW, (-R - 6, -R - 6, R + 6, R + 6), sw=6, shade=0.16, hl=False)
        cid = d.uid("sn")
        d.defs.append(f'<clipPath id="{cid}"><circle r="{R - 6}"/></clipPath>')
        d.add(f'<g clip-path="url(#{cid})">')
        for x, phi, r in feats:
            ph = math.radians(phi - i * 90 / N)
            c = math.cos(ph)
            if c <= 0.05:
                continue
            y = R * 0.9 * math.sin(-ph) * -1
            xx = x * math.sqrt(max(0.0, 1 - (y / R) ** 2))
            d.add(f'<ellipse cx="{f(xx)}" cy="{f(y)}" rx="{f(r)}" ry="{f(r * c)}" fill="#cfe6f5" stroke="#9cc4df" stroke-width="4"/>')
        d.add("</g>")
        d.add(f'<ellipse cx="-34" cy="-40" rx="26" ry="13" fill="#ffffff" transform="rotate(-35 -34 -40)"/>')
        d.add(f'<circle r="{R + 1}" fill="none" stroke="{INK}" stroke-width="0"/>')
        end(d)
    save(OUT, "sSnowBall", d)
    M.row("sSnowBall", W, W, frames=N, mask="ellipse", rect=[W / 2 - R + 6, W / 2 - R + 6, W / 2 + R - 6, W / 2 + R - 6])

def build():
    shooter_bullet(); enemy_bullet(); ring_bullet()
    spark("sSpark", "#ffe45c", "#fffbd6")
    spark("sSparkRed", "#ff2a2a", "#ff9a9a")
    spark2()
    explosion("sExplosion", 256, 10, seed=3)
    explosion("sExplosion2", 160, 8, scale_sw=0.7, ring="#ffd23f", seed=5)
    explosion("sExplosion3", 200, 8, scale_sw=0.85, seed=7,
              fire=[("#ffffff", "#ffffff", "#fff3b0"), ("#fff06a", "#fffbd0", "#ffc21f"),
                    ("#ff7a1f", "#ffae5c", "#d8401a"), ("#d8281e", "#ff6a4a", "#991a1a")],
              smoke=("#5f586e", "#8a8399", "#3e3a4a"))
    explosion("sExplosion4", 240, 9, ring="#ff4fa3", seed=11,
              fire=[("#ffffff", "#ffffff", "#ffe9fb"), ("#ffd0f0", "#fff0fb", "#ff8ad8"),
                    ("#ff5fc0", "#ff9ad8", "#c8308f"), ("#9b3bd0", "#c27ae8", "#6a2299")],
              smoke=("#7a6a9e", "#a595c4", "#524470"), debris_col="#ff9ad8")
    bubble_burst()
    snowball()
    M.write()

if __name__ == "__main__":
    build()
