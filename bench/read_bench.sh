#!/usr/bin/env bash
# The readers' speed: tolvane-check and tolvane-compare against the `cat`
# floor and a pandas peer, per workload; their instructions per data line per
# layout; their memory on one long station. See bench/read_table.py.
#
#   bench/read_bench.sh [table|instructions|memory|all]
#
# Environment: BUILD_DIR (default build-bench), SCRATCH (default
# scratch/bench), RUNS (rounds of the table, default 5), PEER=0 (no pandas
# peer), CPUS (the two processors to run on), PYTHON (one with pandas,
# default /usr/bin/python3).
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
what=${1:-table}
build=${BUILD_DIR:-$top/build-bench}
scratch=${SCRATCH:-$top/scratch/bench}
python=${PYTHON:-/usr/bin/python3}

echo "== building tolvane-check, tolvane-compare and imeds_read (Release) in $build" >&2
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOLVANE_TESTS=OFF -DTOLVANE_BENCH=ON \
  >/dev/null
cmake --build "$build" -j2 --target tolvane-check tolvane-compare imeds_read >/dev/null

case $what in
  table|instructions|memory) "$python" "$top/bench/read_table.py" "$build" "$scratch" "$what" ;;
  all)
    for part in table instructions memory; do
      "$python" "$top/bench/read_table.py" "$build" "$scratch" "$part"
      echo
    done ;;
  *) echo "usage: bench/read_bench.sh [table|instructions|memory|all]" >&2; exit 2 ;;
esac
