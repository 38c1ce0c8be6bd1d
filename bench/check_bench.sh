#!/usr/bin/env bash
# tolvane-check's speed on the tool's own output: the default workload
# (bench/make_workload.py, 20 stations x 200000 records) converted once by
# tolvane, then checked; the same workload converted by tolvane for scale.
#
#   bench/check_bench.sh [STATIONS] [RECORDS]
#
# Reports data lines per second of each program (tolvane writes three data
# lines per record; tolvane-check reads them back) from the median wall time
# of RUNS runs (default 3), and each one's peak memory.
# Environment: RUNS, BUILD_DIR (default build-bench), SCRATCH (default
# scratch/bench, where run_bench.sh keeps its workloads too).
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
stations=${1:-${STATIONS:-20}}
records=${2:-${RECORDS:-200000}}
runs=${RUNS:-3}
build=${BUILD_DIR:-$top/build-bench}
scratch=${SCRATCH:-$top/scratch/bench}
outputs="hs_NDTolvane_NAVD88.IMEDS tp_NDTolvane_NAVD88.IMEDS watlev_NDTolvane_NAVD88.IMEDS"

say() { echo "$*" >&2; }

say "== building tolvane and tolvane-check (Release) in $build"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOLVANE_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target tolvane tolvane-check >/dev/null

. "$top/bench/workload.sh"
work=$(workload "$stations" "$records")

# seconds_of TIMEFILE: elapsed wall seconds of a /usr/bin/time -v report.
seconds_of() {
  awk '/Elapsed \(wall clock\)/ { n = split($NF, p, ":"); t = 0
       for (i = 1; i <= n; i++) t = t * 60 + p[i]; printf "%.3f", t }' "$1"
}
rss_of() { awk -F': ' '/Maximum resident set size/ { print $2 }' "$1"; }
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

run_dir=$scratch/check-run
walls_tool="" walls_check="" rss_tool="" rss_check=""
for i in $(seq 1 "$runs"); do
  rm -rf "$run_dir"; mkdir -p "$run_dir"
  ln -s "$work"/stations.txt "$work"/st*.dat "$run_dir"/
  (cd "$run_dir" && printf 'stations.txt\n' |
     /usr/bin/time -v -o "$run_dir.tool-time" "$build/tolvane" > /dev/null)
  status=0
  (cd "$run_dir" && /usr/bin/time -v -o "$run_dir.check-time" "$build/tolvane-check" \
     > "$run_dir.report") || status=$?
  if [ "$status" -ne 0 ]; then
    say "!! tolvane-check found something on the clean workload (status $status):"
    tail -n 20 "$run_dir.report" >&2; exit 1
  fi
  walls_tool+=" $(seconds_of "$run_dir.tool-time")"; rss_tool+=" $(rss_of "$run_dir.tool-time")"
  walls_check+=" $(seconds_of "$run_dir.check-time")"; rss_check+=" $(rss_of "$run_dir.check-time")"
  say "   run $i: tolvane $(seconds_of "$run_dir.tool-time") s, tolvane-check $(seconds_of "$run_dir.check-time") s"
done
lines=$(cd "$run_dir" && cat $outputs | wc -l)
data_lines=$((lines - 3 * (3 + stations)))
bytes=$(cd "$run_dir" && cat $outputs | wc -c)
rm -rf "$run_dir"

wt=$(echo "$walls_tool" | median); wc=$(echo "$walls_check" | median)
rt=$(echo "$rss_tool" | median); rc=$(echo "$rss_check" | median)
echo
echo "### tolvane-check on tolvane's output: $stations stations x $records records (median of $runs runs)"
echo
echo "$data_lines data lines in the three files, $(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1e6 }') MB; no findings."
echo
echo "| program | wall s | data lines/s | MB/s | peak RSS MiB |"
echo "|---|---:|---:|---:|---:|"
awk -v w="$wt" -v n="$data_lines" -v b="$bytes" -v r="$rt" 'BEGIN {
  printf "| tolvane (writes them) | %.3f | %.0f | %.1f | %.1f |\n", w, n / w, b / w / 1e6, r / 1024 }'
awk -v w="$wc" -v n="$data_lines" -v b="$bytes" -v r="$rc" 'BEGIN {
  printf "| tolvane-check (reads them) | %.3f | %.0f | %.1f | %.1f |\n", w, n / w, b / w / 1e6, r / 1024 }'
awk -v wt="$wt" -v wc="$wc" 'BEGIN { printf "\ntolvane-check takes %.2fx the time tolvane takes to write the files.\n", wc / wt }'
