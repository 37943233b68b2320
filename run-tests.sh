#!/usr/bin/env bash
# Builds every test binary and runs them all through CTest.
# KESTO_SANITIZE=1 builds a Debug configuration with AddressSanitizer and UBSan instead, with
# clang, so that the fuzz drivers are built as libFuzzer targets and replay their corpora.
set -euo pipefail
cd "$(dirname "$0")"
Tools/Setup/install-packages.sh
if [ "${KESTO_SANITIZE:-0}" = "1" ]; then
  build_dir=build/sanitize
  export LSAN_OPTIONS="suppressions=$PWD/Tools/Setup/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTO_SANITIZE=ON -DKESTO_BUILD_BENCHMARKS=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
else
  # The tree ./run-player.sh builds too.
  build_dir=build/release
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build_dir"
Tools/Setup/run-ctest.sh "$build_dir"
