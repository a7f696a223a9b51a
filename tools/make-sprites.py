#!/usr/bin/env python3
"""Draws the interface sprites under assets/sprites/ (PNG, RGBA) and their nine-slice borders.

The sprites are white or grey so that an image's colour tints them, except the minimap's marker
icons, which carry their own colours (the minimap draws them white, fading only their alpha).
Run it again after changing a shape: python3 tools/make-sprites.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")
SS = 4  # supersamples per pixel and axis, for smooth edges


def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def draw(w, h, shade):
    """shade(x, y) -> (r, g, b, a) in 0..1 at a point in pixel units, y down."""
    px = []
    for y in range(h):
        for x in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    r, g, b, a = shade(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SS * SS
            a = acc[3] / n
            if a > 0:
                px += [round(acc[0] / acc[3] * 255), round(acc[1] / acc[3] * 255), round(acc[2] / acc[3] * 255)]
            else:
                px += [255, 255, 255]
            px.append(round(a * 255))
    return px


def rounded(w, h, radius, x, y, inset=0.0):
    """Signed distance to a rounded rectangle (negative inside)."""
    cx = min(max(x, radius + inset), w - radius - inset)
    cy = min(max(y, radius + inset), h - radius - inset)
    return math.hypot(x - cx, y - cy) - radius


def panel_shape(w, h, radius, top_light=0.0, edge=None):
    def shade(x, y):
        d = rounded(w, h, radius, x, y)
        if d > 0:
            return (1, 1, 1, 0)
        v = 1.0 - top_light * (y / h)
        if edge is not None and d > -edge[0]:
            return (edge[1], edge[1], edge[1], 1)
        return (v, v, v, 1)

    return shade


def circle(size, fill, ring=None, shading=0.0):
    r0 = size / 2.0

    def shade(x, y):
        d = math.hypot(x - r0, y - r0)
        if d > r0 - 1:
            return (1, 1, 1, 0)
        if ring and d > r0 - 1 - ring[0]:
            return (1, 1, 1, ring[1])
        v = 1.0 - shading * (y / size)
        return (v, v, v, fill)

    return shade


def check(size):
    pts = [(0.18, 0.52), (0.42, 0.76), (0.84, 0.26)]

    def seg(x, y, a, b):
        ax, ay = a[0] * size, a[1] * size
        bx, by = b[0] * size, b[1] * size
        t = max(0, min(1, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)))
        return math.hypot(x - (ax + t * (bx - ax)), y - (ay + t * (by - ay)))

    def shade(x, y):
        d = min(seg(x, y, pts[0], pts[1]), seg(x, y, pts[1], pts[2]))
        return (1, 1, 1, 1 if d < size * 0.09 else 0)

    return shade


def dropdown(w, h, radius, arrow=6):
    base = panel_shape(w, h, radius)

    def shade(x, y):
        # A downward triangle in the right border, twice as wide as it is high.
        cx, cy, s = w - 14, h / 2 + 2, arrow
        if cy - s / 2 < y < cy + s / 2 and abs(x - cx) < (cy + s / 2 - y):
            return (0.35, 0.35, 0.35, 1)
        return base(x, y)

    return shade


def layout(kind, size=150):
    """The controller layouts: two sticks (1, 2) or two button crosses (3, 4)."""
    base = panel_shape(size, size, 14)

    def stick(x, y, cx, cy, marker):
        d = math.hypot(x - cx, y - cy)
        if d < 14:
            return (0.25, 0.45, 0.8, 1)
        if 26 < d < 30:
            return (0.3, 0.3, 0.35, 1)
        if marker == "v" and abs(x - cx) < 3 and d < 26:
            return (0.6, 0.6, 0.65, 1)
        if marker == "h" and abs(y - cy) < 3 and d < 26:
            return (0.6, 0.6, 0.65, 1)
        return None

    def cross(x, y, cx, cy):
        for dx, dy in ((0, -16), (0, 16), (-16, 0), (16, 0)):
            if abs(x - cx - dx) < 7 and abs(y - cy - dy) < 7:
                return (0.25, 0.45, 0.8, 1)
        return None

    def shade(x, y):
        b = base(x, y)
        if b[3] == 0:
            return b
        left, right = (38, 80), (size - 38, 80)
        if kind in (1, 2):
            m = ("v", "h") if kind == 1 else ("h", "v")
            hit = stick(x, y, *left, m[0]) or stick(x, y, *right, m[1])
        else:
            hit = cross(x, y, *left) or cross(x, y, *right)
            if kind == 4 and not hit and abs(y - 125) < 3 and 50 < x < 100:
                hit = (0.3, 0.3, 0.35, 1)
        return hit or (0.92, 0.93, 0.95, 1)

    return shade


def marker(size, colour, symbol):
    """A minimap icon: a coloured disc with a dark rim and a white symbol, easy to tell apart."""
    r0 = size / 2.0

    def shade(x, y):
        u, v = (x - r0) / r0, (y - r0) / r0  # -1..1, y down
        d = math.hypot(u, v)
        if d > 1.0 - 1.0 / r0:
            return (1, 1, 1, 0)
        if d > 0.8:
            return (0.08, 0.1, 0.14, 1)
        if symbol(u, v):
            return (1, 1, 1, 1)
        return colour + (1,)

    return shade


def radar(size):
    """The minimap's face: a disc with two range rings and a cross through the middle, the lines
    lighter than the face so that a dark tint keeps them faint."""
    r0 = size / 2.0
    line = size / 128.0

    def shade(x, y):
        d = math.hypot(x - r0, y - r0)
        if d > r0 - 1:
            return (1, 1, 1, 0)
        on = abs(x - r0) < line or abs(y - r0) < line
        on = on or abs(d - r0 / 3.0) < line or abs(d - 2.0 * r0 / 3.0) < line
        v = 1.0 if on else 0.8
        return (v, v, v, 1)

    return shade


def heading(size):
    """The player on the minimap: a white arrowhead pointing up, with a dark edge."""
    tip, left, right, notch = (0.5, 0.08), (0.14, 0.9), (0.86, 0.9), (0.5, 0.68)
    # The notch's sides run on past the wings, so that no edge is drawn across the notch.
    wing_l, wing_r = (-0.22, 1.12), (1.22, 1.12)

    def inside(px, py, grow):
        # The arrowhead: the triangle tip-left-right less the notch cut into its base.
        def side(a, b):
            return (b[0] - a[0]) * (py - a[1]) - (b[1] - a[1]) * (px - a[0])
        def edge(a, b):
            return side(a, b) / math.hypot(b[0] - a[0], b[1] - a[1])
        outer = min(-edge(tip, left), -edge(left, right), -edge(right, tip))
        inner = min(-edge(wing_l, wing_r), -edge(wing_r, notch), -edge(notch, wing_l))
        return min(outer + grow, -inner + grow) > 0

    def shade(x, y):
        u, v = x / size, y / size
        if inside(u, v, 0.0):
            return (1, 1, 1, 1)
        if inside(u, v, 0.06):
            return (0.08, 0.1, 0.14, 1)
        return (1, 1, 1, 0)

    return shade


def saucer(u, v):
    # A flying saucer: a flat hull under a dome.
    hull = (u / 0.6) ** 2 + ((v - 0.12) / 0.2) ** 2 < 1
    dome = math.hypot(u, v + 0.05) < 0.3 and v < 0.05
    return hull or dome


def landing(u, v):
    # An arrow pointing down at the ground: where a ship comes down.
    shaft = abs(u) < 0.1 and -0.5 < v < 0.1
    head = v >= 0.05 and v < 0.5 and abs(u) < 0.42 * (0.5 - v) / 0.45
    return shaft or head


def parcel(u, v):
    # A box with a band across it.
    inside = abs(u) < 0.42 and abs(v) < 0.36
    edge = inside and (abs(u) > 0.3 or abs(v) > 0.24)
    band = inside and abs(u) < 0.07
    return edge or band


def target(u, v):
    # Rings round a centre: the place to land.
    d = math.hypot(u, v)
    return d < 0.16 or 0.34 < d < 0.5


def flame(u, v):
    # A drop pointing up.
    if v > 0.15:
        return math.hypot(u, v - 0.15) < 0.38
    return abs(u) < 0.38 * (v + 0.6) / 0.75 and v > -0.6


SPRITES = [
    # name, width, height, shader, nine-slice border (left, bottom, right, top) in pixels
    ("panel", 48, 48, panel_shape(48, 48, 12), (16, 16, 16, 16)),
    ("button", 48, 48, panel_shape(48, 48, 10, top_light=0.12), (14, 14, 14, 14)),
    ("input", 48, 48, panel_shape(48, 48, 8, edge=(2, 0.78)), (12, 12, 12, 12)),
    ("dropdown", 64, 48, dropdown(64, 48, 8), (12, 12, 28, 12)),
    ("checkmark", 64, 64, check(64), None),
    ("knob", 64, 64, circle(64, 1.0, shading=0.15), None),
    ("TouchButton", 128, 128, circle(128, 0.55, ring=(5, 0.95)), None),
    ("JoystickBase", 256, 256, circle(256, 0.28, ring=(8, 0.9)), None),
    ("JoystickKnob", 128, 128, circle(128, 0.95, shading=0.2), None),
    ("block_header", 48, 48, panel_shape(48, 48, 8), (12, 12, 12, 12)),
    ("block_body", 48, 48, panel_shape(48, 48, 6), (10, 10, 10, 10)),
    ("block_operation", 48, 48, panel_shape(48, 48, 22), (23, 23, 23, 23)),
    ("block_input", 48, 48, panel_shape(48, 48, 8), (12, 12, 12, 12)),
    # As high as a block's choice, so that its arrow is drawn as it is here, never squashed.
    ("block_dropdown", 64, 40, dropdown(64, 40, 8, arrow=8), (12, 12, 28, 12)),
    ("mode1", 150, 150, layout(1), None),
    ("mode2", 150, 150, layout(2), None),
    ("mode3", 150, 150, layout(3), None),
    ("mode4", 150, 150, layout(4), None),
    ("marker_pickup", 64, 64, marker(64, (0.98, 0.7, 0.1), parcel), None),
    ("marker_dropoff", 64, 64, marker(64, (0.15, 0.75, 0.35), target), None),
    ("marker_fire", 64, 64, marker(64, (0.93, 0.25, 0.12), flame), None),
    ("marker_ship", 64, 64, marker(64, (0.88, 0.16, 0.3), saucer), None),
    ("marker_landing", 64, 64, marker(64, (0.98, 0.6, 0.08), landing), None),
    ("disc", 128, 128, circle(128, 1.0), None),
    ("radar", 256, 256, radar(256), None),
    ("map_arrow", 64, 64, heading(64), None),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    lines = ["# name left bottom right top: the nine-slice borders in pixels (sprites not listed stretch)"]
    for name, w, h, shade, border in SPRITES:
        png(os.path.join(OUT, name + ".png"), w, h, draw(w, h, shade))
        if border:
            lines.append("%s %d %d %d %d" % ((name,) + border))
    with open(os.path.join(OUT, "borders.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
