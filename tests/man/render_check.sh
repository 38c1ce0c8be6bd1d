#!/bin/sh
# Checks manual pages: each renders with groff's every warning on and none
# given, carries the project's version, and has the sections a reader
# looks for.
# Usage: render_check.sh VERSION PAGE...
set -u
version=$1
shift
status=0
for page in "$@"; do
  warnings=$(groff -man -ww -z "$page" 2>&1)
  if [ -n "$warnings" ]; then
    printf '%s: groff warns:\n%s\n' "$page" "$warnings"
    status=1
  fi
  if ! head -n 1 "$page" | grep -q "\"[a-z-]* $version\""; then
    printf '%s: title line does not carry version %s\n' "$page" "$version"
    status=1
  fi
  for section in NAME SYNOPSIS DESCRIPTION 'SEE ALSO' 'DIAGNOSTICS\|EXIT STATUS'; do
    if ! grep -q "^\.SH \"\{0,1\}\($section\)\"\{0,1\}$" "$page"; then
      printf '%s: no section %s\n' "$page" "$section"
      status=1
    fi
  done
done
[ "$status" -eq 0 ] && echo "$# manual page(s) render cleanly"
exit "$status"
