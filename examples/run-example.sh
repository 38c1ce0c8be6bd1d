#!/bin/sh
# Converts the bundled example in a scratch directory and shows the console
# dialogue and the start of each output file.
# Usage: examples/run-example.sh [path to the built tolvane]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
tool=$(cd "$(dirname "${1:-$top/build/tolvane}")" && pwd)/$(basename "${1:-$top/build/tolvane}")
scratch=$top/scratch/example
rm -rf "$scratch"
mkdir -p "$scratch"
cp -R "$top/examples/stations.txt" "$top/examples/data" "$scratch/"
cd "$scratch"
echo "\$ tolvane            (answering: stations.txt)"
status=0
printf 'stations.txt\n' | "$tool" || status=$?
echo "[exit status $status]"
for f in hs_NDTolvane_NAVD88.IMEDS tp_NDTolvane_NAVD88.IMEDS watlev_NDTolvane_NAVD88.IMEDS; do
  [ -f "$f" ] || continue
  echo
  echo "== $scratch/$f ($(wc -l < "$f") lines), first 6 lines:"
  head -n 6 "$f" | tr -d '\r'
done
exit "$status"
