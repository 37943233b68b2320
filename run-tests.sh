#!/usr/bin/env bash
# Builds every test binary and runs them all through CTest; arguments go to CTest (e.g. -L release).
# KESTO_SANITIZE=1 builds the sanitizer configuration instead (Tools/Setup/configure-build.sh:
# clang, AddressSanitizer and UBSan), where the fuzz drivers are libFuzzer targets replaying
# their corpora.
set -euo pipefail
cd "$(dirname "$0")"
Tools/Setup/install-packages.sh
if [ "${KESTO_SANITIZE:-0}" = "1" ]; then
  build_dir=$(Tools/Setup/configure-build.sh sanitize)
else
  build_dir=$(Tools/Setup/configure-build.sh release)
fi
# KESTO_BUILD_TARGET builds one target instead of all (CI's release run: kesto_release_tests).
cmake --build "$build_dir" ${KESTO_BUILD_TARGET:+--target "$KESTO_BUILD_TARGET"}
Tools/Setup/run-ctest.sh "$build_dir" "$@"
