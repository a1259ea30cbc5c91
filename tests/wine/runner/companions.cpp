#include "runner/companions.h"

namespace qm::wine {

namespace {

// Ends the companion registered as `window` with its close command, or by force.
void CloseCompanion(std::int32_t window, WPARAM closeCommand) {
    HWND hwnd = reinterpret_cast<HWND>(static_cast<LONG_PTR>(window));
    DWORD pid = 0;
    // -1 means no window is registered, and a window whose owner cannot be found is skipped.
    if (window == -1 || !GetWindowThreadProcessId(hwnd, &pid) || !pid) return;
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
    DWORD_PTR ignored = 0;
    // SMTO_ABORTIFHUNG keeps a hung companion from blocking; it then gets ten seconds to exit
    // before being terminated.
    SendMessageTimeoutA(hwnd, WM_USER, closeCommand, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
    if (!process) return;
    if (WaitForSingleObject(process, 10000) != WAIT_OBJECT_0) TerminateProcess(process, 1);
    WaitForSingleObject(process, 5000);
    CloseHandle(process);
}

}  // namespace

std::string OwnFolder() {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const std::string path = self;
    return path.substr(0, path.find_last_of('\\'));
}

std::string CompanionFile(Build build, const char* role) {
    // For example, Build::Serial with "rb" gives "QMWS3Crb.exe".
    return std::string("QMWS3") + (build == Build::Serial ? "C" : "P") + role + ".exe";
}

void CloseCompanions(Build build) {
    BenchDriver driver(build);
    if (!driver.IsOpen()) return;
    if (auto s = driver.PeekState()) {
        CloseCompanion(s->rbWindow, RBM_CLOSE);
        CloseCompanion(s->vrWindow, VRM_CLOSE);
    }
}

CompanionStandIns::CompanionStandIns(Build build, bool withVr) : build_(build) {
    const std::string standIn = OwnFolder() + "\\qm_companion_standin.exe";
    const std::string rb = ProgramPath(build, CompanionFile(build, "rb"));
    realHelper_ = FileExists(rb);
    if (!realHelper_) ok_ &= Copy(standIn, rb);
    if (withVr) ok_ &= Copy(standIn, ProgramPath(build, CompanionFile(build, "vr")));
}

CompanionStandIns::~CompanionStandIns() {
    CloseCompanions(build_);
    for (const std::string& f : copied_) {
        // The file is free once its process has gone, which can take a moment.
        WaitUntil([&] { return DeleteFileA(f.c_str()) || !FileExists(f); }, 10000, 100);
    }
}

bool CompanionStandIns::Copy(const std::string& from, const std::string& to) {
    if (!CopyFileA(from.c_str(), to.c_str(), FALSE)) return false;
    copied_.push_back(to);
    return true;
}

}  // namespace qm::wine
