#!/usr/bin/env bash
# Runs every benchmark binary of a Release build at full size, one after the other. The
# ones that draw (quorel_bench ... GL) run on one Xvfb started here, the rest offscreen.
set -euo pipefail
build=${1:?build folder}
shift || true
gl_benches=" bench_cutting bench_toolpath "

runtime=$(mktemp -d /tmp/quorel-xdg-XXXXXX)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
display=99
while [[ -e /tmp/.X${display}-lock ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$runtime"' EXIT
for _ in $(seq 1 100); do
  [[ -e /tmp/.X11-unix/X${display} ]] && break
  sleep 0.05
done

status=0
for b in "$build"/bin/bench_*; do
  [[ -x $b ]] || continue
  name=$(basename "$b")
  echo "== $name"
  if [[ $gl_benches == *" $name "* ]]; then
    DISPLAY=:$display QT_QPA_PLATFORM=xcb "$b" "$@" || status=1
  else
    QT_QPA_PLATFORM=offscreen "$b" "$@" || status=1
  fi
done
exit $status
