#!/usr/bin/env python3
"""Writes an IMEDS file of water levels for tolvane-tides: S stations, each a
year (R records) of 6-minute values of a mixed tide with noise, 4 decimals.
Ten distinct series are drawn (seeded) and the stations cycle through them.

    python3 bench/make_tides_workload.py FILE [--stations S] [--records R]
"""
import argparse
import math
import random


def station_block(seed, records):
    rng = random.Random(seed)
    amps = [rng.uniform(0.3, 1.0), rng.uniform(0.05, 0.3), rng.uniform(0.1, 0.4), rng.uniform(0.05, 0.3)]
    periods = [12.4206012, 12.0, 23.9344697, 25.8193417]
    phases = [rng.uniform(0, 2 * math.pi) for _ in periods]
    lines = []
    # 2021-01-01T00:00:00, 6-minute steps.
    import datetime
    t0 = datetime.datetime(2021, 1, 1)
    step = datetime.timedelta(minutes=6)
    t = t0
    for k in range(records):
        h = k * 0.1
        v = sum(a * math.cos(2 * math.pi * h / p - g) for a, p, g in zip(amps, periods, phases))
        v += rng.gauss(0, 0.05)
        lines.append(f"{t.year} {t.month:2d} {t.day:2d} {t.hour:2d} {t.minute:2d}  0 {v:9.4f}\n")
        t += step
    return "".join(lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("file")
    parser.add_argument("--stations", type=int, default=1000)
    parser.add_argument("--records", type=int, default=87600)
    args = parser.parse_args()
    blocks = [station_block(seed, args.records) for seed in range(min(10, args.stations))]
    with open(args.file, "w") as out:
        out.write("% IMEDS generic format - Water Level\n% year month day hour min sec watlev (m)\n"
                  "BENCH UTC MSL\n")
        for s in range(args.stations):
            lat = 20 + (s % 40)
            out.write(f"ST{s:04d} {lat:.4f} {-80 + (s % 17) * 0.1:.4f}\n")
            out.write(blocks[s % len(blocks)])


if __name__ == "__main__":
    main()
