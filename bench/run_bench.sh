#!/usr/bin/env bash
# End-to-end benchmark: the tool against the plain stdio converter
# (bench/baseline.c) on a generated workload, plus the tool's peak memory on
# small and huge workloads.
#
#   bench/run_bench.sh [speed|memory|all|profile|forms|instructions] [STATIONS] [RECORDS]
#
# speed: tool, baseline and the cat floor on STATIONS x RECORDS (default
# 20 x 200000), each in a fresh directory and replacing its earlier files;
# memory: the tool's peak RSS on 1 x 2000, 1 x MEMORY_RECORDS, 2000 x 10 and
# 20000 x 10; all: both; profile: `perf record` of the tool on STATIONS x
# RECORDS (default 4 x 200000) and its top functions, by user/kernel space too;
# forms: per form of record (make_workload.py --form), the instructions per
# record of both threads together (callgrind, 1 x 20000), then the speed
# table of STATIONS x RECORDS in that form; instructions: the first half alone.
#
# Environment: RUNS (timed runs per program and case, median reported; default 5),
# FORMS (the forms of the forms and instructions modes; default quoted to
# crlf, and for instructions also padded and left),
# BUILD_DIR (default build-bench), SCRATCH (default scratch/bench),
# MEMORY_RECORDS (records of the huge memory workload; default 20000000),
# KEEP=1 keeps the output files of the last runs.
#
# Workloads are generated once under $SCRATCH and reused while the generator
# is unchanged. A fresh run starts in an empty directory holding links to the
# workload, a replacing run in the directory of the same program's previous
# run; the list name is piped on standard input.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-speed}
stations=${2:-${STATIONS:-20}}
records=${3:-${RECORDS:-200000}}
runs=${RUNS:-5}
build=${BUILD_DIR:-$top/build-bench}
scratch=${SCRATCH:-$top/scratch/bench}
memory_records=${MEMORY_RECORDS:-20000000}
outputs="hs_NDTolvane_NAVD88.IMEDS tp_NDTolvane_NAVD88.IMEDS watlev_NDTolvane_NAVD88.IMEDS"

case $mode in speed|memory|all|profile|forms|instructions) ;; *)
  echo "usage: $0 [speed|memory|all|profile|forms|instructions] [STATIONS] [RECORDS]" >&2; exit 2 ;;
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

. "$top/bench/workload.sh"

# prepare_dir WORKLOAD RUNDIR CASE: a fresh directory holding links to the
# workload, or (CASE replace) the directory of the last run of the same
# program, whose output files are then replaced.
prepare_dir() {
  local work=$1 dir=$2 case=$3
  if [ "$case" = replace ] && [ -f "$dir/watlev_NDTolvane_NAVD88.IMEDS" ]; then
    return
  fi
  rm -rf "$dir"
  mkdir -p "$dir"
  ln -s "$work"/stations.txt "$work"/st*.dat "$dir"/
}

