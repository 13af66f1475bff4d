// The interface word list that the build puts beside the editor.
#include "kevra/core/wordlist_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

const kevra::WordListContents& wordList()
{
    static const kevra::WordListContents contents = kevra::readWordListStrict(BRIXO_INTERFACE_LNG);
    return contents;
}

// How the editor's translator compares texts: a to z count as A to Z.
std::string folded(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

} // namespace

TEST(InterfaceWordList, HasGermanFrenchAndSpanish)
{
    EXPECT_EQ(wordList().languages, (std::vector<std::string>{"Deutsch", "Fran\xC3\xA7" "ais", "Espa\xC3\xB1ol"}));
}

TEST(InterfaceWordList, EveryLanguageTranslatesEveryString)
{
    for (const auto& row : wordList().rows) {
        ASSERT_EQ(row.size(), 4u);
        for (size_t k = 1; k < row.size(); ++k)
            EXPECT_FALSE(row[k].empty()) << row[0] << " in " << wordList().languages[k - 1];
    }
}

TEST(InterfaceWordList, HoldsTheEditorsTextsWithoutAmpersands)
{
    std::set<std::string> natives;
    for (const auto& row : wordList().rows) {
        EXPECT_EQ(row[0].find('&'), std::string::npos) << row[0];
        natives.insert(row[0]);
    }
    const char* const expected[] = {
        "Brixo Editor", "File...", "New\nLanguage", "New\nString", "Undo", "Redo", "Tools...", "Help...",
        "Languages", "Native strings", "Languages: ", "   Strings: ",
        "New", "Open...", "Save", "Save as...", "Merge...", "Recent files", "Settings", "Language", "English", "Exit",
        "Import strings...", "Scan DPR / PAS for strings...", "About...", "Rename", "Delete",
        "Open", "Save as", "Merge", "Import word strings",
        "Language files (*.lng)|*.lng|All files (*.*)|*.*", "All files (*.*)|*.*",
        "Delphi Project Files (*.DPR;*.PAS)|*.DPR; *.PAS|All files (*.*)|*.*",
        "OK", "Cancel", "String translation", "Language name", "String name", "About Brixo Editor",
        "File not found ", "The file has changed, do you want to save changes?", "Save changes to ",
        "Save wordlist to file?", "Language already exists!", "Delete the language ", "String already exists!",
        "Delete selected strings?", "Delete selected string?", "Select languages first!",
        "The settings could not be saved to ",
    };
    for (const char* text : expected)
        EXPECT_TRUE(natives.count(text)) << "missing: " << text;
}

// A window shown in one language is translated into the next by looking its
// texts up in the shown language: two strings that look alike there would
// come back as the same one.
TEST(InterfaceWordList, EveryLanguageKeepsItsStringsApart)
{
    for (size_t k = 0; k < 4; ++k) {
        std::set<std::string> seen;
        for (const auto& row : wordList().rows)
            EXPECT_TRUE(seen.insert(folded(row[k])).second) << "column " << k << ": " << row[k];
    }
}

// Qt derives the icon text and tool tip of a menu item from its text without
// a final "...": those are walked too, so "Open" and "Open..." may share a
// translation stem only when their native strings do.
TEST(InterfaceWordList, TranslationsWithoutEllipsisStillPointBack)
{
    auto stem = [](std::string s) {
        s = folded(s);
        if (s.size() >= 3 && s.compare(s.size() - 3, 3, "...") == 0)
            s.resize(s.size() - 3);
        return s;
    };
    for (size_t k = 1; k < 4; ++k) {
        std::map<std::string, std::string> nativeOf;
        for (const auto& row : wordList().rows) {
            const auto [at, fresh] = nativeOf.emplace(stem(row[k]), stem(row[0]));
            EXPECT_EQ(at->second, stem(row[0])) << "column " << k << ": " << row[k];
        }
    }
}

// The Language menu items show the language names and are walked like every
// other text: no text of the list may hide inside a name.
TEST(InterfaceWordList, LanguageNamesSurviveTheWalks)
{
    for (const auto& name : wordList().languages)
        for (const auto& row : wordList().rows)
            for (const auto& entry : row)
                EXPECT_EQ(folded(name).find(folded(entry)), std::string::npos) << entry << " in " << name;
}
