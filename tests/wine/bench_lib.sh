# Shared steps of the Wine bench, sourced by tests/wine/run.sh, tools/main.sh and
# bench/wine_start_bench.sh. Every step is safe to repeat and every wait has a timeout.
#
# Settings (environment):
#   QM_WINE_PREFIX    the 32-bit prefix (default: build/wine/prefix in the work tree)
#   QM_BENCH_DISPLAY  an X display to use instead of starting Xvfb
#   QM_WINEDEBUG      Wine's debug channels (default: -all)

QM_ROOT=${QM_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
QM_BUILD=${QM_BUILD:-$QM_ROOT/build/windows}
QM_BENCH_HOME=${QM_BENCH_HOME:-$QM_ROOT/build/wine}
export WINEPREFIX=${QM_WINE_PREFIX:-$QM_BENCH_HOME/prefix}
export WINEARCH=win32
export WINEDEBUG=${QM_WINEDEBUG:--all}
# No desktop integration, no first-run dialogs for Mono or Gecko, and no debugger: a program
# that crashes ends at once (and its test fails) instead of waiting under winedbg until the
# suite's time limit.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d}

QM_VENDOR_KEY='SOFTWARE\Vestamorel\TouchScreen'
QM_XVFB_PID=

qm_log() { echo "bench: $*" >&2; }

qm_sudo() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# Wine under a time limit, quietly; the exit code is Wine's.
qm_wine() {
  local limit=$1
  shift
  timeout --kill-after=10 "$limit" wine "$@" </dev/null
}

# ---- 32-bit code --------------------------------------------------------------------------
# Wine's 32-bit loader is a 32-bit Linux program. Some machines (virtual machines without
# 32-bit compatibility mode) cannot run it; there the loader runs under qemu's user-mode
# emulation, registered with binfmt_misc so every 32-bit program Wine starts goes the same
# way. qemu 8 or later is needed: older ones do not honour MAP_FIXED_NOREPLACE, which
# Wine's address-space reservation relies on.
qm_runs_32bit() { /lib/ld-linux.so.2 --version >/dev/null 2>&1; }

qm_qemu_major() {
  command -v qemu-i386 >/dev/null 2>&1 || { echo 0; return; }
  qemu-i386 --version 2>/dev/null | sed -n 's/.*version \([0-9]*\)\..*/\1/p' | head -n1
}

qm_ensure_32bit() {
  if qm_runs_32bit; then return 0; fi
  qm_log "this machine cannot run 32-bit code natively; using qemu-i386 user-mode emulation"
  local fresh=0
  if [ "$(qm_qemu_major)" -lt 8 ]; then
    local suite
    suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
    if [ "$suite" = bookworm ]; then
      # Debian 12 ships qemu 7.2; the backports suite carries a current one.
      local list=/etc/apt/sources.list.d/qm-bookworm-backports.list
      [ -f "$list" ] || echo 'deb http://deb.debian.org/debian bookworm-backports main' | qm_sudo tee "$list" >/dev/null
      qm_sudo timeout 600 apt-get update -qq >/dev/null || true
      DEBIAN_FRONTEND=noninteractive qm_sudo timeout 900 apt-get install -y -qq --no-install-recommends \
        -t bookworm-backports qemu-user-static >/dev/null
    else
      DEBIAN_FRONTEND=noninteractive qm_sudo timeout 900 apt-get install -y -qq --no-install-recommends \
        qemu-user-static >/dev/null
    fi
    fresh=1
  fi
  if [ "$(qm_qemu_major)" -lt 8 ]; then
    qm_log "qemu-i386 8 or later is not available; 32-bit Wine cannot run here"
    return 1
  fi
  local qemu
  qemu=$(readlink -f "$(command -v qemu-i386)")
  [ -e /proc/sys/fs/binfmt_misc/register ] || qm_sudo mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
  local entry=/proc/sys/fs/binfmt_misc/qemu-i386
  # A registration made before qemu was upgraded still holds the old binary open.
  if [ -e "$entry" ] && [ $fresh -eq 1 ]; then echo -1 | qm_sudo tee "$entry" >/dev/null; fi
  if [ ! -e "$entry" ]; then
    printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:'"$qemu"':F' |
      qm_sudo tee /proc/sys/fs/binfmt_misc/register >/dev/null
  fi
  if ! qm_runs_32bit; then
    qm_log "32-bit programs still do not start after registering $qemu"
    return 1
  fi
}

# ---- display ------------------------------------------------------------------------------

# Uses QM_BENCH_DISPLAY (or $1) when given, otherwise starts Xvfb on the first free display
# from :91 up. Sets DISPLAY and, when it started one, QM_XVFB_PID.
qm_start_display() {
  local wanted=${1:-${QM_BENCH_DISPLAY:-}}
  if [ -n "$wanted" ]; then
    export DISPLAY=$wanted
    return 0
  fi
  local n
  for n in $(seq 91 130); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset </dev/null >"$QM_BENCH_HOME/xvfb.log" 2>&1 &
    QM_XVFB_PID=$!
    local i
    for i in $(seq 1 100); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      kill -0 "$QM_XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    if [ -e "/tmp/.X11-unix/X$n" ]; then
      export DISPLAY=:$n
      qm_log "Xvfb on $DISPLAY (pid $QM_XVFB_PID)"
      return 0
    fi
    QM_XVFB_PID=
  done
  qm_log "could not start Xvfb"
  return 1
}

qm_stop_display() {
  if [ -n "$QM_XVFB_PID" ]; then
    kill "$QM_XVFB_PID" 2>/dev/null || true
    wait "$QM_XVFB_PID" 2>/dev/null || true
    QM_XVFB_PID=
  fi
}

# ---- prefix and server --------------------------------------------------------------------

qm_prefix_ready() { [ -f "$WINEPREFIX/.qm-bench-ready" ] && [ -f "$WINEPREFIX/system.reg" ]; }

qm_create_prefix() {
  if qm_prefix_ready; then
    qm_target_version
    return
  fi
  qm_log "creating the 32-bit prefix $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  timeout --kill-after=10 600 wineboot -i </dev/null >"$QM_BENCH_HOME/wineboot.log" 2>&1 || {
    qm_log "wineboot failed; see $QM_BENCH_HOME/wineboot.log"
    return 1
  }
  # The server of the first boot must end before a persistent one takes over, or the first
  # service start can find the service database locked.
  timeout 120 wineserver -w || true
  touch "$WINEPREFIX/.qm-bench-ready"
  qm_target_version
}

