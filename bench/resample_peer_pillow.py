"""The Pillow side of bench/resample_vs_vips.sh (Pillow runs on one thread).

    resample_peer_pillow.py time DUMP W H TW TH REPETITIONS MIN_SECONDS
    resample_peer_pillow.py compare A B

"time" reads DUMP/input-WxH.rgba and DUMP/plan-WxH-TWxTH.txt (written by bench_resample) and prints
one line per way of making the TWxTH crop: "NAME MEDIAN_MS". The first point-sampled output is
written to DUMP/pillow-WxH-TWxTH.rgba. "compare" prints how two outputs of the same size differ:
"LARGEST_DIFFERENCE DIFFERING_VALUES ALL_VALUES".

The source is made once, before timing, from the bytes in memory, in Pillow's mode "RGBa": four
8-bit channels that its bilinear sampling blends as they are, as ours does. Given an "RGBA" image,
Image.transform and Image.resize would first convert the whole source to premultiplied alpha and
the output back, which ours does not do.

Times are the process's processor time, as Google Benchmark's CPU time on our side, so that other
programs sharing the core do not count.
A sample is the mean time of a batch of calls that together take at least MIN_SECONDS, the batch
grown as Google Benchmark grows its iterations; the median is over REPETITIONS samples.
"""

import sys

from PIL import Image

from peer_timing import median_ms


def read_plan(path):
    with open(path) as f:
        factor, x_offset, y_offset = f.read().split()
    return float(factor), int(x_offset), int(y_offset)


def time_all(dump, w, h, tw, th, repetitions, min_seconds):
    factor, x_offset, y_offset = read_plan(f"{dump}/plan-{w}x{h}-{tw}x{th}.txt")
    with open(f"{dump}/input-{w}x{h}.rgba", "rb") as f:
        pixels = f.read()
    source = Image.frombytes("RGBa", (w, h), pixels)

    # Output (x, y) is sampled where Pillow puts the centre of that pixel, (x + 0.5, y + 0.5) mapped,
    # less the half pixel its bilinear sampling takes off: c and f make that offset + x / factor.
    step = 1.0 / factor
    matrix = (step, 0.0, x_offset + 0.5 - 0.5 * step, 0.0, step, y_offset + 0.5 - 0.5 * step)
    size = (tw, th)

    def affine():
        return source.transform(size, Image.Transform.AFFINE, matrix, Image.Resampling.BILINEAR)

    # The source rectangle the output covers, as the vips side cuts it.
    crop_w = min(int(tw / factor + 0.5), w - x_offset)
    crop_h = min(int(th / factor + 0.5), h - y_offset)
    box = (x_offset, y_offset, x_offset + crop_w, y_offset + crop_h)

    def resize(kind):
        return lambda: source.resize(size, kind, box=box)

    print(f"transform-bilinear {median_ms(affine, repetitions, min_seconds):.4f}", flush=True)
    print(f"resize-bilinear {median_ms(resize(Image.Resampling.BILINEAR), repetitions, min_seconds):.4f}", flush=True)
    print(f"resize-lanczos {median_ms(resize(Image.Resampling.LANCZOS), repetitions, min_seconds):.4f}", flush=True)
    with open(f"{dump}/pillow-{w}x{h}-{tw}x{th}.rgba", "wb") as f:
        f.write(affine().tobytes())


def compare(a_path, b_path):
    with open(a_path, "rb") as f:
        a = f.read()
    with open(b_path, "rb") as f:
        b = f.read()
    if len(a) != len(b):
        sys.exit(f"{a_path} and {b_path} differ in size")
    differences = [abs(x - y) for x, y in zip(a, b) if x != y]
    print(max(differences, default=0), len(differences), len(a))


def main(argv):
    if len(argv) == 9 and argv[1] == "time":
        time_all(argv[2], *map(int, argv[3:8]), float(argv[8]))
    elif len(argv) == 4 and argv[1] == "compare":
        compare(argv[2], argv[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
