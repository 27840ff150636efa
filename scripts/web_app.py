#!/usr/bin/python3
"""The installable app of one edition: its icons, painted from the edition's own art, and its
web app manifest.

    web_app.py --art DIR --edition lumenta --name Lumenta --out DIR

DIR of --art is what `mergegame --edition E --export-art DIR` writes (atlas.png, atlas.json).
Writes into --out: icons/icon-192.png and icons/icon-512.png (a rounded tile, for "any"; the
192 is the page's own icon too), icons/maskable-512.png (full bleed, the picture inside the
central circle that every mask keeps), and manifest.webmanifest. The colours come from the art too: the
theme is the top of the edition's background (what a status bar sits on), the background colour
its average (what the splash screen and the loading page show).

Run by scripts/build_web.sh with Debian's python3 and python3-pil.
"""
import argparse
import json
import os
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter

# The picture at the middle of the icon: the gold chest every game starts from, then the
# others should an edition's art lack it.
EMBLEMS = ("bonus_chest", "chest", "box")
SIZES = (192, 512)


def fail(line):
    print("web_app: " + line, file=sys.stderr)
    sys.exit(2)


def load_art(folder):
    try:
        with open(os.path.join(folder, "atlas.json"), encoding="utf-8") as f:
            index = json.load(f)
        atlas = Image.open(os.path.join(folder, "atlas.png")).convert("RGBA")
    except (OSError, ValueError) as e:
        fail("cannot read the art in %s: %s" % (folder, e))
    sprites = {s["name"]: s for s in index.get("sprites", [])}

    def sprite(name):
        s = sprites.get(name)
        if s is None:
            return None
        return atlas.crop((s["x"], s["y"], s["x"] + s["width"], s["y"] + s["height"]))
    return sprite


def hex_colour(rgb):
    return "#%02x%02x%02x" % tuple(int(round(c)) for c in rgb[:3])


def feathered(picture):
    """The picture with its alpha faded towards its edges: a glow painted into the sprite stops
    at the sprite's square, which must not show as an edge over the sky."""
    w, h = picture.size
    edge = max(1, int(min(w, h) * 0.14))
    ramp = Image.new("L", (w, h), 255)
    d = ImageDraw.Draw(ramp)
    for i in range(edge):
        d.rectangle((i, i, w - 1 - i, h - 1 - i), outline=int(255 * (i + 1) / edge))
    alpha = ImageChops.multiply(picture.getchannel("A"), ramp)
    out = picture.copy()
    out.putalpha(alpha)
    return out


def sky(background, size):
    """A square of the edition's background: the top of its picture, where its light is."""
    w, h = background.size
    side = min(w, h)
    top = max(0, min(h - side, int(h * 0.08)))
    return background.crop((0, top, side, top + side)).resize((size, size), Image.LANCZOS)


def glow(size, colour, radius):
    """A soft light behind the emblem."""
    layer = Image.new("RGBA", (size, size), colour[:3] + (0,))
    d = ImageDraw.Draw(layer)
    c = size / 2
    d.ellipse((c - radius, c - radius, c + radius, c + radius), fill=colour[:3] + (150,))
    return layer.filter(ImageFilter.GaussianBlur(radius * 0.35))


def paint(background, emblem, size, emblem_share, rounded):
    # Drawn at four times the size and brought down, so the rounded corner and the upscaled
    # emblem come out smooth.
    big = size * 4
    icon = sky(background, big)
    light = emblem.resize((1, 1), Image.LANCZOS).getpixel((0, 0))
    icon.alpha_composite(glow(big, light, big * emblem_share * 0.62))
    # Sized and centred by its solid part (the chest, not its faint shadow and glow).
    solid = emblem.getchannel("A").point(lambda a: 255 if a > 160 else 0).getbbox() or (0, 0) + emblem.size
    scale = big * emblem_share / max(solid[2] - solid[0], solid[3] - solid[1])
    e = feathered(emblem)
    e = e.resize((max(1, round(e.width * scale)), max(1, round(e.height * scale))), Image.LANCZOS)
    cx = (solid[0] + solid[2]) / 2 * scale
    cy = (solid[1] + solid[3]) / 2 * scale
    icon.alpha_composite(e, (round(big / 2 - cx), round(big / 2 - cy)))
    if rounded:
        mask = Image.new("L", (big, big), 0)
        ImageDraw.Draw(mask).rounded_rectangle((0, 0, big - 1, big - 1), radius=big * 0.2, fill=255)
        icon.putalpha(mask)
    # Full colour: a 256-colour palette halves the bytes but strews stray dots of the chest's red
    # over the smooth sky.
    icon = icon.resize((size, size), Image.LANCZOS)
    return icon if rounded else icon.convert("RGB")


def main(argv):
    p = argparse.ArgumentParser(description="An edition's icons and web app manifest.")
    p.add_argument("--art", required=True)
    p.add_argument("--edition", required=True)
    p.add_argument("--name", required=True)
    p.add_argument("--short-name")
    p.add_argument("--out", required=True)
    args = p.parse_args(argv)

    sprite = load_art(args.art)
    background = sprite("background")
    if background is None:
        fail("the art in %s has no background picture" % args.art)
    emblem = next((sprite(n) for n in EMBLEMS if sprite(n) is not None), None)
    if emblem is None:
        fail("the art in %s has none of the pictures %s" % (args.art, ", ".join(EMBLEMS)))

    rgb = background.convert("RGB")
    theme = hex_colour(rgb.crop((0, 0, rgb.width, max(1, rgb.height // 10))).resize((1, 1), Image.LANCZOS).getpixel((0, 0)))
    back = hex_colour(rgb.resize((1, 1), Image.LANCZOS).getpixel((0, 0)))

    icons_dir = os.path.join(args.out, "icons")
    os.makedirs(icons_dir, exist_ok=True)
    icons = []
    # "any": a rounded tile with the emblem large; maskable: the emblem within the middle 80%
    # circle (a square of 56% fits in it with room), the sky to every edge.
    kinds = [("any", 0.66, True, "icon", size) for size in SIZES] + [("maskable", 0.5, False, "maskable", 512)]
    for purpose, share, rounded, stem, size in kinds:
        name = "%s-%d.png" % (stem, size)
        paint(background, emblem, size, share, rounded).save(os.path.join(icons_dir, name), optimize=True)
        icons.append({"src": "icons/" + name, "sizes": "%dx%d" % (size, size), "type": "image/png", "purpose": purpose})

    manifest = {
        # The path is the app: each edition installs by itself, with storage and scope its own.
        "id": "/%s/" % args.edition,
        "name": args.name,
        "short_name": args.short_name or args.name,
        "description": "%s: an idle merge game." % args.name,
        "lang": "en",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "display_override": ["fullscreen", "standalone"],
        "orientation": "any",
        "theme_color": theme,
        "background_color": back,
        "categories": ["games"],
        "icons": icons,
    }
    with open(os.path.join(args.out, "manifest.webmanifest"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("web_app: %s: theme %s, background %s, %d icons" % (args.edition, theme, back, len(icons)), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
