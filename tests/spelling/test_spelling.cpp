/*
 * Follows a translation through the spell checker: a language name is matched to an installed
 * dictionary, a text is cut into the words worth checking, those words are looked up, and finally
 * a whole list is checked by row and language. The choice and word tests run on fixed tables and
 * need no installed dictionary. The later ones open real dictionaries, so German and French must
 * be present on the system. An opened dictionary is shared between tests, since opening the same
 * name again returns the same object.
 */
#include "editor/document/word_list.h"
#include "editor/spelling/dictionary.h"
#include "editor/spelling/dictionary_choice.h"
#include "editor/spelling/list_spelling.h"
#include "editor/spelling/spelling_words.h"
#include "support/temp_dir.h"
#include "ui/qt_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace brixo::spelling;

namespace {

// Drops the positions and keeps the order, so that expected words can be written as a plain list.
QStringList wordsOf(const std::vector<WordSpan>& spans)
{
    QStringList out;
    for (const auto& s : spans)
        out << s.word;
    return out;
}

Dictionary& german()
{
    Dictionary* d = Dictionary::open(QStringLiteral("de_DE"));
    if (!d)
        ADD_FAILURE() << "the German dictionary (hunspell-de-de) is not installed";
    return *d;
}

// ---------------------------------------------------------------- choice

struct GuessCase {
    // An empty expected name means that no dictionary fits.
    const char* language;
    QStringList installed;
    const char* expected;
};

class DictionaryGuess : public testing::TestWithParam<GuessCase> {};

TEST_P(DictionaryGuess, FindsTheLanguagesDictionaryAmongTheInstalledOnes)
{
    const GuessCase& c = GetParam();
    EXPECT_EQ(guessDictionary(QString::fromUtf8(c.language), c.installed), QString::fromUtf8(c.expected))
        << c.language;
}

// Holds several territories for German, Spanish and French, and also the bare "fr", so that a
// guess has to choose and cannot simply take the sole match.
const QStringList kDebian = {"de_AT", "de_DE", "en_US", "es_AR", "es_ES", "fr", "fr_BE", "fr_FR"};

// With this list FRENCH gives fr_FR although "fr" is there too; "fr" wins only where fr_FR is
// absent. A territory in the name counts first: GERMAN (AUSTRIA) gives de_AT, but with only de_CH
// and de_DE installed it falls back to de_DE. Letter case and surrounding blanks make no
// difference.
INSTANTIATE_TEST_SUITE_P(
    Names, DictionaryGuess,
    testing::Values(GuessCase{"GERMAN", kDebian, "de_DE"}, GuessCase{"FRENCH", kDebian, "fr_FR"},
                    GuessCase{"SPANISH", kDebian, "es_ES"}, GuessCase{"ENGLISH", kDebian, "en_US"},
                    GuessCase{"German", kDebian, "de_DE"}, GuessCase{" german ", kDebian, "de_DE"},
                    GuessCase{"Deutsch", kDebian, "de_DE"}, GuessCase{"Français", kDebian, "fr_FR"},
                    GuessCase{"ESPAÑOL", kDebian, "es_ES"},
                    // the bare language, then its main territory, then any of the language
                    GuessCase{"FRENCH", {"fr", "fr_CA"}, "fr"},
                    GuessCase{"GERMAN (AUSTRIA)", {"de_CH", "de_DE"}, "de_DE"},
                    GuessCase{"GERMAN", {"de_AT", "de_CH"}, "de_AT"},
                    GuessCase{"ENGLISH", {"en_GB"}, "en_GB"},
                    GuessCase{"GERMAN (AUSTRIA)", kDebian, "de_AT"},
                    GuessCase{"PORTUGUESE (BRAZIL)", {"pt_BR", "pt_PT"}, "pt_BR"},
                    GuessCase{"pt_BR", {"pt_BR", "pt_PT"}, "pt_BR"}, GuessCase{"de-AT", kDebian, "de_AT"},
                    // no dictionary of the language, or no language at all
                    GuessCase{"ITALIAN", kDebian, ""}, GuessCase{"ELVISH", kDebian, ""},
                    GuessCase{"", kDebian, ""}, GuessCase{"GERMAN", {}, ""}));

TEST(DictionaryChoice, TheUsersChoiceBeatsTheGuessUnlessItsDictionaryIsGone)
{
    // One entry for each outcome: a valid choice, "none", which switches checking off and yields
    // an empty name, and a dictionary that is not installed, where the guess takes over. ENGLISH
    // has no entry and is guessed.
    const DictionaryChoices choices = {{"GERMAN", "de_AT"}, {"FRENCH", "none"}, {"SPANISH", "es_MX"}};
    EXPECT_EQ(dictionaryForLanguage("GERMAN", choices, kDebian), "de_AT");
    EXPECT_EQ(dictionaryForLanguage("FRENCH", choices, kDebian), "");
    EXPECT_EQ(dictionaryForLanguage("SPANISH", choices, kDebian), "es_ES"); // es_MX is not installed
    EXPECT_EQ(dictionaryForLanguage("ENGLISH", choices, kDebian), "en_US");
}

TEST(DictionaryChoice, ListsOnlyDictionariesWithBothFiles)
{
    // Two folders, with de_DE complete in both, show that a name found twice is listed once.
    TempDir a, b;
    // The files stay empty, so the listing has to go by their names alone. ASSERT_TRUE needs a
    // function returning void; a failure leaves just this lambda.
    const auto touch = [](const std::filesystem::path& dir, const char* name) {
        QFile f(QString::fromStdString((dir / name).string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    touch(a.path(), "de_DE.aff");
    touch(a.path(), "de_DE.dic");
    touch(a.path(), "fr.dic"); // no .aff: unusable
    touch(b.path(), "de_DE.aff");
    touch(b.path(), "de_DE.dic");
    touch(b.path(), "en_GB.aff");
    touch(b.path(), "en_GB.dic");
    EXPECT_EQ(installedDictionaries({QString::fromStdString(a.path().string()), QString::fromStdString(b.path().string())}),
              QStringList({"de_DE", "en_GB"}));
}

// ---------------------------------------------------------------- words

struct WordsCase {
    // The native text matters because words it shares with the translation are left out, as names
    // usually stay untranslated.
    const char* text;
    const char* native;
    QStringList words;
};

class WordsToCheck : public testing::TestWithParam<WordsCase> {};

TEST_P(WordsToCheck, LeavesOutWhatNoDictionaryShouldJudge)
{
    const WordsCase& c = GetParam();
    const auto spans = wordsToCheck(QString::fromUtf8(c.text), nativeWordSet(QString::fromUtf8(c.native)));
    EXPECT_EQ(wordsOf(spans), c.words) << c.text;
}

// An accelerator inside a word is removed ("Spei&chern" gives "Speichern"), one in brackets of its
// own vanishes whole, and "&&" separates words. Placeholders of the printf, brace and Qt kinds are
// skipped. A hyphen splits: of "3D-Ansicht" the part with a digit goes and "Ansicht" stays.
// "Kevra" matches "KEVRA" in the native text, so that comparison ignores case.
INSTANTIATE_TEST_SUITE_P(
    Texts, WordsToCheck,
    testing::Values(
        WordsCase{"Öffne die Datei %s", "Open the file %s", {"Öffne", "die", "Datei"}},
        WordsCase{"&Datei", "&File", {"Datei"}},
        WordsCase{"Spei&chern unter", "Save &as", {"Speichern", "unter"}},
        WordsCase{"Datei (&D)", "File", {"Datei"}},
        WordsCase{"Tom && Jerry", "", {"Tom", "Jerry"}},
        WordsCase{"Fehler %(name)s bei {count} und %ld von %1 %n", "", {"Fehler", "bei", "und", "von"}},
        WordsCase{"3D-Ansicht mit 100 Punkten, MP3", "", {"Ansicht", "mit", "Punkten"}},
        WordsCase{"Kevra öffnen", "Open KEVRA", {"öffnen"}},
        WordsCase{"Открыть файл «%s»", "Open file", {"Открыть", "файл"}}));

TEST(WordsToCheck, SpansCoverTheWordAndItsAcceleratorInTheGivenText)
{
    // Positions count in the text as given, ampersand included: the first span starts at 0 and is
    // 6 long although "Große" has 5 letters, and the second starts at 10.
    const QString text = QStringLiteral("Gro&ße %s &Datei");
    const auto spans = wordsToCheck(text, {});
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(text.mid(spans[0].start, spans[0].length), "Gro&ße");
    EXPECT_EQ(spans[0].word, "Große");
    EXPECT_EQ(text.mid(spans[1].start, spans[1].length), "&Datei");
}

// ---------------------------------------------------------------- dictionaries

TEST(Dictionary, GermanFindsTheOneMisspeltWordAndLeavesPlaceholdersAndAcceleratorsAlone)
{
    Dictionary& de = german();
    // The native string is English, so it excuses none of the German words; "Dattei" must be found
    // by the dictionary while %s, {0} and the ampersand go unreported.
    const auto wrong = misspeltWords(de, QStringLiteral("Die Dattei %s wurde in &Ordner {0} gespeichert"),
                                     QStringLiteral("The file %s was saved in &folder {0}"));
    EXPECT_EQ(wordsOf(wrong), QStringList({"Dattei"}));
    EXPECT_TRUE(misspeltWords(de, QStringLiteral("Größe ändern"), QStringLiteral("Resize")).empty());
}

TEST(Dictionary, LeavesWordsOfTheNativeStringAlone)
{
    Dictionary& de = german();
    // The hyphen makes two words, each judged alone. "Kevra" is reported here because the native
    // string lacks it, and excused below where it occurs; the real mistake is reported both times.
    EXPECT_EQ(wordsOf(misspeltWords(de, QStringLiteral("Kevra-Kompnente"), QStringLiteral("Translate"))),
              QStringList({"Kevra", "Kompnente"}));
    EXPECT_EQ(wordsOf(misspeltWords(de, QStringLiteral("Kevra-Kompnente"), QStringLiteral("Kevra component"))),
              QStringList({"Kompnente"}));
}

TEST(Dictionary, SuggestsTheWordMeant)
{
    // Looks for the word anywhere among the suggestions, as their number and order depend on the
    // installed dictionary.
    EXPECT_TRUE(german().suggestions(QStringLiteral("Dattei")).contains(QStringLiteral("Datei")));
}

TEST(Dictionary, OpensEachDictionaryOnceAndNoneThatIsMissing)
{
    // Compares pointers: a second open must hand back the same object, not load the files again.
    EXPECT_EQ(Dictionary::open(QStringLiteral("de_DE")), &german());
    EXPECT_EQ(Dictionary::open(QStringLiteral("xx_NOWHERE")), nullptr);
    // A name containing a path is refused, even where that path would lead to an installed
    // dictionary.
    EXPECT_EQ(Dictionary::open(QStringLiteral("../hunspell/de_DE")), nullptr);
}

TEST(Dictionary, SpeaksADictionarysOwnEncoding)
{
    // a Latin-1 dictionary from $DICPATH, searched before the system's folder
    qputenv("DICPATH", BRIXO_TEST_DATA_DIR);
    Dictionary* latin1 = Dictionary::open(QStringLiteral("latin1_test"));
    // Cleared at once so that later lookups search the usual folders again; the opened dictionary
    // remains usable without the variable.
    qunsetenv("DICPATH");
    ASSERT_NE(latin1, nullptr);
    // In Latin-1 these letters are single bytes, so a word passed on as UTF-8 would not be found.
    // The suggestion checked at the end covers the way back to Unicode.
    EXPECT_TRUE(latin1->knows(QStringLiteral("Größe")));
    EXPECT_TRUE(latin1->knows(QStringLiteral("Straße")));
    EXPECT_FALSE(latin1->knows(QStringLiteral("Grösse")));
    EXPECT_TRUE(latin1->knows(QStringLiteral("Ωμέγα"))); // beyond Latin-1: not the dictionary's to judge
    EXPECT_TRUE(latin1->suggestions(QStringLiteral("Strase")).contains(QStringLiteral("Straße")));
}

// ---------------------------------------------------------------- a list

TEST(ListSpelling, ChecksEachLanguageWithItsDictionaryAndALanguageWithoutNone)
{
    kevra::WordListContents contents;
    contents.languages = {"GERMAN", "ELVISH", "FRENCH"};
    // The first column is the native string, and language n stands in column n + 1. misspelt(list,
    // 1, 2) therefore reads "Enregistrer le fichierr".
    contents.rows = {{"Open file", "Datei öffnen", "Lammen", "Ouvrir le fichier"},
                     {"Save file", "Datei speichenr", "Xyzzy qwrtz", "Enregistrer le fichierr"},
                     {"Empty", "", "", ""}};
    const brixo::WordList list(contents);
    // No choices are given, so every dictionary here comes from the guess.
    ListSpelling spelling({}, installedDictionaries());
    // follow() comes before the queries: it gives the spelling the list's languages and the
    // encoding of its texts.
    spelling.follow(list, kevra::TextEncoding::Utf8);
    EXPECT_EQ(spelling.dictionaryName(0), "de_DE");
    EXPECT_EQ(spelling.dictionaryName(1), "");
    EXPECT_EQ(spelling.dictionaryName(2), "fr_FR");
    EXPECT_TRUE(spelling.misspelt(list, 0, 0).empty());
    EXPECT_EQ(spelling.misspelt(list, 1, 0), std::vector<QString>{"speichenr"});
    // Nonsense in a language without a dictionary is not reported, since nothing can judge it.
    EXPECT_TRUE(spelling.misspelt(list, 1, 1).empty());
    EXPECT_EQ(spelling.misspelt(list, 1, 2), std::vector<QString>{"fichierr"});
    EXPECT_TRUE(spelling.misspelt(list, 2, 0).empty());

    // After new choices follow() is called again; the mistake found before in the same cell must
    // then be gone, not remembered.
    spelling.setChoices({{"GERMAN", "none"}});
    spelling.follow(list, kevra::TextEncoding::Utf8);
    EXPECT_TRUE(spelling.misspelt(list, 1, 0).empty());
}

TEST(ListSpelling, ReadsAWindows1252ListAsItsCharacters)
{
    kevra::WordListContents contents;
    contents.languages = {"GERMAN"};
    // The bytes F6 and DF are ö and ß in Windows-1252. The literals are split because a
    // hexadecimal escape would swallow the following "e" as another digit.
    contents.rows = {{"Size", "Gr\xf6\xdf" "e"}, {"Size", "Gr\xf6\xdf" "ee"}};
    const brixo::WordList list(contents);
    ListSpelling spelling({}, installedDictionaries());
    spelling.follow(list, kevra::TextEncoding::Windows1252);
    EXPECT_TRUE(spelling.misspelt(list, 0, 0).empty());
    // The word comes back as Unicode text, not as the list's bytes.
    EXPECT_EQ(spelling.misspelt(list, 1, 0), std::vector<QString>{QStringLiteral("Größee")});
}

} // namespace
