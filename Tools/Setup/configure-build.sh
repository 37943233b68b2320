#!/usr/bin/env bash
# Configures one of the two build trees the scripts use; prints the tree's folder.
# release: RelWithDebInfo at -O2 without debug information, the tree ./run-player.sh and
#   ./run-tests.sh share (so building one leaves the other little to do).
# sanitize: AddressSanitizer and UBSan with clang 19, whose leak checker reads a thread's dynamic
#   thread-local blocks from its allocator (clang 14's guessed at a header in front of a block 16
#   bytes into a page and faulted on one there). -O1 with line tables only: a third of -O0's run
#   time where drawing and sound synthesis run per pixel and sample, and stack traces keep file
#   and line; asserts stay on.
# usage: configure-build.sh release|sanitize
set -euo pipefail
cd "$(dirname "$0")/../.."
case "${1:-}" in
  release)
    build_dir=build/release
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g0 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g0 -DNDEBUG" >/dev/null
    ;;
  sanitize)
    build_dir=build/sanitize
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTO_SANITIZE=ON -DKESTO_BUILD_BENCHMARKS=OFF \
      -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19 \
      "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only" "-DCMAKE_C_FLAGS_DEBUG=-O1 -gline-tables-only" >/dev/null
    ;;
  *)
    echo "usage: $0 release|sanitize" >&2
    exit 2
    ;;
esac
echo "$build_dir"
