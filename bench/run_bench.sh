#!/usr/bin/env bash
# End-to-end benchmark: the tool against the plain stdio converter
# (bench/baseline.c) on a generated workload, plus the tool's peak memory on
# small and huge workloads.
#
#   bench/run_bench.sh [speed|memory|all|profile] [STATIONS] [RECORDS]
#
# speed: tool and baseline on STATIONS x RECORDS (default 20 x 200000);
# memory: the tool's peak RSS on 1 x 2000, 1 x MEMORY_RECORDS, 2000 x 10 and
# 20000 x 10; all: both; profile: `perf record` of the tool on STATIONS x
# RECORDS (default 4 x 200000) and its top functions, by user/kernel space too.
#
# Environment: RUNS (timed runs per program, median reported; default 3),
# BUILD_DIR (default build-bench), SCRATCH (default scratch/bench),
# MEMORY_RECORDS (records of the huge memory workload; default 20000000),
# KEEP=1 keeps the output files of the last runs.
#
# Workloads are generated once under $SCRATCH and reused while the generator
# is unchanged. Every run starts in an empty directory holding links to the
# workload, with the list name piped on standard input.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-speed}
stations=${2:-${STATIONS:-20}}
records=${3:-${RECORDS:-200000}}
runs=${RUNS:-3}
build=${BUILD_DIR:-$top/build-bench}
scratch=${SCRATCH:-$top/scratch/bench}
memory_records=${MEMORY_RECORDS:-20000000}
outputs="hs_NDTolvane_NAVD88.IMEDS tp_NDTolvane_NAVD88.IMEDS watlev_NDTolvane_NAVD88.IMEDS"

case $mode in speed|memory|all|profile) ;; *)
  echo "usage: $0 [speed|memory|all|profile] [STATIONS] [RECORDS]" >&2; exit 2 ;;
esac
if [ "$mode" = profile ]; then
  stations=${2:-${STATIONS:-4}}
fi

say() { echo "$*" >&2; }

build_programs() {
  say "== building the tool (Release) in $build"
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOLVANE_TESTS=OFF >/dev/null
  cmake --build "$build" -j2 --target tolvane >/dev/null
  tool=$build/tolvane
  say "== building the baseline (cc -O2)"
  mkdir -p "$scratch"
  cc -O2 -o "$scratch/baseline" "$top/bench/baseline.c" -lm
  baseline=$scratch/baseline
}

# workload S R: prints the directory of that workload, generating it when
# missing or made by another version of the generator.
workload() {
  local dir=$scratch/w-$1x$2
  local stamp
  stamp=$(cksum < "$top/bench/make_workload.py")
  if [ "$(cat "$dir/.made-by" 2>/dev/null)" != "$stamp" ]; then
    say "== generating $1 stations x $2 records in $dir"
    rm -rf "$dir"
    python3 "$top/bench/make_workload.py" "$dir" --stations "$1" --records "$2"
    echo "$stamp" > "$dir/.made-by"
  fi
  echo "$dir"
}

# run_once PROGRAM WORKLOAD RUNDIR: one run in a fresh directory; sets
# last_wall and last_cpu (user + system, seconds) and last_rss (KiB).
run_once() {
  local prog=$1 work=$2 dir=$3
  rm -rf "$dir"
  mkdir -p "$dir"
  ln -s "$work"/stations.txt "$work"/st*.dat "$dir"/
  local status=0
  (cd "$dir" && printf 'stations.txt\n' |
     /usr/bin/time -v -o "$dir.time" "$prog" > "$dir.console") || status=$?
  if [ "$status" -ne 0 ]; then
    say "!! $prog failed with status $status in $dir"; cat "$dir.time" >&2; exit 1
  fi
  # The child's own elapsed time (10 ms steps): timing around the subshell
  # would add tens of milliseconds of process start-up on a busy machine.
  last_wall=$(awk '/Elapsed \(wall clock\)/ {
      n = split($NF, p, ":"); t = 0
      for (i = 1; i <= n; i++) t = t * 60 + p[i]
      printf "%.3f", t }' "$dir.time")
  last_rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$dir.time")
  last_cpu=$(awk -F': ' '/(User|System) time \(seconds\)/ { t += $2 } END { printf "%.3f", t }' "$dir.time")
}

median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

bytes_of() { cat "$@" | wc -c; }

