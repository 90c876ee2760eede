#!/usr/bin/env bash
# Runs CTest in a build folder: widget tests on Qt's offscreen platform, GL tests under
# one Xvfb started here and stopped on exit. Extra arguments go to ctest.
set -euo pipefail
build=${1:?build folder}
shift || true
root=$(cd "$(dirname "$0")/.." && pwd)

runtime=$(mktemp -d /tmp/quorel-xdg-XXXXXX)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
# use_tls=0: the leak check's scan of threads' TLS blocks faulted now and then in the GL
# driver's threads ("Tracer caught signal 11" after tests that passed). Without it the check
# reports more, never less: what only a thread's TLS holds counts as leaked.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0:use_tls=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=1"
export TSAN_OPTIONS="suppressions=$root/scripts/tsan.supp"

# Pick a free display number and start one Xvfb for every GL test. Without -noreset the
# server resets whenever its last client leaves, and a test connecting meanwhile is refused.
display=99
while [[ -e /tmp/.X${display}-lock ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$runtime"' EXIT
for _ in $(seq 1 100); do
  [[ -e /tmp/.X11-unix/X${display} ]] && break
  sleep 0.05
done
export DISPLAY=:$display

jobs=${CTEST_JOBS:-$(nproc)}
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
