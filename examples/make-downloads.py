#!/usr/bin/env python3
"""Writes downloads/: observations of the example's stations as their
sources publish them, for tolvane-import: the CSV of a CO-OPS station page
and a CO-OPS data API JSON file for water levels, a CO-OPS data API CSV for
a gauge the example lists without data, an NDBC real-time file and an ERDDAP
table for the waves, and gauges.csv with the positions the CSV files do not
carry. The values are the example's own (data/), on the sources' own
stations near the example's, with a few missing or flagged records as real
downloads have them.

Usage: examples/make-downloads.py   (from anywhere; rewrites downloads/)"""
import calendar
import math
import os
import time

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "downloads")


def records(name):
    """(time, hs, tp, watlev) of a data file's first block."""
    with open(os.path.join(HERE, "data", name)) as f:
        lines = f.read().splitlines()
    count = int(lines[0].split()[0])
    out = []
    for line in lines[2:2 + count]:
        words = line.split()
        t = calendar.timegm(tuple(int(w) for w in words[1:7]))
        out.append((t, float(words[7]), float(words[9]), float(words[10])))
    return out


def write(name, text, newline="\n"):
    with open(os.path.join(OUT, name), "w", newline=newline) as f:
        f.write(text)


def page_csv(jax):
    # The station page's CSV: date and time apart, '-' where nothing was
    # measured; the page shows verified levels up to the day before.
    lines = ["Date,Time (GMT),Predicted (m),Preliminary (m),Verified (m)"]
    for i, (t, _, _, level) in enumerate(jax):
        g = time.gmtime(t)
        predicted = "%.3f" % (level - 0.05 * math.cos(i / 20))
        observed = "-" if i in (40, 41, 42) else "%.3f" % level
        verified, preliminary = (observed, "-") if i < 200 else ("-", observed)
        lines.append("%04d/%02d/%02d,%02d:%02d,%s,%s,%s" % (g[0], g[1], g[2], g[3], g[4],
                                                           predicted, preliminary, verified))
    write("CO-OPS_8720218_wl.csv", "\n".join(lines) + "\n")


def api_json(sav):
    # The data API's JSON: metadata with the station's position, one record
    # a line; an empty value, and a level flagged by the rate-of-change test.
    records = []
    for i, (t, _, _, level) in enumerate(sav):
        g = time.gmtime(t)
        value = "" if i == 100 else "%.3f" % level
        flags = "0,0,1,0" if i == 150 else "0,0,0,0"
        records.append('{"t":"%04d-%02d-%02d %02d:%02d", "v":"%s", "s":"0.003", "f":"%s", "q":"p"}'
                       % (g[0], g[1], g[2], g[3], g[4], value, flags))
    write("8670870_wl.json",
          '{"metadata":{"id":"8670870","name":"Fort Pulaski","lat":"32.0367","lon":"-80.9017"},\n'
          '"data": [' + ",\n".join(records) + "]}\n")


def api_csv():
    # The data API's CSV for Charleston, whose example data file is empty:
    # a day of hourly heights on a semidiurnal tide.
    lines = ["Date Time, Water Level, Sigma, I, L "]
    start = calendar.timegm((2024, 9, 26, 0, 0, 0))
    for h in range(24):
        g = time.gmtime(start + h * 3600)
        level = 0.8 * math.cos(2 * math.pi * h / 12.42)
        lines.append("%04d-%02d-%02d %02d:00,%.3f,0.004,0,0" % (g[0], g[1], g[2], g[3], level))
    write("CO-OPS_8665530_hourly.csv", "\n".join(lines) + "\n")


def ndbc(jax):
    # Real-time standard meteorological data: newest first, every half hour,
    # MM for what the buoy did not report; no tide sensor.
    lines = ["#YY  MM DD hh mm WDIR WSPD GST  WVHT   DPD   APD MWD   PRES  ATMP  WTMP  DEWP  VIS PTDY  TIDE",
             "#yr  mo dy hr mn degT m/s  m/s     m   sec   sec degT   hPa  degC  degC  degC  nmi  hPa    ft"]
    for i, (t, hs, tp, _) in reversed(list(enumerate(jax))):
        if i % 5:
            continue
        g = time.gmtime(t)
        wave = "  MM    MM" if i in (60, 65) else "%5.2f %5.2f" % (hs, tp)
        lines.append("%04d %02d %02d %02d %02d 120  5.1  6.2 %s  5.10 110 1012.3  26.1  27.4  22.0   MM   MM    MM"
                     % (g[0], g[1], g[2], g[3], g[4], wave))
    write("41112.txt", "\n".join(lines) + "\n")


def erddap(sav):
    # A tabledap CSV: names, units, ISO times; NaN where nothing was measured.
    lines = ["station,time,latitude,longitude,wvht,dpd",
             ",UTC,degrees_north,degrees_east,m,s"]
    for i, (t, hs, tp, _) in enumerate(sav):
        if i % 10:
            continue
        g = time.gmtime(t)
        height = "NaN" if i == 120 else "%.2f" % hs
        lines.append("41008,%04d-%02d-%02dT%02d:%02d:00Z,31.4,-80.866,%s,%.2f"
                     % (g[0], g[1], g[2], g[3], g[4], height, tp))
    write("erddap_41008.csv", "\n".join(lines) + "\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    jax = records("jax01.dat")
    sav = records("savannah.dat")
    page_csv(jax)
    api_json(sav)
    api_csv()
    ndbc(jax)
    erddap(sav)
    write("gauges.csv", "identifier,latitude,longitude\n8720218,30.3967,-81.43\n"
          "8665530,32.7808,-79.9236\n41112,30.709,-81.292\n")


main()
