#!/usr/bin/env bash
# Logon benchmark under Wine: how long a logon run of the startup program works before its
# one-second pause, against the floor: a one-window program that starts two one-window
# programs with WinExec, as the logon run starts the vr program and the right-button helper
# (each WinExec waiting until the started program first waits for input). Both are timed the
# same way, taking turns: from the start until the second program it starts first waits for
# input, where that WinExec returns and the pause begins, and until it has ended. The startup
# program runs against the stand-in driver with a controller present, the vr program (a
# stand-in) and the right-button helper, both started by every run. Then the helper alone:
# its start, hidden, until it first waits for input (how long WinExec of it takes). Prints
# every run, the medians and the ratio of the work's medians; the goal is a ratio of at most
# 1.5. Prints figures only: this is not a pass/fail test.
#
#   bash bench/startup_logon_bench.sh [com|ps2]     (default com)
#
#   QM_BENCH_RUNS     timed runs of each (default 10), after one warm-up run
#   QM_BENCH_HOME     the bench's folder (default build/wine); see tests/wine/bench_lib.sh
# Expects the windows preset built into build/windows.
#
# Without a window manager Wine waits about 2 s each time a shown top-level window goes, which
# is Wine's and not the program's; for the runs the prefix's windows are unmanaged (Wine's
# X11 "Managed" setting), and the setting is put back afterwards.
set -uo pipefail
source "$(dirname "$0")/../tests/wine/bench_lib.sh"

qm_bench_build_arg "${1:-com}"
runs=${QM_BENCH_RUNS:-10}

timer="$QM_BUILD/tests/wine/startup_logon_bench_timer.exe"
floor="$QM_BUILD/tests/wine/startup_logon_bench_floor.exe"
window="$QM_BUILD/tests/wine/wine_start_bench_window.exe"
for f in "$timer" "$floor" "$window" "$QM_BUILD/tests/wine/qm_companion_standin.exe"; do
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

# The floor lies on the same drive of the prefix as the installed startup program.
floor_dir="$WINEPREFIX/drive_c/qm-logon-bench"
mkdir -p "$floor_dir"
cp "$floor" "$window" "$floor_dir/"
floor_win='C:\qm-logon-bench\startup_logon_bench_floor.exe'
window_win='C:\qm-logon-bench\wine_start_bench_window.exe'

out="$QM_BENCH_HOME/startup_logon_bench_$build.txt"
qm_log "timing $runs logon runs of the $build startup program and of the floor, then $runs starts of the helper (one warm-up each)"
timeout --kill-after=20 1800 wine "$timer" "$runs" 1 "$build" "$floor_win" "$window_win" </dev/null 2>&1 |
  tr -d '\r' | tee "$out"
code=${PIPESTATUS[0]}
if [ "$code" -ne 0 ]; then
  qm_log "the timer failed (exit code $code); see $out"
  exit 1
fi

logon_ms=$(awk '$1 == "median" && $2 == "logon" {print $4}' "$out")
floor_ms=$(awk '$1 == "median" && $2 == "floor" {print $4}' "$out")
helper_ms=$(awk '$1 == "median" && $2 == "helper" {print $3}' "$out")
ratio=$(awk '$1 == "ratio" {print $NF}' "$out")
echo
echo "work before the pause (start until the second program started first waits for input), median of $runs runs under Wine:"
printf '  %-58s %6s ms\n' "logon run of the startup program" "$logon_ms" \
  "floor (one window starting two one-window programs)" "$floor_ms"
verdict=$(awk -v r="$ratio" 'BEGIN { print (r <= 1.5) ? "within" : "over" }')
echo "  ratio logon run / floor: $ratio ($verdict the goal of at most 1.5)"
echo "right-button helper from its start until it first waits for input, median: $helper_ms ms"
