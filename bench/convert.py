"""torvane against the one-liners a user would run instead, on a 32,766-byte capture dense
with caret pairs: whole-process times (median of repeated runs), the capture restored before
each run by a small program (cp) whose own time is the baseline, and the share of torvane's
time that goes to the flushes of its durable save, read from strace's syscall times. And the
filter, torvane -, against sed on the same pipe: the capture repeated to 64 MiB, fed by cat
through a pipe and written to another, both converting every pair. And torvane over many
files of one folder (500 and 4000, as a glob names them) against a small C program that
makes the same durable rewrites (bench/durable_rewrite.c: read, convert, write a new file,
flush it, rename it over the name, flush the folder), and torvane's time per file at 4000
files against that at 500."""
import os
import re
import shutil
import statistics
import subprocess
import time

CAPTURE_BYTES = 32766
PIPE_BYTES = 64 << 20
MANY_FILES = (500, 4000)
MANY_FILE_BYTES = 2048  # a small picture each
MANY_ROUNDS = 5

PERL = [r"perl", "-0777", "-pi", "-e", r"s/\^([\@-\[])/chr(ord($1)-64)/ge"]
# GNU sed has no arithmetic: one substitution per pair, ^@ to ^[ (00h to 1Bh).
SED = ["sed", "-i"] + [arg for code in range(0x40, 0x5C) for arg in
                       ("-e", "s/\\^%s/\\x%02x/g" % (re.escape(chr(code)) if chr(code) in "[" else
                                                     chr(code), code - 0x40))]


def capture():
    """ANSI art as a capture holds it: colour sequences with their escapes as "^[", shade
    and block characters, CR LF as "^M^J"; about one byte in four is part of a pair."""
    text = b""
    row = 0
    while len(text) < CAPTURE_BYTES:
        line = b""
        for column in range(8):
            colour = (row + column) % 8
            line += b"^[[0;1;3%dm\xdb\xdb\xb2\xb1^[[4%dm\xb0 " % (colour, 7 - colour)
        text += line + b"^[[0m^M^J"
        row += 1
    return text[:CAPTURE_BYTES]


def pipe_seconds(argv, source, env):
    """Seconds for cat source | argv | cat > /dev/null, and what argv wrote."""
    feeder = subprocess.Popen(["cat", source], stdout=subprocess.PIPE)
    start = time.perf_counter()
    tool = subprocess.run(argv, env=env, check=True, stdin=feeder.stdout,
                          stdout=subprocess.PIPE)
    seconds = time.perf_counter() - start
    feeder.wait()
    return seconds, tool.stdout


