#!/usr/bin/env python3
"""The page's files: what the game reads at run time and nothing more.

    bundle.py --root SOURCE_TREE --baked DESKTOP_BUILD_TREE --out FOLDER --stamp FILE

FOLDER receives data/ (rooms, paths, schedules), the art and label manifests (their pictures are in
the atlas), the 480 x 720 atlas pages (as PNG: the page has libpng but no zstd) and number fonts,
and the baked sounds compressed to Ogg Vorbis with an index that names them. A file is written only when its content changes and a sound
encoded only when its WAV is newer, and FILE is touched only when something in FOLDER changed, so
that the page is packed again only then.
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import struct
import subprocess
import sys
import zlib
from pathlib import Path

# The atlas scale of a 480 x 720 display: a browser page always counts as one.
ATLAS_SCALE = "0.5"
# Vorbis quality (-1..10): the sounds are synthesised effects and music, clean at this setting and
# about a tenth of their WAV size.
OGG_QUALITY = "3"


class Bundle:
    def __init__(self, out: Path):
        self.out = out
        self.wanted: set[Path] = set()
        self.changed = False

    def put(self, rel: str, data: bytes) -> None:
        target = self.out / rel
        self.wanted.add(target)
        if target.is_file() and target.read_bytes() == data:
            return
        target.parent.mkdir(parents=True, exist_ok=True)
        temp = target.with_name(target.name + ".tmp")
        temp.write_bytes(data)
        os.replace(temp, target)
        self.changed = True

    def copy(self, source: Path, rel: str) -> None:
        self.put(rel, source.read_bytes())

    def encoded(self, wav: Path, rel: str) -> tuple[Path, Path]:
        target = self.out / rel
        self.wanted.add(target)
        return wav, target

    def prune(self) -> None:
        """Removes what an earlier bundle had and this one has not."""
        for path in sorted(self.out.rglob("*"), reverse=True):
            if path.is_file() and path not in self.wanted:
                path.unlink()
                self.changed = True
            elif path.is_dir() and not any(path.iterdir()):
                path.rmdir()


def encode(wav: Path, ogg: Path) -> bool:
    if ogg.is_file() and ogg.stat().st_mtime >= wav.stat().st_mtime:
        return False
    ogg.parent.mkdir(parents=True, exist_ok=True)
    temp = ogg.with_name(ogg.name + ".tmp")
    subprocess.run(["oggenc", "-Q", "-q", OGG_QUALITY, "-o", str(temp), str(wav)], check=True)
    os.replace(temp, ogg)
    return True


# The desktop's page files (atlas/page_file.h): a zstd skippable frame holding the width and height,
# then the RGBA rows in one zstd frame, which `zstd -d` gives back bare.
PAGE_EXTENSION = ".rgba.zst"


def png_of_page(page: Path) -> bytes:
    head = page.read_bytes()[:16]
    magic, length, width, height = struct.unpack("<IIII", head)
    if magic != 0x184D2A50 or length != 8:
        raise ValueError(f"{page}: not an atlas page")
    rgba = subprocess.run(["zstd", "-q", "-d", "-c", str(page)], check=True, stdout=subprocess.PIPE).stdout
    row = width * 4
    if len(rgba) != row * height:
        raise ValueError(f"{page}: its pixels do not fill a {width} x {height} page")
    # Unfiltered rows: the page decodes them faster than predicted ones.
    raw = b"".join(b"\0" + rgba[y * row:(y + 1) * row] for y in range(height))

    def chunk(kind: bytes, data: bytes) -> bytes:
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def convert(page: Path, png: Path) -> bool:
    if png.is_file() and png.stat().st_mtime >= page.stat().st_mtime:
        return False
    png.parent.mkdir(parents=True, exist_ok=True)
    temp = png.with_name(png.name + ".tmp")
    temp.write_bytes(png_of_page(page))
    os.replace(temp, png)
    return True


def main() -> int:
    args = argparse.ArgumentParser()
    args.add_argument("--root", required=True, type=Path)
    args.add_argument("--baked", required=True, type=Path)
    args.add_argument("--out", required=True, type=Path)
    args.add_argument("--stamp", required=True, type=Path)
    a = args.parse_args()
    assets = a.baked / "assets"
    for need in (assets / "atlas" / ATLAS_SCALE / "index.json", assets / "sounds" / "index.json"):
        if not need.is_file():
            print(f"kestrava: {need} is missing: build the desktop game first (scripts/build.sh)", file=sys.stderr)
            return 1
    b = Bundle(a.out)

    for f in sorted((a.root / "data").rglob("*")):
        if f.is_file() and f.suffix != ".md":
            b.copy(f, str(Path("data") / f.relative_to(a.root / "data")))
    for f in sorted((a.root / "assets" / "art").rglob("*.json")):
        b.copy(f, str(Path("assets/art") / f.relative_to(a.root / "assets" / "art")))
    for f in sorted((assets / "text").rglob("*.json")):
        b.copy(f, str(Path("assets/text") / f.relative_to(assets / "text")))
    atlas = assets / "atlas" / ATLAS_SCALE
    atlas_index = json.loads((atlas / "index.json").read_text())
    pages = []
    for page in atlas_index["pages"]:
        if page["file"].endswith(PAGE_EXTENSION):
            png = page["file"][: -len(PAGE_EXTENSION)] + ".png"
            pages.append(b.encoded(atlas / page["file"], f"assets/atlas/{ATLAS_SCALE}/{png}"))
            page["file"] = png
        else:
            b.copy(atlas / page["file"], f"assets/atlas/{ATLAS_SCALE}/{page['file']}")
    b.put(f"assets/atlas/{ATLAS_SCALE}/index.json", (json.dumps(atlas_index, sort_keys=True) + "\n").encode())

    sounds = assets / "sounds"
    index = json.loads((sounds / "index.json").read_text())
    jobs = []
    for name, row in index["sounds"].items():
        wav = sounds / row.get("file", name + ".wav")
        ogg = Path(row.get("file", name + ".wav")).with_suffix(".ogg").name
        jobs.append(b.encoded(wav, f"assets/sounds/{ogg}"))
        row["file"] = ogg
    b.put("assets/sounds/index.json", (json.dumps(index, indent=1, sort_keys=True) + "\n").encode())
    workers = min(4, len(os.sched_getaffinity(0)))
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        if any(list(pool.map(lambda j: encode(*j), jobs))):
            b.changed = True
        if any(list(pool.map(lambda j: convert(*j), pages))):
            b.changed = True

    b.prune()
    if b.changed or not a.stamp.exists():
        a.stamp.parent.mkdir(parents=True, exist_ok=True)
        a.stamp.touch()
    return 0


if __name__ == "__main__":
    sys.exit(main())
