#pragma once

#include <array>
#include <string>

namespace brixo {

// What the editor remembers between runs: the ten most recent word lists
// (slot 0 the newest, an empty slot is free), the interface language, and
// whether Import strings and the source scan take a lone LF as a line end.
struct SettingsType {
    std::array<std::string, 10> RecentFiles;
    int Language = 0;
    bool LfEndsLines = false;

    bool operator==(const SettingsType&) const = default;
};

// Moves (or enters) a path to slot 0: the first slot that holds exactly this
// path, or slot 9 when none does, is overwritten by shifting the slots before
// it down by one. Empty slots shift like any other.
void AddToRecent(SettingsType& settings, const std::string& fileName);

} // namespace brixo
