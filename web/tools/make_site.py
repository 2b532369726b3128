#!/usr/bin/python3
"""Makes the static web site from the page, the built game and the game's data.

The art goes in one bundle, the font as a subset of exactly the characters the game's texts use
(read from every data file, so it grows with them), the icons are rendered from the game's logo,
and the service worker's cache is named by the content of everything it caches.
"""
import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

from fontTools.ttLib import TTFont

# The page's code: its parts, one concern each, then page.js that joins them. The site has them in
# one file (one request), inside one closure.
PAGE_PARTS = ["loading.js", "store.js", "link.js", "pictures.js", "renderer.js", "screen.js",
              "sound.js", "input.js", "access.js", "visibility.js", "loop.js", "updates.js", "hooks.js"]
BUILT_FILES = ["bunstack.js", "bunstack.wasm", "bunstack.data"]
DEFAULT_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


def strings_in(value, out):
    if isinstance(value, str):
        out.append(value)
    elif isinstance(value, dict):
        for k, v in value.items():
            strings_in(v, out)
    elif isinstance(value, list):
        for v in value:
            strings_in(v, out)


def game_characters(assets, page):
    """Every character a text of the game or the page can show."""
    texts = []
    for root, _, files in os.walk(assets):
        for name in sorted(files):
            path = os.path.join(root, name)
            if name.endswith(".json"):
                with open(path, encoding="utf-8") as f:
                    strings_in(json.load(f), texts)
            elif name.endswith(".txt"):
                with open(path, encoding="utf-8") as f:
                    texts.append(f.read())
    with open(os.path.join(page, "index.html"), encoding="utf-8") as f:
        texts.append(f.read())
    texts.append(page_code(page))
    chars = set("".join(texts))
    chars.update(chr(c) for c in range(0x20, 0x7F))  # numbers, prices and clocks made at run time
    return "".join(sorted(c for c in chars if c >= " "))


def page_code(page):
    """The site's page.js: the parts and page.js in one closure, without their comment lines
    (a fifth of what a first visit downloads of it)."""
    sources = [os.path.join(page, "page", name) for name in PAGE_PARTS]
    sources.append(os.path.join(page, "page.js"))
    code = ["'use strict';\n(function () {\n"]
    for path in sources:
        with open(path, encoding="utf-8") as f:
            lines = [l for l in f.read().split("\n") if not l.lstrip().startswith("//")]
            code.append("// " + os.path.relpath(path, page) + "\n" + "\n".join(lines))
            if not code[-1].endswith("\n"):
                code.append("\n")
    code.append("})();\n")
    return "".join(code)


def make_font(font_path, chars, out):
    """A woff2 subset of the font, and the line metrics the page draws texts with.

    Without the font's hinting: phones draw text unhinted, and the hints are a sixth of its size."""
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as f:
        f.write(chars)
        text_file = f.name
    try:
        subprocess.run(["pyftsubset", font_path, "--font-number=0", "--text-file=" + text_file,
                        "--flavor=woff2", "--layout-features=*", "--drop-tables+=FFTM", "--no-hinting",
                        "--output-file=" + out],
                       check=True)
    finally:
        os.unlink(text_file)
    # A character the font lacks would be drawn in whatever font the browser has, or not at all.
    have = TTFont(out).getBestCmap()
    missing = "".join(c for c in chars if ord(c) not in have)
    if missing:
        sys.exit("make_site: the font %s has no glyph for %s" % (font_path, missing))
    font = TTFont(font_path, fontNumber=0)
    hhea = font["hhea"]
    em = font["head"].unitsPerEm
    line = hhea.ascent - hhea.descent + hhea.lineGap
    # The desktop draws each line one line-skip high: the same here, in the page's terms.
    return {"fontScale": em / line, "fontAscent": hhea.ascent / line}


def make_icons(assets, site):
    with open(os.path.join(assets, "art", "logo.svg"), encoding="utf-8") as f:
        logo = f.read()
    start = logo.index(">", logo.index("<svg")) + 1
    body = logo[start:logo.rindex("</svg>")]
    # The 512 x 256 logo within the middle 80 % circle that a phone's mask always keeps, on a
    # square of the page's brown: the same icon serves as is and masked.
    square = ('<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" '
              'viewBox="-110 -238 732 732"><rect x="-110" y="-238" width="732" height="732" '
              'fill="#3b2414"/>' + body + "</svg>")
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".svg", delete=False) as f:
        f.write(square)
        svg = f.name
    try:
        for size in (192, 512):
            subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o",
                            os.path.join(site, "icon-%d.png" % size), svg], check=True)
    finally:
        os.unlink(svg)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--assets", required=True)
    p.add_argument("--page", required=True)
    p.add_argument("--site", required=True)
    p.add_argument("--font", default="")
    a = p.parse_args()
    os.makedirs(a.site, exist_ok=True)
    for name in BUILT_FILES:
        if not os.path.exists(os.path.join(a.site, name)):
            sys.exit("make_site: %s is not built yet" % name)

    art_dir = os.path.join(a.assets, "art")
    bundle = {}
    for name in sorted(os.listdir(art_dir)):
        if name.endswith(".svg"):
            with open(os.path.join(art_dir, name), encoding="utf-8") as f:
                bundle[name[:-4]] = f.read()
    with open(os.path.join(a.site, "art.json"), "w", encoding="utf-8") as f:
        json.dump(bundle, f, ensure_ascii=False, separators=(",", ":"))

    metrics = make_font(a.font or DEFAULT_FONT, game_characters(a.assets, a.page),
                        os.path.join(a.site, "font.woff2"))
    make_icons(a.assets, a.site)

    site = dict(metrics)
    site["sizes"] = {n: os.path.getsize(os.path.join(a.site, n))
                     for n in ("bunstack.wasm", "bunstack.data", "font.woff2")}
    for name in ("index.html", "page.css", "manifest.webmanifest"):
        shutil.copyfile(os.path.join(a.page, name), os.path.join(a.site, name))
    page = page_code(a.page).replace("/*SITE*/{}", json.dumps(site, sort_keys=True))
    with open(os.path.join(a.site, "page.js"), "w", encoding="utf-8") as f:
        f.write(page)

    # Everything the site is, named by its content: a new build is a new cache.
    # The page is cached as "./", the address it is opened at (start_url), not twice. The large
    # icon is only for installing (a splash screen), which fetches it then: a first visit
    # does not download it.
    cached = ["./", "page.css", "page.js", "manifest.webmanifest", "art.json",
              "font.woff2", "icon-192.png"] + BUILT_FILES
    digest = hashlib.sha256()
    for name in ["index.html", "icon-512.png"] + cached[1:]:
        with open(os.path.join(a.site, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    with open(os.path.join(a.page, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("/*VERSION*/", digest.hexdigest()[:16])
    worker = worker.replace("/*FILES*/[]", json.dumps(cached))
    with open(os.path.join(a.site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)


if __name__ == "__main__":
    main()
