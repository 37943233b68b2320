#!/usr/bin/env bash
# Runs a test program many times in a row, each run in a new shuffled order, while one busy loop
# per core keeps the machine loaded: tests that wait on threads or on the collector show here
# whether they depend on timing. Stops at the first failing run and prints its seed.
# usage: run-under-load.sh RUNS PROGRAM [GTEST_ARGS...]
set -uo pipefail
runs="$1"
program="$2"
shift 2
loops=()
for _ in $(seq "$(nproc)"); do
  ( while :; do :; done ) &
  loops+=("$!")
done
trap 'kill "${loops[@]}" 2>/dev/null' EXIT
for run in $(seq "$runs"); do
  seed=$(( (RANDOM << 15 | RANDOM) % 99991 + 1 ))
  if ! "$program" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 "$@" >/tmp/run-under-load.$$.log 2>&1; then
    cat /tmp/run-under-load.$$.log
    echo "$(basename "$program"): run $run of $runs failed with --gtest_random_seed=$seed"
    rm -f /tmp/run-under-load.$$.log
    exit 1
  fi
done
rm -f /tmp/run-under-load.$$.log
echo "$(basename "$program"): $runs runs passed under load"
