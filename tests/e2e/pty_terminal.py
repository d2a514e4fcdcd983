#!/usr/bin/env python3
"""A terminal of our own for the end-to-end tests: runs a program on a pseudo-terminal, records
every byte it sends, answers its questions about the terminal as a chosen terminal would, and
decodes the sixel and kitty pictures it receives.

    pty_terminal.py SCENARIO PROGRAM DATA_DIR

Each scenario types its keys, checks what arrived and exits 0 when everything held, 1 with a
message otherwise. The data folder holds numbers2.dat and vidsel.dat; pictures of the screen
(NUMPICK_SNAPSHOTS) go to DATA_DIR/shots and are what the received pictures must show.
"""
import base64
import fcntl
import os
import re
import select
import signal
import struct
import sys
import termios
import time
import zlib

ANSWERS = {
    # primary device attributes of a VT340-like xterm: 4 is sixel
    "sixel": {b"\033[c": b"\033[?63;1;2;4;6;9;15;16;22;28c"},
    "kitty": {b"\033_Gi=31,": b"\033_Gi=31;OK\033\\", b"\033[c": b"\033[?62;22c"},
    "plain": {b"\033[c": b"\033[?62;22c"},
    "none": {},
    # a sixel terminal asked through tmux: the number of its sixel colour registers
    "outside": {b"\033[?1;1;0S": b"\033[?1;0;256S", b"\033[c": b"\033[?62;4;22c"},
    # kitty outside tmux: its answer to the query reaches numpick through tmux as it is
    "kitty outside": {b"\033_Gi=31,": b"\033_Gi=31;OK\033\\", b"\033[c": b"\033[?62;22c"},
}


class Failure(Exception):
    pass


class Terminal:
    def __init__(self, program, cwd, env, rows, cols, xpixel, ypixel, answers, argv=None):
        self.answers = answers
        self.out = b""
        self.answered = 0  # bytes of out already looked at for questions
        self.pid, self.fd = os.forkpty()
        if self.pid == 0:
            os.chdir(cwd)
            os.execve(program, argv or [os.path.basename(program)], env)
        self.resize(rows, cols, xpixel, ypixel)

    def resize(self, rows, cols, xpixel, ypixel):
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, xpixel, ypixel))

    def pump(self, seconds):
        end = time.time() + seconds
        while True:
            left = end - time.time()
            if left <= 0:
                return
            ready, _, _ = select.select([self.fd], [], [], left)
            if not ready:
                return
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                return
            if not data:
                return
            self.out += data
            self.answer()

    def answer(self):
        # Questions are answered in the order they were asked.
        while True:
            found = None
            for question, reply in self.answers.items():
                at = self.out.find(question, self.answered)
                if at >= 0 and (found is None or at < found[0]):
                    found = (at, question, reply)
            if found is None:
                return
            at, question, reply = found
            self.answered = at + len(question)
            os.write(self.fd, reply)

    def wait_for(self, pattern, seconds=10, start=0):
        end = time.time() + seconds
        while time.time() < end:
            at = self.out.find(pattern, start)
            if at >= 0:
                return at
            self.pump(0.05)
        raise Failure("timed out waiting for %r; last bytes %r" % (pattern, self.out[-300:]))

    def type(self, text):
        os.write(self.fd, text.encode())

    def count(self, pattern):
        return self.out.count(pattern)

    def finish(self, seconds=10):
        end = time.time() + seconds
        while time.time() < end:
            self.pump(0.05)
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.pump(0.1)
                return os.waitstatus_to_exitcode(status)
        os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)
        raise Failure("the program did not end")


# ---- pictures ------------------------------------------------------------------------------

def read_png(path):
    return decode_png(open(path, "rb").read(), path)


