#!/usr/bin/env bash
# Logon benchmark under Wine: how long a logon run of the startup program takes from its start
# until it has ended, against the stand-in driver with a controller present, the vr program
# (a stand-in) and the right-button helper started by every run. Prints every run and the
# median; the goal is at most 1.2 s, of which 1 s is the program's own pause. Prints figures
# only: this is not a pass/fail test.
#
#   bash bench/startup_logon_bench.sh [com|ps2]     (default com)
#
#   QM_BENCH_RUNS     timed runs (default 10), after one warm-up run
#   QM_BENCH_HOME     the bench's folder (default build/wine); see tests/wine/bench_lib.sh
# Expects the windows preset built into build/windows.
#
# Without a window manager Wine waits about 2 s each time a shown top-level window goes, which
# is Wine's and not the program's; for the runs the prefix's windows are unmanaged (Wine's
# X11 "Managed" setting), and the setting is put back afterwards.
set -uo pipefail
source "$(dirname "$0")/../tests/wine/bench_lib.sh"

build=com
case "${1:-com}" in
  com | COM | serial) ;;
  ps2 | PS2) build=ps2 ;;
  *) echo "usage: $0 [com|ps2]" >&2; exit 1 ;;
esac
runs=${QM_BENCH_RUNS:-10}

timer="$QM_BUILD/tests/wine/startup_logon_bench_timer.exe"
for f in "$timer" "$QM_BUILD/tests/wine/qm_companion_standin.exe"; do
  if [ ! -f "$f" ]; then
    qm_log "missing $f: run 'cmake --preset windows && cmake --build --preset windows' first"
    exit 1
  fi
done

x11_key='HKCU\Software\Wine\X11 Driver'
managed_before=
restore_managed() {
  if [ -n "$managed_before" ]; then
    qm_wine 60 reg add "$x11_key" /v Managed /t REG_SZ /d "$managed_before" /f >/dev/null 2>&1
  else
    qm_wine 60 reg delete "$x11_key" /v Managed /f >/dev/null 2>&1
  fi
}
trap 'restore_managed; qm_bench_down' EXIT
trap 'exit 130' INT TERM
if ! qm_bench_up; then
  qm_log "the bench could not be set up"
  exit 1
fi
managed_before=$(qm_wine 60 reg query "$x11_key" /v Managed 2>/dev/null | tr -d '\r' |
  awk '$1 == "Managed" {print $3}')
qm_wine 60 reg add "$x11_key" /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 ||
  qm_log "the windows could not be made unmanaged; each run then includes Wine's wait"

out="$QM_BENCH_HOME/startup_logon_bench_$build.txt"
qm_log "timing $runs logon runs of the $build startup program (one warm-up run)"
timeout --kill-after=20 1800 wine "$timer" "$runs" 1 "$build" </dev/null 2>&1 | tr -d '\r' | tee "$out"
code=${PIPESTATUS[0]}
if [ "$code" -ne 0 ]; then
  qm_log "the timer failed (exit code $code); see $out"
  exit 1
fi

median=$(awk '$1 == "median" && $2 == "logon" {print $3}' "$out")
echo
echo "logon run from start to exit, median of $runs runs under Wine: $median ms"
verdict=$(awk -v m="$median" 'BEGIN { print (m <= 1200) ? "within" : "over" }')
echo "  $verdict the goal of at most 1200 ms (the program's own pause is 1000 ms of it)"
