#!/usr/bin/python3
"""Random series for tolvane-compare's tests, and the statistics they should
give, computed with numpy from the definitions in the README.

  reference.py make DIR [--big]   writes DIR/observed.IMEDS and DIR/model.IMEDS
  reference.py verify DIR JSON    compares the program's JSON with the reference

The options the test passes to the program are in OPTIONS below."""
import bisect
import calendar
import json
import math
import sys

import numpy as np

TOLERANCE = 0.15
START = "2024-01-30T06:00:00"
MAX_DURATION = 24 * 3600
PEAK_WINDOW = 12 * 3600
OPTIONS = ["--tolerance", str(TOLERANCE), "--start", START]
BASE = calendar.timegm((2024, 1, 30, 0, 0, 0))


def seconds_of(text):
    y, mo, d = int(text[0:4]), int(text[5:7]), int(text[8:10])
    return calendar.timegm((y, mo, d, int(text[11:13]), int(text[14:16]), int(text[17:19])))


def time_text(t):
    return "%04d-%02d-%02dT%02d:%02d:%02d" % tuple(__import__("time").gmtime(t)[0:6])


def value_text(v):
    if math.isnan(v):
        return "NaN"
    if math.isinf(v):
        return "+Infinity" if v > 0 else "-Infinity"
    if abs(v) >= 1e12:
        return "%g" % v
    return "%.4f" % v


def write_imeds(path, stations):
    with open(path, "w", newline="") as out:
        out.write(" % IMEDS generic format - Water Level\r\n")
        out.write(" % year month day hour min sec watlev (m)\r\n")
        out.write(" ND_Tolvane UTC NAVD88\r\n")
        for name, lat, lon, times, values in stations:
            out.write(" %s   %.6f   %.6f\r\n" % (name, lat, lon))
            lines = []
            for t, v in zip(times, values):
                g = __import__("time").gmtime(int(t))
                lines.append("%6d%6d%6d%6d%6d%6d%14s\r\n" % (g[0], g[1], g[2], g[3], g[4], g[5],
                                                           value_text(v)))
            out.write("".join(lines))


def make(directory, big):
    rng = np.random.default_rng(23)
    observed, model = [], []
    # Values near 10^6, observed every 6 minutes, the model every 10 minutes
    # from minute 3 (no time in common), a 2-hour hole in the model, NaN and
    # infinities on both sides, a block of large errors for the runs.
    n = 20 * 240
    t_obs = BASE + 360 * np.arange(n)
    o = 1e6 + 0.8 * np.sin(2 * np.pi * (t_obs - BASE) / 44712.0) + 0.05 * rng.standard_normal(n)
    o[rng.choice(n, 40, replace=False)] = np.nan
    o[[100, 2000]] = np.inf
    o[3000] = -np.inf
    m_count = n * 6 // 10
    t_mod = BASE + 180 + 600 * np.arange(m_count)
    mod = 1e6 + 0.02 + 0.8 * np.sin(2 * np.pi * (t_mod - BASE - 900) / 44712.0) + \
        0.08 * rng.standard_normal(m_count)
    mod[1000:1040] += 0.45
    mod[1500:1530] -= 0.5
    mod[rng.choice(m_count, 30, replace=False)] = np.nan
    mod[700] = np.inf
    keep = np.ones(m_count, bool)
    keep[200:212] = False
    observed.append(("OFFSET 1", 30.4, -81.4, t_obs, o))
    model.append(("OFFSET 1", 30.4, -81.4, t_mod[keep], mod[keep]))
    # Ordinary values at coinciding hourly times, model records out of order.
    n = 500
    t = BASE + 86400 + 3600 * np.arange(n)
    o = 1.5 + rng.gamma(2.0, 0.3, n)
    mod = o + 0.1 * rng.standard_normal(n) - 0.02
    order = np.arange(n)
    order[[10, 11]] = order[[11, 10]]
    observed.append(("SMALL", 31.0, -80.0, t, o))
    model.append(("SMALL", 31.0, -80.0, t[order], mod[order]))
    # A single observation, and stations on one side only.
    day = BASE + 86400
    observed.append(("ONE", 32.0, -79.0, np.array([day + 7200]), np.array([0.25])))
    model.append(("ONE", 32.0, -79.0, np.array([day + 3600, day + 10800]), np.array([0.1, 0.4])))
    observed.append(("ONLY OBSERVED", 33.0, -78.0, np.array([BASE + 7200]), np.array([1.0])))
    model.append(("ONLY MODEL", 34.0, -77.0, np.array([BASE + 7200]), np.array([1.0])))
    if big:
        # 10^6 pairs offset by 10^7, a minute apart.
        n = 1000000
        t = BASE + 60 * np.arange(n)
        o = 1e7 + np.cumsum(0.002 * rng.standard_normal(n))
        mod = o + 0.05 * rng.standard_normal(n) + 0.01
        observed.append(("BIG", 29.0, -82.0, t, o))
        model.append(("BIG", 29.0, -82.0, t, mod))
    # Observations newest first, two at a time already given, fill values on
    # both sides.
    n = 300
    t = BASE + 2 * 86400 + 600 * np.arange(n)
    o = 0.5 + 0.3 * np.sin(2 * np.pi * (t - BASE) / 44712.0)
    mod = o + 0.04 * np.cos(np.arange(n))
    o[[40, 41, 42]] = [-99999.0, 99999.0, 1e35]
    mod[[99, 102]] = -9999.0
    t_obs = np.concatenate([t[::-1], t[[150, 20]]])
    o_obs = np.concatenate([o[::-1], [7.0, 7.0]])
    observed.append(("NEWEST FIRST", 35.0, -76.0, t_obs, o_obs))
    model.append(("NEWEST FIRST", 35.0, -76.0, t[::3], mod[::3]))
    write_imeds(directory + "/observed.IMEDS", observed)
    write_imeds(directory + "/model.IMEDS", model[::-1])


