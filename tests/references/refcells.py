"""Shows a display file as a reference program shows it, read back as cells.

Each reference gives a grid: rows of 80 cells, each cell a tuple
(byte, fg, bg) with the character as its CP437 byte and each colour an
index 0-15, an (r, g, b) tuple for a colour outside the PC's sixteen, or
None where the picture cannot tell it (the foreground of a blank cell, the
background of a full block).

The pictures of DOSBox and ansilove are read by matching each cell's glyph
against the same program's own drawing of all 256 bytes, never against our
font: the programs' VGA fonts differ from each other's in dozens of glyphs.
"""

import os
import shutil
import struct
import sys
import subprocess
import tempfile
import time
import zlib
import html
import re

COLUMNS = 80
ROWS = 25

# The PC's sixteen colours, in the order of their attribute bits.
PALETTE = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]
# ANSI's colour numbers 30-37 name these PC colours.
ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]

BLANK_BYTES = (0x20, 0x00, 0xFF)
FULL_BLOCK = 0xDB


def xterm_rgb(index):
    """xterm's colour 16-255: the 6 x 6 x 6 cube, then the greys."""
    if index >= 232:
        level = 8 + (index - 232) * 10
        return (level, level, level)
    n = index - 16
    levels = (0, 95, 135, 175, 215, 255)
    return (levels[n // 36], levels[n // 6 % 6], levels[n % 6])


def colour_of_rgb(rgb):
    """The PC colour an RGB value shows, or the RGB itself when it is none."""
    for index, known in enumerate(PALETTE):
        if all(abs(a - b) <= 8 for a, b in zip(rgb, known)):
            return index
    return tuple(rgb)


# CP437 to Unicode: the codec for 0x80-0xFF; the glyphs of 0x01-0x1F and 0x7F
# as the PC draws them, for text that shows them as pictures.
_LOW_GLYPHS = ("\u0000☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼")


def cp437_char(byte):
    if byte < 0x20:
        return _LOW_GLYPHS[byte]
    if byte == 0x7F:
        return "⌂"
    return bytes([byte]).decode("cp437")


def _reverse_cp437():
    table = {}
    for byte in range(256):
        table.setdefault(cp437_char(byte), byte)
    table["\u00a0"] = 0xFF
    table[" "] = 0x20
    return table


CP437_OF_CHAR = _reverse_cp437()


def to_utf8(data):
    """CP437 bytes as UTF-8 for a terminal: control bytes and escapes kept."""
    out = bytearray()
    for byte in data:
        if byte < 0x80:
            out.append(byte)
        else:
            out += cp437_char(byte).encode("utf-8")
    return bytes(out)


# --- Images -------------------------------------------------------------


class Image:
    def __init__(self, width, height, pixels):
        self.width = width
        self.height = height
        self.pixels = pixels  # rows of (r, g, b)


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    pos = 8
    idat = b""
    palette = []
    width = height = depth = colour_type = 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour_type = struct.unpack(">IIBB", body[:10])
            if body[12] != 0:
                return None  # interlaced
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
    bits = depth * channels
    stride = (width * bits + 7) // 8
    step = max(1, bits // 8)
    rows = []
    previous = bytearray(stride)
    pos = 0
    for _ in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        previous = line
        row = []
        if colour_type == 3:
            per_byte = 8 // depth
            mask = (1 << depth) - 1
            for x in range(width):
                byte = line[x // per_byte]
                shift = 8 - depth * (x % per_byte + 1)
                row.append(palette[(byte >> shift) & mask])
        elif colour_type in (2, 6) and depth == 8:
            for x in range(width):
                row.append(tuple(line[x * channels:x * channels + 3]))
        else:
            return None
        rows.append(row)
    return Image(width, height, rows)


def read_xwd(path, width, height):
    """The top-left width x height pixels of a 24- or 32-bit xwd dump."""
    with open(path, "rb") as f:
        data = f.read()
    header = struct.unpack(">25I", data[:100])
    header_size, colours = header[0], header[19]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    step = bits_per_pixel // 8
    if bits_per_pixel not in (24, 32) or bytes_per_line < header[4] * step:
        return None
    start = header_size + colours * 12
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * step]
        row = []
        for x in range(width):
            p = line[x * step:x * step + 3]
            row.append((p[2], p[1], p[0]) if byte_order == 0 else tuple(p[-3:]))
        rows.append(row)
    return Image(width, height, rows)


# --- Glyphs --------------------------------------------------------------


def cell_pixels(image, column, row, cell_width, cell_height):
    x0, y0 = column * cell_width, row * cell_height
    return [image.pixels[y0 + y][x0:x0 + cell_width] for y in range(cell_height)]


def glyph_mask(pixels, ink):
    return tuple(tuple(p == ink for p in line) for line in pixels)


class Font:
    """A program's own glyphs, learned from its drawing of all 256 bytes
    in grey on black, 80 to a row."""

    def __init__(self, image, cell_width, cell_height):
        self.cell_width = cell_width
        self.cell_height = cell_height
        self.byte_of_mask = {}
        ink = PALETTE[7]
        for byte in range(256):
            pixels = cell_pixels(image, byte % COLUMNS, byte // COLUMNS, cell_width, cell_height)
            mask = glyph_mask(pixels, ink)
            # Bytes drawn alike read as the first of them, spaces as a space.
            if byte in BLANK_BYTES:
                mask = glyph_mask(pixels, None)
            self.byte_of_mask.setdefault(mask, byte)
        self.blank = glyph_mask([[None] * cell_width] * cell_height, ink)
        self.byte_of_mask[self.blank] = 0x20
        self.full = tuple(tuple(True for _ in range(cell_width)) for _ in range(cell_height))
        self.byte_of_mask.setdefault(self.full, FULL_BLOCK)

    def mask_of(self, byte):
        for mask, known in self.byte_of_mask.items():
            if known == byte:
                return mask
        return None

    def read_cell(self, pixels):
        colours = []
        for line in pixels:
            for p in line:
                if p not in colours:
                    colours.append(p)
        if len(colours) == 1:
            only = colour_of_rgb(colours[0])
            return (0x20, None, only)
        if len(colours) > 2:
            return (ord("?"), None, None)
        for ink, paper in ((colours[0], colours[1]), (colours[1], colours[0])):
            mask = glyph_mask(pixels, ink)
            byte = self.byte_of_mask.get(mask)
            if byte is not None:
                return (byte, colour_of_rgb(ink), colour_of_rgb(paper))
        return (ord("?"), colour_of_rgb(colours[0]), colour_of_rgb(colours[1]))

    def read_grid(self, image, rows):
        return [[self.read_cell(cell_pixels(image, c, r, self.cell_width, self.cell_height))
                 for c in range(COLUMNS)] for r in range(rows)]


# --- Comparison -----------------------------------------------------------


# Glyphs that are each other's inverse: the first in fg on bg looks as the
# second in bg on fg.
INVERSE_PAIRS = {0xDF: 0xDC, 0xDE: 0xDD, 0x08: 0x07, 0x0A: 0x09}


def visible(cell):
    """A cell as it looks: a blank and a full block of one colour alike, a
    glyph and its inverse in swapped colours alike, any glyph drawn in its
    background's colour as a blank."""
    byte, fg, bg = cell
    if fg is not None and fg == bg:
        return ("solid", bg)
    if byte in INVERSE_PAIRS:
        byte, fg, bg = INVERSE_PAIRS[byte], bg, fg
    if byte in BLANK_BYTES:
        return ("solid", bg)
    if byte == FULL_BLOCK:
        return ("solid", fg)
    return (byte, fg, bg)


def looks_alike(a, b):
    """Whether two cells look the same; a colour a picture cannot tell
    (None) matches any."""
    va, vb = visible(a), visible(b)
    return len(va) == len(vb) and all(x == y or x is None or y is None for x, y in zip(va, vb))


def first_difference(ours, theirs):
    """(row, column, our cell, their cell) of the first cell that looks
    different, or None."""
    for r in range(max(len(ours), len(theirs))):
        a = ours[r] if r < len(ours) else [(0x20, 7, 0)] * COLUMNS
        b = theirs[r] if r < len(theirs) else [(0x20, 7, 0)] * COLUMNS
        for c in range(COLUMNS):
            if not looks_alike(a[c], b[c]):
                return (r, c, a[c], b[c])
    return None


def trimmed(grid):
    """A page without the blank rows at its end."""
    rows = list(grid)
    while rows and all(visible(c) == ("solid", 0) for c in rows[-1]):
        rows.pop()
    return rows


def format_cell(cell):
    byte, fg, bg = cell
    return "%02X/%s/%s" % (byte, fg, bg)


def format_grid(grid):
    return "\n".join("".join(cp437_char(b) if b >= 0x20 else "." for b, _, _ in row)
                     for row in grid)


# --- Limits of comparison ------------------------------------------------


def shown_part(data):
    """The bytes a DOS TYPE shows: up to the first Ctrl-Z."""
    end = data.find(b"\x1a")
    return data if end < 0 else data[:end]


def has_bare_lf(data):
    part = shown_part(data)
    return any(byte == 0x0A and (i == 0 or part[i - 1] != 0x0D) for i, byte in enumerate(part))


def has_wide_colour(data):
    """SGR 38/48 colours beyond the PC's sixteen."""
    return re.search(rb"\x1b\[[0-9;]*[34]8;[25];", data) is not None


# --- DOSBox ---------------------------------------------------------------

# Clears the screen (video mode 3), hides the cursor (int 10h, ah=1,
# cx=2000h) and has the blink attribute brighten the background instead
# (ax=1003h, bl=0), so that a picture shows a blinking character whole; the
# cells of korvaview's page are read to match (see blink_as_bright).
_CLEAR_COM = bytes.fromhex("b80300cd10b401b90020cd10b80310b300cd10c3")
# Writes all 256 bytes in grey on black straight to the text screen.
_GLYPHS_COM = bytes.fromhex("b800b88ec031ffb80007b90001abfec0e2fbc3")
# Waits 20 BIOS ticks (a second), the time to take a frame.
_WAIT_COM = bytes.fromhex("fb31c08ec0268b1e6c0483c314263b1e6c0475f9c3")
# DOSBox's console keeps its colours and saved place from one TYPE to the
# next, where each file is to start as on a console just started: in light
# grey on black, with home saved (CLEAR has just put the cursor there).
_RESET_ANS = b"\x1b[0m\x1b[s"

_DOSBOX_CONF = """[sdl]
output=surface
fullscreen=false
[render]
frameskip=0
aspect=false
scaler=none
[cpu]
core=normal
cycles=fixed 30000
[mixer]
nosound=true
[speaker]
pcspeaker=false
[sblaster]
sbtype=none
[gus]
gus=false
[midi]
mpu401=none
[dos]
keyboardlayout=none
[autoexec]
@ECHO OFF
MOUNT C {folder} >NUL
C:
CLEAR
GLYPHS
ECHO.>READY0
WAIT
{files}EXIT
"""


def programs_missing(names):
    return [name for name in names if shutil.which(name) is None]


def _wait_for(path, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if os.path.exists(path):
            return True
        time.sleep(0.02)
    return False


# The glyphs of the last DOSBox run.
dosbox_font = None


def start_xvfb():
    """A headless X server on a display of its own choosing: (process, display)."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    return xvfb, ":" + number.decode().strip()


def dosbox_screens(datas):
    """The last screen DOS's TYPE leaves of each file, as DOSBox shows it,
    all in one DOSBox run; None for a file whose screen was not seen."""
    work = tempfile.mkdtemp(prefix="korva-dosbox-")
    folder = os.path.join(work, "c")
    os.mkdir(folder)
    for name, body in (("CLEAR.COM", _CLEAR_COM), ("GLYPHS.COM", _GLYPHS_COM),
                       ("WAIT.COM", _WAIT_COM), ("RESET.ANS", _RESET_ANS)):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(body)
    files = ""
    for i, data in enumerate(datas, 1):
        with open(os.path.join(folder, "F%d.ANS" % i), "wb") as f:
            f.write(data)
        files += "CLEAR\nTYPE RESET.ANS\nTYPE F%d.ANS\nECHO.>READY%d\nWAIT\n" % (i, i)
    conf = os.path.join(work, "dosbox.conf")
    with open(conf, "w") as f:
        f.write(_DOSBOX_CONF.format(folder=folder, files=files))
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    dosbox = None
    results = []
    try:
        log = open(os.path.join(work, "dosbox.log"), "wb")
        dosbox = subprocess.Popen(["dosbox", "-conf", conf, "-noconsole"], env=env,
                                  stdout=log, stderr=subprocess.STDOUT, cwd=work)
        log.close()
        font = None
        for i in range(len(datas) + 1):
            # A loaded machine can take long to start DOSBox.
            if not _wait_for(os.path.join(folder, "READY%d" % i), 60 if i == 0 else 30):
                with open(os.path.join(work, "dosbox.log"), "rb") as log:
                    sys.stderr.write("DOSBox showed no screen %d: %s\n" % (
                        i, log.read()[-2000:].decode("utf-8", "replace")))
                results.append(None)
                break
            time.sleep(0.3)  # a frame or two after the last byte
            shot = os.path.join(work, "shot.xwd")
            subprocess.run(["xwd", "-root", "-silent", "-out", shot], env=env, check=False)
            image = read_xwd(shot, 640, 400)
            if os.environ.get("KORVA_REFERENCES_KEEP"):
                shutil.copy(shot, "%s/dosbox%d.xwd" % (os.environ["KORVA_REFERENCES_KEEP"], i))
            if i == 0:
                global dosbox_font
                font = dosbox_font = Font(image, 8, 16)
            else:
                results.append(font.read_grid(image, ROWS))
    finally:
        if dosbox is not None:
            dosbox.kill()
            dosbox.wait()
        xvfb.kill()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
    while len(results) < len(datas):
        results.append(None)
    return results


# --- tmux -------------------------------------------------------------------


def parse_sgr(params, state):
    fg, bg, bold, reverse = state
    # tmux 3.3 writes its attributes of two digits as "d:d" (overline, 53,
    # as 5:3): none of them is a colour, so they are read past.
    numbers = [int(p) if p else 0 for p in params.split(";") if ":" not in p] if params else [0]
    i = 0
    while i < len(numbers):
        n = numbers[i]
        if n == 0:
            fg, bg, bold, reverse = 7, 0, False, False
        elif n == 1:
            bold = True
        elif n == 22:
            bold = False
        elif n == 7:
            reverse = True
        elif n == 27:
            reverse = False
        elif 30 <= n <= 37:
            fg = ANSI_TO_PC[n - 30]
        elif n == 39:
            fg = 7
        elif 40 <= n <= 47:
            bg = ANSI_TO_PC[n - 40]
        elif n == 49:
            bg = 0
        elif 90 <= n <= 97:
            fg = ANSI_TO_PC[n - 90] + 8
        elif 100 <= n <= 107:
            bg = ANSI_TO_PC[n - 100] + 8
        elif n in (38, 48) and i + 1 < len(numbers):
            # A colour beyond the 16 stays RGB here, which bold leaves as
            # it is; parse_capture reads it as a colour of the PC's where
            # it is one.
            if numbers[i + 1] == 5 and i + 2 < len(numbers):
                value = numbers[i + 2]
                colour = (ANSI_TO_PC[value % 8] + (8 if value >= 8 else 0)) if value < 16 \
                    else xterm_rgb(value)
                i += 2
            elif numbers[i + 1] == 2 and i + 4 < len(numbers):
                colour = tuple(numbers[i + 2:i + 5])
                i += 4
            else:
                colour = 7 if n == 38 else 0
            if n == 38:
                fg = colour
            else:
                bg = colour
        i += 1
    return (fg, bg, bold, reverse)


# The characters that tmux draws for a VT100's special graphics (ESC ( 0),
# which capture-pane writes as the ASCII bytes between SO and SI: as code
# page 437 has them, or its nearest (the diamond as its suit's). Those it
# has none of (the scan lines, the control pictures, not-equal) read as
# unknown.
_SPECIAL_GRAPHICS = dict(zip("+,-.0`afgjklmnqtuvwxyz{}~",
                             "→←↑↓█♦▒°±┘┐┌└┼─├┤┴┬│≤≥π£·"))
_SPECIAL_UNKNOWN = set("bcdehiopr|s")


def parse_capture(text):
    """capture-pane -e lines as cells; bold brightens the eight colours,
    not a colour of 256 or an RGB one.

    tmux 3.3 leaves out the cells at a line's end that were erased and never
    written, whatever background the erase gave them, so those read as
    spaces of unknown colours."""
    grid = []
    state = (7, 0, False, False)
    special = False  # between SO and SI
    for line in text.split("\n")[:ROWS]:
        row = []
        pos = 0
        while pos < len(line):
            if line[pos] in "\x0e\x0f":
                special = line[pos] == "\x0e"
                pos += 1
                continue
            if line[pos] == "\x1b":
                match = re.match(r"\x1b\[([0-9;:]*)m", line[pos:])
                if match:
                    state = parse_sgr(match.group(1), state)
                    pos += match.end()
                    continue
                pos += 1
                continue
            fg, bg, bold, reverse = state
            if bold and isinstance(fg, int) and fg < 8:
                fg += 8
            if reverse:
                fg, bg = bg, fg
            fg, bg = (colour_of_rgb(c) if isinstance(c, tuple) else c for c in (fg, bg))
            char = line[pos]
            if special and char in _SPECIAL_UNKNOWN:
                char = "?"
            elif special:
                char = _SPECIAL_GRAPHICS.get(char, char)
            row.append((CP437_OF_CHAR.get(char, ord("?")), fg, bg))
            pos += 1
        row = row[:COLUMNS]
        while len(row) < COLUMNS:
            row.append((0x20, None, None))
        grid.append(row)
    while len(grid) < ROWS:
        grid.append([(0x20, None, None)] * COLUMNS)
    return grid


def tmux_screens(datas, name="korva-references"):
    """The screen an 80 x 25 tmux pane shows after each file's bytes,
    converted to UTF-8, have been written to it; all in one tmux server."""
    work = tempfile.mkdtemp(prefix="korva-tmux-")
    base = ["tmux", "-L", "%s-%d" % (name, os.getpid()), "-f", "/dev/null"]
    results = []
    try:
        subprocess.run(base + ["new-session", "-d", "-x", str(COLUMNS), "-y", str(ROWS),
                               "sleep 3600", ";", "set", "-g", "status", "off", ";",
                               "set", "-g", "remain-on-exit", "on"], check=True)
        for i, data in enumerate(datas):
            path = os.path.join(work, "f%d" % i)
            done = os.path.join(work, "done%d" % i)
            with open(path, "wb") as f:
                f.write(to_utf8(data))
            command = "stty -onlcr; printf '\\033c'; cat '%s'; touch '%s'; exec sleep 3600" % (
                path, done)
            subprocess.run(base + ["respawn-pane", "-k", command], check=True)
            if not _wait_for(done, 20):
                results.append(None)
                continue
            time.sleep(0.1)
            text = subprocess.run(base + ["capture-pane", "-p", "-e", "-N"], check=True,
                                  stdout=subprocess.PIPE).stdout.decode("utf-8", "replace")
            results.append(parse_capture(text))
    finally:
        subprocess.run(base + ["kill-server"], stderr=subprocess.DEVNULL, check=False)
        shutil.rmtree(work, ignore_errors=True)
    return results


# --- ansilove -------------------------------------------------------------

ansilove_font = None


def ansilove_image(data, work, kind=None):
    source = os.path.join(work, "in." + (kind or "ans"))
    out = os.path.join(work, "out.png")
    with open(source, "wb") as f:
        f.write(data)
    command = ["ansilove", "-q", "-o", out]
    if kind:
        command += ["-t", kind, "-c", str(COLUMNS)]
    command.append(source)
    if subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode:
        return None
    return read_png(out)


def ansilove_page(data):
    """The whole page ansilove draws of a file, as many rows as it has."""
    global ansilove_font
    work = tempfile.mkdtemp(prefix="korva-ansilove-")
    try:
        if ansilove_font is None:
            everything = bytes(b for byte in range(256) for b in (byte, 0x07))
            everything += b" \x07" * (4 * COLUMNS - 256)
            image = ansilove_image(everything, work, "bin")
            ansilove_font = Font(image, image.width // COLUMNS, 16)
        image = ansilove_image(data, work)
        if image is None or image.width != COLUMNS * ansilove_font.cell_width:
            return None
        return ansilove_font.read_grid(image, image.height // 16)
    finally:
        shutil.rmtree(work, ignore_errors=True)


# --- korvaview ------------------------------------------------------------


# MOREOFF, the display code that ends the BBS's MORE prompts.
MORE_OFF = b"\x05"


def korvaview_screens(korvaview, path, extra=(), blink_as_bright=False, more_off=False):
    """The screens korvaview --html shows of a file, read from its cell spans;
    with `blink_as_bright`, a blinking cell reads with its background bright,
    as DOSBox's pictures show it; with `more_off`, the file is shown after a
    MOREOFF, without the BBS's MORE prompts, as TYPE shows it."""
    work = None
    if more_off:
        work = tempfile.mkdtemp(prefix="korva-more-off-")
        with open(path, "rb") as f:
            data = f.read()
        path = os.path.join(work, os.path.basename(path))
        with open(path, "wb") as f:
            f.write(MORE_OFF + data)
    try:
        out = subprocess.run([korvaview, "--html", "-n", "--no-sauce", *extra, path],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    finally:
        if work:
            shutil.rmtree(work, ignore_errors=True)
    if out.returncode != 0:
        return None
    return parse_html(out.stdout.decode("utf-8"), blink_as_bright)


def parse_html(page, blink_as_bright=False):
    # The page's classes name its colours in its style sheet; a span's style
    # names a colour beyond the 16, over its class.
    colour_of_class = {}
    for name, value in re.findall(r"\.([fb]\d+)\{(?:color|background):#([0-9a-fA-F]{6})\}", page):
        colour_of_class[name] = colour_of_rgb(tuple(int(value[i:i + 2], 16) for i in (0, 2, 4)))
    screens = []
    for screen in re.findall(r'<div class="screen">(.*?)</div>\s*<figcaption', page, re.S):
        grid = []
        for line in re.findall(r"<div>(.*?)</div>", screen, re.S):
            row = []
            for attrs, text in re.findall(r"<span([^>]*)>(.*?)</span>", line, re.S):
                fg = bg = None
                classes = re.search(r'class="([^"]*)"', attrs)
                names = classes.group(1).split() if classes else []
                for name in names:
                    if name in colour_of_class:
                        if name[0] == "f":
                            fg = colour_of_class[name]
                        else:
                            bg = colour_of_class[name]
                style = re.search(r'style="([^"]*)"', attrs)
                if style:
                    for prop, value in re.findall(r"(color|background):\s*#([0-9a-fA-F]{6})",
                                                  style.group(1)):
                        rgb = colour_of_rgb(tuple(int(value[i:i + 2], 16) for i in (0, 2, 4)))
                        if prop == "color":
                            fg = rgb
                        else:
                            bg = rgb
                if blink_as_bright and "k" in names and isinstance(bg, int) and bg < 8:
                    bg += 8
                for char in html.unescape(text):
                    row.append((CP437_OF_CHAR.get(char, ord("?")), fg, bg))
            grid.append(row)
        screens.append(grid)
    return screens
