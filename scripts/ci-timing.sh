#!/usr/bin/env bash
# Times CI as it runs: clones the repository into a fresh temporary folder and runs .ci/run
# there under /usr/bin/time -v, then prints the wall time, the CPU time and the compiler
# cache's statistics of that run.
#
#   scripts/ci-timing.sh [--cores LIST] [--ccache-dir DIR] [--keep] [REV]
#
#   --cores 0,1       run on those CPUs only (taskset), as a two-core machine would
#   --ccache-dir DIR  the compiler cache to use (an empty folder: a run from nothing);
#                     default: the shared cache, $HOME/.cache/quorel-ccache
#   --keep            keep the clone (its build trees, the log) instead of removing it
#   REV               what to clone (default: HEAD of this repository)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cores=""
cache_dir=${CCACHE_DIR:-$HOME/.cache/quorel-ccache}
keep=0
rev=HEAD
while (($#)); do
  case $1 in
    --cores) cores=$2; shift 2 ;;
    --ccache-dir) cache_dir=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
    *) rev=$1; shift ;;
  esac
done

work=$(mktemp -d /tmp/quorel-ci-XXXXXX)
if ((keep == 0)); then
  trap 'rm -rf "$work"' EXIT
fi
git clone -q --no-hardlinks "$root" "$work/quorel"
git -C "$work/quorel" checkout -q --detach "$rev"
mkdir -p "$cache_dir"

# CI's environment: the clone's own folder is the cache's base; the statistics start at zero.
export CCACHE_DIR=$cache_dir
unset CCACHE_BASEDIR CCACHE_NOHASHDIR
ccache -z >/dev/null
run=(/usr/bin/time -v -o "$work/time.txt" env CI=true bash .ci/run)
if [[ -n $cores ]]; then
  run=(taskset -c "$cores" "${run[@]}")
fi
echo "== .ci/run of $(git -C "$work/quorel" log -1 --format='%h %s' | cut -c1-72) in $work/quorel"
echo "   cores: ${cores:-all $(nproc)}; compiler cache: $cache_dir; log: $work/ci.log"
status=0
(cd "$work/quorel" && "${run[@]}" </dev/null >"$work/ci.log" 2>&1) || status=$?

grep -E '^[0-9]+% tests passed|tests? failed out of|Total Test time' "$work/ci.log" || true
grep -E 'Elapsed \(wall clock\)|User time|System time|Maximum resident' "$work/time.txt"
awk -F': ' '/User time/ {u = $2} /System time/ {s = $2}
  END {printf "\tCPU minutes (user + system): %.1f\n", (u + s) / 60}' "$work/time.txt"
ccache -s
echo "== .ci/run exit status: $status"
exit $status
