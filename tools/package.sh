#!/usr/bin/env bash
# Builds the setup programs of the touchscreen package with Inno Setup 5.6.1 (the npm package
# `innosetup`, pinned in package.json, run under Wine), one per hardware build, into
# build/package:
#
#   bash tools/package.sh [com|ps2] [--driver DIR] [--oem DIR] [--ini FILE] [--out DIR]
#
#   com | ps2      the build to package (both when none is given)
#   --driver DIR   the driver's files: QMWS3COM.sys (serial), QMWS3PS2.sys and QMWS3PS2.INF
#                  (PS/2); default: the stand-in driver of the bench in build/windows
#   --oem DIR      setup.oem and the optional QMLogo.Bmp, QMVender.Bmp, QMVender.Cut;
#                  default: package/oem
#   --ini FILE     the default settings (setup.ini); default: package/setup.ini
#   --out DIR      where the setup programs go; default: build/package
#   --programs DIR the built QMwS3*.exe; default: build/windows/programs (the windows preset)
#
# Writes TouchScreen-7.0.COM-Setup.exe and TouchScreen-7.0.PS2-Setup.exe. A missing input
# stops the build with its name, and no setup program is left behind.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

die() {
  echo "package: $*" >&2
  exit 1
}

builds=()
driver_dir=
oem_dir=$root/package/oem
ini=$root/package/setup.ini
out_dir=$root/build/package
programs=$root/build/windows/programs
while [ $# -gt 0 ]; do
  case "$1" in
    com | COM) builds+=(COM) ;;
    ps2 | PS2) builds+=(PS2) ;;
    --driver) driver_dir=${2:?--driver needs a folder}; shift ;;
    --oem) oem_dir=${2:?--oem needs a folder}; shift ;;
    --ini) ini=${2:?--ini needs a file}; shift ;;
    --out) out_dir=${2:?--out needs a folder}; shift ;;
    --programs) programs=${2:?--programs needs a folder}; shift ;;
    -h | --help) sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) die "unknown argument '$1' (try --help)" ;;
  esac
  shift
done
[ ${#builds[@]} -gt 0 ] || builds=(COM PS2)
[ -n "$driver_dir" ] || driver_dir=$root/build/windows/tests/wine/driver

iscc=$root/node_modules/innosetup/bin/ISCC.exe
if [ ! -f "$iscc" ]; then
  command -v npm >/dev/null || die "Fail to find npm: run tools/setup.sh first"
  (cd "$root" && npm ci --ignore-scripts --no-audit --no-fund >/dev/null) ||
    die "Fail to install the Inno Setup compiler (npm ci)"
fi
[ -f "$iscc" ] || die "Fail to find $iscc"

# Every input a build needs, checked before anything is compiled. A build that fails leaves no
# setup program of that build, not even an older one.
need() {
  [ -f "$1" ] && return 0
  rm -f "$out_dir/TouchScreen-7.0.$2-Setup.exe"
  die "Fail to build the $2 package: missing $1"
}
for b in "${builds[@]}"; do
  [ "$b" = COM ] && l=c || l=p
  for role in cp ao rb di de; do need "$programs/QMwS3$l$role.exe" "$b"; done
  [ "$b" = PS2 ] && need "$programs/QMwS3reg.exe" "$b"
  need "$driver_dir/QMWS3$b.sys" "$b"
  [ "$b" = PS2 ] && need "$driver_dir/QMWS3PS2.INF" "$b"
  need "$oem_dir/setup.oem" "$b"
  need "$ini" "$b"
done

# ISCC runs in a prefix of its own, so a package build never disturbs the bench's.
export WINEPREFIX=${QM_ISCC_PREFIX:-$root/build/iscc-prefix}
export WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
winpath() { echo "Z:$(realpath "$1" | sed 's|/|\\|g')"; }

mkdir -p "$out_dir"
status=0
for b in "${builds[@]}"; do
  name=TouchScreen-7.0.$b-Setup
  work=$(mktemp -d "$out_dir/.$name.XXXXXX")
  log=$work/iscc.log
  start=$SECONDS
  if timeout --kill-after=10 600 wine "$iscc" /Q "/DBuild=$b" "/DPrograms=$(winpath "$programs")" \
    "/DDriver=$(winpath "$driver_dir")" "/DOem=$(winpath "$oem_dir")" "/DSetupIni=$(winpath "$ini")" \
    "/O$(winpath "$work")" "/F$name" "$(winpath "$root/package/touchscreen.iss")" </dev/null >"$log" 2>&1 &&
    [ -f "$work/$name.exe" ]; then
    # Moved into place only when whole.
    mv -f "$work/$name.exe" "$out_dir/$name.exe"
    echo "package: $out_dir/$name.exe ($(stat -c %s "$out_dir/$name.exe") bytes, $((SECONDS - start)) s)"
  else
    tr -d '\r' <"$log" | grep -v '^$' >&2
    echo "package: Fail to build the $b package (ISCC)" >&2
    rm -f "$out_dir/$name.exe"
    status=1
  fi
  rm -rf "$work"
done
exit $status
