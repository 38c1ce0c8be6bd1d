#!/usr/bin/env bash
# tolvane-import's speed: a year of 6-minute CO-OPS page CSV (87,840 lines a
# station) for STATIONS stations (default 100) imported into one IMEDS file,
# and that file read back by tolvane-check, in one interleaved run of RUNS
# rounds (default 3): lines per second of each, from the median wall time,
# and each one's peak memory.
#
#   bench/import_bench.sh [STATIONS]
#
# Environment: RUNS, BUILD_DIR (default build-bench), SCRATCH (default
# scratch/bench).
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
stations=${1:-${STATIONS:-100}}
runs=${RUNS:-3}
build=${BUILD_DIR:-$top/build-bench}
scratch=${SCRATCH:-$top/scratch/bench}
say() { echo "$*" >&2; }

say "== building tolvane-import and tolvane-check (Release) in $build"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOLVANE_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target tolvane-import tolvane-check >/dev/null

work=$scratch/import-$stations
if [ ! -f "$work/done" ]; then
  say "== writing $stations stations of a year of 6-minute levels in $work"
  rm -rf "$work"; mkdir -p "$work"
  python3 - "$work" "$stations" <<'PY'
import math, sys, time, calendar
work, count = sys.argv[1], int(sys.argv[2])
start = calendar.timegm((2023, 1, 1, 0, 0, 0))
rows = []
for i in range(366 * 240):
    g = time.gmtime(start + i * 360)
    rows.append("%04d/%02d/%02d,%02d:%02d," % (g[0], g[1], g[2], g[3], g[4]))
with open(work + "/gauges.csv", "w") as table:
    for s in range(count):
        ident = "%07d" % (8700000 + s)
        table.write("%s,%.4f,%.4f\n" % (ident, 25 + s * 0.05, -80 - s * 0.03))
        with open("%s/CO-OPS_%s_wl.csv" % (work, ident), "w") as f:
            f.write("Date,Time (GMT),Predicted (m),Preliminary (m),Verified (m)\n")
            for i, row in enumerate(rows):
                level = 0.8 * math.cos(2 * math.pi * i / 124.2 + s)
                verified = "-" if i % 997 == 0 else "%.3f" % (level + 0.05)
                f.write("%s%.3f,-,%s\n" % (row, level, verified))
PY
  touch "$work/done"
fi

seconds_of() {
  awk '/Elapsed \(wall clock\)/ { n = split($NF, p, ":"); t = 0
       for (i = 1; i <= n; i++) t = t * 60 + p[i]; printf "%.3f", t }' "$1"
}
rss_of() { awk -F': ' '/Maximum resident set size/ { print $2 }' "$1"; }
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

out=$scratch/import-out
walls_import="" walls_check="" rss_import="" rss_check=""
for i in $(seq 1 "$runs"); do
  rm -rf "$out"; mkdir -p "$out"
  /usr/bin/time -v -o "$out.import-time" "$build/tolvane-import" --out "$out" --datum MLLW \
    --station-table "$work/gauges.csv" "$work"/CO-OPS_*_wl.csv > /dev/null
  status=0
  /usr/bin/time -v -o "$out.check-time" "$build/tolvane-check" "$out/watlev_NOAA_MLLW.IMEDS" \
    > /dev/null || status=$?
  [ "$status" -le 1 ] || { say "!! tolvane-check failed (status $status)"; exit 1; }
  walls_import+=" $(seconds_of "$out.import-time")"; rss_import+=" $(rss_of "$out.import-time")"
  walls_check+=" $(seconds_of "$out.check-time")"; rss_check+=" $(rss_of "$out.check-time")"
  say "   run $i: tolvane-import $(seconds_of "$out.import-time") s, tolvane-check $(seconds_of "$out.check-time") s"
done
read_lines=$(cat "$work"/CO-OPS_*_wl.csv | wc -l)
imeds_lines=$(wc -l < "$out/watlev_NOAA_MLLW.IMEDS")
wi=$(echo "$walls_import" | median); wc_=$(echo "$walls_check" | median)
echo "stations $stations, source lines $read_lines, IMEDS lines $imeds_lines"
awk -v l="$read_lines" -v w="$wi" -v r="$(echo "$rss_import" | median)" \
  'BEGIN { printf "tolvane-import  %.3f s  %.2f million lines/s  peak %.1f MiB\n", w, l / w / 1e6, r / 1024 }'
awk -v l="$imeds_lines" -v w="$wc_" -v r="$(echo "$rss_check" | median)" \
  'BEGIN { printf "tolvane-check   %.3f s  %.2f million lines/s  peak %.1f MiB\n", w, l / w / 1e6, r / 1024 }'