def decode_png(data, what="the picture"):
    """An indexed PNG as (width, height, rows of palette indexes, palette as RGB triples)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("%s is no PNG" % what)
    at, idat, palette = 8, b"", []
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    if colour != 3:
        raise Failure("%s is not indexed" % what)
    raw = zlib.decompress(idat)
    stride = (width * depth + 7) // 8
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - 1] if i >= 1 else 0
            b = previous[i]
            c = previous[i - 1] if i >= 1 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        per = 8 // depth
        rows.append([(line[x // per] >> (8 - depth * (x % per + 1))) & ((1 << depth) - 1) for x in range(width)])
    return width, height, rows, palette


def decode_sixel(seq):
    """A sixel picture (from ESC P to ESC backslash) as (width told, height told, RGB rows)."""
    body = seq[seq.index(b"q") + 1:-2].decode("latin-1")
    told = re.match(r'"(\d+);(\d+);(\d+);(\d+)', body)
    if not told:
        raise Failure("the sixel picture tells no size")
    width, height = int(told.group(3)), int(told.group(4))
    pixels = [[None] * width for _ in range(height + 6)]
    registers, colour, x, band = {}, (0, 0, 0), 0, 0
    i = told.end()
    while i < len(body):
        ch = body[i]
        if ch == "#":
            m = re.match(r"#(\d+)(?:;(\d+);(\d+);(\d+);(\d+))?", body[i:])
            number = int(m.group(1))
            if m.group(2) is not None:
                if m.group(2) != "2":
                    raise Failure("sixel colour not in RGB")
                registers[number] = tuple(round(int(m.group(k)) * 255 / 100) for k in (3, 4, 5))
            colour = registers.get(number, (0, 0, 0))
            i += m.end()
            continue
        repeat = 1
        if ch == "!":
            m = re.match(r"!(\d+)", body[i:])
            repeat = int(m.group(1))
            i += m.end()
            ch = body[i]
        if ch == "$":
            x = 0
        elif ch == "-":
            x, band = 0, band + 1
        elif "?" <= ch <= "~":
            bits = ord(ch) - 63
            for _ in range(repeat):
                for k in range(6):
                    y = band * 6 + k
                    if bits & (1 << k) and y < len(pixels) and x < width:
                        pixels[y][x] = colour
                x += 1
        i += 1
    return width, height, pixels[:height]


def kitty_pictures(out):
    """Each kitty picture sent: (keys of its first command, its data: a PNG for f=100)."""
    pictures, current = [], None
    for m in re.finditer(rb"\033_G([^;\033]*)(?:;([^\033]*))?\033\\", out):
        keys = dict(k.split(b"=", 1) for k in m.group(1).split(b",") if b"=" in k)
        if keys.get(b"a") == b"T":
            current = [keys, b""]
            pictures.append(current)
        if current is not None and m.group(2):
            current[1] += base64.b64decode(m.group(2))
        if keys.get(b"m") == b"0" and current is not None:
            current[1] = zlib.decompress(current[1]) if current[0].get(b"o") == b"z" else current[1]
            current = None
    return pictures


def sixel_pictures(out):
    return [m.group(0) for m in re.finditer(rb"\033P[0-9;]*q.*?\033\\", out, re.S)]


def wait_pictures(t, count, pictures, what, seconds=15):
    """Waits until `count` pictures (as `pictures` finds them) have arrived whole."""
    end = time.time() + seconds
    while time.time() < end:
        if len(pictures(t.out)) >= count:
            return pictures(t.out)
        t.pump(0.05)
    raise Failure("%s: %d pictures, expected %d" % (what, len(pictures(t.out)), count))


def expect(condition, message):
    if not condition:
        raise Failure(message)


def compare_exact(received, png, what, within=0):
    """`within`: sixel colours are told in whole percent, so they may be off by a little."""
    width, height, rows, palette = png
    wrong = 0
    for y in range(height):
        for x in range(width):
            got = received[y][x]
            if got is None:
                got = (0, 0, 0)  # left out: the background, black
            want = palette[rows[y][x]]
            if any(abs(got[k] - want[k]) > within for k in range(3)):
                wrong += 1
    expect(wrong == 0, "%s: %d of %d pixels differ from the screen" % (what, wrong, width * height))


# ---- scenarios -----------------------------------------------------------------------------

def start(program, data, answers, rows=30, cols=80, xpixel=640, ypixel=480, graphics=None, argv=None):
    env = {k: v for k, v in os.environ.items() if k not in ("TMUX", "TMUX_PANE", "NUMPICK_GRAPHICS")}
    env.update(TERM="xterm", LANG="C.UTF-8", NUMPICK_SNAPSHOTS=os.path.join(data, "shots"))
    if graphics:
        env["NUMPICK_GRAPHICS"] = graphics
    os.makedirs(os.path.join(data, "shots"), exist_ok=True)
    return Terminal(program, data, env, rows, cols, xpixel, ypixel, ANSWERS[answers], argv)


def to_chart(t):
    t.wait_for(b"Your choice is :")
    t.pump(0.2)
    t.type("F\r")
    t.wait_for(b"Your choice is:")
    t.pump(0.2)
    t.type("A\r")


def leave(t):
    t.type(" ")
    t.wait_for(b"Your choice is:", start=len(t.out))
    end_from_chart_menu(t)


def end_from_chart_menu(t):
    t.pump(0.2)
    t.type("M\r")
    t.wait_for(b"Your choice is :", start=len(t.out))
    t.pump(0.2)
    t.type("H\r")
    t.wait_for(b"Press the spacebar", start=len(t.out))
    t.pump(0.2)
    t.type(" ")
    expect(t.finish() == 0, "numpick did not end with status 0")


def shot(data, n=1):
    return read_png(os.path.join(data, "shots", "screen-%04d.png" % n))


def scenario_sixel(program, data):
    """A terminal that tells sixel in its attributes gets the exact picture, at the top left,
    with nothing able to scroll, and again after a stop, a resize and Control-L."""
    t = start(program, data, "sixel")
    to_chart(t)
    t.wait_for(b"\033\\", start=t.wait_for(b"\033P"))
    t.pump(0.3)
    pictures = sixel_pictures(t.out)
    expect(len(pictures) == 1, "%d sixel pictures, expected 1" % len(pictures))
    at = t.out.find(pictures[0])
    expect(t.out[:at].endswith(b"\033[?80h\033[?8452h"), "sixel scrolling is not off before the picture")
    home = max(t.out.rfind(b"\033[H", 0, at), t.out.rfind(b"\033[1;1H", 0, at))
    expect(home >= 0 and not re.search(rb"\033\[\d*(;\d*)?[HABCDfd]|\n", t.out[home + 3:at].replace(b"\033[?80h", b"")
                                       .replace(b"\033[?8452h", b"")), "the picture does not start at the top left")
    width, height, pixels = decode_sixel(pictures[0])
    expect((width, height) == (640, 480), "picture of %d x %d, expected 640 x 480" % (width, height))
    compare_exact(pixels, shot(data), "the sixel picture", within=2)
    # Every way the screen is lost paints it again. (SIGSTOP: a stop signal from the keyboard
    # is discarded here, with no shell to continue the program.)
    os.kill(t.pid, signal.SIGSTOP)
    t.pump(0.3)
    os.kill(t.pid, signal.SIGCONT)
    wait_pictures(t, 2, sixel_pictures, "after a stop and continue")
    t.resize(30, 80, 800, 600)  # the terminal's own SIGWINCH goes with it
    pictures = wait_pictures(t, 3, sixel_pictures, "after a resize")
    width, height, _ = decode_sixel(pictures[2])
    expect((width, height) == (800, 600), "after the resize %d x %d, expected 800 x 600" % (width, height))
    t.type("\014")
    wait_pictures(t, 4, sixel_pictures, "after Control-L")
    t.pump(0.3)
    expect(len(sixel_pictures(t.out)) == 4, "more pictures than ways the screen was lost")
    leave(t)
    expect(t.count(b"\033[c") == 1, "the terminal was asked %d times" % t.count(b"\033[c"))


def scenario_kitty(program, data_dir):
    """A terminal that answers the kitty query gets the exact picture as kitty graphics."""
    t = start(program, data_dir, "kitty")
    to_chart(t)
    t.wait_for(b"m=0")
    t.pump(0.3)
    pictures = kitty_pictures(t.out)
    expect(len(pictures) == 1, "%d kitty pictures, expected 1" % len(pictures))
    keys, data = pictures[0]
    expect(keys.get(b"f") == b"100" and keys.get(b"s") == b"640" and keys.get(b"v") == b"480" and
           keys.get(b"c") == b"80" and keys.get(b"r") == b"30", "kitty picture keys %r" % keys)
    width, height, rows, palette = decode_png(data, "the kitty picture")
    expect((width, height) == (640, 480), "kitty picture of %d x %d" % (width, height))
    compare_exact([[palette[i] for i in row] for row in rows], shot(data_dir), "the kitty picture")
    os.kill(t.pid, signal.SIGSTOP)
    t.pump(0.3)
    os.kill(t.pid, signal.SIGCONT)
    wait_pictures(t, 2, kitty_pictures, "kitty, after a stop and continue")
    leave(t)


def scenario_plain(program, data):
    """A terminal that answers but shows no pictures gets symbols, whatever TERM says."""
    t = start(program, data, "plain")
    to_chart(t)
    t.wait_for(b"spacebar")
    t.pump(0.3)
    expect(not sixel_pictures(t.out) and not kitty_pictures(t.out), "pictures sent to a terminal without them")
    # The symbols go past curses too: after a stop and continue they are sent again.
    before = len(t.out)
    os.kill(t.pid, signal.SIGSTOP)
    t.pump(0.3)
    os.kill(t.pid, signal.SIGCONT)
    t.wait_for(b"spacebar", start=before)
    leave(t)


def scenario_silent(program, data):
    """A terminal that does not answer: the environment decides (TERM=xterm: symbols), after a
    short wait; what was typed meanwhile is kept."""
    t = start(program, data, "none")
    to_chart(t)
    t.type(" ")  # typed ahead while the terminal is asked
    t.wait_for(b"Your choice is:", start=t.wait_for(b"\033[c") + 3)
    expect(not sixel_pictures(t.out), "a sixel picture without an answer")
    end_from_chart_menu(t)


def scenario_huge(program, data):
    """A terminal that tells 65535 x 65535 pixels gets a picture of at most 4096 a side."""
    t = start(program, data, "sixel", rows=25, xpixel=65535, ypixel=65535)
    to_chart(t)
    t.wait_for(b"\033\\", start=t.wait_for(b"\033P"), seconds=20)
    t.pump(0.3)
    pictures = sixel_pictures(t.out)
    expect(len(pictures) == 1, "%d sixel pictures" % len(pictures))
    told = re.search(rb'"1;1;(\d+);(\d+)', pictures[0])
    width, height = int(told.group(1)), int(told.group(2))
    expect(width <= 4096 and height <= 4096, "a picture of %d x %d" % (width, height))
    expect(len(pictures[0]) < 64 << 20, "a picture of %d bytes" % len(pictures[0]))
    leave(t)


def through_tmux(program, data, passthrough, outside="outside"):
    """numpick in tmux in this terminal: the questions and the picture pass through tmux when
    passthrough is on; otherwise nothing answers and the chart is made of symbols."""
    import shutil
    tmux = shutil.which("tmux")
    expect(tmux is not None, "tmux is missing")
    socket = os.path.join(data, "tmux.socket")  # goes with the data folder
    inner = "tmux -S %s set -g status off; tmux -S %s set -g allow-passthrough %s; exec %s" % (
        socket, socket, passthrough, program)
    t = start(tmux, data, outside,
              argv=[tmux, "-S", socket, "-f", "/dev/null", "new-session", "-x", "80", "-y", "30", inner])
    try:
        to_chart(t)
        if outside == "kitty outside":
            t.wait_for(b"m=0")
            t.pump(0.3)
            pictures = kitty_pictures(t.out)
            expect(len(pictures) == 1, "%d kitty pictures through tmux" % len(pictures))
            width, height, rows, palette = decode_png(pictures[0][1], "the kitty picture through tmux")
            compare_exact([[palette[i] for i in row] for row in rows], shot(data), "the kitty picture through tmux")
        elif passthrough == "on":
            t.wait_for(b"\033\\", start=t.wait_for(b"\033P"))
            pictures = wait_pictures(t, 1, sixel_pictures, "through tmux")
            width, height, pixels = decode_sixel(pictures[0])
            expect((width, height) == (640, 480), "picture of %d x %d through tmux" % (width, height))
            compare_exact(pixels, shot(data), "the sixel picture through tmux", within=2)
        else:
            t.wait_for(b"spacebar")
            t.pump(0.5)
            expect(not sixel_pictures(t.out), "a picture through tmux without passthrough")
        leave(t)
    finally:
        os.system("%s -S %s kill-server 2>/dev/null" % (tmux, socket))


def scenario_tmux_passthrough(program, data):
    through_tmux(program, data, "on")


def scenario_tmux_closed(program, data):
    through_tmux(program, data, "off")


def scenario_tmux_kitty(program, data):
    through_tmux(program, data, "on", "kitty outside")


# ---- drawbank stats --show: the same question, on a terminal that keeps no full screen ------

def show(program, data, answers, graphics=None):
    """drawbank's chart on this terminal, also drawn as a PNG to compare the picture with."""
    png = os.path.join(data, "shots", "stats.png")
    return start(program, data, answers, rows=40, xpixel=640, ypixel=640, graphics=graphics,
                 argv=[program, "--data", data, "stats", "--show", "--png", png]), png


