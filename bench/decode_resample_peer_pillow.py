"""The Pillow side of bench/decode_resample_vs_peers.sh (Pillow runs on one thread).

    decode_resample_peer_pillow.py FILE TW TH REPETITIONS MIN_SECONDS

prints "pillow MEDIAN_MS": the file's bytes (read before timing) opened, draft() asked for the
smallest JPEG DCT scaling that still covers TWxTH (a PNG ignores it), and resize() to TWxTH from
the centred box that covers it, with the bilinear filter; Image.load() is inside the call, so the
decode is timed. Times are processor time (peer_timing.median_ms).
"""

import io
import sys

from PIL import Image

from peer_timing import median_ms


def main():
    path, tw, th, repetitions, min_seconds = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5])
    with open(path, "rb") as f:
        data = f.read()

    def call():
        image = Image.open(io.BytesIO(data))
        image.draft("RGB", (tw, th))
        w, h = image.size
        factor = max(tw / w, th / h)
        cw, ch = tw / factor, th / factor
        box = ((w - cw) / 2, (h - ch) / 2, (w + cw) / 2, (h + ch) / 2)
        return image.resize((tw, th), Image.Resampling.BILINEAR, box=box)

    print(f"pillow {median_ms(call, repetitions, min_seconds):.4f}", flush=True)


main()
