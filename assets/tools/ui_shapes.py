"""Writes the panel and button shapes, assets/ui/<name>.svg (format: assets/ui/README.md).

Every shape is solid white on a 96 x 96 grid, drawn as a 9-slice picture with a 32-unit border:
the corners stay as drawn, the edges and the middle stretch, a tint gives the colour.

Run from anywhere: python3 assets/tools/ui_shapes.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
UI = os.path.join(HERE, "..", "ui")

SIZE = 96
BORDER = 32  # corner radii up to this stay true quarter circles when the shape is stretched


def rounded(r):
    return f'<rect width="{SIZE}" height="{SIZE}" rx="{r}" fill="#fff"/>'


def top_rounded(r):
    return (f'<path d="M0 {SIZE} V{r} A{r} {r} 0 0 1 {r} 0 H{SIZE - r} A{r} {r} 0 0 1 {SIZE} {r} '
            f'V{SIZE} Z" fill="#fff"/>')


def ring(r, width):
    half = width / 2
    side = SIZE - width
    return (f'<rect x="{half}" y="{half}" width="{side}" height="{side}" rx="{r - half}" fill="none" '
            f'stroke="#fff" stroke-width="{width}"/>')


def soft_shadow(r, blur):
    inset = 2 * blur
    side = SIZE - 2 * inset
    return (f'<filter id="soft" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="{blur}"/></filter>'
            f'<rect x="{inset}" y="{inset}" width="{side}" height="{side}" rx="{r}" fill="#fff" '
            f'filter="url(#soft)"/>')


SHAPES = {
    "panel": rounded(24),         # windows and screen panels
    "button": rounded(20),        # text buttons
    # Corners as round as the border: drawn with borders of half its height, a circle when square
    # and a pill with fully round ends when wider.
    "circle": rounded(BORDER),
    "cell": rounded(12),          # thumbnails, list rows, colour swatches
    "tray": top_rounded(24),      # bars that sit on the bottom edge of the screen
    "shadow": soft_shadow(24, 4),  # tinted dark and half clear, drawn under a panel
    "ring": ring(24, 12),         # the outline a gamepad's focus draws around what it is on
}


def svg(body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
            f'viewBox="0 0 {SIZE} {SIZE}">\n  {body}\n</svg>\n')


def main():
    os.makedirs(UI, exist_ok=True)
    for name, body in SHAPES.items():
        with open(os.path.join(UI, name + ".svg"), "w") as f:
            f.write(svg(body))
    print(f"{len(SHAPES)} shapes in {os.path.normpath(UI)}")


if __name__ == "__main__":
    main()
