// Prints the double-click time, width and height this process sees, as "time width height".
// The end-to-end tests run it as a fresh process after a change: the settings one program
// puts into Windows must be what every program started afterwards uses.
#include <windows.h>

#include <cstdio>

int main() {
    std::printf("%u %d %d\n", GetDoubleClickTime(), GetSystemMetrics(SM_CXDOUBLECLK),
                GetSystemMetrics(SM_CYDOUBLECLK));
    return 0;
}
