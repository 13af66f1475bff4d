/*
 * Checks that adding a name to the recent files puts it first, moves the entries before its old
 * place down by one and never lists it twice.
 */
#include "editor/document/settings_type.h"

#include <gtest/gtest.h>

using brixo::SettingsType;

namespace {

// Slots without a name keep their default value.
SettingsType slots(std::initializer_list<const char*> names)
{
    SettingsType s;
    size_t i = 0;
    for (const char* n : names)
        s.RecentFiles[i++] = n;
    return s;
}

} // namespace

TEST(AddToRecent, FollowsTheWorkedSequence)
{
    auto s = slots({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"});
    brixo::AddToRecent(s, "E");
    EXPECT_EQ(s, slots({"E", "A", "B", "C", "D", "F", "G", "H", "I", "J"}));
    // "K" is new, so all entries move down and the last, "J", falls out. A known name drops
    // nothing.
    brixo::AddToRecent(s, "K");
    EXPECT_EQ(s, slots({"K", "E", "A", "B", "C", "D", "F", "G", "H", "I"}));
    brixo::AddToRecent(s, "I");
    EXPECT_EQ(s, slots({"I", "K", "E", "A", "B", "C", "D", "F", "G", "H"}));
    brixo::AddToRecent(s, "I");
    EXPECT_EQ(s, slots({"I", "K", "E", "A", "B", "C", "D", "F", "G", "H"}));
}

TEST(AddToRecent, EmptySlotsMoveLikeEntriesAndCaseCounts)
{
    auto s = slots({"", "B"});
    brixo::AddToRecent(s, "N");
    EXPECT_EQ(s, slots({"N", "", "B"}));
    brixo::AddToRecent(s, "n");
    EXPECT_EQ(s, slots({"n", "N", "", "B"}));
}
