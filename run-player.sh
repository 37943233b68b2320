#!/usr/bin/env bash
# Builds and runs the player (headless when there is no display).
set -euo pipefail
cd "$(dirname "$0")"
Tools/Setup/install-packages.sh
# The same tree as ./run-tests.sh, so building one leaves the other little to do.
Tools/Setup/configure-build.sh release >/dev/null
cmake --build build/release --target kesto-player kesto-content
# The player's built-in default: the sample application, built from its text sources in
# Data/Sample, a few seconds of frames, headless. Its input script taps the sample GUI's button.
# Options given go before the default's, which they override (the player reads an option's
# first value); with an -app of their own the default is not added.
build/release/Tools/ContentBuilder/kesto-content build Data/Sample build/release/SampleApplication >/dev/null
default=(-app build/release/SampleApplication -headless -frames 90 -input build/release/SampleApplication/input.txt)
for option in "$@"; do
    if [ "$option" = "-app" ]; then
        default=()
    fi
done
exec build/release/Classes/kesto-player "$@" "${default[@]}"