def read_imeds(path):
    stations = []
    with open(path) as f:
        lines = f.read().splitlines()
    for line in lines[3:]:
        words = line.split()
        if len(words) == 7:
            v = float(words[6])
            t = calendar.timegm(tuple(int(w) for w in words[:6]))
            stations[-1][3].append(t)
            stations[-1][4].append(v)
        elif words:
            stations.append([" ".join(words[:-2]), float(words[-2]), float(words[-1]), [], []])
    return stations


def usual_step(times):
    steps, latest = [], None
    for t in times:
        if latest is not None and t > latest:
            steps.append(t - latest)
        if latest is None or t > latest:
            latest = t
        if len(steps) >= 1024:
            break
    if not steps:
        return 0
    lengths, counts = np.unique(np.array(steps), return_counts=True)
    return int(lengths[np.argmax(counts)])  # the first of the most frequent: the shortest


FILL_VALUES = [-99999.0, -9999.0, -999.0, 9999.0, 99999.0]


def is_fill(v):
    return math.isfinite(v) and (abs(v) >= 1e30 or v in FILL_VALUES)


def in_time_order(times, values):
    """Records sorted by time, stably; of records at one time the first in
    the file kept. Also the number left out."""
    order = sorted(range(len(times)), key=lambda i: times[i])
    t_out, v_out = [], []
    for i in order:
        if t_out and t_out[-1] == times[i]:
            continue
        t_out.append(times[i])
        v_out.append(values[i])
    return t_out, v_out, len(times) - len(t_out)


def pair(obs, mod, start):
    mt, mv, model_repeated = in_time_order(mod[3], mod[4])
    fill_model = sum(1 for v in mv if is_fill(v))
    mv = [math.nan if is_fill(v) else v for v in mv]
    ot, ov, observed_repeated = in_time_order(obs[3], obs[4])
    max_gap = 2 * usual_step(mt)
    times, o_values, m_values, follows = [], [], [], []
    n_observed, fill_observed, previous = 0, 0, False
    for t, o in zip(ot, ov):
        if t < start:
            continue
        paired = False
        if is_fill(o):
            fill_observed += 1
        elif math.isfinite(o):
            n_observed += 1
            i = bisect.bisect_left(mt, t)
            m = math.nan
            if i < len(mt) and mt[i] == t:
                m = mv[i]
            elif 0 < i < len(mt) and mt[i] - mt[i - 1] <= max_gap and \
                    math.isfinite(mv[i - 1]) and math.isfinite(mv[i]):
                m = mv[i - 1] + (mv[i] - mv[i - 1]) * ((t - mt[i - 1]) / (mt[i] - mt[i - 1]))
            if math.isfinite(m):
                times.append(t)
                o_values.append(o)
                m_values.append(m)
                follows.append(previous)
                paired = True
        previous = paired
    counts = {"fill_observed": fill_observed, "fill_model": fill_model,
              "duplicate_times": {"observed": observed_repeated, "model": model_repeated},
              "datum_offset": None}
    return (np.array(times, dtype=np.int64), np.array(o_values), np.array(m_values), follows,
            n_observed, mt, mv, ot, counts)


