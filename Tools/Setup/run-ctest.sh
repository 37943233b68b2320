#!/usr/bin/env bash
# Runs every test of a build through CTest. When tests fail, prints why (failed-tests-summary.sh).
# A test whose only fault was the leak checker's own crash at exit is run once more: that crash
# is the checker's (its tracer misreading a thread-local block; it depends on where the heap
# happens to place one), not a finding about the program. Any report of the checks themselves, a
# leak found, or a second failure keeps the run failed.
# usage: run-ctest.sh BUILD_DIR
set -uo pipefail
build_dir="$1"
here="$(cd "$(dirname "$0")" && pwd)"
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" && exit 0

checker_faults="$(mktemp)"
trap 'rm -f "$checker_faults"' EXIT
"$here/failed-tests-summary.sh" "$build_dir" "$checker_faults"
failed_list="$build_dir/Testing/Temporary/LastTestsFailed.log"
failed_count=$(cat "$failed_list" 2>/dev/null | grep -c . || true)
fault_count=$(grep -c . "$checker_faults")
if [ "$fault_count" -eq 0 ] || [ "$fault_count" -ne "$failed_count" ]; then
  exit 1
fi
names=$(paste -sd'|' "$checker_faults")
echo "== The leak checker itself crashed at exit in: ${names//|/, }; running those tests once more"
ctest --test-dir "$build_dir" --output-on-failure -R "^(${names})\$" && exit 0
"$here/failed-tests-summary.sh" "$build_dir"
exit 1
