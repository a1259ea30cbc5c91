/*
 * Implements a simulated file system in which every path is folded to upper case before lookup. A
 * map records whether each path is a file, an unreadable file or a folder, and a separate map
 * holds file contents. Only entries marked as files can be opened, and every open attempt is
 * recorded.
 */
#include "sim/sim_files.h"

#include <cctype>

namespace qm::sim {

std::string SimFiles::Key(const std::string& path) {
    std::string key = path;
    // Folds ASCII letters only; bytes are passed to toupper as unsigned char.
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

void SimFiles::AddFile(const std::string& path) { AddFile(path, {}); }
void SimFiles::AddFile(const std::string& path, std::vector<std::uint8_t> contents) {
    entries_[Key(path)] = Kind::File;
    contents_[Key(path)] = std::move(contents);
}
void SimFiles::AddUnreadableFile(const std::string& path) {
    // Leaves contents_ as it was, but reads still fail because the kind is checked first.
    entries_[Key(path)] = Kind::UnreadableFile;
}
void SimFiles::AddFolder(const std::string& path) { entries_[Key(path)] = Kind::Folder; }
void SimFiles::Remove(const std::string& path) {
    entries_.erase(Key(path));
    contents_.erase(Key(path));
}

bool SimFiles::CanOpenForReading(const std::string& path) {
    // Recorded before the lookup, so missing paths and folders also appear.
    opens_.push_back(path);
    auto it = entries_.find(Key(path));
    return it != entries_.end() && it->second == Kind::File;
}

std::optional<std::vector<std::uint8_t>> SimFiles::ReadFile(const std::string& path,
                                                            std::size_t maxBytes) {
    // Goes through CanOpenForReading, so each read also shows up in Opens().
    if (!CanOpenForReading(path)) return std::nullopt;
    auto it = contents_.find(Key(path));
    if (it == contents_.end()) return std::vector<std::uint8_t>{};
    // A file of exactly maxBytes is still returned.
    if (it->second.size() > maxBytes) return std::nullopt;
    return it->second;
}

}  // namespace qm::sim
