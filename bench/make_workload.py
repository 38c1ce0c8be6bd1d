#!/usr/bin/env python3
"""Writes a benchmark workload: a station list and one data file per station.

    make_workload.py DIR [--stations S] [--records R] [--seed N] [--form F]

DIR receives `stations.txt` and `st0001.dat` ... Every station's data file
holds a count, a heading line and R records shaped like real gauge output:

    '2011-01-01T00:06' 2011  1  1  0  6  0  1.234  6.1  8.52  -0.037

a quoted time stamp, year to second on a 6-minute step, then significant wave
height, mean period, peak period and water level with 2 to 4 decimals each
(the number of decimals is drawn once per station and column; water levels
go below zero). Coordinates carry 2 to 6 decimals; every third file name and
every fifth identifier are quoted. The same arguments always give the same
bytes.

--form writes the same values in another form that data files take (the
tool's outputs are then the same bytes whatever the form):

    quoted     the form above (the default)
    unquoted   the time stamp without quotes, blanks as above
    aligned    unquoted, every value right-aligned in a column of 10
    comma      one comma between values, no blanks (a CSV writer's form)
    tab        one tab between values
    semicolon  a semicolon with a blank on each side
    crlf       the comma form with CR LF line ends (a spreadsheet's CSV)
    padded     every value right-aligned in 10 columns, a comma after each
               but the last (a fixed-width CSV)
    left       every value left-aligned, the stamp in 18 columns, the others
               in 10
"""

import argparse
import datetime
import math
import os
import random
import sys

HEADING = ("timestamp          year month day hour minute second"
           "  hs_m   tm_s   tp_s   watlev_m\n")
START = datetime.date(2011, 1, 1)
STEP_MINUTES = 6
CHUNK = 20000  # records joined per write


FORMS = ("quoted", "unquoted", "aligned", "comma", "tab", "semicolon", "crlf", "padded",
         "left")
# How each form joins a record's values, and its line end; None: by `layout`.
JOINS = {"comma": (",", "\n"), "tab": ("\t", "\n"), "semicolon": (" ; ", "\n"),
         "crlf": (",", "\r\n")}


def time_axis(records):
    """The stamp and the six integers of each record, as texts, day by day,
    so that no file length needs memory in proportion."""
    slots = [("%02d:%02d" % divmod(m, 60), "%d" % (m // 60), "%d" % (m % 60))
             for m in range(0, 24 * 60, STEP_MINUTES)]
    day = START
    done = 0
    while done < records:
        date = "%04d-%02d-%02dT" % (day.year, day.month, day.day)
        ymd = ["%d" % day.year, "%d" % day.month, "%d" % day.day]
        for clock, hour, minute in slots[:records - done]:
            yield [date + clock] + ymd + [hour, minute, "0"]
        done += len(slots)
        day += datetime.timedelta(days=1)


def layout(values, form):
    """One record's line: its eleven value texts in the given form."""
    if form in JOINS:
        sep, end = JOINS[form]
        return sep.join(values) + end
    if form == "aligned":
        return "".join("%10s" % v for v in values) + "\n"
    if form == "padded":
        return ",".join("%10s" % v for v in values) + "\n"
    if form == "left":
        return ("%-18s" % values[0] + "".join("%-10s" % v for v in values[1:])).rstrip() + "\n"
    stamp = "'%s'" % values[0] if form == "quoted" else values[0]
    return "%s %4s %2s %2s %2s %2s %s  %s  %s  %s  %s\n" % ((stamp,) + tuple(values[1:]))


def write_station(path, records, rng, form):
    """One station's data file: smooth tides and swell plus noise."""
    d_hs, d_tm, d_tp, d_wl = (rng.randint(2, 4) for _ in range(4))
    mean_hs = rng.uniform(0.4, 2.5)
    tide = rng.uniform(0.3, 1.2)
    surge = rng.uniform(-0.3, 0.3)
    phase = rng.uniform(0.0, 2 * math.pi)
    uniform = rng.random
    sin = math.sin
    fmt = ("%%.%df" % d_hs, "%%.%df" % d_tm, "%%.%df" % d_tp, "%%.%df" % d_wl)
    end = JOINS.get(form, ("", "\n"))[1]
    swell_step = 2 * math.pi * 0.1 / 97.0    # radians per 6 minutes
    tide_step = 2 * math.pi * 0.1 / 12.42
    with open(path, "w", newline="\n") as f:
        f.write("%d" % records + end)
        f.write(HEADING.replace("\n", end))
        lines = []
        for j, stamp in enumerate(time_axis(records)):
            hs = mean_hs * (1.0 + 0.5 * sin(j * swell_step + phase)) + 0.2 * uniform()
            tm = 4.0 + 2.0 * hs + uniform()
            tp = tm * (1.2 + 0.3 * uniform())
            wl = tide * sin(j * tide_step + phase) + surge + 0.05 * (uniform() - 0.5)
            reals = [f % v for f, v in zip(fmt, (hs, tm, tp, wl))]
            lines.append(layout(stamp + reals, form))
            if len(lines) == CHUNK:
                f.write("".join(lines))
                lines = []
        f.write("".join(lines))


def station_record(k, rng):
    """The k-th line of the station list (k counts from 1)."""
    ident = "ST%04d" % k
    if k % 5 == 0:
        ident = "'%s'" % ident
    lat = "%.*f" % (rng.randint(2, 6), rng.uniform(24.5, 44.9))
    lon = "%.*f" % (rng.randint(2, 6), rng.uniform(-97.9, -66.1))
    name = "st%04d.dat" % k
    if k % 3 == 0:
        name = "'%s'" % name
    return "%-12s %-12s %-13s %s\n" % (ident, lat, lon, name)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("dir")
    ap.add_argument("--stations", "-s", type=int, default=20)
    ap.add_argument("--records", "-r", type=int, default=200000)
    ap.add_argument("--seed", type=int, default=20110101)
    ap.add_argument("--form", choices=FORMS, default="quoted")
    args = ap.parse_args()
    if args.stations < 1 or args.records < 0:
        sys.exit("make_workload.py: need at least one station and no negative record count")

    os.makedirs(args.dir, exist_ok=True)
    rng = random.Random(args.seed)
    with open(os.path.join(args.dir, "stations.txt"), "w", newline="\n") as f:
        f.write("%d\n" % args.stations)
        f.write("station_id   latitude     longitude     data_file\n")
        for k in range(1, args.stations + 1):
            f.write(station_record(k, rng))
    for k in range(1, args.stations + 1):
        # Each station has its own stream, so one station's file does not
        # depend on how many stations come before it.
        write_station(os.path.join(args.dir, "st%04d.dat" % k), args.records,
                      random.Random(args.seed * 100003 + k), args.form)


if __name__ == "__main__":
    main()