def fsum(a):
    return math.fsum(a.tolist())


def quantiles(x):
    x = np.sort(x)
    out = []
    for k in range(1, 100):
        h = (len(x) - 1) * (k / 100)
        lo = math.floor(h)
        f = h - lo
        out.append(float(x[lo]) if lo + 1 >= len(x) or f == 0 else
                   float(x[lo] + f * (x[lo + 1] - x[lo])))
    return out


def statistics(o, m, n_observed):
    n = len(o)
    s = {"n": n, "n_observed": n_observed,
         "coverage": n / n_observed if n_observed else None}
    names = ["mean_obs", "mean_model", "bias", "mae", "rmse", "crmse", "std_obs", "std_model",
             "r", "si", "nse", "d", "slope", "intercept"]
    if n == 0:
        s.update({k: None for k in names})
        return s, None, None
    e = m - o
    mo, mm, bias = fsum(o) / n, fsum(m) / n, fsum(e) / n
    do, dm = o - mo, m - mm
    soo, smm, som = fsum(do * do), fsum(dm * dm), fsum(do * dm)
    se2 = fsum(e * e)
    agreement = fsum((np.abs(m - mo) + np.abs(do)) ** 2)
    crmse = math.sqrt(fsum((e - bias) ** 2) / n)
    s.update({
        "mean_obs": mo, "mean_model": mm, "bias": bias, "mae": fsum(np.abs(e)) / n,
        "rmse": math.sqrt(se2 / n), "crmse": crmse, "std_obs": math.sqrt(soo / n),
        "std_model": math.sqrt(smm / n),
        "r": som / math.sqrt(soo * smm) if soo > 0 and smm > 0 else None,
        "si": crmse / mo if mo > 0 else None,
        "nse": 1 - se2 / soo if soo > 0 else None,
        "d": 1 - se2 / agreement if agreement > 0 else None,
        "slope": som / soo if soo > 0 else None,
        "intercept": mm - (som / soo) * mo if soo > 0 else None,
    })
    return s, quantiles(o), quantiles(m)


def longest_run(times, e, follows, test, step):
    longest, first, running = 0, 0, False
    for t, x, f in zip(times.tolist(), e.tolist(), follows):
        inside = test(x)
        if inside and (not running or not f):
            first = t
        running = inside
        if inside:
            longest = max(longest, t - first + step)
    return longest


def skill(s, o, m, durations):
    if len(o) == 0:
        s.update({k: None for k in ["cf", "pof", "nof", "mdpo", "mdno", "pass"]})
        return
    e = m - o
    n = len(e)
    s["cf"] = 100 * int(np.count_nonzero(np.abs(e) <= TOLERANCE)) / n
    s["pof"] = 100 * int(np.count_nonzero(e >= 2 * TOLERANCE)) / n
    s["nof"] = 100 * int(np.count_nonzero(e <= -2 * TOLERANCE)) / n
    s["mdpo"], s["mdno"] = durations
    s["pass"] = bool(s["cf"] >= 90 and s["pof"] <= 1 and s["nof"] <= 1 and
                     s["mdpo"] <= MAX_DURATION and s["mdno"] <= MAX_DURATION)


def peak(times, o, mt, mv):
    if len(o) == 0:
        return {k: None for k in ["observed", "observed_time", "model", "model_time", "error",
                                  "time_error"]}
    top = max(range(len(o)), key=lambda i: (o[i], -times[i]))
    t = int(times[top])
    best = None
    for tm, v in zip(mt, mv):
        if abs(tm - t) <= PEAK_WINDOW and math.isfinite(v) and (best is None or v > best[1]):
            best = (tm, v)
    out = {"observed": float(o[top]), "observed_time": time_text(t)}
    if best is None:
        out.update({"model": None, "model_time": None, "error": None, "time_error": None})
    else:
        out.update({"model": best[1], "model_time": time_text(best[0]),
                    "error": best[1] - float(o[top]), "time_error": best[0] - t})
    return out


def monthly(times, o, m):
    rows = {}
    for t, e in zip(times.tolist(), (m - o).tolist()):
        rows.setdefault(time_text(t)[:7], []).append(e)
    return [{"month": k, "n": len(v), "bias": math.fsum(v) / len(v),
             "rmse": math.sqrt(math.fsum(x * x for x in v) / len(v))} for k, v in sorted(rows.items())]


