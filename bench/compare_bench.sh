#!/usr/bin/env bash
# tolvane-compare's reading speed against tolvane-check's: the workload
# (bench/make_workload.py, default 20 stations x 200000 records) converted
# once by tolvane; then, in interleaved runs, tolvane-check reads the water
# level file and tolvane-compare reads it with the wave height file as the
# "model" (same stations and times: every observation pairs, no
# interpolation). The figures are meaningless; the reading and pairing are
# the real work.
#
#   bench/compare_bench.sh [STATIONS] [RECORDS]
#
# Reports data lines per second of each program (tolvane-compare reads two
# files, tolvane-check one) from the median wall time of RUNS runs (default
# 3), and each one's peak memory.
# Environment: RUNS, BUILD_DIR (default build-bench), SCRATCH (default
# scratch/bench).
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
stations=${1:-${STATIONS:-20}}
records=${2:-${RECORDS:-200000}}
runs=${RUNS:-3}
build=${BUILD_DIR:-$top/build-bench}
scratch=${SCRATCH:-$top/scratch/bench}

say() { echo "$*" >&2; }

say "== building tolvane, tolvane-check and tolvane-compare (Release) in $build"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOLVANE_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target tolvane tolvane-check tolvane-compare >/dev/null

. "$top/bench/workload.sh"
work=$(workload "$stations" "$records")

seconds_of() {
  awk '/Elapsed \(wall clock\)/ { n = split($NF, p, ":"); t = 0
       for (i = 1; i <= n; i++) t = t * 60 + p[i]; printf "%.3f", t }' "$1"
}
rss_of() { awk -F': ' '/Maximum resident set size/ { print $2 }' "$1"; }
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

run_dir=$scratch/compare-run
rm -rf "$run_dir"; mkdir -p "$run_dir"
ln -s "$work"/stations.txt "$work"/st*.dat "$run_dir"/
say "== converting the workload"
(cd "$run_dir" && printf 'stations.txt\n' | "$build/tolvane" > /dev/null)
observed=$run_dir/watlev_NDTolvane_NAVD88.IMEDS
model=$run_dir/hs_NDTolvane_NAVD88.IMEDS

walls_check="" walls_compare="" rss_check="" rss_compare=""
for i in $(seq 1 "$runs"); do
  status=0
  /usr/bin/time -v -o "$run_dir.check-time" "$build/tolvane-check" "$observed" \
    > /dev/null || status=$?
  [ "$status" -le 1 ] || { say "!! tolvane-check failed (status $status)"; exit 1; }
  /usr/bin/time -v -o "$run_dir.compare-time" "$build/tolvane-compare" --json --tolerance 0.15 \
    "$observed" "$model" > "$run_dir.json"
  walls_check+=" $(seconds_of "$run_dir.check-time")"; rss_check+=" $(rss_of "$run_dir.check-time")"
  walls_compare+=" $(seconds_of "$run_dir.compare-time")"
  rss_compare+=" $(rss_of "$run_dir.compare-time")"
  say "   run $i: tolvane-check $(seconds_of "$run_dir.check-time") s, tolvane-compare $(seconds_of "$run_dir.compare-time") s"
done
pairs=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["comparisons"][0]["all"]["n"])' "$run_dir.json")
lines_one=$(($(wc -l < "$observed") - 3 - stations))
lines_two=$((lines_one + $(wc -l < "$model") - 3 - stations))
bytes_one=$(wc -c < "$observed")
bytes_two=$((bytes_one + $(wc -c < "$model")))
rm -rf "$run_dir" "$run_dir".*

wk=$(echo "$walls_check" | median); wm=$(echo "$walls_compare" | median)
rk=$(echo "$rss_check" | median); rm_=$(echo "$rss_compare" | median)
echo
echo "### tolvane-compare against tolvane-check: $stations stations x $records records (median of $runs runs)"
echo
echo "$pairs pairs."
echo
echo "| program | files read | wall s | data lines/s | MB/s | peak RSS MiB |"
echo "|---|---:|---:|---:|---:|---:|"
awk -v w="$wk" -v n="$lines_one" -v b="$bytes_one" -v r="$rk" 'BEGIN {
  printf "| tolvane-check | 1 | %.3f | %.0f | %.1f | %.1f |\n", w, n / w, b / w / 1e6, r / 1024 }'
awk -v w="$wm" -v n="$lines_two" -v b="$bytes_two" -v r="$rm_" 'BEGIN {
  printf "| tolvane-compare | 2 | %.3f | %.0f | %.1f | %.1f |\n", w, n / w, b / w / 1e6, r / 1024 }'
awk -v wk="$wk" -v wm="$wm" -v a="$lines_one" -v b="$lines_two" 'BEGIN {
  printf "\ntolvane-compare reads %.2fx the lines per second tolvane-check reads.\n", (b / wm) / (a / wk) }'
