#!/usr/bin/env python3
"""The readers' table: tolvane-check and tolvane-compare against the cat
floor and a pandas peer, their instructions per data line, their memory.
Run by bench/read_bench.sh, which builds the programs first.

    read_table.py BUILD SCRATCH table|instructions|memory

table         the three workloads (observed + model, converter's layout):
              100 x 8,760 hourly, 1,000 x 8,760 hourly, 100 x 87,600 every
              6 minutes. RUNS rounds (default 5), each running in turn `cat`
              of both files, tolvane-compare (text, --json, --html), `cat`
              of the observed file, tolvane-check of it and the pandas peer
              (bench/pandas_peer.py; PEER=0 leaves it out), and with
              BASELINE=BUILD_DIR that build's tolvane-compare and
              tolvane-check too. Medians of the wall time and the ratios;
              the peak resident set of one more run of each.
instructions  per layout (bench/make_imeds.py --layout), callgrind's count of
              instructions per data line: the reader alone by lines and by
              stations (bench/imeds_read.cpp), tolvane-check, and
              tolvane-compare per data line of both files. Start-up taken
              off: each count less the same program's on one record.
memory        one station of 4,380,000 records (50 years every 6 minutes):
              peak resident set of tolvane-check and tolvane-compare (text,
              --json, --html), and bytes per record.

Every program runs pinned to two processors (CPUS, default the last two this
process may use), files in the page cache (each is read once before).
Wall time is measured here around the process, from its start to its end.
"""

import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = os.environ.get("PYTHON", "/usr/bin/python3")
TABLE_WORKLOADS = [(100, 8760, 3600), (1000, 8760, 3600), (100, 87600, 360)]
LAYOUTS = ("columns", "blanks", "crlf", "tabs", "padded")
TOLERANCE = "0.15"


def say(text):
    print(text, file=sys.stderr, flush=True)


def workload(scratch, stations, records, step, layout="columns"):
    """The directory of a workload, made when missing or made by another
    version of the generator."""
    directory = os.path.join(scratch, "imeds-%dx%d-%ds-%s" % (stations, records, step, layout))
    made_by = os.path.join(directory, ".made-by")
    generator = os.path.join(HERE, "make_imeds.py")
    stamp = subprocess.run(["cksum", generator], capture_output=True, text=True).stdout.split()[0]
    if not os.path.exists(made_by) or open(made_by).read() != stamp:
        say("== generating %d x %d every %d s (%s) in %s" % (stations, records, step, layout,
                                                         directory))
        subprocess.run([PYTHON, generator, directory, "--stations", str(stations), "--records",
                        str(records), "--step", str(step), "--layout", layout], check=True)
        with open(made_by, "w") as f:
            f.write(stamp)
    return directory


def warm(paths):
    for path in paths:
        with open(path, "rb") as f:
            while f.read(1 << 24):
                pass


def run(argv):
    """Runs argv with its standard output to /dev/null: (wall s, peak RSS
    KiB counting the spawning process's pages, status)."""
    actions = [(os.POSIX_SPAWN_OPEN, 1, "/dev/null", os.O_WRONLY, 0)]
    program = shutil.which(argv[0])
    start = time.perf_counter()
    pid = os.posix_spawn(program, argv, os.environ, file_actions=actions)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    return wall, usage.ru_maxrss, os.waitstatus_to_exitcode(status)


def peak_rss(argv):
    """Peak resident set of one run of argv, in KiB, as /usr/bin/time sees it
    (the spawning process's own pages are not the program's)."""
    with tempfile.NamedTemporaryFile("r") as report:
        status = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + argv,
                                stdout=subprocess.DEVNULL).returncode
        if status not in (0, 1):
            sys.exit("read_table.py: %s ended with status %d" % (" ".join(argv), status))
        return int(report.read().split()[-1])


def pin():
    allowed = sorted(os.sched_getaffinity(0))
    cpus = os.environ.get("CPUS")
    chosen = [int(c) for c in cpus.split(",")] if cpus else allowed[-2:]
    os.sched_setaffinity(0, chosen)
    return chosen


