#!/usr/bin/env bash
# Replays one driver's corpus through a kesto-fuzz built with clang's coverage instrumentation
# (README.md says how) and reports the coverage of the sources under the given folders.
# usage: coverage.sh BUILD_DIR DRIVER [SOURCE_FOLDER...]
set -euo pipefail
build_dir="$1"
driver="$2"
shift 2
here="$(cd "$(dirname "$0")" && pwd)"
program="$build_dir/Tools/Fuzz/kesto-fuzz"
profile_dir="$(mktemp -d)"
trap 'rm -rf "$profile_dir"' EXIT
LLVM_PROFILE_FILE="$profile_dir/replay.profraw" KESTO_FUZZ_DRIVER="$driver" "$program" "$here/corpus/$driver" >/dev/null
llvm-profdata-19 merge -sparse "$profile_dir/replay.profraw" -o "$profile_dir/replay.profdata"
sources=()
for folder in "$@"; do
  sources+=("$here/../../$folder")
done
llvm-cov-19 report "$program" -instr-profile="$profile_dir/replay.profdata" "${sources[@]}"
