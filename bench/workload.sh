# Sourced by the benchmark scripts, after they set $top and $scratch and
# define say().
#
# workload S R: prints the directory of the workload of S stations of R
# records under $scratch, generating it when missing or made by another
# version of the generator.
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
