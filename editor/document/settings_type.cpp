/*
 * Moves a path to the front of the recent files; slots behind its old place stay put, so entering
 * c into a, b, c, d gives c, a, b, d.
 */
#include "editor/document/settings_type.h"

namespace brixo {

void AddToRecent(SettingsType& settings, const std::string& fileName)
{
    auto& slots = settings.RecentFiles;
    size_t k = slots.size() - 1;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == fileName) {
            k = i;
            break;
        }
    for (size_t j = k; j >= 1; --j)
        slots[j] = std::move(slots[j - 1]);
    slots[0] = fileName;
}

} // namespace brixo
