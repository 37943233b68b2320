#!/usr/bin/env bash
# Prints, for each test that failed in a CTest run, the lines that name why: a sanitizer's report
# head with its first frames, a fatal signal with its backtrace, an assertion, and the end of the
# output. CTest's own failure output can run to megabytes (GL extension lists, logs), and a CI page
# keeps only its ends, so this short summary is printed last.
# usage: failed-tests-summary.sh BUILD_DIR
set -uo pipefail
log="$1/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
echo "== Why the failed tests failed (from $log)"
awk '
  /^[0-9]+\/[0-9]+ Testing: / {
    name = $3; n = 0; frames = 0; after = 0; tailCount = 0; inOutput = 0
    next
  }
  /^Output:$/ { inOutput = 1; next }
  /^<end of output>$/ { inOutput = 0; next }
  inOutput && /^-+$/ { next }
  inOutput {
    tail[tailCount % 3] = $0; tailCount++
    if ($0 ~ /ERROR: (Address|Leak|UndefinedBehavior|Memory|Thread)Sanitizer|runtime error:|Tracer caught signal|SUMMARY: |Assertion .* failed|terminate called|Sanitizer has encountered a fatal error|Segmentation fault|Failure$|FAILED  \]/) {
      found[n++] = $0; frames = 6; next
    }
    if ($0 ~ /^\*\*\* fatal signal/) { found[n++] = $0; after = 8; next }
    if (after > 0) { found[n++] = $0; after--; next }
    if (frames > 0 && $0 ~ /^ *#[0-9]+ 0x/) { found[n++] = $0; frames--; }
    next
  }
  /^Test Failed|^Test (Passed|Skipped|Not Run)|^Test Timeout/ {
    if ($0 !~ /^Test Passed|^Test Skipped/) {
      print "-- " name ": " $0
      limit = n < 18 ? n : 18
      for (i = 0; i < limit; i++) print "   " substr(found[i], 1, 200)
      first = tailCount > 3 ? tailCount - 3 : 0
      print "   ... last lines:"
      for (i = first; i < tailCount; i++) print "   " substr(tail[i % 3], 1, 200)
    }
  }
' "$log"