# The prefix reports the target's version, Windows Server 2003 (NT 5.2), instead of Wine's
# default, so the programs and the installer meet what they meet in the field. Its own marker
# file lets a prefix made before this step switch too, without being made again.
QM_TARGET_VERSION=win2003
qm_target_version() {
  local marker="$WINEPREFIX/.qm-bench-version-$QM_TARGET_VERSION" now
  [ -f "$marker" ] && return 0
  qm_wine 120 winecfg -v "$QM_TARGET_VERSION" >/dev/null 2>&1 || true
  now=$(qm_wine 60 reg query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion' /v CurrentVersion 2>/dev/null |
    tr -d '\r' | awk '$1 == "CurrentVersion" { print $3 }')
  if [ "$now" != 5.2 ]; then
    qm_log "Fail to set the prefix's Windows version to $QM_TARGET_VERSION: it reports '${now:-nothing}', not 5.2"
    return 1
  fi
  touch "$marker"
  qm_log "the prefix reports Windows Server 2003 (5.2)"
}

# Wine's own classic fonts ("MS Sans Serif", Tahoma ...) into the prefix's Fonts folder: this
# Wine does not read the packaged folder by itself, and without them every face falls back to a
# wider one, which cuts the layout's texts short. Fonts already there are left alone.
qm_install_fonts() {
  local src dst="$WINEPREFIX/drive_c/windows/Fonts"
  for src in /usr/share/wine/fonts /usr/local/share/wine/fonts /opt/wine-stable/share/wine/fonts; do
    [ -d "$src" ] || continue
    mkdir -p "$dst"
    cp -n "$src"/* "$dst"/ 2>/dev/null || true
    return 0
  done
  qm_log "no Wine fonts found (package fonts-wine); texts fall back to wider faces"
}

# The designs name "Times New Roman" and "Arial", which Wine does not carry: the metric twins
# from fonts-liberation stand in for them, as they would on a Windows machine.
qm_font_replacements() {
  local reg="$QM_BENCH_HOME/font-replacements.reg"
  {
    echo 'REGEDIT4'
    echo
    echo '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]'
    echo '"Times New Roman"="Liberation Serif"'
    echo '"Arial"="Liberation Sans"'
  } >"$reg"
  qm_wine 120 regedit /S "$(winepath_of "$reg")" >/dev/null 2>&1 ||
    qm_log "the font replacements could not be written; titles fall back to another face"
}

# A persistent server keeps the drivers loaded between Wine commands. Started detached so it
# holds no caller's pipe open.
qm_start_server() {
  timeout 60 wineserver -p </dev/null >/dev/null 2>&1 || true
}

qm_stop_server() {
  timeout 60 wineserver -k </dev/null >/dev/null 2>&1 || true
  timeout 60 wineserver -w </dev/null >/dev/null 2>&1 || true
}

# ---- driver, product key, programs ---------------------------------------------------------

# qm_install_driver NAME: the stand-in driver NAME.sys from the build, (re)started.
qm_install_driver() {
  local name=$1 image="$QM_BUILD/tests/wine/driver/$1.sys"
  [ -f "$image" ] || { qm_log "missing $image: build the windows preset first"; return 1; }
  local target="$WINEPREFIX/drive_c/windows/system32/drivers/$name.sys"
  # Stopped before the copy: a running driver's image must not change under it.
  qm_wine 120 net stop "$name" >/dev/null 2>&1 || true
  cp "$image" "$target"
  # Fails harmlessly when the service exists already.
  qm_wine 120 sc create "$name" type= kernel start= demand binPath= "C:\\windows\\system32\\drivers\\$name.sys" \
    >/dev/null 2>&1 || true
  local out
  out=$(qm_wine 180 net start "$name" 2>&1) || true
  if ! echo "$out" | grep -qi 'started successfully\|already been started'; then
    qm_log "driver $name did not start: $out"
    return 1
  fi
  qm_log "driver $name started"
}

# The build a bench script is asked for ("com", the default, or "ps2"): sets `build` (com|ps2),
# `variant` (COM|PS2) and `letter` (c|p, as in the programs' names); anything else ends the
# script with its usage line.
qm_bench_build_arg() {
  build=com variant=COM letter=c
  case "${1:-com}" in
    com | COM | serial) ;;
    ps2 | PS2) build=ps2 variant=PS2 letter=p ;;
    *) echo "usage: $0 [com|ps2]" >&2; exit 1 ;;
  esac
}

# Windows path of a variant's install folder ("COM" or "PS2").
qm_install_dir_win() { echo "C:\\Program Files\\Vestamorel\\QM-$1"; }
qm_install_dir_unix() { echo "$WINEPREFIX/drive_c/Program Files/Vestamorel/QM-$1"; }

# qm_write_product_key COM|PS2: the product data the installer writes, pointing at the
# install folder in the prefix.
qm_write_product_key() {
  local variant=$1 hwid
  [ "$variant" = COM ] && hwid='*ZKX0001' || hwid='*PNP0F03'
  local dir
  dir=$(qm_install_dir_win "$variant")
  local reg="$QM_BENCH_HOME/product-$variant.reg"
  local esc=${dir//\\/\\\\}
  {
    echo 'REGEDIT4'
    echo
    echo "[HKEY_LOCAL_MACHINE\\$QM_VENDOR_KEY\\QM-$variant]"
    echo '"VenderName"="Vestamorel"'
    echo '"VenderStyle"="11181209"'
    echo "\"InstallPath\"=\"$esc\""
    echo '"WindowsPath"="C:\\windows"'
    echo '"SystemPath"="C:\\windows\\system32"'
    echo "\"HardwareID\"=\"$hwid\""
  } >"$reg"
  mkdir -p "$(qm_install_dir_unix "$variant")"
  qm_wine 120 regedit /S "$(winepath_of "$reg")" >/dev/null 2>&1 || {
    qm_log "writing the product key QM-$variant failed"
    return 1
  }
}

# Windows form of a Unix path (Wine maps / to drive Z:).
winepath_of() { echo "Z:${1//\//\\}"; }

# Copies the built programs of a variant into its install folder (the registrar and the
# removal programs also into the Windows folder, where the package puts them).
qm_install_programs() {
  local variant=$1 letter
  [ "$variant" = COM ] && letter=c || letter=p
  local dir
  dir=$(qm_install_dir_unix "$variant")
  mkdir -p "$dir"
  local f n=0
  while IFS= read -r -d '' f; do
    cp "$f" "$dir/"
    n=$((n + 1))
    case "$(basename "$f" | tr 'A-Z' 'a-z')" in
      qmws3reg.exe | qmws3?de.exe) cp "$f" "$WINEPREFIX/drive_c/windows/" ;;
    esac
  done < <(find "$QM_BUILD" -type f \( -iname "QMwS3${letter}*.exe" -o -iname 'QMwS3reg.exe' \) -print0 2>/dev/null)
  qm_log "installed $n program(s) of the $variant build in $(qm_install_dir_win "$variant")"
}

# Everything a program run needs: 32-bit code, display, prefix, server, both drivers, both
# product keys and the programs.
qm_bench_up() {
  mkdir -p "$QM_BENCH_HOME"
  qm_ensure_32bit || return 1
  qm_start_display "$@" || return 1
  qm_create_prefix || return 1
  qm_install_fonts
  qm_start_server
  qm_font_replacements
  qm_install_driver QMWS3COM || return 1
  qm_install_driver QMWS3PS2 || return 1
  local v
  for v in COM PS2; do
    qm_write_product_key "$v" || return 1
    qm_install_programs "$v"
  done
}

qm_bench_down() {
  qm_stop_server
  qm_stop_display
}

# ---- screenshots --------------------------------------------------------------------------

# A watcher that serves the runner's screenshot requests: NAME.req in the folder becomes
# NAME.png (the whole display) and NAME.done. Ends by itself after $2 seconds at most.
qm_start_shot_watcher() {
  local folder=$1 limit=${2:-3600}
  mkdir -p "$folder"
  (
    end=$((SECONDS + limit))
    shopt -s nullglob
    while [ $SECONDS -lt $end ]; do
      for req in "$folder"/*.req; do
        base=${req%.req}
        timeout 30 import -display "$DISPLAY" -window root "$base.png" >/dev/null 2>&1 || true
        rm -f "$req"
        touch "$base.done"
      done
      sleep 0.2
    done
  ) </dev/null >/dev/null 2>&1 &
  QM_SHOT_WATCHER_PID=$!
}

qm_stop_shot_watcher() {
  if [ -n "${QM_SHOT_WATCHER_PID:-}" ]; then
    kill "$QM_SHOT_WATCHER_PID" 2>/dev/null || true
    wait "$QM_SHOT_WATCHER_PID" 2>/dev/null || true
    QM_SHOT_WATCHER_PID=
  fi
}

# ---- fresh prefixes for the package's journeys ----------------------------------------------
# A journey installs the real setup programs into a prefix that has seen nothing of the bench:
# a copy of a pristine prefix (created once, with the bench's fonts) taken anew for every
# journey, so no journey sees what another installed.

QM_PACKAGE_DIR=${QM_PACKAGE_DIR:-$QM_ROOT/build/package}

# The pristine prefix: made by the bench's own prefix step, then left untouched.
qm_pristine_prefix() {
  local pristine=$QM_BENCH_HOME/pristine-prefix
  (
    export WINEPREFIX=$pristine
    qm_create_prefix || exit 1
    # The version step may have started a server: the copies are taken from a prefix at rest.
    timeout 120 wineserver -w || true
    if [ ! -f "$WINEPREFIX/.qm-fonts" ]; then
      qm_install_fonts
      qm_font_replacements
      timeout 120 wineserver -w || true
      touch "$WINEPREFIX/.qm-fonts"
    fi
  ) || return 1
  echo "$pristine"
}

# qm_fresh_prefix DIR: DIR becomes a new copy of the pristine prefix (its old server ended).
qm_fresh_prefix() {
  local dir=$1 pristine
  pristine=$(qm_pristine_prefix) || return 1
  if [ -d "$dir" ]; then
    WINEPREFIX=$dir timeout 60 wineserver -k </dev/null >/dev/null 2>&1 || true
    WINEPREFIX=$dir timeout 60 wineserver -w </dev/null >/dev/null 2>&1 || true
    rm -rf "$dir"
  fi
  cp -a "$pristine" "$dir"
}

# The setup programs the journeys install; false (with the reason) when one is missing.
qm_packages_ready() {
  local b
  for b in COM PS2; do
    if [ ! -f "$QM_PACKAGE_DIR/TouchScreen-7.0.$b-Setup.exe" ]; then
      qm_log "missing $QM_PACKAGE_DIR/TouchScreen-7.0.$b-Setup.exe: run 'bash tools/package.sh' first"
      return 1
    fi
  done
}

# Restarts the current prefix as a machine restarts: every program ends (the server with
# them), then Windows' start runs: the drivers of the services that start with Windows load,
# the files marked for the restart go and the logon entries (HKLM Run) run. Wine's own restart
# (ExitWindowsEx) keeps the services' processes, so no driver would load at it.
qm_restart_prefix() {
  qm_stop_server
  qm_start_server
  qm_wine 120 wineboot >/dev/null 2>&1 || qm_log "wineboot ended badly at the restart"
}
