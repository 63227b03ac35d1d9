"""Programs on an 80 x 25 pseudo-terminal, as the benchmark drives them: their output
collected with the time of each read, the terminal's screen kept by a terminal emulator
(pyte), the device-attributes query answered as a plain VT220-class terminal would (so no
kitty keyboard protocol) or not at all, what waiting costs them (processor time and
wake-ups), and the physical minimum of a screen change: the bytes that only the changed
cells, their cursor moves and their colour changes need, with or without one scroll of a
block of rows inside a scroll region."""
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


class PcScreen(pyte.Screen):
    """pyte's screen, with the bright colours (SGR 90-97 and 100-107) as colours of their own
    rather than as bold, so that a bright and a plain cell never look alike."""

    def select_graphic_rendition(self, *attrs):
        pending = []
        attrs = list(attrs or (0,))
        while attrs:
            attr = attrs.pop(0)
            if attr in (38, 48):  # a 256-colour or 24-bit colour and its numbers
                count = 1 if attrs[:1] == [5] else 3
                pending += [attr] + attrs[:1 + count]
                del attrs[:1 + count]
            elif 90 <= attr <= 97 or 100 <= attr <= 107:
                if pending:
                    super().select_graphic_rendition(*pending)
                    pending = []
                table = pyte.graphics.FG_AIXTERM if attr < 100 else pyte.graphics.BG_AIXTERM
                key = "fg" if attr < 100 else "bg"
                self.cursor.attrs = self.cursor.attrs._replace(**{key: "bright" + table[attr]})
            else:
                pending.append(attr)
        if pending:
            super().select_graphic_rendition(*pending)


