#pragma once

// The grid's spelling marks: the misspelt words of the cells it draws,
// remembered per cell text, so scrolling back and forth asks the dictionary
// once per text. An edit gives the cell another text, so nothing remembered
// goes stale; another dictionary, encoding or set of languages forgets all.

#include "editor/spelling/list_spelling.h"
#include "editor/ui/models/cell_codec.h"

#include <QString>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brixo {

class WordList;

class CellSpelling {
public:
    explicit CellSpelling(const WordList& words);

    // The dictionaries as the user chose them (see ListSpelling).
    void setChoices(spelling::DictionaryChoices choices);
    const spelling::DictionaryChoices& choices() const { return spelling_.choices(); }
    const QStringList& installed() const { return spelling_.installed(); }
    // Turns the marks off and on (on by default).
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }

    // Language i's dictionary, empty when it has none.
    QString dictionaryName(int language, CellEncoding encoding);
    spelling::Dictionary* dictionary(int language, CellEncoding encoding);

    // The misspelt words of a translation into language i, judged on what
    // the grid shows of the two texts (their first MaxShownChars characters).
    const std::vector<QString>& misspelt(int language, std::string_view native, std::string_view translation,
                                         CellEncoding encoding);

private:
    void follow(CellEncoding encoding); // when the languages or the encoding changed

    const WordList& words_;
    spelling::ListSpelling spelling_;
    bool enabled_ = true;
    bool followed_ = false;
    std::vector<std::string> languages_; // as followed
    CellEncoding encoding_ = CellEncoding::Utf8;
    std::unordered_map<std::string, std::vector<QString>> remembered_;
};

} // namespace brixo