def given_back(t):
    """The terminal as the program found it: lines and echo."""
    lflag = termios.tcgetattr(t.fd)[3]
    expect(lflag & termios.ICANON and lflag & termios.ECHO, "the terminal was left without lines or echo")


def symbols_shown(t):
    """Symbols in the terminal's own colours (TERM=xterm: eight, bold for the bright ones)."""
    return re.search(rb"\033\[4[0-7]m", t.out) is not None and b"\033[38;2;" not in t.out


def scenario_show_sixel(program, data):
    """A terminal that tells sixel in its attributes gets the chart as sixel, the picture of the PNG."""
    t, png = show(program, data, "sixel")
    status = t.finish()
    expect(status == 0, "drawbank ended with %d: %r" % (status, t.out[-300:]))
    expect(t.count(b"\033[c") == 1, "asked %d times" % t.count(b"\033[c"))
    pictures = sixel_pictures(t.out)
    expect(len(pictures) == 1, "%d sixel pictures, expected 1" % len(pictures))
    width, height, pixels = decode_sixel(pictures[0])
    expect((width, height) == (640, 480), "a sixel picture of %d x %d" % (width, height))
    compare_exact(pixels, read_png(png), "the sixel chart", within=2)
    expect(not symbols_shown(t), "symbols beside the picture")
    given_back(t)


