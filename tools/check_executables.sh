#!/usr/bin/env bash
# Checks every shipped program (QMwS3*.exe, test programs left out) under DIR: a 32-bit Windows
# GUI image for subsystem version 5.2 or lower, no larger than 512 KB, that imports only DLLs
# every Windows Server 2003 machine has and from them only functions Windows Server 2003 SP2
# exports. The export names come from ../shared/win2003-exports/<dll>.txt beside the repository
# (QM_WIN2003_EXPORTS overrides the folder); a DLL without a list there is not a system DLL the
# programs may use. An import by ordinal is refused: the lists hold names only, and ordinals
# differ between Windows versions. Prints one row per program with the count of names checked,
# a line per violation naming the program, the DLL and the function, and exits non-zero on any
# violation.
#
#   usage: tools/check_executables.sh DIR
set -euo pipefail

dir=${1:?usage: check_executables.sh DIR}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exports=${QM_WIN2003_EXPORTS:-$(dirname "$root")/shared/win2003-exports}
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
max_bytes=$((512 * 1024))

if [ ! -d "$exports" ] || ! compgen -G "$exports/*.txt" >/dev/null; then
  echo "check_executables: Fail to find the export lists of Windows Server 2003 in $exports" \
    "(expected as ../shared/win2003-exports beside the repository)" >&2
  exit 2
fi
command -v "$objdump" >/dev/null 2>&1 || {
  echo "check_executables: Fail to run $objdump (the mingw-w64 binutils; tools/setup.sh installs them)" >&2
  exit 2
}

mapfile -d '' files < <(find "$dir" -type f -iname 'QMwS3*.exe' ! -iname '*test*' -print0 | sort -z)
if [ ${#files[@]} -eq 0 ]; then
  echo "check_executables: no shipped programs (QMwS3*.exe) under $dir yet; nothing to check"
  exit 0
fi

# Reads `objdump -p` on stdin; prints "checked N", then one line per DLL ("dll NAME") and one per
# refused import. The lists' "#" lines are their header.
check_imports() {
  awk -v exports="$exports" '
    function load(dll,   file, line) {
      if (dll in listed) return listed[dll]
      file = exports "/" substr(dll, 1, length(dll) - 4) ".txt"
      listed[dll] = 0
      while ((getline line < file) > 0) {
        if (line ~ /^#/ || line == "") continue
        sub(/\r$/, "", line)
        name[dll, line] = 1
        listed[dll] = 1
      }
      close(file)
      return listed[dll]
    }
    /^The Import Tables/ { inside = 1; next }
    inside && /^[^ \t]/ { inside = 0 }
    !inside { next }
    /^\tDLL Name:/ {
      dll = tolower($3)
      sub(/\r$/, "", dll)
      print "dll " dll
      if (!load(dll)) print "problem imports " dll ", which has no export list: not a Windows Server 2003 system DLL"
      next
    }
    # An import: "<tab>vma<tab>hint name", or "<tab>vma<tab>ordinal <none>" for one by ordinal.
    !/^\t[0-9a-fA-F]+\t/ || dll == "" { next }
    {
      checked++
      if ($3 == "<none>")
        print "problem imports " dll " ordinal " $2 " (ordinals cannot be checked against the export names)"
      else if (listed[dll] && !((dll, $3) in name))
        print "problem imports " dll " " $3 ", which Windows Server 2003 SP2 does not export"
    }
    END { print "checked " checked + 0 }
  '
}

bad=0
printf '%-16s %-6s %-4s %9s %5s  %-4s %s\n' program format subs bytes names ok imports
for f in "${files[@]}"; do
  program=$(basename "$f")
  problems=()
  header=$("$objdump" -p "$f" 2>/dev/null) || header=""
  # The file format line: "pei-i386" for 32-bit x86 images.
  if ! grep -q 'file format pei-i386' <<<"$header"; then
    problems+=("not a PE32 i386 image")
    format='?'
  else
    format=PE32
  fi
  subsystem=$(sed -n 's/^Subsystem[[:space:]]*\([0-9a-fA-F]*\).*/\1/p' <<<"$header" | head -n1)
  subsystem=$((16#${subsystem:-0}))
  [ "$subsystem" -eq 2 ] || problems+=("subsystem $subsystem, not GUI (2)")
  # The loader refuses an image that asks for a newer subsystem than its own (Server 2003: 5.2).
  major=$(sed -n 's/^MajorSubsystemVersion[[:space:]]*\([0-9]*\).*/\1/p' <<<"$header" | head -n1)
  minor=$(sed -n 's/^MinorSubsystemVersion[[:space:]]*\([0-9]*\).*/\1/p' <<<"$header" | head -n1)
  [ $((${major:-0} * 100 + ${minor:-0})) -le 502 ] || problems+=("subsystem version $major.$minor, above Windows Server 2003's 5.2")
  size=$(stat -c %s "$f")
  [ "$size" -le $max_bytes ] || problems+=("$size bytes, over $max_bytes")
  report=$(check_imports <<<"$header")
  checked=$(sed -n 's/^checked //p' <<<"$report")
  imports=$(sed -n 's/^dll //p' <<<"$report" | sort -u)
  mapfile -t refused < <(sed -n 's/^problem //p' <<<"$report")
  problems+=("${refused[@]}")
  ok=yes
  [ ${#problems[@]} -eq 0 ] || { ok=NO; bad=$((bad + 1)); }
  printf '%-16s %-6s %-4s %9s %5s  %-4s %s\n' "$program" "$format" "$subsystem" "$size" "$checked" "$ok" \
    "$(paste -sd, <<<"$imports")"
  for p in "${problems[@]}"; do echo "    - $program: $p"; done
done

echo "check_executables: ${#files[@]} program(s), $bad with violations (imports checked against $exports)"
[ $bad -eq 0 ]
