#!/usr/bin/env bash
# Prints, for each test that failed in a CTest run, the lines that name why: a sanitizer's report
# head with its first frames, a fatal signal with its backtrace, an assertion, and the end of the
# output. CTest's own failure output can run to megabytes (GL extension lists, logs), and a CI page
# keeps only its ends, so this short summary is printed last.
# With a second argument, also writes there the names of the failed tests whose only fault was the
# leak checker's own crash (its tracer faulting while it stopped the process at exit) and nothing
# the checks found in the program: no sanitizer report, no failed expectation.
# usage: failed-tests-summary.sh BUILD_DIR [CHECKER_FAULTS_FILE]
set -uo pipefail
log="$1/Testing/Temporary/LastTest.log"
checkerFaults="${2:-/dev/null}"
: > "$checkerFaults"
[ -f "$log" ] || exit 0
echo "== Why the failed tests failed (from $log)"
awk -v checkerFaults="$checkerFaults" '
  /^[0-9]+\/[0-9]+ Testing: / {
    name = $3; n = 0; frames = 0; after = 0; tailCount = 0; inOutput = 0; checkerCrashed = 0; foundFault = 0
    next
  }
  /^Output:$/ { inOutput = 1; next }
  /^<end of output>$/ { inOutput = 0; next }
  inOutput && /^-+$/ { next }
  inOutput {
    tail[tailCount % 3] = $0; tailCount++
    if ($0 ~ /LeakSanitizer has encountered a fatal error|Tracer caught signal/) checkerCrashed = 1
    if ($0 ~ /ERROR: (Address|UndefinedBehavior|Memory|Thread)Sanitizer|ERROR: LeakSanitizer: detected|runtime error:|Assertion .* failed|terminate called|Failure$|FAILED  \]/)
      foundFault = 1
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
      if (checkerCrashed && !foundFault) print name >> checkerFaults
    }
  }
' "$log"