def scenario_show_kitty(program, data):
    t, png = show(program, data, "kitty")
    expect(t.finish() == 0, "drawbank failed")
    pictures = kitty_pictures(t.out)
    expect(len(pictures) == 1, "%d kitty pictures, expected 1" % len(pictures))
    width, height, rows, palette = decode_png(pictures[0][1], "the kitty picture")
    compare_exact([[palette[i] for i in row] for row in rows], read_png(png), "the kitty chart")
    expect(not sixel_pictures(t.out), "a sixel picture to kitty")
    given_back(t)


def scenario_show_plain(program, data):
    """Answers without pictures: symbols, whatever TERM says."""
    t, png = show(program, data, "plain")
    t.finish()
    expect(not sixel_pictures(t.out) and not kitty_pictures(t.out), "pictures to a terminal without them")
    expect(symbols_shown(t), "no symbols in the terminal's own colours")
    expect(b"\033[48;2;" not in t.out, "24-bit colours to an 8-colour terminal")
    given_back(t)


def scenario_show_silent(program, data):
    """No answer: the environment decides (TERM=xterm: symbols) after the short wait."""
    t, png = show(program, data, "none")
    expect(t.finish() == 0, "drawbank failed")
    expect(t.count(b"\033[c") == 1, "not asked")
    expect(symbols_shown(t) and not sixel_pictures(t.out), "no symbols")
    given_back(t)


