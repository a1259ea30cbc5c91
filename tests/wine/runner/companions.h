// The startup program's companions on the bench: the stand-in copied into the install folder
// under the companion's file name, and the companions the stand-in driver knows of closed
// again. Shared by the end-to-end tests and the logon benchmark.
#pragma once

#include <string>
#include <vector>

#include "runner/bench.h"

namespace qm::wine {

// The folder of the running program (the runner's, or the benchmark's timer).
std::string OwnFolder();

// "QMWS3Cvr.exe", "QMWS3Prb.exe": a companion's file name in this build; role "vr" or "rb".
std::string CompanionFile(Build build, const char* role);

// Ends the companions registered with the stand-in driver (the right-button helper with
// RBM_CLOSE, the vr program with VRM_CLOSE; by force when one does not go) and waits until
// each process has ended.
void CloseCompanions(Build build);

// For the life of the object: the vr stand-in under the vr program's name (when wanted) and
// the right-button helper, the real one when it is installed, else the stand-in. Afterwards the
// companions are closed and the copied files removed.
class CompanionStandIns {
  public:
    CompanionStandIns(Build build, bool withVr);
    ~CompanionStandIns();
    CompanionStandIns(const CompanionStandIns&) = delete;
    CompanionStandIns& operator=(const CompanionStandIns&) = delete;

    // The stand-in exists (it is built with the runner) and every copy succeeded.
    bool Ok() const { return ok_; }
    bool RealHelper() const { return realHelper_; }

  private:
    bool Copy(const std::string& from, const std::string& to);
    Build build_;
    bool ok_ = true;
    bool realHelper_ = false;
    std::vector<std::string> copied_;
};

}  // namespace qm::wine
