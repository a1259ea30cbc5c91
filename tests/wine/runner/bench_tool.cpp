// Small steps of the runner's toolkit for scripts (tools/main.sh) that drive a prefix as a
// technician would:
//
//   qm_bench_tool answer TITLE [SECONDS]   waits for a message box titled TITLE, prints its
//                                          text and presses OK
//   qm_bench_tool shortcut FILE.lnk        prints the shortcut's target path (a relative FILE
//                                          lies in the all-users Start menu's Programs)
//
// Exit code 0 on success, 1 with a "Fail to ..." line otherwise.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fixture/install_bench.h"
#include "runner/bench.h"

using namespace qm::wine;

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "answer" && argc >= 3) {
        const DWORD seconds = argc >= 4 ? std::strtoul(argv[3], nullptr, 10) : 120;
        MessageBoxInfo box = WaitForMessageBoxTitled(argv[2], seconds * 1000);
        if (!box || !Answer(box, IDOK)) {
            std::printf("Fail to find the box \"%s\"!\n", argv[2]);
            return 1;
        }
        std::printf("%s\n", box.text.c_str());
        return 0;
    }
    if (command == "shortcut" && argc == 3) {
        std::string file = argv[2];
        if (file.size() < 2 || file[1] != ':') file = install::CommonProgramsDir() + "\\" + file;
        auto target = install::ReadShortcut(file);
        if (!target) {
            std::printf("Fail to read the shortcut \"%s\"!\n", argv[2]);
            return 1;
        }
        std::printf("%s\n", target->path.c_str());
        return 0;
    }
    std::printf("Fail to understand the command line! (answer TITLE [SECONDS] | shortcut FILE)\n");
    return 1;
}
