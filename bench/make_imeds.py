#!/usr/bin/env python3
"""Writes an observed and a model IMEDS file for the readers' benchmarks.

    make_imeds.py DIR --stations S --records R [--step SECONDS] [--layout L]

DIR receives `observed.IMEDS` and `model.IMEDS`: the same S stations (ST0001
...) of R records each from 2011-01-01T00:00:00 on, one every STEP seconds
(default 3600). Observed values are a tide with noise, the model's the same
tide a little late and scaled, with noise of its own; every value has four
decimals. The same arguments always give the same bytes.

--layout writes the same values as one writer or another does:

    columns  the converter's lines: six fields of 6 columns, the value in
             14, CR LF (the default)
    blanks   one blank between fields, LF
    crlf     one blank between fields, CR LF
    tabs     one tab between fields, LF
    padded   two-digit fields zero-padded, four blanks between fields, LF
"""

import argparse
import datetime
import math
import os
import random
import sys

LAYOUTS = ("columns", "blanks", "crlf", "tabs", "padded")
START = datetime.datetime(2011, 1, 1)
CHUNK = 20000  # lines joined per write


def time_prefixes(records, step, layout):
    """Each record's time fields as the layout writes them, up to the value."""
    out = []
    t = START
    delta = datetime.timedelta(seconds=step)
    for _ in range(records):
        f = (t.year, t.month, t.day, t.hour, t.minute, t.second)
        if layout == "columns":
            out.append("%6d%6d%6d%6d%6d%6d" % f)
        elif layout == "tabs":
            out.append("%d\t%d\t%d\t%d\t%d\t%d\t" % f)
        elif layout == "padded":
            out.append("%04d    %02d    %02d    %02d    %02d    %02d    " % f)
        else:
            out.append("%d %d %d %d %d %d " % f)
        t += delta
    return out


def write_file(path, title, stations, prefixes, step, layout, model):
    end = "\r\n" if layout in ("columns", "crlf") else "\n"
    value_format = "%14.4f" if layout == "columns" else "%.4f"
    with open(path, "w", newline="") as f:
        f.write(" % IMEDS generic format - Water Level" + end)
        f.write(" % year month day hour min sec watlev (m)" + end)
        f.write(" " + title + " UTC NAVD88" + end)
        for k in range(1, stations + 1):
            rng = random.Random(k * 2 + (1 if model else 0))
            shape = random.Random(k)  # the station's tide, alike in both files
            amplitude = shape.uniform(0.3, 1.5)
            phase = shape.uniform(0, 2 * math.pi)
            mean = shape.uniform(-0.2, 0.4)
            lag = 0.15 if model else 0.0
            scale = 1.05 if model else 1.0
            noise = 0.04 if model else 0.02
            f.write(" ST%04d   %.4f   %.4f%s" % (k, 25 + shape.uniform(0, 20),
                                                -97 + shape.uniform(0, 30), end))
            omega = 2 * math.pi * step / (12.42 * 3600)
            lines = []
            for j, prefix in enumerate(prefixes):
                v = mean + scale * amplitude * math.sin(j * omega - lag + phase)
                v += noise * (rng.random() - 0.5)
                lines.append(prefix + value_format % v + end)
                if len(lines) == CHUNK:
                    f.write("".join(lines))
                    lines = []
            f.write("".join(lines))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("dir")
    ap.add_argument("--stations", type=int, required=True)
    ap.add_argument("--records", type=int, required=True)
    ap.add_argument("--step", type=int, default=3600)
    ap.add_argument("--layout", choices=LAYOUTS, default="columns")
    args = ap.parse_args()
    if args.stations < 1 or args.records < 0 or args.step < 1:
        sys.exit("make_imeds.py: need a station, no negative record count, a positive step")
    os.makedirs(args.dir, exist_ok=True)
    prefixes = time_prefixes(args.records, args.step, args.layout)
    write_file(os.path.join(args.dir, "observed.IMEDS"), "ND_Observed", args.stations,
               prefixes, args.step, args.layout, False)
    write_file(os.path.join(args.dir, "model.IMEDS"), "ND_Model", args.stations, prefixes,
               args.step, args.layout, True)


if __name__ == "__main__":
    main()
