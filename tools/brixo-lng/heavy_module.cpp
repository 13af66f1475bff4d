// What the formats module holds: the commands over PO, XLIFF and CSV files
// and the spelling of `check --spelling`.

#include "tools/brixo-lng/heavy_parts.h"

#include "editor/document/formats/list_text.h"
#include "editor/spelling/list_spelling.h"

namespace brixo::lng {

Command exportCommand();
Command importCommand();

namespace {

class ListSpellingCheck : public SpellingCheck {
public:
    explicit ListSpellingCheck(spelling::ListSpelling spelling) : spelling_(std::move(spelling)) {}

    std::vector<std::string> misspelt(const WordList& list, int j, int k) override
    {
        std::vector<std::string> words;
        for (const QString& word : spelling_.misspelt(list, j, k))
            words.push_back(word.toStdString());
        return words;
    }

private:
    spelling::ListSpelling spelling_;
};

// The dictionaries of the languages checked: --dictionary's choices, else
// the guess. A language without one is named on standard error.
std::unique_ptr<SpellingCheck> spellingFor(const ParsedArgs& a, const WordList& list, const std::vector<int>& languages,
                                            kevra::TextEncoding encoding, Output& out)
{
    spelling::ListSpelling spelling;
    spelling::DictionaryChoices choices;
    for (const std::string& value : a.values("--dictionary")) {
        const size_t eq = value.rfind('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == value.size())
            throw CliError("--dictionary takes LANGUAGE=DICTIONARY, not '" + value + "'");
        const QString language = QString::fromStdString(value.substr(0, eq));
        const QString dictionary = QString::fromStdString(value.substr(eq + 1));
        if (dictionary != QLatin1String(spelling::kNoDictionary) && !spelling.installed().contains(dictionary))
            throw CliError("no dictionary '" + value.substr(eq + 1) + "' is installed (there are: "
                           + spelling.installed().join(QStringLiteral(", ")).toStdString() + ")");
        // a language is named as the list names it, in any case
        bool found = false;
        for (int k = 0; k < list.languageCount(); ++k) {
            const QString name = spelling::cellText(list.languageName(k), encoding);
            if (name.compare(language, Qt::CaseInsensitive) == 0) {
                choices.insert(name, dictionary);
                found = true;
            }
        }
        if (!found)
            throw CliError("unknown language '" + value.substr(0, eq) + "'");
    }
    spelling.setChoices(std::move(choices));
    spelling.follow(list, encoding);
    for (const int k : languages)
        if (!spelling.dictionary(k))
            out.note(formats::cellToUtf8(list.languageName(k), encoding) + ": no spelling dictionary, not checked");
    return std::make_unique<ListSpellingCheck>(std::move(spelling));
}

std::vector<Command> heavyCommands() { return {exportCommand(), importCommand()}; }

const HeavyParts kParts{heavyCommands, spellingFor};

} // namespace

} // namespace brixo::lng

extern "C" __attribute__((visibility("default"))) const brixo::lng::HeavyParts*
brixo_lng_heavy_parts(void (*note)(const std::string& line))
{
    if (note)
        brixo::lng::forwardNotesTo(note);
    return &brixo::lng::kParts;
}
