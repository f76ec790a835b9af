#!/usr/bin/env python3
"""Draws the program's icons and its splash bitmap and writes them as XPM,
and the program's icon for the desktop as PNG in the sizes it installs.

Every picture uses the sixteen colours of the classic VGA palette and is built
from a few drawing primitives below, so a change is made here and the files
are written again with `python3 draw.py` (run from any folder). The build
only needs the written files, which are committed next to this script.
"""
import os
import struct
import zlib

# The sixteen VGA colours with the character each one has in the XPM text.
PALETTE = [
    ("k", "#000000"),  # black
    ("R", "#800000"),  # dark red
    ("G", "#008000"),  # dark green
    ("Y", "#808000"),  # olive
    ("B", "#000080"),  # navy
    ("P", "#800080"),  # purple
    ("T", "#008080"),  # teal
    ("s", "#C0C0C0"),  # light grey
    ("g", "#808080"),  # dark grey
    ("r", "#FF0000"),  # red
    ("l", "#00FF00"),  # lime
    ("y", "#FFFF00"),  # yellow
    ("b", "#0000FF"),  # blue
    ("m", "#FF00FF"),  # magenta
    ("c", "#00FFFF"),  # cyan
    ("w", "#FFFFFF"),  # white
]
COLOURS = {ch for ch, _ in PALETTE}


