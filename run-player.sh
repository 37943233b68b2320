#!/usr/bin/env bash
# Builds and runs the game beside kesto-service, the local stand-in for the classification
# service and the game's host (the live service is never reached): in a window when there is a
# display, played with the mouse; headless otherwise, played by the game's input script from an
# empty save, printing the scenes it passes. Arguments go to the player.
# ./run-player.sh --sample runs the sample application instead (headless, 90 frames).
# KESTO_RUN_FOLDER: where the game, the sample, the stand-in's state and logs and the headless
# run's save go (build/release by default).
set -euo pipefail
cd "$(dirname "$0")"
Tools/Setup/install-packages.sh
# The same tree as ./run-tests.sh, so building one leaves the other little to do; a configured
# tree is left to ninja, which configures again itself when a CMakeLists.txt changed.
if [ ! -f build/release/build.ninja ]; then
    Tools/Setup/configure-build.sh release >/dev/null
fi
cmake --build build/release --target kesto-player kesto-content kesto-service kesto-data
run=${KESTO_RUN_FOLDER:-build/release}
mkdir -p "$run"
player=build/release/Classes/kesto-player
content=build/release/Tools/ContentBuilder/kesto-content
# Both applications are written every time (a few seconds): tests run the sample's folder too.
"$content" build Data/Sample "$run/SampleApplication" >/dev/null
"$content" build Data "$run/Game" >/dev/null

if [ "${1:-}" = "--sample" ]; then
    shift
    # The sample application, a few seconds of frames, headless; its input script taps the sample
    # GUI's button. Options given go before the default's, which they override (the player reads
    # an option's first value); with an -app of their own the default is not added.
    default=(-app "$run/SampleApplication" -headless -frames 90 -input "$run/SampleApplication/input.txt")
    for option in "$@"; do
        if [ "$option" = "-app" ]; then
            default=()
        fi
    done
    exec "$player" "$@" "${default[@]}"
fi

windowed=0
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    windowed=1
fi
# The stand-in on a port the system chooses, told through the port file; it writes its addresses
# and the game's password into the game's "Services.json". Its standard input is a pipe this
# script holds, so that it stops by itself should the script be killed outright. The headless
# game's clock is pinned to its frames, which outrun real time: its requests get an hour of game
# time (the script's waits still bound the run).
timeout=30
if [ "$windowed" -eq 0 ]; then
    timeout=3600
fi
service_folder="$run/service"
mkdir -p "$service_folder"
port_file="$service_folder/port"
service_log="$service_folder/log.txt"
rm -f "$port_file"
exec {service_input}> >(exec build/release/Tools/ServiceStandIn/kesto-service --port 0 --port-file "$port_file" \
    --seed 1 --state "$service_folder/state" --settings "$run/Game/Services.json" \
    --request-timeout "$timeout" --end-with-stdin >"$service_log" 2>&1)
service_pid=$!
player_pid=
# The status a signal ends the run with (130 for INT, 143 for TERM); 0 while none came.
signalled=0
stop_service() {
    exec {service_input}>&-
    kill -TERM "$service_pid" 2>/dev/null || true
    # Not a child of this shell (a process substitution): waited for by its PID.
    for _ in $(seq 50); do
        kill -0 "$service_pid" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -KILL "$service_pid" 2>/dev/null || true
}
# Ctrl-C reaches the player too, which quits in order; a TERM sent to this script alone is passed on.
on_interrupt() {
    signalled=130
    if [ -z "$player_pid" ]; then
        exit 130
    fi
}
on_terminate() {
    signalled=143
    if [ -z "$player_pid" ]; then
        exit 143
    fi
    kill -TERM "$player_pid" 2>/dev/null || true
}
trap stop_service EXIT
trap on_interrupt INT
trap on_terminate TERM

for _ in $(seq 100); do
    [ -s "$port_file" ] && break
    kill -0 "$service_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -s "$port_file" ]; then
    if kill -0 "$service_pid" 2>/dev/null; then
        echo "run-player.sh: kesto-service wrote no port file within 10 s; its log ($service_log):" >&2
    else
        echo "run-player.sh: kesto-service ended without serving; its log ($service_log):" >&2
    fi
    cat "$service_log" >&2
    exit 1
fi
echo "kesto-service (pid $service_pid) serves the game on 127.0.0.1:$(cat "$port_file"); its log: $service_log"

arguments=("$@" -app "$run/Game" -scenes)
player_log="$run/player-log.txt"
if [ "$windowed" -eq 1 ]; then
    echo "The game opens in a window (the mouse is the finger); its log: $player_log"
else
    # From an empty save every time, so that the script meets the screens of a new player.
    data="$run/player-data"
    rm -rf "$data"
    case "$data" in
        /*) export KESTO_DATA_HOME="$data" ;;
        *) export KESTO_DATA_HOME="$PWD/$data" ;;
    esac
    arguments+=(-headless -frametime 0.04 -input "$run/Game/input.txt")
    echo "No display: the game plays its input script headless; its log: $player_log"
fi
: >"$player_log"
"$player" "${arguments[@]}" {service_input}>&- >"$player_log" 2>&1 &
player_pid=$!
# The scenes as the player comes to them; the tail ends with the player.
(
    exec {service_input}>&-
    tail -s 0.2 -n +1 --pid="$player_pid" -f "$player_log" | grep --line-buffered '^Scene ' || true
) &
scenes_pid=$!
# A wait cut short by a signal's trap is taken up again until the player has ended.
status=0
wait "$player_pid" || status=$?
while kill -0 "$player_pid" 2>/dev/null; do
    status=0
    wait "$player_pid" || status=$?
done
wait "$scenes_pid" || true
# Stopped by a signal, the player quits in order (its input script then unfinished).
if [ "$signalled" -ne 0 ]; then
    exit "$signalled"
fi
if [ "$status" -ne 0 ]; then
    echo "run-player.sh: the player ended with status $status; the end of its log:" >&2
    tail -n 20 "$player_log" >&2
    exit "$status"
fi
