"""Draws the programs' icons and writes one as a Windows .ico file, or one size of it as a
PNG for the icon theme of a Linux desktop entry.

    python3 icon.py [--icon drop|console] OUT.ico [PREVIEW.png]
    python3 icon.py [--icon drop|console] --png SIZE OUT.png

The drop program's icon (`drop`, the default, also the Linux desktop entry's) is a waveform
of white bars on a blue tile, cut into three by two orange marks. The command-line tool's
(`console`) is a dark console window, its title bar lighter, with a green prompt (>)
followed by a short waveform that one orange mark cuts in two: a program for a command
prompt, told apart from the drop program's at a glance, by colour and by shape.
Each size (16, 32, 48 and 256 pixels) is laid out on its own pixel grid, so that the bars
stay sharp at 16 and 32 pixels instead of being a blurred copy of the large one. The sizes
up to 48 are stored as bitmaps, which every Windows reads, the 256-pixel one as PNG, as
Windows Vista and later expect. Nothing but the standard library and fixed arithmetic
goes in, so every run writes the same bytes. PREVIEW.png shows every size at its own
size and magnified, on a light and on a dark ground.
"""

import math
import struct
import sys
import zlib

# Where the bars reach, from the centre line, as a share of the highest bar: a take that
# swells and fades, so that the eye reads sound and not a bar chart.
ENVELOPE = [0.42, 0.78, 0.58, 1.0, 0.72, 0.88, 0.5, 0.82, 0.62, 0.38]

TILE_TOP = (44, 104, 176)
TILE_BOTTOM = (22, 60, 118)
BAR = (240, 248, 255)
CUT = (255, 168, 36)

# The console window: a light frame, a title bar, and a dark inside shaded downwards.
CONSOLE_FRAME = (112, 120, 134)
CONSOLE_TITLE = (74, 81, 95)
CONSOLE_TOP = (42, 46, 55)
CONSOLE_BOTTOM = (18, 20, 25)
PROMPT = (98, 220, 122)


class Layout:
    """One size's geometry in whole pixels: the tile's margin and corner radius, the
    bars' width and the gaps, the bars in each of the three parts, the cut marks' width
    and their distance from the bars beside them, the highest bar's reach above the
    centre line, the cut marks' reach, and the size of the notch at each end of a mark."""

    def __init__(self, size, margin, radius, bar, gap, parts, cut, clear, reach, cut_reach,
                 notch):
        self.size, self.margin, self.radius = size, margin, radius
        self.bar, self.gap, self.parts = bar, gap, parts
        self.cut, self.clear = cut, clear
        self.reach, self.cut_reach, self.notch = reach, cut_reach, notch


LAYOUTS = [
    Layout(16, 0, 3, bar=1, gap=1, parts=(2, 1, 2), cut=1, clear=1, reach=5, cut_reach=7,
           notch=0),
    Layout(32, 1, 6, bar=2, gap=1, parts=(2, 3, 2), cut=2, clear=1, reach=9, cut_reach=12,
           notch=0),
    Layout(48, 2, 8, bar=3, gap=1, parts=(2, 3, 2), cut=2, clear=2, reach=13, cut_reach=18,
           notch=3),
    Layout(256, 8, 44, bar=12, gap=8, parts=(3, 3, 3), cut=8, clear=14, reach=76,
           cut_reach=100, notch=14),
]


class ConsoleLayout:
    """One size of the console icon in whole pixels: the window's margin, corner radius,
    frame and title bar; the prompt's half height, the size of its steps (a staircase on
    the pixel grid at small sizes; 0 for straight strokes) or its strokes' width, and the
    room between it and the waveform; then the waveform as in Layout."""

    def __init__(self, size, margin, radius, frame, title, prompt, step, stroke, lead,
                 bar, gap, parts, cut, clear, reach, cut_reach, notch):
        self.size, self.margin, self.radius = size, margin, radius
        self.frame, self.title = frame, title
        self.prompt, self.step, self.stroke, self.lead = prompt, step, stroke, lead
        self.bar, self.gap, self.parts = bar, gap, parts
        self.cut, self.clear = cut, clear
        self.reach, self.cut_reach, self.notch = reach, cut_reach, notch