class Canvas:
    def __init__(self, width, height, ground):
        self.w, self.h = width, height
        self.cells = [[ground] * width for _ in range(height)]

    def px(self, x, y, c):
        assert c in COLOURS, c
        if 0 <= x < self.w and 0 <= y < self.h:
            self.cells[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        """Filled rectangle, both corners inclusive."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.px(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        self.bevel(x0, y0, x1, y1, c, c)

    def bevel(self, x0, y0, x1, y1, top_left, bottom_right, width=1):
        """A rectangle outline lit from the top left: raised when the light
        colour is top_left, sunken when it is bottom_right."""
        for i in range(width):
            a, b, c_, d = x0 + i, y0 + i, x1 - i, y1 - i
            for x in range(a, c_ + 1):
                self.px(x, b, top_left)
                self.px(x, d, bottom_right)
            for y in range(b, d + 1):
                self.px(a, y, top_left)
                self.px(c_, y, bottom_right)
            # the corners where light meets shade belong to the shade
            self.px(c_, b, bottom_right)
            self.px(a, d, bottom_right)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.px(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def disc(self, cx, cy, r, c):
        """Filled circle; the centre may lie between pixels (x.5)."""
        for y in range(self.h):
            for x in range(self.w):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.px(x, y, c)

    def poly(self, points, c):
        """Filled polygon: a pixel belongs to it when its centre lies inside."""
        n = len(points)
        for y in range(self.h):
            yc = y + 0.5
            xs = []
            for i in range(n):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
                if (ay <= yc < by) or (by <= yc < ay):
                    xs.append(ax + (yc - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(self.w):
                    if a <= x + 0.5 < b:
                        self.px(x, y, c)

    def thick(self, x0, y0, x1, y1, width, c):
        """A straight stroke of the given width between two points."""
        dx, dy = x1 - x0, y1 - y0
        n = (dx * dx + dy * dy) ** 0.5
        ox, oy = -dy / n * width / 2, dx / n * width / 2
        self.poly([(x0 + ox, y0 + oy), (x1 + ox, y1 + oy),
                   (x1 - ox, y1 - oy), (x0 - ox, y0 - oy)], c)

    def flood(self, x, y, c):
        """Fills the area of one colour that holds (x, y), four-connected."""
        old = self.cells[y][x]
        if old == c:
            return
        todo = [(x, y)]
        while todo:
            x, y = todo.pop()
            if 0 <= x < self.w and 0 <= y < self.h and self.cells[y][x] == old:
                self.cells[y][x] = c
                todo += [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]

    def paint(self, x0, y0, rows):
        """Copies a hand-drawn patch; "." leaves the pixel as it is."""
        for dy, row in enumerate(rows):
            for dx, c in enumerate(row):
                if c != ".":
                    self.px(x0 + dx, y0 + dy, c)

    def xpm(self, symbol, note):
        rows = ['"%s"' % "".join(r) for r in self.cells]
        lines = ["/* XPM */",
                 "/* %s -- written by draw.py; change that script, not this file. */" % note,
                 "static const char* const %s[] = {" % symbol,
                 '"%d %d %d 1",' % (self.w, self.h, len(PALETTE))]
        lines += ['"%s c %s",' % (ch, rgb) for ch, rgb in PALETTE]
        lines += [r + "," for r in rows[:-1]] + [rows[-1]]
        lines.append("};")
        return "\n".join(lines) + "\n"

    def png(self, size):
        """The picture as a PNG of size x size pixels: each pixel made a block
        of the next whole multiple of the size, then blocks averaged down, so
        the edges of a size that is not a multiple come out even."""
        up = -(-size // self.w)
        while (self.w * up) % size:
            up += 1
        rgb = {ch: tuple(int(v[i:i + 2], 16) for i in (1, 3, 5)) for ch, v in PALETTE}
        big = self.w * up
        step = big // size
        rows = []
        for y in range(size):
            row = bytearray([0])   # filter type: none
            for x in range(size):
                total = [0, 0, 0]
                for by in range(y * step, (y + 1) * step):
                    for bx in range(x * step, (x + 1) * step):
                        r, g, b = rgb[self.cells[by // up][bx // up]]
                        total[0] += r
                        total[1] += g
                        total[2] += b
                n = step * step
                row += bytes((t + n // 2) // n for t in total)
            rows.append(bytes(row))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)   # 8-bit RGB
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def raised_tile(cv):
    """The light-grey tile of the catalog icons, raised like a button face."""
    cv.rect(0, 0, 31, 31, "s")
    cv.bevel(0, 0, 31, 31, "w", "k")
    cv.bevel(1, 1, 30, 30, "s", "g")
    cv.bevel(1, 1, 30, 30, "w", "g")


def ico_morlevix():
    """A grey computer cabinet with a small screen of colour bars and a
    smaller monitor standing in front of it."""
    cv = Canvas(32, 32, "w")
    # cabinet
    cv.rect(12, 1, 29, 27, "s")
    cv.frame(12, 1, 29, 27, "k")
    cv.bevel(13, 2, 28, 26, "w", "g")
    cv.rect(13, 28, 15, 28, "k")          # feet
    cv.rect(26, 28, 28, 28, "k")
    # the cabinet's small screen: colour bars
    cv.frame(14, 4, 27, 11, "g")
    cv.frame(15, 5, 26, 10, "k")
    for i, c in enumerate("yclmrb"):
        cv.rect(15 + 2 * i, 5, 16 + 2 * i, 10, c)
    cv.bevel(14, 4, 27, 11, "g", "w")
    # drive bays and the power lamp
    for y in (14, 17):
        cv.rect(19, y, 26, y, "k")
        cv.rect(19, y + 1, 26, y + 1, "w")
    cv.rect(24, 22, 25, 23, "g")
    cv.px(24, 22, "l")
    cv.px(25, 22, "l")
    cv.rect(20, 22, 21, 23, "g")          # reset button
    cv.px(20, 22, "w")
    # the monitor in front
    cv.rect(1, 12, 18, 25, "s")
    cv.frame(1, 12, 18, 25, "k")
    cv.bevel(2, 13, 17, 24, "w", "g")
    cv.bevel(3, 14, 16, 22, "g", "w")     # recessed bezel
    cv.rect(4, 15, 15, 21, "T")           # the screen: a teal desktop ...
    cv.rect(6, 16, 12, 20, "w")           # ... with a small window on it
    cv.frame(6, 16, 12, 20, "k")
    cv.rect(7, 17, 11, 17, "B")
    cv.rect(14, 23, 15, 23, "g")          # knob
    cv.px(16, 23, "l")
    # stand
    cv.rect(7, 26, 12, 27, "g")
    cv.rect(8, 26, 11, 26, "s")
    cv.px(7, 26, "k")
    cv.px(12, 26, "k")
    cv.rect(3, 28, 16, 29, "s")
    cv.frame(3, 28, 16, 29, "k")
    cv.rect(4, 28, 15, 28, "w")
    cv.px(3, 28, "k")
    cv.px(16, 28, "k")
    cv.rect(3, 30, 16, 30, "g")
    return cv


def ico_catidx():
    """A closed red book lying on a raised light-grey tile."""
    cv = Canvas(32, 32, "s")
    raised_tile(cv)
    # The book in an isometric view (edges at 2:1): the cover on top, the
    # spine facing left-front, the page edges facing right-front.
    back, right, left, front = (15, 7), (27, 13), (5, 12), (17, 18)
    depth = 5
    down = lambda p: (p[0], p[1] + depth)
    # shadow on the tile first, so the book's outline covers its start
    cv.line(6, 18, 18, 24, "g")
    cv.line(18, 24, 28, 19, "g")
    cv.line(28, 14, 28, 19, "g")
    for a, b in [(back, right), (right, down(right)), (down(right), down(front)),
                 (down(front), down(left)), (down(left), left), (left, back),
                 (left, front), (front, right), (front, down(front))]:
        cv.line(*a, *b, "k")
    cv.flood(16, 12, "r")                 # cover
    cv.flood(10, 17, "R")                 # spine
    cv.flood(22, 18, "w")                 # page edges
    cv.line(19, 20, 25, 17, "s")
    cv.line(19, 22, 25, 19, "s")
    # gilt bands across the spine and a title along it
    for x in (7, 15):
        cv.line(x, 14 + (x - 7) // 2, x, 16 + (x - 7) // 2 + 1, "y")
    # a label on the cover, its edges parallel to the cover's
    for k in range(7):
        x, y = 14 + k, 10 + k // 2
        cv.rect(x - 1, y + 1, x, y + 1, "y")
        cv.px(x, y, "y")
    return cv


def ico_catalog():
    """A yellow file folder with a checkered yellow and grey face on a raised
    light-grey tile."""
    cv = Canvas(32, 32, "s")
    raised_tile(cv)
    # shadow on the tile
    cv.rect(7, 26, 28, 26, "g")
    cv.rect(28, 11, 28, 26, "g")
    # the back of the folder with its tab
    cv.rect(5, 8, 26, 24, "y")
    cv.frame(5, 8, 26, 24, "k")
    cv.rect(6, 6, 13, 8, "y")
    cv.line(7, 5, 12, 5, "k")
    cv.px(6, 6, "k")
    cv.px(13, 6, "k")
    cv.px(5, 7, "k")
    cv.px(14, 7, "k")
    cv.rect(6, 8, 14, 8, "y")
    cv.line(7, 6, 12, 6, "w")             # light along the tab ...
    cv.line(15, 9, 25, 9, "w")            # ... and the back's upper edge
    cv.px(6, 7, "w")
    cv.rect(6, 12, 25, 12, "Y")           # the front's shadow on the back
    # the front face, checkered
    x0, y0, x1, y1 = 5, 13, 27, 25
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            cv.px(x, y, "y" if ((x - x0 - 1) // 2 + (y - y0 - 1) // 2) % 2 == 0 else "s")
    cv.frame(x0, y0, x1, y1, "k")
    cv.line(x0 + 1, y0 + 1, x1 - 1, y0 + 1, "w")
    return cv


def ico_details():
    """A black microscope with a teal round lamp."""
    cv = Canvas(32, 32, "w")
    # Drawn by hand: a slanting tube with its eyepiece at the top left, the
    # arm curving from the tube's back down to the pillar, the stage, the
    # round lamp under it and the heavy base. Grey marks the lit edges.
    cv.paint(0, 0, [
        "................................",
        "........kkkkkk..................",
        ".......kgsssgkk.................",
        "........kkkkkkk.................",
        ".........kgkkkk.................",
        ".........kgkkkkk.....kkkk.......",
        "..........kgkkkkk..kkkkkkk......",
        "..........kgkkkkkkkkkkgskkk.....",
        "...........kgkkkkkkkkk..kgkkk...",
        "...........kgkkkkkkkk....kgkk...",
        "............kgkkkkk......kgkkk..",
        "............kgkkkkk.......kgkk..",
        ".............kgkkkk.....kkkgkkk.",
        ".............kgkkkk....kgsgkkkk.",
        "..............kkkkk....kggkkkkk.",
        "...............kkk......kkkkkk..",
        "...............kgk......kgkkk...",
        "........kkkkkkkkkkkkkkkkkgkk....",
        "........kgggggggggggggggkgkk....",
        ".........kkkkkkkkkkkkkkkkgkk....",
        "...............k........kgkk....",
        ".............kkkkk......kgkk....",
        "............kTcTTTk.....kgkk....",
        "...........kTccTTTTk....kgkk....",
        "...........kTcTTTTTk....kgkk....",
        "...........kTTTTTTTk....kgkk....",
        "............kTTTTTk....kkgkkk...",
        ".............kkkkk...kkkkkkkkk..",
        "......kkkkkkkkkkkkkkkkkkkkkkkkk.",
        ".....kgggggggggggggggggggggggggk.",
        ".....kkkkkkkkkkkkkkkkkkkkkkkkkk.",
        "................................",
    ])
    return cv


def bmp_1100():
    """The splash picture: a large sunken square holding a smaller raised
    one, on the dialog grey."""
    cv = Canvas(96, 96, "s")
    cv.bevel(8, 8, 87, 87, "g", "w", width=2)
    cv.bevel(32, 32, 63, 63, "w", "g", width=2)
    return cv


def bmp_1901():
    """The message dialog's attention sign: a yellow warning triangle with a
    black rim and a bold black exclamation mark, casting a grey shadow on the
    dialog grey. Square and a little narrower than the picture button of the
    dialog's 8-point font, so the button centres it pixel for pixel."""
    cv = Canvas(32, 32, "s")
    top, bottom = 1, 29

    def span(y):
        # Two rows per step: clean diagonal edges, apex two pixels wide.
        hw = 1 + (y - top) // 2
        return 16 - hw, 15 + hw

    rows = {y: span(y) for y in range(top, bottom + 1)}
    # the two lower corners blunted
    rows[bottom] = (rows[bottom][0] + 1, rows[bottom][1] - 1)
    # the shadow, one pixel down and to the right, then the rim and the face
    for y, (a, b) in rows.items():
        cv.rect(a + 1, y + 1, b + 1, y + 1, "g")
    for y, (a, b) in rows.items():
        cv.rect(a, y, b, y, "k")
        if top + 1 < y < bottom:
            cv.rect(a + 1, y, b - 1, y, "y")
    # the exclamation mark: a bar narrowing downwards, then a round dot
    cv.rect(15, 9, 16, 9, "k")
    cv.rect(14, 10, 17, 17, "k")
    cv.rect(15, 18, 16, 21, "k")
    cv.rect(15, 24, 16, 24, "k")
    cv.rect(14, 25, 17, 26, "k")
    cv.rect(15, 27, 16, 27, "k")
    return cv


PICTURES = [
    ("ico_morlevix", "ICO_MORLEVIX, 32x32", ico_morlevix),
    ("ico_catidx", "ICO_CATIDX, 32x32", ico_catidx),
    ("ico_catalog", "ICO_CATALOG, 32x32", ico_catalog),
    ("ico_details", "ICO_DETAILS, 32x32", ico_details),
    ("bmp_1100", "bitmap 1100, 96x96", bmp_1100),
    ("bmp_1901", "bitmap 1901, 32x32", bmp_1901),
]


# The program's icon as the desktop shows it, in the sizes installed under
# share/icons/hicolor.
DESKTOP_ICON_SIZES = [48, 256]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for symbol, note, draw in PICTURES:
        with open(os.path.join(here, symbol + ".xpm"), "w", newline="\n") as f:
            f.write(draw().xpm(symbol, note))
    for size in DESKTOP_ICON_SIZES:
        with open(os.path.join(here, "morlevix-%d.png" % size), "wb") as f:
            f.write(ico_morlevix().png(size))


if __name__ == "__main__":
    main()