def timed(argv, env):
    start = time.perf_counter()
    subprocess.run(argv, env=env, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def flush_seconds(torvane, target, env):
    """Seconds torvane spends in fsync and fdatasync, by strace's syscall times."""
    if not shutil.which("strace"):
        return None
    log = target + ".strace"
    subprocess.run(["strace", "-f", "-T", "-e", "trace=fsync,fdatasync,syncfs", "-o", log,
                    torvane, target], env=env, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    with open(log) as f:
        seconds = sum(float(m) for m in re.findall(r"<([0-9.]+)>", f.read()))
    os.unlink(log)
    return seconds


def durable_rewrite(folder):
    """The C baseline built into folder; None without a C compiler."""
    compiler = shutil.which("cc") or shutil.which("gcc")
    if compiler is None:
        return None
    program = os.path.join(folder, "durable_rewrite")
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "durable_rewrite.c")
    subprocess.run([compiler, "-O2", "-o", program, source], check=True)
    return program


def many_files(torvane, folder, env):
    """Seconds (median of MANY_ROUNDS) of torvane and of the C baseline over each count of
    files in one folder, side by side in each round, the files written afresh before every
    run; and whether every run converted every file as the other did and left nothing."""
    baseline = durable_rewrite(folder)
    text = capture()[:MANY_FILE_BYTES]
    tools = {"torvane": [torvane]}
    if baseline:
        tools["c"] = [baseline]
    names = {count: ["f%04d.ans" % i for i in range(count)] for count in MANY_FILES}
    times = {(count, name): [] for count in MANY_FILES for name in tools}
    outputs, agree = set(), True
    for count in MANY_FILES:
        os.mkdir(os.path.join(folder, "many-%d" % count))
    for _ in range(MANY_ROUNDS):
        for count in MANY_FILES:
            place = os.path.join(folder, "many-%d" % count)
            for name, argv in tools.items():
                for n in names[count]:
                    with open(os.path.join(place, n), "wb") as f:
                        f.write(text)
                # The files written out first, so that no run's first flush pays for them.
                os.sync()
                start = time.perf_counter()
                subprocess.run(argv + names[count], cwd=place, env=env, check=True,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                times[(count, name)].append(time.perf_counter() - start)
                with open(os.path.join(place, names[count][-1]), "rb") as f:
                    outputs.add(f.read())
                agree = agree and sorted(os.listdir(place)) == names[count]
    results = {count: {name: statistics.median(times[(count, name)]) for name in tools}
               for count in MANY_FILES}
    return results, agree and len(outputs) == 1


def run(torvane, folder, repeats):
    """Returns the rows of the table and a note when the converted files disagree."""
    env = dict(os.environ, LC_ALL="C")
    pristine = os.path.join(folder, "pristine.ans")
    target = os.path.join(folder, "capture.ans")
    with open(pristine, "wb") as f:
        f.write(capture())
    restore = ["cp", pristine, target]

    tools = {"torvane": [torvane, target], "perl": PERL + [target], "sed": SED + [target]}
    times = {name: [] for name in ["restore"] + list(tools)}
    outputs = {}
    flushes = []
    for _ in range(repeats):
        for name, argv in tools.items():  # side by side: each round runs every tool once
            times["restore"].append(timed(restore, env))
            times[name].append(timed(argv, env))
            with open(target, "rb") as f:
                outputs[name] = f.read()
        subprocess.run(restore, check=True)
        flushes.append(flush_seconds(torvane, target, env))
    median = {name: statistics.median(values) for name, values in times.items()}
    flush = statistics.median(flushes) if None not in flushes else None

    source = os.path.join(folder, "pipe.txt")
    with open(source, "wb") as f:
        f.write(capture() * (PIPE_BYTES // CAPTURE_BYTES))
    piped = {"torvane": [], "sed": []}
    for _ in range(max(3, repeats // 4)):
        for name, argv in (("torvane", [torvane, "-"]), ("sed", SED[:1] + SED[2:])):
            seconds, out = pipe_seconds(argv, source, env)
            piped[name].append(seconds)
            outputs[name + " pipe"] = out
    pipe_median = {name: statistics.median(values) for name, values in piped.items()}

    many, many_agree = many_files(torvane, folder, env)
    agree = (outputs["perl"] == outputs["torvane"] == outputs["sed"] and
             outputs["torvane pipe"] == outputs["sed pipe"] and many_agree)
    rows = [
        ("capture restore (cp), the baseline", median["restore"] * 1e3, "ms", None, None),
        ("torvane vs perl one-liner", median["torvane"] * 1e3, "ms", median["perl"] * 1e3,
         median["torvane"] / median["perl"]),
        ("torvane vs sed one-liner", median["torvane"] * 1e3, "ms", median["sed"] * 1e3,
         median["torvane"] / median["sed"]),
    ]
    rows.append(("torvane - vs sed on a pipe, 64 MiB", pipe_median["torvane"] * 1e3, "ms",
                 pipe_median["sed"] * 1e3, pipe_median["torvane"] / pipe_median["sed"]))
    if flush is not None:
        rows.append(("torvane's flushes vs its whole time", flush * 1e3, "ms",
                     median["torvane"] * 1e3, flush / median["torvane"]))
    for count in MANY_FILES:
        ours, theirs = many[count]["torvane"], many[count].get("c")
        rows.append(("torvane over %d files vs durable C rewrites" % count, ours * 1e3, "ms",
                     None if theirs is None else theirs * 1e3,
                     None if theirs is None else ours / theirs))
    few, lots = MANY_FILES
    per_few, per_lots = many[few]["torvane"] / few, many[lots]["torvane"] / lots
    rows.append(("torvane per file, %d files vs %d" % (lots, few), per_lots * 1e3, "ms",
                 per_few * 1e3, per_lots / per_few))
    return rows, None if agree else "the converted files differ"
