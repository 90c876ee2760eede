#!/bin/sh
# A copied run folder starts on its own: the program and its libraries find each other
# through their run path ($ORIGIN), never through the build tree.
set -eu
bin=$(cd "$(dirname "$1")" && pwd)
copy=$(mktemp -d /tmp/quorel-moved-XXXXXX)
trap 'rm -rf "$copy"' EXIT
for item in "$bin"/*; do
  case $(basename "$item") in
    *_tests | bench_*) ;;
    *) cp -a "$item" "$copy/" ;;
  esac
done
unset LD_LIBRARY_PATH

# Every library of ours comes from the copy.
LD_TRACE_LOADED_OBJECTS=1 "$copy/quorel" >"$copy/loaded.txt"
grep -q "libmodelgate.so => $copy/libmodelgate.so" "$copy/loaded.txt"
if grep -q "$bin/" "$copy/loaded.txt"; then
  echo "loads from the build tree:" >&2
  grep "$bin/" "$copy/loaded.txt" >&2
  exit 1
fi

# And it starts: still running when stopped after a few seconds.
rc=0
HOME=$copy XDG_RUNTIME_DIR=$copy QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
  timeout 4 "$copy/quorel" >/dev/null 2>"$copy/stderr.txt" || rc=$?
if [ "$rc" -ne 124 ]; then
  echo "the moved program ended with $rc" >&2
  cat "$copy/stderr.txt" >&2
  exit 1
fi
