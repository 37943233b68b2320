#!/usr/bin/env bash
# The README's run command as a user runs it without a display, in a folder of its own
# (KESTO_RUN_FOLDER): from an empty save it reaches Reversi after a slide posted to the stand-in,
# ends with status 0 and leaves no stand-in running; a stand-in that will not start (a state
# folder made with another seed) ends it with status 1 and the stand-in's log, before any player.
set -uo pipefail
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

run() {
    env -u DISPLAY -u WAYLAND_DISPLAY KESTO_RUN_FOLDER="$1" "$source_dir/run-player.sh" >"$1.out" 2>"$1.err"
}

# The game played headless by its input script.
game="$folder/game"
run "$game"
status=$?
[ "$status" -eq 0 ] || fail "the headless game ended with status $status: $(tail -n 20 "$game.err")"
scenes=$(grep '^Scene ' "$game.out" | cut -d' ' -f2 | paste -sd' ')
expected="Start LoadScene Intro LoadScene World LoadScene Analysis LoadScene Reversi-NewUI"
[ "$scenes" = "$expected" ] || fail "the scenes were \"$scenes\", not \"$expected\""
grep -q '^POST /service/projects/sand_reef/workflows/[0-9]*/classifications 201$' "$game/service/log.txt" ||
    fail "the stand-in accepted no classification"
posted=$(grep -n -m1 -F '[Analysis:g] PostClassification successful.' "$game/player-log.txt" | cut -d: -f1)
reversi=$(grep -n -m1 -F '[Scene] Previous: Analysis, Next: Reversi-NewUI' "$game/player-log.txt" | cut -d: -f1)
[ -n "$posted" ] && [ -n "$reversi" ] && [ "$posted" -lt "$reversi" ] ||
    fail "the slide's post (line ${posted:-none}) did not come before Reversi (line ${reversi:-none})"
# The pinned clock outruns real time: the game's requests were given an hour of it.
grep -q '"requestTimeoutSeconds": 3600' "$game/Game/Services.json" || fail "the game's request time-out was not lengthened"
pid=$(sed -n 's/^kesto-service (pid \([0-9]*\)).*/\1/p' "$game.out")
[ -n "$pid" ] || fail "the run named no stand-in"
[ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && fail "the stand-in (pid $pid) is still running"
[ -e "$game/service/port" ] && fail "the stand-in's port file is left behind"

# A state folder of seed 7: the stand-in refuses it and ends at once.
refused="$folder/refused"
mkdir -p "$refused/service/state"
chmod 700 "$refused/service/state"
printf 7 >"$refused/service/state/seed"
run "$refused"
status=$?
[ "$status" -eq 1 ] || fail "a stand-in that would not start ended the run with status $status, not 1"
grep -q 'kesto-service ended without serving' "$refused.err" || fail "no word of the stand-in's end: $(cat "$refused.err")"
grep -q 'was made with seed 7' "$refused.err" || fail "the stand-in's log was not shown: $(cat "$refused.err")"
[ -e "$refused/player-log.txt" ] && fail "the player ran without a stand-in"

[ "$failures" -eq 0 ] && echo "the run command: passed"
exit $((failures > 0))
