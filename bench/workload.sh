# Sourced by the benchmark scripts, after they set $top and $scratch and
# define say().
#
# workload S R [FORM]: prints the directory of the workload of S stations of R
# records (in FORM, make_workload.py --form; default quoted) under $scratch,
# generating it when missing or made by another version of the generator.
workload() {
  local form=${3:-quoted}
  local dir=$scratch/w-$1x$2
  [ "$form" = quoted ] || dir=$dir-$form
  local stamp
  stamp=$(cksum < "$top/bench/make_workload.py")
  if [ "$(cat "$dir/.made-by" 2>/dev/null)" != "$stamp" ]; then
    say "== generating $1 stations x $2 records in $dir"
    rm -rf "$dir"
    python3 "$top/bench/make_workload.py" "$dir" --stations "$1" --records "$2" --form "$form"
    echo "$stamp" > "$dir/.made-by"
  fi
  echo "$dir"
}
