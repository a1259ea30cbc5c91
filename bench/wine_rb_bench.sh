#!/usr/bin/env bash
# The waits' benchmark under Wine against the stand-in driver. Prints figures; not a pass/fail
# test.
#   (a) the right-button helper armed: time from the driver clearing its armed flag (an
#       injected touch) until the helper's button is visible again, p50 and p99;
#   (b) processor time while the helper waits armed, SECONDS long;
#   (c) processor time while the calibration screen waits for a touch, SECONDS long.
# Processor time is counted for the program alone, for everything of the bench (every process
# of the Wine prefix, the Wine server and the driver's host among them, and the bench's X
# server) and for the whole machine (/proc/stat; other work on a shared machine shows there
# too), each against the same period with nothing waiting. Percentages are of one core.
# Goals: p99 at most 20 ms; at most 5 % for the program and 10 % for the bench.
#
#   bash bench/wine_rb_bench.sh [com|ps2]        (default com)
#
#   QM_BENCH_TRIALS   latency trials (default 60)
#   QM_BENCH_SECONDS  length of each processor-time period (default 10)
# Expects the windows preset built into build/windows.
set -uo pipefail
source "$(dirname "$0")/../tests/wine/bench_lib.sh"

qm_bench_build_arg "${1:-com}"
trials=${QM_BENCH_TRIALS:-60}
seconds=${QM_BENCH_SECONDS:-10}
tool="$QM_BUILD/tests/wine/wine_rb_bench.exe"
if [ ! -f "$tool" ]; then
  qm_log "missing $tool: run 'cmake --preset windows && cmake --build --preset windows' first"
  exit 1
fi

trap 'qm_bench_down' EXIT
trap 'exit 130' INT TERM
if ! qm_bench_up; then
  qm_log "the bench could not be set up"
  exit 1
fi
hz=$(getconf CLK_TCK)
out="$QM_BENCH_HOME/rb_bench_$build"
mkdir -p "$out"

# Processes of this bench: those started with this Wine prefix, and the bench's X server.
bench_pids() {
  local p
  for p in /proc/[0-9]*; do
    if grep -qxzF "WINEPREFIX=$WINEPREFIX" "$p/environ" 2>/dev/null; then
      echo "${p#/proc/}"
    fi
  done
  [ -n "${QM_XVFB_PID:-}" ] && echo "$QM_XVFB_PID"
}
# The Unix process of a Windows program of this bench (its command line names the file).
program_pid() {
  local p
  for p in $(bench_pids); do
    if grep -qizF "$1" "/proc/$p/cmdline" 2>/dev/null; then echo "$p"; return; fi
  done
}
# Processor ticks used so far by the given processes (children that ended are not counted).
ticks_of() {
  local total=0 p t
  for p in "$@"; do
    t=$(awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$p/stat" 2>/dev/null) || continue
    total=$((total + ${t:-0}))
  done
  echo "$total"
}
machine_busy() { awk '/^cpu / { print $2 + $3 + $4 + $7 + $8 + $9 }' /proc/stat; }

# One period of `seconds`: prints "<program %> <bench %> <machine %>" of one core.
measure() {
  local program=$1 pids p0 b0 m0 t0 p1 b1 m1 t1
  pids=$(bench_pids)
  p0=$(ticks_of $program) b0=$(ticks_of $pids) m0=$(machine_busy) t0=$(date +%s.%N)
  sleep "$seconds"
  p1=$(ticks_of $program) b1=$(ticks_of $pids) m1=$(machine_busy) t1=$(date +%s.%N)
  awk -v p=$((p1 - p0)) -v b=$((b1 - b0)) -v m=$((m1 - m0)) -v t0="$t0" -v t1="$t1" -v hz="$hz" \
    'BEGIN { s = (t1 - t0) * hz; printf "%.2f %.2f %.2f\n", 100 * p / s, 100 * b / s, 100 * m / s }'
}

# Runs a waiting mode of the tool in the background, measures once it is ready.
measure_mode() {
  local mode=$1 file=$2 log="$out/$1.log" pid prog line
  timeout --kill-after=10 $((seconds + 120)) wine "$tool" "$mode" "$build" $((seconds + 2)) \
    </dev/null >"$log" 2>&1 &
  local job=$!
  for _ in $(seq 1 600); do
    grep -q '^ready' "$log" 2>/dev/null && break
    kill -0 "$job" 2>/dev/null || break
    sleep 0.1
  done
  if ! grep -q '^ready' "$log"; then
    qm_log "$mode: the tool did not get ready; see $log"
    wait "$job"
    return 1
  fi
  prog=$(program_pid "$file")
  line=$(measure "$prog")
  wait "$job" || { qm_log "$mode: the tool failed; see $log"; return 1; }
  echo "$line"
}

qm_log "latency: $trials trials with the $variant helper"
timeout --kill-after=10 1200 wine "$tool" latency "$build" "$trials" </dev/null 2>&1 |
  tr -d '\r' >"$out/latency.log"
p50=$(awk '$1 == "p50" { print $2 }' "$out/latency.log")
p99=$(awk '$1 == "p99" { print $2 }' "$out/latency.log")
max=$(awk '$1 == "max" { print $2 }' "$out/latency.log")
n=$(awk '$1 == "trials" { print $2 }' "$out/latency.log")

sleep 2
qm_log "idle: $seconds s with nothing waiting"
idle=$(measure "")
qm_log "helper armed: $seconds s"
armed=$(measure_mode armed "QMwS3${letter}rb.exe")
sleep 2
qm_log "calibration screen waiting for a touch: $seconds s"
calib=$(measure_mode calibration "QMwS3${letter}cp.exe")

echo
echo "right-button helper ($variant), driver clears the flag -> button visible, $n trials:"
echo "  p50 ${p50:-?} ms, p99 ${p99:-?} ms, max ${max:-?} ms   (goal: p99 at most 20 ms)"
echo
echo "processor time over $seconds s, % of one core: program / bench (Wine prefix + X) / machine"
print_row() {
  printf '  %-36s' "$1"
  if [ -z "$2" ]; then echo " (no figure)"; return; fi
  # shellcheck disable=SC2086
  set -- "$1" $2
  printf ' %7s %7s %7s' "$2" "$3" "$4"
  if [ -n "$idle" ]; then
    # shellcheck disable=SC2086
    set -- "$@" $idle
    awk -v b="$3" -v m="$4" -v ib="$6" -v im="$7" \
      'BEGIN { printf "   above idle: bench %+.2f, machine %+.2f", b - ib, m - im }'
  fi
  echo
}
print_row "idle (nothing waiting)" "$idle"
print_row "helper armed" "$armed"
print_row "calibration waiting for a touch" "$calib"
echo "  goals: program at most 5 %, bench (all it costs the machine) at most 10 % above idle"
