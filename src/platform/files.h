// Port: the file system as the programs use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm {

class Files {
  protected:
    // Never owned through the port.
    ~Files() = default;

  public:
    // Opens the file for reading and closes it at once; true when the open succeeded.
    // A folder or an unreadable file gives false.
    virtual bool CanOpenForReading(const std::string& path) = 0;
    // The whole file. Nothing when it cannot be opened for reading, is a folder, or holds
    // more than `maxBytes` (a picture the program would refuse anyway is not read).
    virtual std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path,
                                                              std::size_t maxBytes) = 0;
};

}  // namespace qm