# run_once PROGRAM WORKLOAD RUNDIR [CASE]: one run (CASE fresh, the default,
# or replace); sets last_wall and last_cpu (user + system, seconds) and
# last_rss (KiB). PROGRAM "cat" is the floor: cat reads the list and the data
# files and writes the bytes of the tool's three files (kept in $reference)
# to the same names, so it moves at least the bytes the tool moves.
run_once() {
  local prog=$1 work=$2 dir=$3 case=${4:-fresh}
  prepare_dir "$work" "$dir" "$case"
  # Earlier runs' output goes to the disk first: otherwise each run pays for
  # the write-back of the run before it, which in the interleaved order is
  # another program's.
  sync
  local status=0
  if [ "$prog" = cat ]; then
    (cd "$dir" && /usr/bin/time -v -o "$dir.time" sh -c '
       cat stations.txt st*.dat > /dev/null &&
       cat "$1/hs_NDTolvane_NAVD88.IMEDS" > hs_NDTolvane_NAVD88.IMEDS &&
       cat "$1/tp_NDTolvane_NAVD88.IMEDS" > tp_NDTolvane_NAVD88.IMEDS &&
       cat "$1/watlev_NDTolvane_NAVD88.IMEDS" > watlev_NDTolvane_NAVD88.IMEDS' \
       sh "$reference" > "$dir.console") || status=$?
  else
    (cd "$dir" && printf 'stations.txt\n' |
       /usr/bin/time -v -o "$dir.time" "$prog" > "$dir.console") || status=$?
  fi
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

# Both cases in one interleaved run: per round, each program in a fresh
# directory and then replacing the files of its previous run, so a drift of
# the machine's speed touches all of them alike.
speed_mode() {
  local work
  work=$(workload "$stations" "$records" "${1:-quoted}")
  local in_bytes nrec
  in_bytes=$(bytes_of "$work"/stations.txt "$work"/st*.dat)
  nrec=$((stations * records))
  rm -rf "$scratch"/run-*-fresh "$scratch"/run-*-replace  # another form's links
  reference=$scratch/reference
  say "== reference output (untimed run of the tool)"
  run_once "$tool" "$work" "$reference"
  out_bytes=$(cd "$reference" && bytes_of $outputs)
  identical=yes
  declare -A walls cpus rsss
  local i case who
  for i in $(seq 1 "$runs"); do
    for case in fresh replace; do
      for who in tool base cat; do
        local prog=$tool
        [ $who = base ] && prog=$baseline
        [ $who = cat ] && prog=cat
        local dir=$scratch/run-$who-$case
        # The replacing case needs an earlier run's files: made untimed once.
        if [ $case = replace ] && [ ! -f "$dir/watlev_NDTolvane_NAVD88.IMEDS" ]; then
          run_once "$prog" "$work" "$dir" fresh
        fi
        run_once "$prog" "$work" "$dir" "$case"
        say "   run $i $case $who: ${last_wall} s wall, ${last_cpu} s cpu, ${last_rss} KiB"
        walls[$who-$case]+=" $last_wall"; cpus[$who-$case]+=" $last_cpu"; rsss[$who-$case]+=" $last_rss"
        if [ "$i" -eq 1 ] && [ $who != cat ]; then
          local f
          for f in $outputs; do
            cmp "$reference/$f" "$dir/$f" >&2 || identical=no
          done
          cmp -s "$reference.console" "$dir.console" || identical="$identical (console differs)"
        fi
      done
    done
  done
  [ "${KEEP:-0}" = 1 ] || rm -rf "$scratch"/run-*-fresh "$scratch"/run-*-replace "$reference"

  echo
  echo "### Tool, stdio baseline and cat floor: $stations stations x $records records in the ${1:-quoted} form ($nrec records, median of $runs interleaved runs)"
  echo
  echo "Output files byte-identical between tool and baseline, in both cases: **$identical**"
  echo
  echo "| case | program | wall s | records/s | input MB/s | output MB/s | CPU s (user+sys) | peak RSS MiB |"
  echo "|---|---|---:|---:|---:|---:|---:|---:|"
  declare -A wall cpu
  for case in fresh replace; do
    for who in tool base cat; do
      local w c r name=$who
      w=$(echo "${walls[$who-$case]}" | median)
      c=$(echo "${cpus[$who-$case]}" | median)
      r=$(echo "${rsss[$who-$case]}" | median)
      wall[$who-$case]=$w; cpu[$who-$case]=$c
      [ $who = base ] && name=baseline
      [ $who = cat ] && name="cat floor"
      awk -v cs="$case" -v who="$name" -v w="$w" -v c="$c" -v n="$nrec" -v ib="$in_bytes" -v ob="$out_bytes" -v r="$r" 'BEGIN {
        printf "| %s | %s | %.3f | %.0f | %.1f | %.1f | %.3f | %.1f |\n", cs, who, w, n / w, ib / w / 1e6, ob / w / 1e6, c, r / 1024 }'
    done
  done
  echo
  echo "| case | baseline / tool (wall) | baseline / tool (CPU) | tool / cat floor (wall) |"
  echo "|---|---:|---:|---:|"
  for case in fresh replace; do
    awk -v cs="$case" -v wt="${wall[tool-$case]}" -v wb="${wall[base-$case]}" -v wc="${wall[cat-$case]}" \
        -v ct="${cpu[tool-$case]}" -v cb="${cpu[base-$case]}" 'BEGIN {
      printf "| %s | **%.2fx** | %.2fx | **%.2fx** |\n", cs, wb / wt, (ct > 0 ? cb / ct : 0), (wc > 0 ? wt / wc : 0) }'
  done
  echo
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

# Instructions per record of one station of 20,000 records in FORM, both
# threads together (callgrind counts every thread), start-up included, then
# those of the run's own thread (reading, and start-up) and of the writing
# thread: "total | reading | writing".
instructions_per_record() {
  local form=$1 n=20000 work dir=$scratch/ir-$1
  work=$(workload 1 $n "$form")
  rm -rf "$dir"; mkdir -p "$dir"
  ln -s "$work"/stations.txt "$work"/st*.dat "$dir"/
  (cd "$dir" && printf 'stations.txt\n' |
     valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$dir/callgrind.out" \
       "$tool" > /dev/null 2>&1)
  awk -v n=$n '
    FNR == 1 { file++ }
    /^(summary|totals):/ { t[file] = $2 }
    END { printf "%.0f | %.0f | %.0f", (t[1] + t[2]) / n, t[1] / n, t[2] / n }' \
    "$dir"/callgrind.out-01 "$dir"/callgrind.out-02
  rm -rf "$dir"
}

forms=${FORMS:-quoted unquoted aligned comma tab semicolon crlf}

instructions_mode() {
  local form
  echo
  echo "### Instructions per record, per form (callgrind, 1 station x 20000 records)"
  echo
  echo "| form | both threads | reading thread | writing thread |"
  echo "|---|---:|---:|---:|"
  for form in ${FORMS:-$forms padded left}; do
    echo "| $form | $(instructions_per_record "$form") |"
  done
}

forms_mode() {
  local form
  instructions_mode
  for form in $forms; do speed_mode "$form"; done
}

build_programs
case $mode in
  speed) speed_mode ;;
  memory) memory_mode ;;
  all) speed_mode; memory_mode ;;
  profile) profile_mode ;;
  forms) forms_mode ;;
  instructions) instructions_mode ;;
esac
