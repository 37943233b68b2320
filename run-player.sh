#!/usr/bin/env bash
# Builds and runs the player (headless when there is no display).
set -euo pipefail
cd "$(dirname "$0")"
Tools/Setup/install-packages.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTO_BUILD_TESTS=OFF -DKESTO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/release --target kesto-player kesto-data
exec build/release/Classes/kesto-player "$@"