def median(values):
    return statistics.median(values)


def table(build, scratch):
    rounds = int(os.environ.get("RUNS", "5"))
    peer = os.environ.get("PEER", "1") != "0"
    baseline = os.environ.get("BASELINE")
    check = os.path.join(build, "tolvane-check")
    compare = os.path.join(build, "tolvane-compare")
    cpus = pin()
    rows = []
    for stations, records, step in TABLE_WORKLOADS:
        directory = workload(scratch, stations, records, step)
        observed = os.path.join(directory, "observed.IMEDS")
        model = os.path.join(directory, "model.IMEDS")
        page = os.path.join(directory, "page.html")
        warm([observed, model])
        programs = [
            ("cat both", ["cat", observed, model]),
            ("compare", [compare, "--tolerance", TOLERANCE, observed, model]),
            ("compare --json", [compare, "--json", "--tolerance", TOLERANCE, observed, model]),
            ("compare --html", [compare, "--html", page, "--tolerance", TOLERANCE, observed,
                                model]),
            ("cat observed", ["cat", observed]),
            ("check", [check, observed]),
        ]
        if peer:
            programs.append(("pandas", [PYTHON, os.path.join(HERE, "pandas_peer.py"),
                                        "--tolerance", TOLERANCE, observed, model]))
        if baseline:
            programs += [
                ("baseline compare", [os.path.join(baseline, "tolvane-compare"), "--tolerance",
                                      TOLERANCE, observed, model]),
                ("baseline check", [os.path.join(baseline, "tolvane-check"), observed]),
            ]
        walls = {name: [] for name, _ in programs}
        for r in range(rounds):
            for name, argv in programs:
                wall, _, status = run(argv)
                if status not in (0, 1):
                    sys.exit("read_table.py: %s ended with status %d" % (" ".join(argv), status))
                walls[name].append(wall)
            say("   %d x %d, round %d: compare %.3f s, check %.3f s" % (
                stations, records, r + 1, walls["compare"][-1], walls["check"][-1]))
        peaks = {name: peak_rss(argv) for name, argv in programs if not name.startswith("cat")}
        rows.append(((stations, records, step), {k: median(v) for k, v in walls.items()}, peaks))
    print("### The readers against `cat` and pandas (median of %d interleaved rounds, "
          "processors %s)" % (rounds, ",".join(map(str, cpus))))
    print()
    print("| workload | compare s | cat both s | compare / cat | check s | cat observed s "
          "| check / cat | pandas s | pandas / compare |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    for (stations, records, step), w, _ in rows:
        pandas = ("%.3f | %.1f" % (w["pandas"], w["pandas"] / w["compare"])) if peer else "- | -"
        print("| %d x %d every %d s | %.3f | %.4f | %.1f | %.3f | %.4f | %.1f | %s |" % (
            stations, records, step, w["compare"], w["cat both"], w["compare"] / w["cat both"],
            w["check"], w["cat observed"], w["check"] / w["cat observed"], pandas))
    print()
    print("| workload | compare --json s | compare --html s | peak RSS MiB: compare | --json "
          "| --html | check | pandas |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|")
    for (stations, records, step), w, p in rows:
        print("| %d x %d every %d s | %.3f | %.3f | %.1f | %.1f | %.1f | %.1f | %s |" % (
            stations, records, step, w["compare --json"], w["compare --html"],
            p["compare"] / 1024, p["compare --json"] / 1024, p["compare --html"] / 1024,
            p["check"] / 1024, ("%.1f" % (p["pandas"] / 1024)) if peer else "-"))
    if baseline:
        print()
        print("Against the programs of %s, in the same rounds:" % baseline)
        print()
        print("| workload | compare s: before | after | check s: before | after | peak RSS MiB: "
              "compare before | after | check before | after |")
        print("|---|---:|---:|---:|---:|---:|---:|---:|---:|")
        for (stations, records, step), w, p in rows:
            print("| %d x %d every %d s | %.3f | %.3f | %.3f | %.3f | %.1f | %.1f | %.1f | %.1f |" % (
                stations, records, step, w["baseline compare"], w["compare"],
                w["baseline check"], w["check"], p["baseline compare"] / 1024,
                p["compare"] / 1024, p["baseline check"] / 1024, p["check"] / 1024))


def callgrind(argv):
    """Instructions of one run of argv, all its threads."""
    result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] +
                            argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    found = re.search(r"Collected : (\d+)", result.stderr)
    if result.returncode not in (0, 1) or not found:
        sys.exit("read_table.py: callgrind of %s failed:\n%s" % (" ".join(argv), result.stderr))
    return int(found.group(1))


