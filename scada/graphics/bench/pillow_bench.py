# The Pillow side of the pixel-image benchmark: the same PNG, the same operations, median of
# 5 runs in milliseconds. Run with Debian's python3 (package python3-pil).
#
#   /usr/bin/python3 pillow_bench.py [PNG_PATH]
import statistics
import sys
import time

from PIL import Image, ImageFilter, ImageOps

RUNS = 5
path = sys.argv[1] if len(sys.argv) > 1 else "/tmp/yub_pixel_bench.png"
# RGB throughout (Pillow keeps it in 32 bits per pixel as well); ImageOps.invert needs it.
image = Image.open(path).convert("RGB")
image.load()

operations = [
    ("scaleTo 3072x3072", lambda im: im.resize((3072, 3072), Image.NEAREST)),
    ("rotate 30", lambda im: im.rotate(30, Image.NEAREST, expand=True)),
    ("median 3", lambda im: im.filter(ImageFilter.MedianFilter(3))),
    ("grayScale", lambda im: im.convert("L")),
    ("negative", lambda im: ImageOps.invert(im)),
]
print(f"image {path}: {image.width} pixels wide; median of {RUNS} runs, ms")
for label, run in operations:
    times = []
    for _ in range(RUNS):
        start = time.perf_counter()
        run(image)
        times.append((time.perf_counter() - start) * 1000)
    print(f"{label:<18} {statistics.median(times):8.1f}")
