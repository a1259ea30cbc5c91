/*
 * Win32 side of the Files port: tests whether a path opens for reading, and reads a whole file up
 * to a size limit.
 */
#pragma once

#include "platform/files.h"

namespace qm::win32 {

class Win32Files final : public Files {
  public:
    bool CanOpenForReading(const std::string& path) override;
    std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path,
                                                      std::size_t maxBytes) override;
};

}  // namespace qm::win32
