#!/usr/bin/env bash
# Runs each fuzz target of a QUOREL_FUZZ build for a given number of seconds, one after
# another, and prints the runs each made. Usage: run-fuzz.sh <build> <seconds> [target...]
# A target's working corpus grows in <build>/corpus/<target> (seeded from fuzz/<target>/seeds
# and regressions); an input that fails lands in <build>/findings/<target>/ and the script
# ends non-zero. Extra libFuzzer options of a target come from fuzz/<target>/options.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?build folder}
seconds=${2:-60}
shift 2 || true
targets=("$@")
if ((${#targets[@]} == 0)); then
  for dir in "$root"/fuzz/*/; do
    name=$(basename "$dir")
    [[ -x $build/bin/fuzz_$name ]] && targets+=("$name")
  done
fi

failed=0
printf '%-18s %12s %8s %s\n' target runs seconds result
for name in "${targets[@]}"; do
  corpus=$build/corpus/$name
  findings=$build/findings/$name
  mkdir -p "$corpus" "$findings"
  options=()
  [[ -f $root/fuzz/$name/options ]] && read -r -a options < "$root/fuzz/$name/options"
  log=$build/fuzz-$name.log
  "$build/bin/fuzz_$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "${options[@]}" "$corpus" "$root/fuzz/$name/seeds" "$root/fuzz/$name/regressions" \
    > "$log" 2>&1
  status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  time=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  result="0 findings"
  if ((status != 0)) || compgen -G "$findings/*" > /dev/null; then
    result="FINDING (see $log, $findings)"
    failed=1
  fi
  printf '%-18s %12s %8s %s\n' "$name" "${runs:-?}" "$seconds" "$result"
done
exit $failed
