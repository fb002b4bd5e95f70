#!/usr/bin/env python3
"""Writes the colour maps that tint the heightmap-coloured grass fields and their ground.

Each map is a small RGB PNG under assets/textures/, made from seeded value noise so the
output is the same on every run. Run it again after changing a recipe and commit the PNGs.
"""
import math
import os
import random
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "textures")


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b) in 0..255; y = 0 is the top row of the file."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # no filter
        for x in range(width):
            raw.extend(bytes(max(0, min(255, int(round(c)))) for c in pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


class Noise:
    """Smooth value noise on a lattice, summed over a few octaves; 0..1."""

    def __init__(self, seed, cells):
        rng = random.Random(seed)
        self.cells = cells
        self.table = [[rng.random() for _ in range(cells + 1)] for _ in range(cells + 1)]

    def one(self, u, v):
        x, y = u * self.cells, v * self.cells
        i, j = min(int(x), self.cells - 1), min(int(y), self.cells - 1)
        fx, fy = x - i, y - j
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        t = self.table
        a = t[j][i] + (t[j][i + 1] - t[j][i]) * sx
        b = t[j + 1][i] + (t[j + 1][i + 1] - t[j + 1][i]) * sx
        return a + (b - a) * sy

    def __call__(self, u, v, octaves=3):
        total, weight, amp, freq = 0.0, 0.0, 1.0, 1.0
        for _ in range(octaves):
            total += amp * self.one((u * freq) % 1.0, (v * freq) % 1.0)
            weight += amp
            amp *= 0.5
            freq *= 2.0
        return total / weight


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def meadow():
    """A summer meadow: fresh green with darker hollows, drifts of buttercup yellow and
    clover purple."""
    w = h = 64
    base, hollow = (70, 170, 40), (30, 110, 35)
    yellow, purple = (215, 200, 40), (150, 80, 170)
    ground = Noise(3, 4)
    flowers = Noise(17, 6)
    clover = Noise(29, 5)

    def pixel(x, y):
        u, v = x / w, y / h
        c = mix(hollow, base, ground(u, v) * 1.6 - 0.25)
        c = mix(c, yellow, (flowers(u, v) - 0.62) * 5)
        c = mix(c, purple, (clover(v, u) - 0.66) * 5)
        return c

    write_png(os.path.join(OUT, "meadow.png"), w, h, pixel)


def prairie():
    """A wide prairie: bands running across it from lush green through olive to ripe
    wheat gold, broken by noise, with a blue-green wet strip along one edge."""
    w, h = 128, 96
    stops = [(0.0, (40, 150, 70)), (0.35, (110, 160, 40)), (0.65, (170, 150, 40)), (1.0, (225, 175, 55))]
    wet = (30, 120, 120)
    bands = Noise(5, 3)
    grain = Noise(11, 12)

    def ramp(t):
        t = max(0.0, min(1.0, t))
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t <= t1:
                return mix(c0, c1, (t - t0) / (t1 - t0))
        return stops[-1][1]

    def pixel(x, y):
        u, v = x / w, y / h
        t = 0.65 * u + 0.35 * v + (bands(u, v) - 0.5) * 0.5
        c = ramp(t)
        c = mix(c, wet, (0.18 - v) * 6 + (bands(v, u) - 0.5))
        shade = 0.85 + 0.3 * grain(u, v, 2)
        return tuple(k * shade for k in c)

    write_png(os.path.join(OUT, "prairie.png"), w, h, pixel)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    meadow()
    prairie()