def quantile_json(q_o, q_m):
    return {"p": [k / 100 for k in range(1, 100)], "observed": q_o, "model": q_m}


HEADER_SAYS = {"site": "ND_Tolvane", "time_zone": "UTC", "datum": "NAVD88", "unit": "m"}


def reference(directory):
    observed = read_imeds(directory + "/observed.IMEDS")
    models = read_imeds(directory + "/model.IMEDS")
    start = seconds_of(START)
    stations, all_o, all_m, n_all, pos, neg = [], [], [], 0, 0, 0
    model_names = [s[0] for s in models]
    for obs in observed:
        if obs[0] not in model_names:
            continue
        mod = models[model_names.index(obs[0])]
        times, o, m, follows, n_obs, mt, mv, ot, counts = pair(obs, mod, start)
        s, q_o, q_m = statistics(o, m, n_obs)
        step = usual_step(ot)
        e = m - o
        durations = (longest_run(times, e, follows, lambda x: x >= 2 * TOLERANCE, step),
                     longest_run(times, e, follows, lambda x: x <= -2 * TOLERANCE, step))
        pos, neg = max(pos, durations[0]), max(neg, durations[1])
        skill(s, o, m, durations)
        station = {"identifier": obs[0], "model_identifier": mod[0], "distance_km": None,
                   "latitude": obs[1], "longitude": obs[2]}
        station.update({k: s[k] for k in list(s)[:17]})
        station.update(counts)
        station["peak"] = peak(times, o, mt, mv)
        station.update({k: s[k] for k in ["cf", "pof", "nof", "mdpo", "mdno", "pass"]})
        station["quantiles"] = quantile_json(q_o, q_m)
        station["monthly"] = monthly(times, o, m)
        stations.append(station)
        all_o.append(o)
        all_m.append(m)
        n_all += n_obs
    o, m = np.concatenate(all_o), np.concatenate(all_m)
    s, q_o, q_m = statistics(o, m, n_all)
    skill(s, o, m, (pos, neg))
    s["quantiles"] = quantile_json(q_o, q_m)
    names = [st["identifier"] for st in stations]
    return {"comparisons": [{
        "observed": directory + "/observed.IMEDS", "model": directory + "/model.IMEDS",
        "tolerance": TOLERANCE,
        "observed_header": HEADER_SAYS, "model_header": HEADER_SAYS, "unit": "m",
        "datum_offsets_applied": False, "notes": [],
        "unreadable_lines": {"observed": {"count": 0, "first_line": None},
                             "model": {"count": 0, "first_line": None}},
        "stations": stations, "all": s,
        "unpaired_observed": [x[0] for x in observed if x[0] not in model_names],
        "unpaired_model": [x for x in model_names if x not in names]}]}


def differences(got, want, where, out):
    if isinstance(want, dict):
        if not isinstance(got, dict) or list(got) != list(want):
            out.append("%s: keys %s, expected %s" % (where, list(got) if isinstance(got, dict)
                                                    else got, list(want)))
            return
        for k in want:
            differences(got[k], want[k], where + "." + k, out)
    elif isinstance(want, list):
        if not isinstance(got, list) or len(got) != len(want):
            out.append("%s: %r, expected a list of %d" % (where, got, len(want)))
            return
        for i, (g, w) in enumerate(zip(got, want)):
            differences(g, w, "%s[%d]" % (where, i), out)
    elif isinstance(want, bool) or want is None or isinstance(want, str):
        if got != want or type(got) != type(want):
            out.append("%s: %r, expected %r" % (where, got, want))
    elif isinstance(want, int) and not isinstance(want, bool):
        if got != want or not isinstance(got, int):
            out.append("%s: %r, expected exactly %r" % (where, got, want))
    else:
        if not isinstance(got, (int, float)) or isinstance(got, bool) or \
                abs(got - want) > 1e-12 * max(abs(got), abs(want)):
            out.append("%s: %r, expected %r" % (where, got, want))


def main():
    if sys.argv[1] == "options":
        print(" ".join(OPTIONS))
    elif sys.argv[1] == "make":
        make(sys.argv[2], "--big" in sys.argv)
    else:
        with open(sys.argv[3]) as f:
            got = json.load(f)
        out = []
        differences(got, reference(sys.argv[2]), "", out)
        for line in out[:40]:
            print(line)
        print("%d differences" % len(out))
        sys.exit(1 if out else 0)


main()
