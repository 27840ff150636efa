#!/usr/bin/python3
"""Paints an edition's application icon from the art the game itself exports.

    make_icons.py ATLAS_DIR ICON_NAME OUT_DIR SIZE...

ATLAS_DIR holds atlas.png and atlas.json as written by `mergegame --export-art`. For every SIZE
the icon goes to OUT_DIR/hicolor/SIZExSIZE/apps/ICON_NAME.png. The icon is composed once at the
largest size and scaled down, so every size shows the same picture: the edition's sky behind its
treasure chest with the two crystals the game pays in.
"""

import json
import os
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter

MASTER = 512


def sprite(atlas, index, name):
    for s in index["sprites"]:
        if s["name"] == name:
            box = (s["x"], s["y"], s["x"] + s["width"], s["y"] + s["height"])
            return atlas.crop(box)
    raise SystemExit(f"make_icons: the atlas has no sprite {name!r}")


def fitted(image, width):
    height = round(image.height * width / image.width)
    return image.resize((width, height), Image.LANCZOS)


def rounded_mask(size, inset, radius):
    # Drawn four times larger and scaled down, so the corners are smooth at every size.
    scale = 4
    mask = Image.new("L", (size * scale, size * scale), 0)
    ImageDraw.Draw(mask).rounded_rectangle(
        (inset * scale, inset * scale, (size - inset) * scale - 1, (size - inset) * scale - 1),
        radius * scale, fill=255)
    return mask.resize((size, size), Image.LANCZOS)


def shadowed(canvas, image, position, blur):
    alpha = image.getchannel("A")
    shadow = Image.new("RGBA", image.size, (0, 0, 0, 0))
    shadow.putalpha(alpha.point(lambda a: a * 0.45))
    layer = Image.new("RGBA", canvas.size, (0, 0, 0, 0))
    layer.paste(shadow, (position[0], position[1] + blur // 2), shadow)
    canvas.alpha_composite(layer.filter(ImageFilter.GaussianBlur(blur)))
    canvas.alpha_composite(image, position)


def compose(atlas, index):
    inset, radius = 24, 96
    inner = MASTER - 2 * inset
    icon = Image.new("RGBA", (MASTER, MASTER), (0, 0, 0, 0))

    # The sky: the top of the edition's background, where its light is.
    sky = sprite(atlas, index, "background")
    sky = sky.crop((0, 0, sky.width, sky.width))
    sky = sky.resize((inner, inner), Image.LANCZOS)
    tile = Image.new("RGBA", (MASTER, MASTER), (0, 0, 0, 0))
    tile.paste(sky, (inset, inset))
    # The ground the chest stands on: a band of the edition's grass along the bottom.
    grass = fitted(sprite(atlas, index, "tile_grass"), inner // 3)
    band_top = inset + inner - grass.height // 2
    for x in range(inset, inset + inner, grass.width):
        tile.alpha_composite(grass, (x, band_top))
    icon.paste(tile, (0, 0), rounded_mask(MASTER, inset, radius))
    rim = Image.new("RGBA", (MASTER, MASTER), (255, 255, 255, 0))
    ring = ImageChops.subtract(rounded_mask(MASTER, inset, radius),
                               rounded_mask(MASTER, inset + 6, radius - 6))
    rim.putalpha(ring.point(lambda a: a * 0.35))
    icon.alpha_composite(rim)

    chest = fitted(sprite(atlas, index, "bonus_chest"), 300)
    shadowed(icon, chest, ((MASTER - chest.width) // 2, 150), 14)
    blue = fitted(sprite(atlas, index, "icon_crystal_blue"), 150)
    violet = fitted(sprite(atlas, index, "icon_crystal_violet"), 150)
    shadowed(icon, blue, (56, 64), 10)
    shadowed(icon, violet, (MASTER - 56 - violet.width, 64), 10)
    return icon


def main(argv):
    if len(argv) < 5:
        raise SystemExit(__doc__)
    atlas_dir, name, out_dir, sizes = argv[1], argv[2], argv[3], [int(s) for s in argv[4:]]
    with open(os.path.join(atlas_dir, "atlas.json"), encoding="utf-8") as f:
        index = json.load(f)
    atlas = Image.open(os.path.join(atlas_dir, "atlas.png")).convert("RGBA")
    master = compose(atlas, index)
    for size in sizes:
        folder = os.path.join(out_dir, "hicolor", f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        picture = master if size == MASTER else master.resize((size, size), Image.LANCZOS)
        picture.save(os.path.join(folder, f"{name}.png"), optimize=True)


if __name__ == "__main__":
    main(sys.argv)