speed_mode() {
  local work
  work=$(workload "$stations" "$records")
  local in_bytes nrec
  in_bytes=$(bytes_of "$work"/stations.txt "$work"/st*.dat)
  nrec=$((stations * records))
  local walls_tool="" walls_base="" cpus_tool="" cpus_base="" rss_tool="" rss_base="" i
  for i in $(seq 1 "$runs"); do
    for who in tool base; do
      local prog=$tool
      [ $who = base ] && prog=$baseline
      run_once "$prog" "$work" "$scratch/run-$who"
      say "   run $i $who: ${last_wall} s wall, ${last_cpu} s cpu, ${last_rss} KiB"
      if [ $who = tool ]; then
        walls_tool+=" $last_wall"; cpus_tool+=" $last_cpu"; rss_tool+=" $last_rss"
      else
        walls_base+=" $last_wall"; cpus_base+=" $last_cpu"; rss_base+=" $last_rss"
      fi
    done
    if [ "$i" -eq 1 ]; then
      local f same=yes
      for f in $outputs; do
        cmp "$scratch/run-tool/$f" "$scratch/run-base/$f" >&2 || same=no
      done
      cmp -s "$scratch/run-tool.console" "$scratch/run-base.console" || same="$same (console differs)"
      out_bytes=$(cd "$scratch/run-tool" && bytes_of $outputs)
      identical=$same
    fi
  done
  [ "${KEEP:-0}" = 1 ] || rm -rf "$scratch/run-tool" "$scratch/run-base"

  local wt wb ct cb rt rb
  wt=$(echo "$walls_tool" | median); wb=$(echo "$walls_base" | median)
  ct=$(echo "$cpus_tool" | median); cb=$(echo "$cpus_base" | median)
  rt=$(echo "$rss_tool" | median); rb=$(echo "$rss_base" | median)
  echo
  echo "### Tool vs baseline: $stations stations x $records records ($nrec records, median of $runs runs)"
  echo
  echo "Output files byte-identical to the baseline's: **$identical**"
  echo
  echo "| program | wall s | records/s | input MB/s | output MB/s | CPU s (user+sys) | peak RSS MiB |"
  echo "|---|---:|---:|---:|---:|---:|---:|"
  for who in tool baseline; do
    local w=$wt c=$ct r=$rt
    [ $who = baseline ] && { w=$wb; c=$cb; r=$rb; }
    awk -v who="$who" -v w="$w" -v c="$c" -v n="$nrec" -v ib="$in_bytes" -v ob="$out_bytes" -v r="$r" 'BEGIN {
      printf "| %s | %.3f | %.0f | %.1f | %.1f | %.3f | %.1f |\n", who, w, n / w, ib / w / 1e6, ob / w / 1e6, c, r / 1024 }'
  done
  awk -v wt="$wt" -v wb="$wb" -v ct="$ct" -v cb="$cb" 'BEGIN {
    printf "\nRatio tool/baseline in records/s: **%.2fx** (by CPU time: %.2fx)\n", wb / wt, (ct > 0 ? cb / ct : 0) }'
  awk -v ib="$in_bytes" -v ob="$out_bytes" 'BEGIN { printf "(input %.1f MB, output %.1f MB; MB = 10^6 bytes)\n", ib / 1e6, ob / 1e6 }'
}

memory_mode() {
  echo
  echo "### Peak resident memory of the tool (one run each)"
  echo
  echo "| workload | records | wall s | records/s | peak RSS MiB | baseline peak RSS MiB |"
  echo "|---|---:|---:|---:|---:|---:|"
  local shape s r work
  for shape in "1 2000" "1 $memory_records" "2000 10" "20000 10"; do
    set -- $shape
    s=$1 r=$2
    work=$(workload "$s" "$r")
    run_once "$tool" "$work" "$scratch/mem-tool"
    local wall=$last_wall rss=$last_rss
    run_once "$baseline" "$work" "$scratch/mem-base"
    local brss=$last_rss
    rm -rf "$scratch/mem-tool" "$scratch/mem-base"
    awk -v s="$s" -v r="$r" -v w="$wall" -v rss="$rss" -v b="$brss" 'BEGIN {
      n = s * r
      printf "| %d x %d | %d | %.3f | %.0f | %.1f | %.1f |\n", s, r, n, w, (w > 0 ? n / w : 0), rss / 1024, b / 1024 }'
  done
}

profile_mode() {
  local work dir=$scratch/prof-tool
  work=$(workload "$stations" "$records")
  rm -rf "$dir"; mkdir -p "$dir"
  ln -s "$work"/stations.txt "$work"/st*.dat "$dir"/
  (cd "$dir" && printf 'stations.txt\n' |
     perf record -q -F 4000 -o "$scratch/perf.data" "$tool" > /dev/null)
  rm -rf "$dir"
  echo
  echo "### Where the tool spends its time: $stations stations x $records records (perf, cycles)"
  echo
  echo '```'
  perf report -i "$scratch/perf.data" --no-children --sort dso --stdio 2>/dev/null |
    grep -v '^#' | grep . | head -8
  echo
  perf report -i "$scratch/perf.data" --no-children --sort symbol --stdio 2>/dev/null |
    grep -v '^#' | grep . | sed 's/ *- *- *$//' | head -${TOP:-30}
  echo '```'
}

build_programs
case $mode in
  speed) speed_mode ;;
  memory) memory_mode ;;
  all) speed_mode; memory_mode ;;
  profile) profile_mode ;;
esac
