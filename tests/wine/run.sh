#!/usr/bin/env bash
# The end-to-end suite under Wine: sets up the bench (32-bit prefix, display, both stand-in
# drivers, both product keys, the built programs), runs the runner and tears down again.
# Expects the windows preset built into build/windows. Ends with "N passed, N failed" and a
# non-zero exit code when anything failed.
#
#   QM_BENCH_FRESH=1   start from a new prefix
#   QM_BENCH_FILTER    a GoogleTest filter, e.g. 'BothBuilds/DriverTest.*'
#                     (the PackageJourney tests run apart, each in a fresh prefix, with the
#                     setup programs of build/package: see tools/package.sh)
#   QM_BENCH_TIMEOUT   seconds the whole suite may take (default 1800)
set -uo pipefail
source "$(dirname "$0")/bench_lib.sh"

runner="$QM_BUILD/tests/wine/wine_e2e_tests.exe"
results="$QM_BENCH_HOME/results"
shots="$QM_BENCH_HOME/screenshots"
started=$SECONDS

finish() {
  # $1 passed, $2 failed
  qm_stop_shot_watcher
  qm_bench_down
  echo "bench: $((SECONDS - started)) s in all; screenshots in $shots" >&2
  echo "$1 passed, $2 failed"
  [ "$2" -eq 0 ] && [ "$1" -gt 0 ]
  exit $?
}
trap 'qm_stop_shot_watcher; qm_bench_down; exit 130' INT TERM

if [ ! -f "$runner" ]; then
  qm_log "missing $runner: run 'cmake --preset windows && cmake --build --preset windows' first"
  echo "0 passed, 1 failed"
  exit 1
fi

mkdir -p "$QM_BENCH_HOME" "$results"
rm -rf "$shots"
if [ "${QM_BENCH_FRESH:-0}" = 1 ]; then
  qm_stop_server
  rm -rf "$WINEPREFIX"
fi

if ! qm_bench_up; then
  qm_log "the bench could not be set up"
  finish 0 1
fi
qm_log "bench ready after $((SECONDS - started)) s"

qm_start_shot_watcher "$shots" "${QM_BENCH_TIMEOUT:-1800}"
export QM_BENCH_SHOT_DIR
QM_BENCH_SHOT_DIR=$(winepath_of "$shots")

# Counts of a runner's report into passed/failed; a runner that died before writing one (or
# ended badly without a failed test) counts as a failure.
passed=0
failed=0
count_report() {
  # $1 report, $2 the runner's exit code
  local xml=$1 code=$2 tests failures errors disabled skipped bad=0
  if [ -f "$xml" ]; then
    tests=$(sed -n 's/.*<testsuites [^>]*tests="\([0-9]*\)".*/\1/p' "$xml" | head -n1)
    failures=$(sed -n 's/.*<testsuites [^>]*failures="\([0-9]*\)".*/\1/p' "$xml" | head -n1)
    errors=$(sed -n 's/.*<testsuites [^>]*errors="\([0-9]*\)".*/\1/p' "$xml" | head -n1)
    disabled=$(sed -n 's/.*<testsuites [^>]*disabled="\([0-9]*\)".*/\1/p' "$xml" | head -n1)
    skipped=$(grep -c '<skipped' "$xml" || true)
    bad=$((${failures:-0} + ${errors:-0}))
    passed=$((passed + ${tests:-0} - bad - ${disabled:-0} - ${skipped:-0}))
  fi
  if [ "$code" -ne 0 ] && [ "$bad" -eq 0 ]; then
    qm_log "the runner failed without reporting a failed test (crash or timeout)"
    bad=1
  fi
  failed=$((failed + bad))
}

# The package's journeys run apart, each in a fresh prefix of its own (below).
journeys=PackageJourney.*
filter=${QM_BENCH_FILTER:-*}
case "$filter" in
  *-*) bench_filter="$filter:$journeys" ;;
  *) bench_filter="$filter-$journeys" ;;
esac

log="$results/wine_e2e_tests.log"
xml="$results/wine_e2e_tests.xml"
rm -f "$results"/*.xml
suite_start=$SECONDS
timeout --kill-after=20 "${QM_BENCH_TIMEOUT:-1800}" wine "$runner" "--gtest_output=xml:$(winepath_of "$xml")" \
  "--gtest_filter=$bench_filter" </dev/null 2>&1 | tee "$log"
code=${PIPESTATUS[0]}
qm_log "runner ended with code $code after $((SECONDS - suite_start)) s"
count_report "$xml" "$code"

# The journeys the filter selects, listed by the runner: PackageJourney.<Journey><N><Step>.
# A journey's steps run in order, each in its own runner, in one fresh prefix; Wine restarts
# between them (every program ends; the next start loads the drivers and runs the logon
# entries).
list_journeys() {
  wine "$runner" --gtest_list_tests "--gtest_filter=$1" </dev/null 2>/dev/null | tr -d '\r' |
    awk '/^[^ ]/ {suite=$1} /^  / {print suite $1}' | grep '^PackageJourney\.' || true
}
mapfile -t all_steps < <(list_journeys 'PackageJourney.*')
mapfile -t groups < <(list_journeys "$filter" | sed 's/^PackageJourney\.//; s/[0-9].*//' | awk '!seen[$0]++')
if [ ${#groups[@]} -gt 0 ]; then
  qm_stop_server # the bench's prefix rests while the journeys run
  if ! qm_packages_ready; then
    failed=$((failed + 1))
  else
    package_win=$(winepath_of "$QM_PACKAGE_DIR")
    jprefix=$QM_BENCH_HOME/journey-prefix
    for group in "${groups[@]}"; do
      jstart=$SECONDS
      if ! qm_fresh_prefix "$jprefix"; then
        qm_log "no fresh prefix for the journey $group"
        failed=$((failed + 1))
        continue
      fi
      step=0
      for test in "${all_steps[@]}"; do
        case "$test" in PackageJourney.$group[0-9]*) ;; *) continue ;; esac
        jxml="$results/${test//./_}.xml"
        jlog="$results/${test//./_}.log"
        # Into a file, not a pipe: the programs a step leaves running (until the restart) keep
        # its output open.
        (
          export WINEPREFIX=$jprefix QM_PACKAGE_DIR=$package_win
          # Every step after the first begins with the restart the one before ended at.
          if [ $step -gt 0 ]; then qm_restart_prefix; else qm_start_server; fi
          timeout --kill-after=20 900 wine "$runner" "--gtest_output=xml:$(winepath_of "$jxml")" \
            "--gtest_filter=$test" </dev/null
        ) >"$jlog" 2>&1
        jcode=$?
        cat "$jlog" | tee -a "$log"
        count_report "$jxml" "$jcode"
        step=$((step + 1))
        if [ "$jcode" -ne 0 ]; then
          qm_log "$test failed: the journey $group stops here"
          break
        fi
      done
      WINEPREFIX=$jprefix qm_stop_server
      qm_log "journey $group: $((SECONDS - jstart)) s"
    done
  fi
fi
finish "$passed" "$failed"
