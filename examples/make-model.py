#!/usr/bin/env python3
"""Writes model/watlev_model.IMEDS: a made-up model's water levels at the
example's stations, every 10 minutes, for tolvane-compare to set beside the
converted observations. The model follows the observed levels with a small
bias and a slow oscillation; at 'SAV 03' it runs 40 cm high for a few hours,
so that one station fails the skill criteria.

Usage: examples/make-model.py   (from anywhere; rewrites the file)"""
import calendar
import math
import os
import shlex
import time

HERE = os.path.dirname(os.path.abspath(__file__))
STEP = 600


def stations():
    with open(os.path.join(HERE, "stations.txt")) as f:
        lines = f.read().splitlines()
    count = int(lines[0].split()[0])
    for line in lines[2:2 + count]:
        words = shlex.split(line)
        yield words[0], float(words[1]), float(words[2]), words[3]


def series():
    """Each station's observed (time, water level), reading a file named by
    consecutive stations block after block, as the converter does."""
    open_name, blocks = None, None
    for name, lat, lon, data in stations():
        if data != open_name:
            with open(os.path.join(HERE, data)) as f:
                blocks = iter(f.read().splitlines())
            open_name = data
        count = int(next(blocks).split()[0])
        next(blocks)
        records = []
        for _ in range(count):
            words = next(blocks).split()
            t = calendar.timegm(tuple(int(w) for w in words[1:7]))
            records.append((t, float(words[10])))
        yield name, lat, lon, records


def level_at(records, t):
    for (t0, v0), (t1, v1) in zip(records, records[1:]):
        if t0 <= t <= t1:
            return v0 + (v1 - v0) * (t - t0) / (t1 - t0)
    return None


def main():
    out = [" % IMEDS generic format - Water Level\r\n",
           " % year month day hour min sec watlev (m)\r\n",
           " ND_Model UTC NAVD88\r\n"]
    for name, lat, lon, records in series():
        out.append(" %s   %.4f   %.4f\r\n" % (name, lat, lon))
        if not records:
            continue
        start = records[0][0] - records[0][0] % STEP
        for t in range(start, records[-1][0] + STEP, STEP):
            observed = level_at(records, t)
            if observed is None:
                continue
            hours = (t - start) / 3600
            model = observed + 0.03 + 0.04 * math.sin(2 * math.pi * hours / 6)
            if name == "SAV 03" and 3 <= hours < 7:
                model += 0.4
            g = time.gmtime(t)
            out.append("%6d%6d%6d%6d%6d%6d%14.4f\r\n" % (g[0], g[1], g[2], g[3], g[4], g[5], model))
    with open(os.path.join(HERE, "model", "watlev_model.IMEDS"), "w", newline="") as f:
        f.write("".join(out))


main()
