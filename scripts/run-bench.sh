#!/usr/bin/env bash
# Runs every benchmark binary of a Release build at full size, one after the other.
set -euo pipefail
build=${1:?build folder}
shift || true
export QT_QPA_PLATFORM=offscreen
status=0
for b in "$build"/bin/bench_*; do
  [[ -x $b ]] || continue
  echo "== $(basename "$b")"
  "$b" "$@" || status=1
done
exit $status