class Session:
    """A program on a pseudo-terminal, with its output and screen as they come."""

    def __init__(self, argv, cwd, env, answers=True):
        self.answers = answers  # False: a terminal that never answers a query
        self.exit_status = None
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(cwd)
            os.execvpe(argv[0], argv, env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.start = time.monotonic()
        self.out = b""
        self.last = self.start
        self.screen = PcScreen(80, 25)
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
            if b"\x1b[c" in data and self.answers:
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

    def context_switches(self):
        total = 0
        with open("/proc/%d/status" % self.pid) as f:
            for line in f:
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    total += int(line.split()[1])
        return total

    def idle(self, seconds=5.0):
        """(share of one core used, wake-ups a second) while waiting `seconds` without
        input."""
        self.pump(QUIET_S)
        cpu, woken = self.cpu_seconds(), self.context_switches()
        self.pump(seconds)
        return ((self.cpu_seconds() - cpu) / seconds,
                (self.context_switches() - woken) / seconds)

    def until_exit(self, timeout=5.0):
        """Reads until the program has ended; the time it ended (None if it did not)."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.exit_status = status
                return time.monotonic()
            self.pump(0.002)
        return None

    def close(self):
        if self.exit_status is None:
            try:
                os.kill(self.pid, 15)
                os.waitpid(self.pid, 0)
            except OSError:
                pass
        os.close(self.fd)


def attributes(cell):
    return (cell.fg, cell.bg, cell.bold, getattr(cell, "blink", False), cell.reverse,
            cell.underscore)


def shown(cell):
    """A cell as it looks: a blank shows its background only (and underline or reverse video),
    whatever its foreground and intensity."""
    attrs = attributes(cell)
    if cell.data in (" ", "") and not attrs[4] and not attrs[5]:
        return " ", (None, attrs[1], None, None, False, False)
    return cell.data, attrs


def snapshot(screen):
    """The screen's cells as they look, and the cursor and its attributes."""
    cells = [[shown(screen.buffer[row][column]) for column in range(80)] for row in range(25)]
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
        if colour == "bright" + name:
            return str(base + 60 + index)
    if colour == "yellow":  # pyte's name for 33 in some versions
        return str(base + 3)
    value = int(colour, 16)
    return "%d;2;%d;%d;%d" % (base + 8, value >> 16, (value >> 8) & 255, value & 255)


def sgr_cost(old, new):
    """Bytes of the shortest SGR sequence from pen old to the look new (0 when it already
    shows it); None in new means any value will do (a blank's foreground)."""
    if old is not None and all(n is None or n == o for o, n in zip(old, new)):
        return 0
    fg, bg, bold, blink, reverse, underscore = new
    changed = []
    if fg is not None and (old is None or old[0] != fg):
        changed.append(colour_parameter(fg, False))
    if old is None or old[1] != bg:
        changed.append(colour_parameter(bg, True))
    for index, (on, off) in zip((2, 3, 4, 5), (("1", "22"), ("5", "25"), ("7", "27"),
                                               ("4", "24"))):
        if new[index] is not None and (old is None or old[index] != new[index]):
            changed.append(on if new[index] else off)
    from_reset = ["0"]
    if fg not in (None, "default"):
        from_reset.append(colour_parameter(fg, False))
    if bg != "default":
        from_reset.append(colour_parameter(bg, True))
    from_reset += [p for p, flag in (("1", bold), ("5", blink), ("7", reverse),
                                     ("4", underscore)) if flag]
    return 3 + min(len(";".join(changed)), len(";".join(from_reset)))


def pen_after(old, new):
    """The pen once a cell of look new was written with pen old."""
    if old is None:
        return tuple(("white" if i == 0 else False) if n is None else n
                     for i, n in enumerate(new))
    return tuple(o if n is None else n for o, n in zip(old, new))


def move_cost(row, column, to_row, to_column):
    """Bytes of the shortest cursor move (rows and columns from 0)."""
    if (row, column) == (to_row, to_column):
        return 0
    options = [len("\x1b[%d;%dH" % (to_row + 1, to_column + 1))]
    if (to_row, to_column) == (0, 0):
        options.append(3)  # ESC [ H
    if to_column == 0 and to_row == row:
        options.append(1)  # CR
    if to_column == 0 and to_row == row + 1:
        options.append(2)  # CR LF
    if row == to_row:
        options.append(len("\x1b[%dG" % (to_column + 1)))
        distance = abs(to_column - column)
        options.append(3 if distance == 1 else len("\x1b[%dC" % distance))
    return min(options)


def physical_minimum(before, after):
    """Bytes that turn screen `before` into `after` and no fewer by the usual means: the
    changed cells in row order, each reached by the shortest cursor move or by writing the
    unchanged cells between (whichever is shorter), each colour change as the shortest SGR
    sequence, and a run of changed blanks erased (ECH, or EL to the row's end) where that is
    shorter than writing it."""
    cells_before, (row, column), current = before
    cells_after = after[0]
    total = 0
    for r in range(25):
        c = 0
        while c < 80:
            if cells_before[r][c] == cells_after[r][c]:
                c += 1
                continue
            char, look = cells_after[r][c]
            reach = move_cost(row, column, r, c)
            if r == row and c > column:
                # Or write over the unchanged cells up to this one.
                gap, pen = 0, current
                for g in range(column, c):
                    gap_char, gap_look = cells_after[r][g]
                    gap += sgr_cost(pen, gap_look) + len(gap_char.encode("utf-8"))
                    pen = pen_after(pen, gap_look)
                if gap + sgr_cost(pen, look) < reach + sgr_cost(current, look):
                    reach, current = gap, pen
            if char == " " and look[0] is None:
                run = c
                while (run < 80 and cells_before[r][run] != cells_after[r][run]
                       and cells_after[r][run] == (char, look)):
                    run += 1
                erase = 3 if run == 80 else len("\x1b[%dX" % (run - c))
                # Erasing leaves the cursor at the run's start, writing moves it past: the
                # way on to the next changed cell decides.
                following = next(((nr, nc) for nr in range(r, 25)
                                  for nc in range(run if nr == r else 0, 80)
                                  if cells_before[nr][nc] != cells_after[nr][nc]), None)
                on_from_start = move_cost(r, c, *following) if following else 0
                on_from_end = move_cost(r, run, *following) if following else 0
                if erase + on_from_start < run - c + on_from_end:
                    total += reach + sgr_cost(current, look) + erase
                    current = pen_after(current, look)
                    row, column = r, c
                    c = run
                    continue
            total += reach + sgr_cost(current, look) + len(char.encode("utf-8"))
            current = pen_after(current, look)
            row, column = r, c + 1
            c += 1
    return total


def scrolled(before, top, bottom, up):
    """Screen `before` with rows top..bottom (from 0) scrolled by one line inside a scroll
    region, as SU or SD leaves them: the row let in is blank, the cursor at the home cell
    (where setting and resetting the region put it)."""
    cells = [list(row) for row in before[0]]
    blank = (" ", (None, "default", None, None, False, False))
    if up:
        cells[top:bottom + 1] = cells[top + 1:bottom + 1] + [[blank] * 80]
    else:
        cells[top:bottom + 1] = [[blank] * 80] + cells[top:bottom]
    return cells, (0, 0), before[2]


def physical_minimum_scrolling(before, after):
    """The physical minimum when a block of rows may first be scrolled by a line inside a
    scroll region (set the region, scroll up or down, reset it), whichever is least. The
    regions tried are the runs of rows that the change moved by a line, and those runs a
    row larger or smaller at either end."""
    best = physical_minimum(before, after)
    cells_before, cells_after = before[0], after[0]
    for up in (True, False):
        shift = 1 if up else -1
        moved = [0 <= r + shift < 25 and cells_after[r] == cells_before[r + shift] and
                 cells_after[r] != cells_before[r] for r in range(25)]
        r = 0
        while r < 25:
            if not moved[r]:
                r += 1
                continue
            first = r
            while r < 25 and moved[r]:
                r += 1
            last = r - 1
            top, bottom = (first, last + 1) if up else (first - 1, last)
            for t in (top - 1, top, top + 1):
                for b in (bottom - 1, bottom, bottom + 1):
                    if not (0 <= t and b < 25 and b - t >= 1):
                        continue
                    region = (len("\x1b[%d;%dr" % (t + 1, b + 1)) + len("\x1b[S") +
                              len("\x1b[r"))
                    best = min(best, region + physical_minimum(scrolled(before, t, b, up),
                                                               after))
    return best