def scenario_show_forced(program, data):
    """NUMPICK_GRAPHICS names the form: nothing is asked."""
    t, png = show(program, data, "sixel", graphics="symbols")
    expect(t.finish() == 0, "drawbank failed")
    expect(b"\033[c" not in t.out and b"\033_G" not in t.out, "asked though the form was named")
    expect(symbols_shown(t) and not sixel_pictures(t.out), "no symbols")


def scenario_show_signal(program, data):
    """Ended by a signal while it waits for the answer: the terminal is given back all the same."""
    t, png = show(program, data, "none")
    t.wait_for(b"\033[c")
    os.kill(t.pid, signal.SIGTERM)
    status = t.finish()
    expect(status == -signal.SIGTERM, "drawbank ended with %d, not by its signal" % status)
    given_back(t)


def scenario_show_tmux(program, data):
    """drawbank in tmux that passes sequences on: the sixel terminal outside is asked, and the
    picture reaches it through tmux."""
    import shutil
    tmux = shutil.which("tmux")
    expect(tmux is not None, "tmux is missing")
    socket = os.path.join(data, "tmux.socket")
    png = os.path.join(data, "shots", "stats.png")
    inner = ("tmux -S %s set -g status off; tmux -S %s set -g allow-passthrough on; "
             "%s --data %s stats --show --png %s; sleep 2" % (socket, socket, program, data, png))
    t = start(tmux, data, "outside", rows=40, xpixel=640, ypixel=640,
              argv=[tmux, "-S", socket, "-f", "/dev/null", "new-session", "-x", "80", "-y", "40", inner])
    try:
        t.wait_for(b"\033\\", start=t.wait_for(b"\033P"), seconds=20)
        pictures = wait_pictures(t, 1, sixel_pictures, "through tmux")
        width, height, pixels = decode_sixel(pictures[0])
        expect((width, height) == (640, 480), "picture of %d x %d through tmux" % (width, height))
        compare_exact(pixels, read_png(png), "the sixel chart through tmux", within=2)
        t.finish(seconds=20)
    finally:
        os.system("%s -S %s kill-server 2>/dev/null" % (tmux, socket))


def main():
    scenario, program, data = sys.argv[1:4]
    try:
        globals()["scenario_" + scenario](program, data)
    except Failure as e:
        print("FAIL %s: %s" % (scenario, e), file=sys.stderr)
        return 1
    print("ok %s" % scenario)
    return 0


if __name__ == "__main__":
    sys.exit(main())
