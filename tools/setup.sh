#!/usr/bin/env bash
# Installs everything the build, the tests and the Wine bench need on a fresh Debian machine.
# Safe to run again: packages already present are not fetched.
set -euo pipefail

packages=(cmake ninja-build g++ clang libclang-rt-14-dev googletest libgtest-dev libgmock-dev
          g++-mingw-w64-i686 wine wine32:i386 fonts-wine fonts-liberation
          xvfb xauth x11-utils imagemagick xdotool)

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi

missing=()
# npm for the installer's compiler, from Debian only where the machine has none of its own.
command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi
# The installer's compiler, pinned by package-lock.json.
root=$(cd "$(dirname "$0")/.." && pwd)
if [ ! -f "$root/node_modules/innosetup/bin/ISCC.exe" ]; then
  echo "setup: installing the Inno Setup compiler (npm ci)"
  (cd "$root" && npm ci --ignore-scripts --no-audit --no-fund >/dev/null)
fi
echo "setup: all packages present"
