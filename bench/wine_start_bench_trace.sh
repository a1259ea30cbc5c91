#!/usr/bin/env bash
# Where the start goes: one traced start each of the minimal one-window program and the control
# panel under Wine, with timestamps of the steps (runtime, window class, first window, common
# controls, driver, shown, message loop) from a relay log filtered to a handful of
# calls, so the tracing itself costs little. Not a pass/fail test; prints figures.
#
#   bash bench/wine_start_bench_trace.sh [com|ps2]     (default com)
#
#   QM_BENCH_RUNS   traced starts per program (default 3), after two untraced warm-ups
# Expects the windows preset built into build/windows. The log stays in build/wine.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/wine/bench_lib.sh"

qm_bench_build_arg "${1:-com}"
runs=${QM_BENCH_RUNS:-3}
timer="$QM_BUILD/tests/wine/wine_start_bench_timer.exe"
calls="KERNEL32.GetStartupInfoA;user32.RegisterClassExA;user32.RegisterClassA;user32.CreateWindowExA"
calls+=";user32.ShowWindow;user32.GetMessageA;KERNEL32.DeviceIoControl"

trap 'wine reg delete "HKCU\\Software\\Wine\\Debug" /v RelayInclude /f >/dev/null 2>&1; qm_bench_down' EXIT
trap 'exit 130' INT TERM
qm_bench_up || { qm_log "the bench could not be set up"; exit 1; }
base_dir="$WINEPREFIX/drive_c/qm-start-bench"
mkdir -p "$base_dir"
cp "$QM_BUILD/tests/wine/wine_start_bench_window.exe" "$base_dir/"
panel_win="$(qm_install_dir_win "$variant")\\QMwS3${letter}cp.exe"
set -- window 'C:\qm-start-bench\wine_start_bench_window.exe' "Start Bench Window" \
  control_panel "$panel_win" " TouchScreen Control Panel #QM-$variant"

wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /d "$calls" /f >/dev/null 2>&1
wine "$timer" 2 0 "$@" </dev/null >/dev/null 2>&1
log="$QM_BENCH_HOME/start_trace_$variant.log"
WINEDEBUG=+timestamp,+relay,+loaddll,+process wine "$timer" "$runs" 0 "$@" </dev/null 2>"$log" |
  tr -d '\r' | grep -v '^run'
echo "minimal one-window program, ms from process creation:"
python3 "$here/wine_start_bench_phases.py" "$log" wine_start_bench_window
echo "control panel (QMwS3${letter}cp.exe), ms from process creation:"
python3 "$here/wine_start_bench_phases.py" "$log" "QMwS3${letter}cp"
