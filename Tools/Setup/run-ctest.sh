#!/usr/bin/env bash
# Runs the tests of a build through CTest, one process per core; further arguments go to CTest
# (labels to choose the tests). When tests fail, prints why (failed-tests-summary.sh).
# usage: run-ctest.sh BUILD_DIR [CTEST_ARGS...]
set -uo pipefail
build_dir="$1"
shift
here="$(cd "$(dirname "$0")" && pwd)"
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" "$@" && exit 0
"$here/failed-tests-summary.sh" "$build_dir"
exit 1
