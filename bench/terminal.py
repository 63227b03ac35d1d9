"""Programs on an 80 x 25 pseudo-terminal, as the benchmark drives them: their output
collected with the time of each read, the terminal's screen kept by a terminal emulator
(pyte), the device-attributes query answered as a plain VT220-class terminal would (so no
kitty keyboard protocol), and the physical minimum of a screen change: the bytes that only
the changed cells, their cursor moves and their colour changes need."""
import fcntl
import os
import pty
import select
import struct
import termios
import time

import pyte

QUIET_S = 0.15  # output this long silent counts as a finished frame
FRAME_GAP_S = 0.05  # a pause this long ends the frame that answers a key


class Session:
    """A program on a pseudo-terminal, with its output and screen as they come."""

    def __init__(self, argv, cwd, env):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(cwd)
            os.execvpe(argv[0], argv, env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.start = time.monotonic()
        self.out = b""
        self.last = self.start
        self.screen = pyte.Screen(80, 25)
        self.stream = pyte.ByteStream(self.screen)
        self.cursor_keys_application = False  # DECCKM: arrows as ESC O A, not ESC [ A

    def pump(self, seconds):
        """Reads for `seconds`; answers the device attributes request as a terminal does."""
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return
            ready, _, _ = select.select([self.fd], [], [], left)
            if not ready:
                continue
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                return
            if not data:
                return
            now = time.monotonic()
            if b"\x1b[c" in data:
                os.write(self.fd, b"\x1b[?62;22c")
            on, off = data.rfind(b"\x1b[?1h"), data.rfind(b"\x1b[?1l")
            if on != off:
                self.cursor_keys_application = on > off
            self.out += data
            self.stream.feed(data)
            self.last = now

    def until_quiet(self, marker, timeout=5.0):
        """Reads until `marker` is on the screen and the output has been quiet for QUIET_S;
        returns the time of the last byte of that frame."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            self.pump(0.01)
            if self.shows(marker) and time.monotonic() - self.last >= QUIET_S:
                return self.last
        raise RuntimeError("no complete frame with %r" % marker)

    def shows(self, text):
        return any(text in line for line in self.screen.display)

    def send(self, data):
        os.write(self.fd, data)

    def arrow(self, letter):
        return (b"\x1bO" if self.cursor_keys_application else b"\x1b[") + letter

    def move(self, key):
        """Sends one key and waits for its frame: (bytes sent, seconds from the key to the
        frame's last byte, the screen before, the screen after)."""
        self.pump(QUIET_S)
        before = snapshot(self.screen)
        size = len(self.out)
        self.last = sent = time.monotonic()
        self.send(key)
        # The frame is the burst that answers the key: from its first byte until the output
        # pauses for FRAME_GAP_S. A blinking cell's next change comes much later.
        deadline = sent + 2.0
        while self.last == sent and time.monotonic() < deadline:
            self.pump(0.005)
        while time.monotonic() - self.last < FRAME_GAP_S:
            self.pump(0.005)
        return len(self.out) - size, self.last - sent, before, snapshot(self.screen)

    def cpu_seconds(self):
        with open("/proc/%d/stat" % self.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def idle_cpu(self, seconds=5.0):
        """Share of one core used while waiting `seconds` without input."""
        self.pump(QUIET_S)
        cpu = self.cpu_seconds()
        self.pump(seconds)
        return (self.cpu_seconds() - cpu) / seconds

    def close(self):
        try:
            os.kill(self.pid, 15)
            os.waitpid(self.pid, 0)
        except OSError:
            pass
        os.close(self.fd)


def attributes(cell):
    return (cell.fg, cell.bg, cell.bold, getattr(cell, "blink", False), cell.reverse,
            cell.underscore)


def snapshot(screen):
    """The screen's cells as (character, attributes), and the cursor and its attributes."""
    cells = [[(screen.buffer[row][column].data, attributes(screen.buffer[row][column]))
              for column in range(80)] for row in range(25)]
    return cells, (screen.cursor.y, screen.cursor.x), attributes(screen.cursor.attrs)


def colour_parameter(colour, background):
    """The SGR parameter text that sets a pyte colour: the 16 colours by their short codes,
    others as 24-bit colour."""
    names = ["black", "red", "green", "brown", "blue", "magenta", "cyan", "white"]
    if colour == "default":
        return "49" if background else "39"
    base = 40 if background else 30
    for index, name in enumerate(names):
        if colour == name:
            return str(base + index)
        if colour in ("bright" + name, "bright_" + name):
            return str(base + 60 + index)
    if colour == "yellow":  # pyte's name for 33 in some versions
        return str(base + 3)
    value = int(colour, 16)
    return "%d;2;%d;%d;%d" % (base + 8, value >> 16, (value >> 8) & 255, value & 255)


def sgr_cost(old, new):
    """Bytes of the shortest SGR sequence from attributes old to new (0 when equal)."""
    if old == new:
        return 0
    fg, bg, bold, blink, reverse, underscore = new
    changed = []
    if old is None or old[0] != fg:
        changed.append(colour_parameter(fg, False))
    if old is None or old[1] != bg:
        changed.append(colour_parameter(bg, True))
    for index, (on, off) in zip((2, 3, 4, 5), (("1", "22"), ("5", "25"), ("7", "27"),
                                               ("4", "24"))):
        if old is None or old[index] != new[index]:
            changed.append(on if new[index] else off)
    from_reset = ["0"] + [colour_parameter(fg, False)] * (fg != "default") + \
        [colour_parameter(bg, True)] * (bg != "default") + \
        [p for p, flag in (("1", bold), ("5", blink), ("7", reverse), ("4", underscore)) if flag]
    return 3 + min(len(";".join(changed)), len(";".join(from_reset)))


def move_cost(row, column, to_row, to_column):
    """Bytes of the shortest cursor move (rows and columns from 0)."""
    if (row, column) == (to_row, to_column):
        return 0
    options = [len("\x1b[%d;%dH" % (to_row + 1, to_column + 1))]
    if (to_row, to_column) == (0, 0):
        options.append(3)  # ESC [ H
    if row == to_row:
        options.append(len("\x1b[%dG" % (to_column + 1)))
        distance = abs(to_column - column)
        options.append(3 if distance == 1 else len("\x1b[%dC" % distance))
    return min(options)


def physical_minimum(before, after):
    """Bytes that turn screen `before` into `after` and no fewer by the usual means: the
    changed cells in row order, each reached by the shortest cursor move or by writing the
    unchanged cells between (whichever is shorter), with each colour change as the shortest
    SGR sequence."""
    cells_before, (row, column), current = before
    cells_after = after[0]
    total = 0
    for r in range(25):
        for c in range(80):
            if cells_before[r][c] == cells_after[r][c]:
                continue
            char, cell_attrs = cells_after[r][c]
            moved = move_cost(row, column, r, c) + sgr_cost(current, cell_attrs)
            if r == row and c > column:
                # Or write over the unchanged cells up to this one.
                gap, attrs = 0, current
                for g in range(column, c):
                    gap_char, gap_attrs = cells_after[r][g]
                    gap += sgr_cost(attrs, gap_attrs) + len(gap_char.encode("utf-8"))
                    attrs = gap_attrs
                moved = min(moved, gap + sgr_cost(attrs, cell_attrs))
            total += moved + len(char.encode("utf-8"))
            current = cell_attrs
            row, column = r, c + 1
    return total