CONSOLE_LAYOUTS = [
    ConsoleLayout(16, 0, 2, frame=1, title=2, prompt=3, step=1, stroke=0, lead=2,
                  bar=1, gap=1, parts=(2, 2), cut=1, clear=0, reach=4, cut_reach=5, notch=0),
    ConsoleLayout(32, 1, 4, frame=1, title=4, prompt=6, step=2, stroke=0, lead=3,
                  bar=2, gap=1, parts=(2, 2), cut=2, clear=1, reach=8, cut_reach=10, notch=0),
    ConsoleLayout(48, 2, 5, frame=1, title=6, prompt=9, step=3, stroke=0, lead=4,
                  bar=3, gap=1, parts=(3, 2), cut=2, clear=2, reach=12, cut_reach=15, notch=3),
    ConsoleLayout(256, 8, 24, frame=6, title=32, prompt=40, step=0, stroke=20, lead=22,
                  bar=12, gap=8, parts=(3, 2), cut=8, clear=14, reach=64, cut_reach=80,
                  notch=14),
]

ICONS = {"drop": LAYOUTS, "console": CONSOLE_LAYOUTS}


class Canvas:
    """Premultiplied RGBA in floats, row by row from the top."""

    def __init__(self, size):
        self.size = size
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]

    def paint(self, inside, box, colour, samples):
        """Covers with `colour` what `inside(x, y)` holds within `box` (x0, y0, x1, y1),
        each pixel by the share of its samples x samples points that fall inside."""
        x0, y0, x1, y1 = (max(0, math.floor(box[0])), max(0, math.floor(box[1])),
                          min(self.size, math.ceil(box[2])), min(self.size, math.ceil(box[3])))
        step = 1.0 / samples
        offsets = [(i + 0.5) * step for i in range(samples)]
        for py in range(y0, y1):
            for px in range(x0, x1):
                hits = sum(1 for oy in offsets for ox in offsets if inside(px + ox, py + oy))
                if hits == 0:
                    continue
                self.blend(px, py, colour, hits / (samples * samples))

    def blend(self, px, py, colour, alpha):
        pixel = self.pixels[py * self.size + px]
        keep = 1.0 - alpha
        for i in range(3):
            pixel[i] = colour[i] / 255.0 * alpha + pixel[i] * keep
        pixel[3] = alpha + pixel[3] * keep

    def rgba(self):
        """The pixels as straight (not premultiplied) RGBA bytes, top row first."""
        out = bytearray()
        for r, g, b, a in self.pixels:
            if a <= 0.0:
                out += b"\0\0\0\0"
                continue
            out += bytes(min(255, round(c / a * 255.0)) for c in (r, g, b))
            out.append(round(a * 255.0))
        return bytes(out)


def rounded_rect(x0, y0, x1, y1, r):
    """A rectangle with corners of radius r: its test of a point, and its box."""
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside, (x0, y0, x1, y1)


