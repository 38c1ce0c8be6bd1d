#!/bin/sh
# Imports the bundled downloads (examples/downloads/, made by
# make-downloads.py) in a scratch directory, checks the files and compares the
# water levels with the example's model.
# Usage: examples/run-import-example.sh [directory of the built or installed programs]
#        [examples directory, default the one beside this script]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:-$here/../build}" && pwd)
examples=$(cd "${2:-$here}" && pwd)
scratch=${TMPDIR:-/tmp}/tolvane-import-example.$$
mkdir -p "$scratch"
trap 'rm -rf "$scratch"' EXIT
cp -R "$examples/downloads" "$examples/model" "$scratch/"
cd "$scratch"
# Each command shown and run; the checker's status 1 (findings) is expected,
# any other failure ends the script with it.
run() {
  echo "\$ $*"
  status=0
  "$@" || status=$?
  echo "[exit status $status]"
  if [ "$status" -ne 0 ] && ! { [ "$status" -eq 1 ] && [ "$1" = "$bin/tolvane-check" ]; }; then
    exit "$status"
  fi
}
run "$bin/tolvane-import" --datum NAVD88 --station-table downloads/gauges.csv \
  downloads/CO-OPS_8720218_wl.csv downloads/8670870_wl.json downloads/CO-OPS_8665530_hourly.csv
run "$bin/tolvane-import" --station-table downloads/gauges.csv downloads/41112.txt \
  downloads/erddap_41008.csv
run "$bin/tolvane-check" watlev_NOAA_NAVD88.IMEDS
run "$bin/tolvane-compare" --match-within 8 --tolerance 0.15 watlev_NOAA_NAVD88.IMEDS \
  model/watlev_model.IMEDS
