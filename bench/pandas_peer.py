#!/usr/bin/env python3
"""The comparison of two IMEDS files written the usual pandas way: the peer
that the readers' table times tolvane-compare against.

    pandas_peer.py OBSERVED MODEL [--tolerance X]

Both files read with pandas' C parser, stations told from data lines by
their three words, values paired by station and time, then per station and
over all pairs: n, the means, bias, mae, rmse, crmse, both spreads, r, si,
nse, d, slope and intercept, the 99 quantiles of each side, n, bias and rmse
per month, the peak and the model's highest within 12 hours of it, and with
a tolerance the central and outlier frequencies. Prints one line a station
and one for the pool. It reads only the layouts bench/make_imeds.py writes.
"""

import argparse
import sys

import numpy as np
import pandas as pd


def read_imeds(path):
    table = pd.read_csv(path, delim_whitespace=True, header=None, skiprows=3,
                        names=["year", "month", "day", "hour", "minute", "second", "value"],
                        dtype=str)
    station_rows = table["hour"].isna()
    station = table["year"].where(station_rows).ffill()
    data = table[~station_rows].copy()
    data["station"] = station[~station_rows]
    fields = data[["year", "month", "day", "hour", "minute", "second"]].astype(np.int64)
    data["time"] = pd.to_datetime(fields)
    data["value"] = data["value"].astype(np.float64)
    return data[["station", "time", "value"]]


def statistics(o, m, tolerance):
    e = m - o
    n = len(o)
    mo, mm = o.mean(), m.mean()
    so, sm = o - mo, m - mm
    oo, mmm, om = (so * so).sum(), (sm * sm).sum(), (so * sm).sum()
    crmse = np.sqrt(((e - e.mean()) ** 2).mean())
    agreement = ((np.abs(m - mo) + np.abs(so)) ** 2).sum()
    out = {
        "n": n, "mean_obs": mo, "mean_model": mm, "bias": e.mean(), "mae": np.abs(e).mean(),
        "rmse": np.sqrt((e * e).mean()), "crmse": crmse, "std_obs": np.sqrt(oo / n),
        "std_model": np.sqrt(mmm / n), "r": om / np.sqrt(oo * mmm),
        "si": crmse / mo if mo > 0 else np.nan, "nse": 1 - (e * e).sum() / oo,
        "d": 1 - (e * e).sum() / agreement, "slope": om / oo, "intercept": mm - om / oo * mo,
    }
    p = np.arange(1, 100) / 100.0
    out["q_obs"] = np.quantile(o, p)
    out["q_model"] = np.quantile(m, p)
    if tolerance is not None:
        out["cf"] = 100 * (np.abs(e) <= tolerance).mean()
        out["pof"] = 100 * (e >= 2 * tolerance).mean()
        out["nof"] = 100 * (e <= -2 * tolerance).mean()
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("observed")
    ap.add_argument("model")
    ap.add_argument("--tolerance", type=float)
    args = ap.parse_args()
    observed = read_imeds(args.observed)
    model = read_imeds(args.model)
    pairs = observed.merge(model, on=["station", "time"], suffixes=("_obs", "_model"))
    pairs = pairs[np.isfinite(pairs["value_obs"]) & np.isfinite(pairs["value_model"])]
    window = pd.Timedelta(hours=12)
    model_of = {station: group for station, group in model.groupby("station", sort=False)}
    lines = []
    for station, group in pairs.groupby("station", sort=False):
        o = group["value_obs"].to_numpy()
        m = group["value_model"].to_numpy()
        s = statistics(o, m, args.tolerance)
        e = pd.Series(m - o, index=group["time"])
        months = e.groupby(e.index.to_period("M")).agg(
            ["count", "mean", lambda x: float(np.sqrt((x * x).mean()))])
        top = int(np.argmax(o))
        t = group["time"].iloc[top]
        series = model_of[station]
        near = series[(series["time"] >= t - window) & (series["time"] <= t + window)]["value"]
        lines.append("%s n=%d bias=%.4f rmse=%.4f r=%.4f q50=%.4f months=%d peak=%.4f/%.4f" % (
            station, s["n"], s["bias"], s["rmse"], s["r"], s["q_obs"][49], len(months),
            o[top], near.max()))
    s = statistics(pairs["value_obs"].to_numpy(), pairs["value_model"].to_numpy(),
                   args.tolerance)
    lines.append("all n=%d bias=%.4f rmse=%.4f r=%.4f q50=%.4f" % (
        s["n"], s["bias"], s["rmse"], s["r"], s["q_obs"][49]))
    sys.stdout.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
