#!/usr/bin/env python3
# Reads a Wine log of program starts (WINEDEBUG=+timestamp,+relay,+loaddll,+process with a
# RelayInclude list, as bench/wine_start_bench_trace.sh writes it) and prints, per start of the
# programs whose image path contains PATTERN, when each step of the start began, in ms from
# the process's creation.
#
#   python3 bench/wine_start_bench_phases.py LOG PATTERN
import re
import sys

log, pattern = sys.argv[1], sys.argv[2]
lines = open(log, errors="replace").read().splitlines()
starts, pending = [], None
for line in lines:
    m = re.match(r'([\d.]+):(\w+):trace:process:NtCreateUserProcess L"([^"]+)" image', line)
    if m and pattern in m.group(3):
        pending = float(m.group(1))
    m = re.match(r'([\d.]+):(\w+):trace:process:NtCreateUserProcess L"([^"]+)" pid (\w+) tid (\w+)', line)
    if m and pattern in m.group(3):
        starts.append((pending, m.group(5)))

steps = [
    ("runtime", "Call KERNEL32.GetStartupInfoA"),
    ("class", "Call user32.RegisterClass"),
    ("first window", "Call user32.CreateWindowExA"),
    ("comctl32", 'comctl32.dll",reason=PROCESS_ATTACH,res=00000000)'),
    ("comctl32 done", 'comctl32.dll",reason=PROCESS_ATTACH,res=00000000) retval'),
    ("driver", "Call KERNEL32.DeviceIoControl"),
]
for t0, tid in starts:
    seen, out = set(), []
    for line in lines:
        m = re.match(r"([\d.]+):(\w+):(.*)", line)
        if not m or m.group(2) != tid:
            continue
        t = (float(m.group(1)) - t0) * 1000
        for name, text in steps:
            if name not in seen and text in line:
                seen.add(name)
                out.append("%s %.0f" % (name, t))
        if "shown" not in seen and re.search(r"Call user32.ShowWindow\(\w+,0000000[15a]\)", line):
            seen.add("shown")
            out.append("shown %.0f" % t)
        if "Call user32.GetMessageA" in line:
            out.append("message loop %.0f" % t)
            break
    print(tid, " | ".join(out))
