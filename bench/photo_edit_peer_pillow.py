"""The Pillow side of bench/photo_edit_vs_pillow.sh (Pillow runs on one thread).

    photo_edit_peer_pillow.py PHOTO W H REPETITIONS MIN_SECONDS

PHOTO holds the W x H photo as RGBA8 bytes (written by bench_photo_edit). Prints one line per
operation: "NAME MEDIAN_MS". The image is made once, before timing, from the bytes in memory.

  brightness-enhance  ImageEnhance.Brightness(photo) made beforehand, then enhance(0.86)
  brightness-full     ImageEnhance.Brightness(photo).enhance(0.86): the enhancer made each time
  color-enhance       ImageEnhance.Color(photo) made beforehand, then enhance(0.5)
  color-full          ImageEnhance.Color(photo).enhance(0.5): its greyscale copy made each time

Times are the process's processor time, as Google Benchmark's CPU time on the other side. A sample
is the mean time of a batch of calls that together take at least MIN_SECONDS; the median is over
REPETITIONS samples.
"""

import sys

from PIL import Image, ImageEnhance

from peer_timing import median_ms


def main(argv):
    if len(argv) != 6:
        sys.exit(__doc__)
    path, w, h, repetitions, min_seconds = argv[1], int(argv[2]), int(argv[3]), int(argv[4]), float(argv[5])
    with open(path, "rb") as f:
        photo = Image.frombytes("RGBA", (w, h), f.read())
    brightness = ImageEnhance.Brightness(photo)
    color = ImageEnhance.Color(photo)
    cases = [
        ("brightness-enhance", lambda: brightness.enhance(0.86)),
        ("brightness-full", lambda: ImageEnhance.Brightness(photo).enhance(0.86)),
        ("color-enhance", lambda: color.enhance(0.5)),
        ("color-full", lambda: ImageEnhance.Color(photo).enhance(0.5)),
    ]
    for name, call in cases:
        print(f"{name} {median_ms(call, repetitions, min_seconds):.4f}", flush=True)


if __name__ == "__main__":
    main(sys.argv)
