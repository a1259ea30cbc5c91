#!/usr/bin/env bash
# Shows that tools/check_executables.sh refuses what would not start on Windows Server 2003:
# each case builds a tiny program with the cross toolchain, runs the check on it and expects
# its exit code and the line that names the fault.
#
#   usage: tools/check_executables_test.sh
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

cc=${QM_TEST_CC:-i686-w64-mingw32-gcc}
dlltool=${QM_TEST_DLLTOOL:-i686-w64-mingw32-dlltool}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A Windows DLL's import library from a definition file: "LIBRARY dll" and one export line.
import_library() { # NAME DLL EXPORT-LINE
  printf 'LIBRARY %s\nEXPORTS\n%s\n' "$2" "$3" >"$work/$1.def"
  "$dlltool" -d "$work/$1.def" -l "$work/lib$1.a"
}
import_library ord user32.dll 'Ord17 @17 NONAME' || exit 1
import_library nolist ws2_32.dll 'FakeSocketCall' || exit 1

# name | declaration of the imported function | its call | libraries and link options | exit code
# | expected line
cases=(
  'QMwS3tick.exe|__declspec(dllimport) unsigned long __stdcall GetTickCount(void);|GetTickCount()|-lkernel32|0|1 program(s), 0 with violations'
  'QMwS3t64.exe|__declspec(dllimport) unsigned long long __stdcall GetTickCount64(void);|GetTickCount64()|-lkernel32|1|QMwS3t64.exe: imports kernel32.dll GetTickCount64, which Windows Server 2003 SP2 does not export'
  'QMwS3sock.exe|void FakeSocketCall(void);|FakeSocketCall()|-lnolist|1|QMwS3sock.exe: imports ws2_32.dll, which has no export list'
  'QMwS3ord.exe|void Ord17(void);|Ord17()|-lord|1|QMwS3ord.exe: imports user32.dll ordinal 17'
  'QMwS3vista.exe|__declspec(dllimport) unsigned long __stdcall GetTickCount(void);|GetTickCount()|-lkernel32 -Wl,--subsystem,windows:6.0|1|QMwS3vista.exe: subsystem version 6.0, above'
)

failed=0
fail() {
  echo "check_executables_test: FAIL $*"
  failed=$((failed + 1))
}

for c in "${cases[@]}"; do
  before=$failed
  IFS='|' read -r name decl call libs want_code want_line <<<"$c"
  read -ra link <<<"$libs"
  mkdir -p "$work/$name.d"
  printf '%s\nvoid _start(void) { %s; }\n' "$decl" "$call" >"$work/$name.c"
  # No C runtime: the import table holds just the function under test.
  if ! "$cc" -nostdlib -mwindows -Wl,-e,__start -o "$work/$name.d/$name" "$work/$name.c" -L"$work" "${link[@]}"; then
    fail "$name: Fail to build the program"
    continue
  fi
  out=$(bash tools/check_executables.sh "$work/$name.d" 2>&1)
  code=$?
  [ "$code" -eq "$want_code" ] || fail "$name: exit code $code, expected $want_code"
  grep -qF -- "$want_line" <<<"$out" || fail "$name: no line '$want_line'"
  [ "$want_code" -eq 0 ] || grep -q ' NO ' <<<"$out" || fail "$name: the program's row is not marked NO"
  [ "$failed" -eq "$before" ] || echo "$out"
done

# The lists sit beside the repository; without them the check stops instead of passing.
out=$(QM_WIN2003_EXPORTS="$work/absent" bash tools/check_executables.sh "$work/QMwS3tick.exe.d" 2>&1)
code=$?
[ "$code" -eq 2 ] || fail "missing lists: exit code $code, expected 2"
grep -qF "Fail to find the export lists of Windows Server 2003 in $work/absent" <<<"$out" ||
  fail "missing lists: no message naming $work/absent: $out"

if [ "$failed" -ne 0 ]; then
  echo "check_executables_test: $failed failure(s)"
  exit 1
fi
echo "check_executables_test: the check refuses a missing function, a DLL without a list, an" \
  "import by ordinal, a newer subsystem version and a missing list folder, and passes a clean program"