def instructions(build, scratch):
    stations, records, step = 10, 8760, 3600
    reader = os.path.join(build, "bench", "imeds_read")
    check = os.path.join(build, "tolvane-check")
    compare = os.path.join(build, "tolvane-compare")
    print("### Instructions per data line (callgrind, %d stations x %d records, start-up "
          "taken off)" % (stations, records))
    print()
    print("| layout | reader by lines | reader by stations | tolvane-check | tolvane-compare |")
    print("|---|---:|---:|---:|---:|")
    for layout in LAYOUTS:
        big = workload(scratch, stations, records, step, layout)
        small = workload(scratch, 1, 1, step, layout)
        files = lambda d: (os.path.join(d, "observed.IMEDS"), os.path.join(d, "model.IMEDS"))
        (big_o, big_m), (small_o, small_m) = files(big), files(small)
        lines = stations * records
        per_line = lambda argv_of, n: (callgrind(argv_of(big_o, big_m)) -
                                       callgrind(argv_of(small_o, small_m))) / n
        cells = [
            per_line(lambda o, m: [reader, "lines", o], lines),
            per_line(lambda o, m: [reader, "series", o], lines),
            per_line(lambda o, m: [check, o], lines),
            per_line(lambda o, m: [compare, "--tolerance", TOLERANCE, o, m], 2 * lines),
        ]
        print("| %s | %s |" % (layout, " | ".join("%.0f" % c for c in cells)))
        sys.stdout.flush()


def memory(build, scratch):
    stations, records, step = 1, 4380000, 360
    check = os.path.join(build, "tolvane-check")
    compare = os.path.join(build, "tolvane-compare")
    pin()
    directory = workload(scratch, stations, records, step)
    observed = os.path.join(directory, "observed.IMEDS")
    model = os.path.join(directory, "model.IMEDS")
    page = os.path.join(directory, "page.html")
    warm([observed, model])
    print("### Peak memory on one station of %d records" % records)
    print()
    print("| program | wall s | peak RSS MiB | bytes per record |")
    print("|---|---:|---:|---:|")
    for name, argv in [("tolvane-check", [check, observed]),
                       ("tolvane-compare", [compare, "--tolerance", TOLERANCE, observed, model]),
                       ("tolvane-compare --json", [compare, "--json", "--tolerance", TOLERANCE,
                                                   observed, model]),
                       ("tolvane-compare --html", [compare, "--html", page, "--tolerance",
                                                   TOLERANCE, observed, model])]:
        wall, _, status = run(argv)
        if status not in (0, 1):
            sys.exit("read_table.py: %s ended with status %d" % (" ".join(argv), status))
        peak = peak_rss(argv)
        print("| %s | %.3f | %.1f | %.1f |" % (name, wall, peak / 1024, peak * 1024 / records))
        sys.stdout.flush()


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in ("table", "instructions", "memory"):
        sys.exit("usage: read_table.py BUILD SCRATCH table|instructions|memory")
    build, scratch, what = sys.argv[1:]
    os.makedirs(scratch, exist_ok=True)
    {"table": table, "instructions": instructions, "memory": memory}[what](build, scratch)


if __name__ == "__main__":
    main()