def triangle(a, b, c):
    """A triangle of three corners: its test of a point, and its box."""
    def side(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    def inside(x, y):
        s1, s2, s3 = side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    xs, ys = (a[0], b[0], c[0]), (a[1], b[1], c[1])
    return inside, (min(xs), min(ys), max(xs), max(ys))


def quad(a, b, c, d):
    """A convex quadrilateral of four corners in turn: its test of a point, and its box."""
    corners = (a, b, c, d)

    def inside(x, y):
        sides = [(q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
                 for p, q in zip(corners, corners[1:] + corners[:1])]
        return all(s >= 0 for s in sides) or all(s <= 0 for s in sides)
    xs, ys = [p[0] for p in corners], [p[1] for p in corners]
    return inside, (min(xs), min(ys), max(xs), max(ys))


def envelope(count):
    """`count` reaches from ENVELOPE, read at even steps from its first to its last."""
    out = []
    for i in range(count):
        t = i * (len(ENVELOPE) - 1) / max(1, count - 1)
        j = min(int(t), len(ENVELOPE) - 2)
        out.append(ENVELOPE[j] + (ENVELOPE[j + 1] - ENVELOPE[j]) * (t - j))
    return out


def waveform_width(layout):
    """How wide the bars and the cut marks between them are, in pixels."""
    bars = sum(layout.parts)
    return (bars * layout.bar + (bars - len(layout.parts)) * layout.gap
            + (len(layout.parts) - 1) * (layout.cut + 2 * layout.clear))


def draw_waveform(canvas, layout, x, middle, samples):
    """The bars and the cut marks from left to right, from `x` on, about the line `middle`."""
    bars = sum(layout.parts)
    reaches = iter(envelope(bars))
    for part, count in enumerate(layout.parts):
        if part > 0:
            x += layout.clear
            top, bottom = middle - layout.cut_reach, middle + layout.cut_reach
            mark, box = rounded_rect(x, top, x + layout.cut, bottom, 0)
            canvas.paint(mark, box, CUT, samples)
            if layout.notch:
                # A notch at each end, pointing at the cut, as on a ruler.
                centre, n = x + layout.cut / 2, layout.notch
                for base_y, tip_y in ((top, top + n), (bottom, bottom - n)):
                    notch, box = triangle((centre - n, base_y), (centre + n, base_y),
                                          (centre, tip_y))
                    canvas.paint(notch, box, CUT, samples)
            x += layout.cut + layout.clear
        for i in range(count):
            if i > 0:
                x += layout.gap
            half = max(1, round(next(reaches) * layout.reach))
            rounding = layout.bar / 2 if layout.bar >= 4 else 0
            bar, box = rounded_rect(x, middle - half, x + layout.bar, middle + half, rounding)
            canvas.paint(bar, box, BAR, samples)
            x += layout.bar


def draw(layout):
    """One size of the icon, as straight RGBA bytes."""
    size = layout.size
    canvas = Canvas(size)
    # Every pixel of a small size shows, so its edges get finer shades.
    samples = 16 if size <= 48 else 4

    # The tile, shaded from top to bottom one row at a time.
    m, r = layout.margin, layout.radius
    tile, box = rounded_rect(m, m, size - m, size - m, r)
    for row in range(m, size - m):
        t = (row - m) / max(1, size - 2 * m - 1)
        colour = tuple(TILE_TOP[i] + (TILE_BOTTOM[i] - TILE_TOP[i]) * t for i in range(3))
        canvas.paint(tile, (box[0], row, box[2], row + 1), colour, samples)

    # The bars and the cut marks, centred on the tile.
    draw_waveform(canvas, layout, (size - waveform_width(layout)) // 2, size // 2, samples)
    return canvas.rgba()


def prompt_width(layout):
    """How wide the prompt is, in pixels."""
    if layout.step:
        return layout.prompt // layout.step * layout.step
    return layout.prompt + layout.stroke


def draw_prompt(canvas, layout, x, middle, samples):
    """The prompt (>) from `x` on, its point on the line `middle`."""
    if layout.step:
        # A staircase of squares up to the point and back, two squares high at the point,
        # so that it lies on the pixel grid and is even about the line.
        s, steps = layout.step, layout.prompt // layout.step
        for i in range(steps):
            for y in (middle - (steps - i) * s, middle + (steps - i - 1) * s):
                square, box = rounded_rect(x + i * s, y, x + (i + 1) * s, y + s, 0)
                canvas.paint(square, box, PROMPT, samples)
        return
    # Two strokes that meet at the point, each cut level at its outer end.
    h, w = layout.prompt, layout.stroke
    point = x + h
    for end_y in (middle - h, middle + h):
        stroke, box = quad((x, end_y), (x + w, end_y), (point + w, middle), (point, middle))
        canvas.paint(stroke, box, PROMPT, samples)


def draw_console(layout):
    """One size of the console icon, as straight RGBA bytes."""
    size = layout.size
    canvas = Canvas(size)
    samples = 16 if size <= 48 else 4

    # The window: its frame, then its title bar and its inside over it.
    m, r, f = layout.margin, layout.radius, layout.frame
    outer, box = rounded_rect(m, m, size - m, size - m, r)
    canvas.paint(outer, box, CONSOLE_FRAME, samples)
    inner, box = rounded_rect(m + f, m + f, size - m - f, size - m - f, max(0, r - f))
    body_top = m + f + layout.title
    canvas.paint(inner, (box[0], box[1], box[2], body_top), CONSOLE_TITLE, samples)
    for row in range(body_top, size - m - f):
        t = (row - body_top) / max(1, size - m - f - body_top - 1)
        colour = tuple(CONSOLE_TOP[i] + (CONSOLE_BOTTOM[i] - CONSOLE_TOP[i]) * t
                       for i in range(3))
        canvas.paint(inner, (box[0], row, box[2], row + 1), colour, samples)

    # The prompt and the waveform, centred together in the window's inside.
    middle = (body_top + size - m - f + 1) // 2
    width = prompt_width(layout) + layout.lead + waveform_width(layout)
    x = (size - width) // 2
    draw_prompt(canvas, layout, x, middle, samples)
    draw_waveform(canvas, layout, x + prompt_width(layout) + layout.lead, middle, samples)
    return canvas.rgba()


def png(size, rgba):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    rows = b"".join(b"\0" + rgba[y * size * 4:(y + 1) * size * 4] for y in range(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def bitmap(size, rgba):
    """An icon's bitmap: its header, the BGRA rows from the bottom up, and the mask that
    Windows uses where it ignores the alpha channel (1 = transparent)."""
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = bytearray()
    mask = bytearray()
    mask_row = (size + 31) // 32 * 4
    for y in reversed(range(size)):
        row = rgba[y * size * 4:(y + 1) * size * 4]
        bits = bytearray(mask_row)
        for x in range(size):
            r, g, b, a = row[x * 4:x * 4 + 4]
            colours += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(colours) + bytes(mask)


def ico(images):
    """An .ico file of (size, data) entries, data a bitmap or a PNG."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


def preview(drawn):
    """One picture of every size: at its own size on a light and on a dark ground, and
    magnified to 128 pixels (the 256-pixel one halved) beside."""
    grounds = [(255, 255, 255), (32, 32, 32)]
    cell = 144
    width, height = cell * (len(drawn) + 1), cell * len(grounds)
    canvas = bytearray()
    for ground in grounds:
        canvas += bytes(ground) * width * cell
    canvas = [bytearray(canvas[i * width * 3:(i + 1) * width * 3]) for i in range(height)]

    def put(x, y, rgba_pixel, ground):
        r, g, b, a = rgba_pixel
        for i, c in enumerate((r, g, b)):
            canvas[y][x * 3 + i] = (c * a + ground[i] * (255 - a) + 127) // 255

    for g, ground in enumerate(grounds):
        top = g * cell
        x = 8
        for size, rgba in drawn:
            if size <= 48:
                for y in range(size):
                    for px in range(size):
                        put(x + px, top + 8 + y, rgba[(y * size + px) * 4:(y * size + px + 1) * 4],
                            ground)
                x += size + 8
        for n, (size, rgba) in enumerate(drawn):
            scale = 128 / size
            left = cell * (n + 1) + 8
            for y in range(128):
                for px in range(128):
                    sx, sy = int(px / scale), int(y / scale)
                    put(left + px, top + 8 + y, rgba[(sy * size + sx) * 4:(sy * size + sx + 1) * 4],
                        ground)
    return png_rgb(width, height, canvas)


def png_rgb(width, height, rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    args = sys.argv[1:]
    icon = "drop"
    if len(args) >= 2 and args[0] == "--icon":
        icon = args[1]
        args = args[2:]
        if icon not in ICONS:
            sys.exit(f"no icon {icon}; there are " + ", ".join(ICONS))
    layouts = ICONS[icon]
    paint = draw if icon == "drop" else draw_console
    if len(args) == 3 and args[0] == "--png":
        layout = next((l for l in layouts if str(l.size) == args[1]), None)
        if layout is None:
            sys.exit(f"no layout of {args[1]} pixels; there are "
                     + ", ".join(str(l.size) for l in layouts))
        with open(args[2], "wb") as f:
            f.write(png(layout.size, paint(layout)))
        return
    if len(args) not in (1, 2) or args[0].startswith("--"):
        sys.exit(__doc__.strip())
    drawn = [(layout.size, paint(layout)) for layout in layouts]
    images = [(size, png(size, rgba) if size >= 256 else bitmap(size, rgba))
              for size, rgba in drawn]
    with open(args[0], "wb") as f:
        f.write(ico(images))
    if len(args) == 2:
        with open(args[1], "wb") as f:
            f.write(preview(drawn))

if __name__ == "__main__":
    main()
