/*
 * Drives a TKevra component through its public calls: word lists are written to a temporary
 * directory and loaded, a language and switches are set, and the translations, counts and messages
 * that follow are compared with expected ones. The fixture is built anew for each of its cases, so
 * no table or setting carries over. Within a case the order counts: a language above 0 is accepted
 * only once a table holding it is loaded, and the selection then outlives later loads. Texts go in
 * as QString while tables hold UTF-8 or windows-1252 bytes, so many cases exercise the conversion
 * between them.
 */
#include "kevra/core/wordlist_file.h"
#include "kevra/kevra.h"
#include "support/kevra_example.h"
#include "support/temp_dir.h"

#include <QMetaProperty>

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <set>
#include <thread>

namespace {

// A component whose messages are recorded instead of shown.
struct Fixture : testing::Test {
    // Members are destroyed in reverse order, so the directory outlives the component that loads
    // files from it.
    TempDir dir;
    TKevra kevra;
    QStringList messages;

    Fixture()
    {
        // Recording the texts lets a case compare both their wording and their number; one that
        // expects silence checks that the list is empty.
        kevra.setMessageHandler([this](const QString& text) { messages << text; });
    }

    // Takes the language names and then the rows, each row starting with its native string
    // followed by one translation per language: three names go with {"x", "1", "2", "3"}. The
    // returned path can be passed straight to LoadLanguageList.
    QString write(const std::string& name, const kevra::WordListContents& contents)
    {
        kevra::writeWordList(dir.file(name), contents);
        return QString::fromStdString(dir.file(name));
    }
};

using Kevra = Fixture;

TEST_F(Kevra, StartsEmptyWithItsPropertiesOff)
{
    const QMetaObject* meta = kevra.metaObject();
    QStringList names;
    // Starting at propertyOffset() leaves out inherited properties such as objectName. The names
    // come in order of declaration, so adding, renaming or reordering a property fails the
    // comparison.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        names << meta->property(i).name();
    EXPECT_EQ(names, QStringList({"FilterSymbols", "Language", "CaseSensitive", "SearchSubStrings", "AutoReload"}));
    EXPECT_EQ(kevra.property("FilterSymbols").toBool(), false);
    EXPECT_EQ(kevra.property("Language").toInt(), 0);
    EXPECT_EQ(kevra.property("CaseSensitive").toBool(), false);
    EXPECT_EQ(kevra.property("SearchSubStrings").toBool(), false);
    EXPECT_EQ(kevra.property("AutoReload").toBool(), false);
    // -1 means that no table is loaded; a loaded table without rows counts 0 instead. The language
    // count makes no such difference and is 0 here.
    EXPECT_EQ(kevra.StringCount(), -1);
    EXPECT_EQ(kevra.LanguageCount(), 0);
    EXPECT_EQ(kevra.LanguageByName(""), -1);
    EXPECT_EQ(kevra.LanguageByName("GERMAN"), -1);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Kevra, RefusesEveryLanguageButZeroBeforeALoad)
{
    // Writing through the meta-object gives no verdict on the value, so the refusal shows only in
    // the unchanged property and the message.
    kevra.setProperty("Language", 1);
    EXPECT_EQ(kevra.Language(), 0);
    EXPECT_EQ(messages, QStringList{"Invalid language!"});
}

TEST_F(Kevra, AcceptsTheLanguagesOfTheLoadedTable)
{
    ASSERT_TRUE(kevra.LoadLanguageList(write("three.lng", {{"A", "B", "C"}, {{"x", "1", "2", "3"}}})));
    // Column 0 is the native text, so three languages give four valid numbers and the highest
    // equals the language count. 4 is the first one refused.
    for (int language : {0, 1, 2, 3}) {
        kevra.SetLanguage(language);
        EXPECT_EQ(kevra.Language(), language);
    }
    EXPECT_TRUE(messages.isEmpty());
    kevra.SetLanguage(4);
    kevra.setProperty("Language", -1);
    // A refused number leaves the last accepted one in place, here the 3 that ended the loop. The
    // direct call and the property write each report once, with the same text.
    EXPECT_EQ(kevra.Language(), 3);
    EXPECT_EQ(messages, QStringList({"Invalid language!", "Invalid language!"}));
}

TEST_F(Kevra, SetLanguageTellsWhetherItTookTheLanguage)
{
    ASSERT_TRUE(kevra.LoadLanguageList(write("two.lng", {{"A", "B"}, {}})));
    // Refused numbers stand between accepted ones to show that a refusal does not block the next
    // call. The last entry is the one Language() must return afterwards.
    const std::pair<int, bool> cases[] = {{2, true}, {3, false}, {-1, false}, {0, true}, {1, true}};
    for (const auto& [language, taken] : cases)
        EXPECT_EQ(kevra.SetLanguage(language), taken) << language;
    EXPECT_EQ(kevra.Language(), 1);
}

TEST_F(Kevra, PropertiesSignalTheirChangesOnly)
{
    ASSERT_TRUE(kevra.LoadLanguageList(write("two.lng", {{"A", "B"}, {}})));
    QStringList heard;
    QObject::connect(&kevra, &TKevra::languageChanged, [&](int v) { heard << "Language=" + QString::number(v); });
    QObject::connect(&kevra, &TKevra::filterSymbolsChanged, [&](bool v) { heard << "FilterSymbols=" + QString::number(v); });
    QObject::connect(&kevra, &TKevra::caseSensitiveChanged, [&](bool v) { heard << "CaseSensitive=" + QString::number(v); });
    QObject::connect(&kevra, &TKevra::searchSubStringsChanged,
                     [&](bool v) { heard << "SearchSubStrings=" + QString::number(v); });
    QObject::connect(&kevra, &TKevra::autoReloadChanged, [&](bool v) { heard << "AutoReload=" + QString::number(v); });
    // Each switch is set twice to the same value; the second write changes nothing and must stay
    // silent, so each signal is heard once.
    for (const char* name : {"FilterSymbols", "CaseSensitive", "SearchSubStrings", "AutoReload"}) {
        kevra.setProperty(name, true);
        kevra.setProperty(name, true);
    }
    kevra.SetLanguage(2);
    kevra.SetLanguage(2);
    kevra.setProperty("Language", 5); // refused: no change
    kevra.setProperty("Language", 0);
    EXPECT_EQ(heard, QStringList({"FilterSymbols=1", "CaseSensitive=1", "SearchSubStrings=1", "AutoReload=1",
                                  "Language=2", "Language=0"}));
    const QMetaObject* meta = kevra.metaObject();
    // Catches a property added without a notify signal, which the connections above could not
    // show.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        EXPECT_TRUE(meta->property(i).hasNotifySignal()) << meta->property(i).name();
}

TEST_F(Kevra, MissingFileIsReportedAndTheEarlierTableStays)
{
    ASSERT_TRUE(kevra.LoadLanguageList(write("a.lng", kExample)));
    kevra.SetLanguage(2);
    const QString missing = QString::fromStdString(dir.file("no such.lng"));
    EXPECT_FALSE(kevra.LoadLanguageList(missing));
    EXPECT_EQ(messages, QStringList{"Couldn't find the file: " + missing});
    EXPECT_EQ(kevra.StringCount(), 4);
    // "Abrir" is the text of language 2, so this one lookup shows that both the table and the
    // selection survived the failed load.
    EXPECT_EQ(kevra.Translate("Open", 0), "Abrir");
}

// Kevra::Kevra's error box waits for a click: where nobody can see it (the
// offscreen platform of this test, another thread) the message goes to
// standard error and the call returns.
TEST(KevraDefaultMessage, WithoutAScreenOrOffTheGuiThreadItGoesToStandardError)
{
    TKevra kevra;
    testing::internal::CaptureStderr();
    // With no table loaded only 0 is valid, so 7 produces the first of the two lines expected
    // below.
    EXPECT_FALSE(kevra.SetLanguage(7));
    // Joining at once keeps the thread's line after the first one and complete before the captured
    // output is read.
    std::thread([&] { EXPECT_FALSE(kevra.LoadLanguageList("/no/such.lng")); }).join();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Invalid language!\nCouldn't find the file: /no/such.lng\n");
}

// A load does not check the selection against the new table. Language 2 stays selected although
// only 1 exists, so lookups find no column to answer from and return the text unchanged, with or
// without the substring search and without a message.
TEST_F(Kevra, ReloadWithFewerLanguagesKeepsTheSelectionAndFindsNothing)
{
    ASSERT_TRUE(kevra.LoadLanguageList(write("a.lng", kExample)));
    kevra.SetLanguage(2);
    ASSERT_TRUE(kevra.LoadLanguageList(write("b.lng", {{"DUTCH"}, {{"Open", "Openen"}}})));
    EXPECT_EQ(kevra.Language(), 2);
    EXPECT_EQ(kevra.LanguageCount(), 1);
    kevra.SetSearchSubStrings(true);
    EXPECT_EQ(kevra.Translate("Open", 0), "Open");
    EXPECT_EQ(kevra.Translate("Open it", 0), "Open it");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Kevra, ListWithoutStringsStillNamesItsLanguages)
{
    ASSERT_TRUE(kevra.LoadLanguageList(write("a.lng", {{"GERMAN", ""}, {}})));
    EXPECT_EQ(kevra.LanguageCount(), 2);
    EXPECT_EQ(kevra.StringCount(), 0);
    EXPECT_EQ(kevra.LanguageByName("german"), 1);
    // An empty name is a name like any other once the table has it, so it is found at 2. An empty
    // LanguageName alone therefore does not prove that a number is out of range, as it is for 3
    // below.
    EXPECT_EQ(kevra.LanguageByName(""), 2);
    EXPECT_EQ(kevra.LanguageName(1), "GERMAN");
    EXPECT_EQ(kevra.LanguageName(3), "");
    EXPECT_EQ(kevra.Translate("x", 0), "x");
}

TEST_F(Kevra, FileEndingInsideItsHeaderLeavesTheTableAsItWas)
{
    ASSERT_TRUE(kevra.LoadLanguageList(write("a.lng", kExample)));
    const std::string whole = kevra::serializeWordList({{"DE", "FR"}, {{"Yes", "Ja", "Oui"}}});
    // The three cuts keep 0, 3 and 9 bytes, each too few for a complete header. Unlike a missing
    // file, such a file is reported by the return value alone, and the table in use must not be
    // touched before the header has been read.
    for (size_t cut : {size_t(0), size_t(3), size_t(4 + 4 + 1)}) {
        const auto path = dir.write("cut.lng", whole.substr(0, cut));
        EXPECT_FALSE(kevra.LoadLanguageList(QString::fromStdString(path))) << cut;
        EXPECT_EQ(kevra.LanguageCount(), 2);
        EXPECT_EQ(kevra.StringCount(), 4);
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Kevra, FileDamagedInsideARowKeepsTheCompleteRows)
{
    const std::string whole = kevra::serializeWordList({{"DE"}, {{"Yes", "Ja"}, {"No", "Nein"}}});
    // Dropping two bytes cuts into "Nein", the end of the last row. The load still succeeds with
    // the one complete row, so "Yes" translates while "No" comes back as a text that is not in the
    // table.
    const auto path = dir.write("cut.lng", whole.substr(0, whole.size() - 2));
    ASSERT_TRUE(kevra.LoadLanguageList(QString::fromStdString(path)));
    EXPECT_EQ(kevra.StringCount(), 1);
    kevra.SetLanguage(1);
    EXPECT_EQ(kevra.Translate("Yes", 0), "Ja");
    EXPECT_EQ(kevra.Translate("No", 0), "No");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Kevra, TranslatesTheWorkedExamplesThroughQString)
{
    ASSERT_TRUE(kevra.LoadLanguageList(write("a.lng", kExample)));
    kevra.SetFilterSymbols(true);
    kevra.SetSearchSubStrings(true);
    kevra.SetLanguage(2);
    // The old content shows that the call replaces the result and does not append to it.
    QString result = "stale";
    kevra.Translate("Open the file", 0, result);
    EXPECT_EQ(result, "Open the Archivo");
    // With symbols filtered, "&Open" matches as "Open" and the translation comes without the
    // ampersand. A text that matches nothing, as "&Help" below, keeps its own.
    EXPECT_EQ(kevra.Translate("&Open", 0), "Abrir");
    EXPECT_EQ(kevra.Translate("&Help", 0), "&Help");
    EXPECT_EQ(kevra.Translate("&&", 0), "");
    EXPECT_EQ(kevra.Translate("", 0), "");
    kevra.SetCaseSensitive(true);
    EXPECT_EQ(kevra.Translate("open FILE", 0), "open FILE");
    kevra.SetLanguage(1);
    // The second argument is the column the text is written in, so a Spanish text is looked up in
    // column 2 and answered from column 1 without passing through the native string.
    EXPECT_EQ(kevra.Translate("Abrir", 2), "Openen");
    // A text without a match would come back as "Save"; the empty result means that the row was
    // found and its translation is empty.
    EXPECT_EQ(kevra.Translate("Save", 0), "");
}

TEST_F(Kevra, Utf8TableTranslatesAnyScript)
{
    // The literals are split after an escape because a hex escape takes in every hex digit that
    // follows: "\x9F" directly before "en" would swallow the "e".
    ASSERT_TRUE(kevra.LoadLanguageList(
        write("u.lng", {{"GERMAN", "RUSSIAN"}, {{"Close", "Schlie\xC3\x9F" "en", "\xD0\x97\xD0\xB0\xD0\xBA\xD1\x80\xD1\x8B\xD1\x82\xD1\x8C"}}})));
    EXPECT_EQ(kevra.encodingName(), "UTF-8");
    kevra.SetLanguage(1);
    EXPECT_EQ(kevra.Translate("Close", 0), QString::fromUtf8("Schlie\xC3\x9F" "en"));
    kevra.SetLanguage(2);
    EXPECT_EQ(kevra.Translate("close", 0), QString::fromUtf8("\xD0\x97\xD0\xB0\xD0\xBA\xD1\x80\xD1\x8B\xD1\x82\xD1\x8C"));
    // Language 0 selects the native column as the target, so a text of column 2 is translated
    // back.
    kevra.SetLanguage(0);
    EXPECT_EQ(kevra.Translate(QString::fromUtf8("\xD0\x97\xD0\xB0\xD0\xBA\xD1\x80\xD1\x8B\xD1\x82\xD1\x8C"), 2), "Close");
    // whole texts fold a-z only
    const QString lower = QString::fromUtf8("\xD0\xB7\xD0\xB0\xD0\xBA\xD1\x80\xD1\x8B\xD1\x82\xD1\x8C");
    EXPECT_EQ(kevra.Translate(lower, 2), lower);
}

TEST_F(Kevra, AResultStringUsedAgainHoldsOnlyTheLatestTranslation)
{
    // The result's own room is reused: a longer translation before a shorter
    // one, plain ASCII before UTF-8, a copy taken in between, and the text
    // and the result being one string.
    ASSERT_TRUE(kevra.LoadLanguageList(write("u.lng", {{"GERMAN"},
                                                       {{"Close", "Schlie\xC3\x9F" "en"},
                                                        {"Open", "\xC3\x96" "ffnen"},
                                                        {"Long", "A rather longer translation"},
                                                        {"Short", "Kurz"}}})));
    kevra.SetLanguage(1);
    QString result;
    kevra.Translate("Long", 0, result);
    EXPECT_EQ(result, "A rather longer translation");
    // QString shares its data between copies, so both strings point to one buffer here. The next
    // translation must detach before writing, or this copy would change too.
    const QString kept = result;
    kevra.Translate("short", 0, result);
    EXPECT_EQ(result, "Kurz");
    EXPECT_EQ(kept, "A rather longer translation");
    kevra.Translate("Close", 0, result);
    EXPECT_EQ(result, QString::fromUtf8("Schlie\xC3\x9F" "en"));
    kevra.Translate("Nothing", 0, result);
    EXPECT_EQ(result, "Nothing");
    QString same = "Open";
    // Text and result refer to the same object, so the text must be fully used before the result
    // is written.
    kevra.Translate(same, 0, same);
    EXPECT_EQ(same, QString::fromUtf8("\xC3\x96" "ffnen"));

    // The byte D6 followed by "f" is not valid UTF-8, which makes this a windows-1252 table. The
    // result string now passes from one decoding to the other, and language 1 stays selected from
    // the first load.
    ASSERT_TRUE(kevra.LoadLanguageList(write("w.lng", {{"GERMAN"}, {{"Open", "\xD6" "ffnen"}, {"Long", "Lang genug"}}})));
    ASSERT_EQ(kevra.encodingName(), "windows-1252");
    kevra.Translate("Long", 0, result);
    EXPECT_EQ(result, "Lang genug");
    kevra.Translate("open", 0, result);
    EXPECT_EQ(result, QString::fromUtf8("\xC3\x96" "ffnen"));
}

TEST_F(Kevra, TextsOfEveryLengthWithALetterBeyondAsciiAnywhereTranslate)
{
    // Texts are narrowed and widened many units a step: lengths around those
    // steps, with an accented letter first, inside, last or nowhere, in the
    // text and in its translation.
    kevra::WordListContents list{{"UPPER"}, {}};
    std::vector<std::pair<std::string, std::string>> pairs;
    // Short lengths repeat positions: for length 1, the places 0, length / 2 and length - 1 are
    // all 0. The set keeps one row for each distinct text, here "b" and the accented letter alone.
    std::set<std::string> seen;
    for (int length = 1; length <= 40; ++length)
        for (int at : {-1, 0, length / 2, length - 1}) {
            std::string native, translation;
            for (int i = 0; i < length; ++i) {
                // The letters depend on both place and length, so a shifted or cut conversion
                // shows up: length 3 gives "dkr", with "DKR" as its translation. The accented
                // letter takes two bytes in UTF-8 but one QString unit, so the length counts
                // units.
                const char c = static_cast<char>('a' + (i * 7 + length) % 26);
                native += i == at ? std::string("\xC3\xA9") : std::string(1, c);
                translation += i == at ? std::string("\xC3\x89") : std::string(1, static_cast<char>(c - 32));
            }
            if (seen.insert(native).second)
                pairs.emplace_back(native, translation);
        }
    for (const auto& [native, translation] : pairs)
        list.rows.push_back({native, translation});
    ASSERT_TRUE(kevra.LoadLanguageList(write("u.lng", list)));
    QString result;
    // Each pair is translated in both directions, so each text is converted once as the key and
    // once as the answer.
    for (const auto& [native, translation] : pairs) {
        kevra.SetLanguage(1);
        kevra.Translate(QString::fromUtf8(native), 0, result);
        EXPECT_EQ(result.toStdString(), translation);
        kevra.SetLanguage(0);
        kevra.Translate(QString::fromUtf8(translation), 1, result);
        EXPECT_EQ(result.toStdString(), native);
    }
}

TEST_F(Kevra, KeysBeyondTheBasicPlaneLoneSurrogatesAndEmptyKeys)
{
    // Each key as a QString: it matches by its UTF-8 form, or (a lone
    // surrogate, which has none) comes back as given.
    ASSERT_TRUE(kevra.LoadLanguageList(write("u.lng", {{"X"},
                                                       {{"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x81 \xD0\xB4\xD0\xB0"},
                                                        {"Save \xF0\x9F\x92\xBE", "\xEF\xBB\xBF" "Sichern"},
                                                        {"\xED\x9F\xBF", "below the surrogates"}}})));
    kevra.SetLanguage(1);
    // A high surrogate with no low one after it; the next array has the two in the wrong order.
    // Neither forms a character, so there is no UTF-8 key to look up.
    const QChar lone[] = {QChar(u'a'), QChar(0xD83D)};
    const QChar reversed[] = {QChar(0xDE00), QChar(0xD83D)};
    const struct {
        QString key, expected;
    } cases[] = {
        {QString::fromUtf8("\xF0\x9F\x98\x80"), QString::fromUtf8("\xF0\x9F\x98\x81 \xD0\xB4\xD0\xB0")},
        {QString::fromUtf8("save \xF0\x9F\x92\xBE"), "Sichern"}, // a leading byte order mark is dropped, as Qt drops it
        {QString(QChar(0xD7FF)), "below the surrogates"},
        {QString(lone, 2), QString(lone, 2)},
        {QString(reversed, 2), QString(reversed, 2)},
        {QString(QChar(0xD83D)), QString(QChar(0xD83D))},
        {"", ""},
    };
    QString result = "stale";
    for (const auto& c : cases) {
        kevra.Translate(c.key, 0, result);
        // The message gives the number of UTF-16 units, since a lone surrogate has no printable
        // form.
        EXPECT_EQ(result, c.expected) << c.key.toStdU16String().size();
    }
}

TEST_F(Kevra, Windows1252TableIsReadInItsCodePage)
{
    ASSERT_TRUE(kevra.LoadLanguageList(write("w.lng", {{"FRAN\xC7" "AIS"}, {{"Open", "Ouvrir \xE0 \x80"}, {"Caf\xE9", "Bar"}}})));
    EXPECT_EQ(kevra.encodingName(), "windows-1252");
    EXPECT_EQ(kevra.LanguageName(1), QString::fromUtf8("FRAN\xC3\x87" "AIS"));
    // The letters a-z are folded when a language is looked up by name; the accented capital is
    // given as the table has it.
    EXPECT_EQ(kevra.LanguageByName(QString::fromUtf8("fran\xC3\x87" "ais")), 1);
    kevra.SetLanguage(1);
    kevra.SetSearchSubStrings(true);
    EXPECT_EQ(kevra.Translate("Open", 0), QString::fromUtf8("Ouvrir \xC3\xA0 \xE2\x82\xAC"));
    EXPECT_EQ(kevra.Translate(QString::fromUtf8("caf\xC3\xA9"), 0), "Bar");
    // The substring search also folds the accented letter, so the capital and the small form are
    // both replaced.
    EXPECT_EQ(kevra.Translate(QString::fromUtf8("CAF\xC3\x89 et caf\xC3\xA9"), 0), "Bar et Bar");
    // a name the code page cannot hold matches nothing ("?" stands for it)
    ASSERT_TRUE(kevra.LoadLanguageList(write("q.lng", {{"?", "\xE9"}, {{"Open", "Ouvrir", "x"}}})));
    EXPECT_EQ(kevra.LanguageByName(QString::fromUtf8("\xD0\x96")), -1);
    // Row and name lookups share the code page, so this real "?" must still be found while the
    // unrepresentable name above must not be taken for it.
    EXPECT_EQ(kevra.LanguageByName("?"), 1);
}

TEST_F(Kevra, Windows1252TableTranslatesAroundCharactersItsCodePageLacks)
{
    // "\x93" and "\x94" are the code page's quotation marks; it has no arrows.
    ASSERT_TRUE(kevra.LoadLanguageList(write("w.lng", {{"GERMAN"}, {{"File", "Datei"}, {"Open \x93x\x94", "\xD6" "ffnen"}}})));
    ASSERT_EQ(kevra.encodingName(), "windows-1252");
    kevra.SetLanguage(1);
    kevra.SetSearchSubStrings(true);
    const struct {
        const char* text;
        const char* translated;
    } cases[] = {
        {"File \xE2\x80\x9Cx\xE2\x80\x9D", "Datei \xE2\x80\x9Cx\xE2\x80\x9D"}, // in the code page
        {"File \xE2\x86\x92 x", "Datei \xE2\x86\x92 x"},
        {"\xE2\x86\x90" "File\xE2\x86\x92 \xF0\x9F\x98\x80 file", "\xE2\x86\x90" "Datei\xE2\x86\x92 \xF0\x9F\x98\x80 Datei"},
        {"\xD0\x96 Open \xE2\x80\x9Cx\xE2\x80\x9D", "\xD0\x96 \xC3\x96" "ffnen"},
        {"Nothing \xE2\x86\x92 here", "Nothing \xE2\x86\x92 here"},
        // the byte that marks the gaps, given as text, leaves them ambiguous
        {"File \x1A \xE2\x86\x92", "File \x1A \xE2\x86\x92"},
    };
    // The texts are UTF-8 although the table is not: the quotation mark written E2 80 9C here has
    // to meet the single byte 93 of the table, while arrows must pass through untouched.
    for (const auto& c : cases)
        EXPECT_EQ(kevra.Translate(QString::fromUtf8(c.text), 0).toStdString(), c.translated) << c.text;
    kevra.SetSearchSubStrings(false);
    // Without the substring search only the whole text counts, and no row reads "File", arrow,
    // "x", so even "File" stays.
    EXPECT_EQ(kevra.Translate(QString::fromUtf8("File \xE2\x86\x92 x"), 0).toStdString(), "File \xE2\x86\x92 x");
}

TEST_F(Kevra, TranslateTStringsTranslatesEachLineByItself)
{
    ASSERT_TRUE(kevra.LoadLanguageList(write("a.lng", kExample)));
    kevra.SetLanguage(1);
    QStringList empty;
    kevra.TranslateTStrings(empty, 0);
    EXPECT_TRUE(empty.isEmpty());
    QStringList lines{"Open", "Help", "File"};
    QStringList untranslated;
    QObject::connect(&kevra, &TKevra::untranslated, [&](const QString& text) { untranslated << text; });
    // The copy shares its data with the list, so translating in place must detach first.
    const QStringList before = lines;
    kevra.TranslateTStrings(lines, 0);
    EXPECT_EQ(lines, QStringList({"Openen", "Help", "Bestand"}));
    EXPECT_EQ(before, QStringList({"Open", "Help", "File"})); // a copy keeps its lines
    // The signal carries the lines that found no match, and those alone: "Help", but neither of
    // the two translated ones.
    EXPECT_EQ(untranslated, QStringList({"Help"}));
}

// A list asks for what the lines ahead of it will read: whatever the
// settings, each line must come out as a Translate of it alone gives it.
TEST_F(Kevra, TranslateTStringsGivesWhatTranslateGivesLineByLine)
{
    kevra::WordListContents contents{{"DUTCH", "SPANISH"}, {}};
    for (int k = 0; k < 300; ++k)
        contents.rows.push_back({"Text " + std::to_string(k), "Tekst " + std::to_string(k), "Texto " + std::to_string(k)});
    contents.rows.push_back({"&Open", "&Openen", "&Abrir"});
    contents.rows.push_back({"Caf\xC3\xA9", "Koffie", "Caf\xC3\xA9 con leche"});
    ASSERT_TRUE(kevra.LoadLanguageList(write("many.lng", contents)));
    QStringList lines;
    // The numbers run from 0 to 273 in steps of 7 and so stay within the 300 rows. The nine lines
    // of each pass mix exact, differently cased, marked, accented, embedded, empty and already
    // translated texts.
    for (int i = 0; i < 40; ++i) {
        const std::string k = std::to_string(i * 7);
        lines << QString::fromStdString("Text " + k) << QString::fromStdString("TEXT " + k) << "&Open" << "Open"
              << QString::fromUtf8("caf\xC3\xA9") << QString::fromStdString("Say Text " + k + " twice") << ""
              << "&" << QString::fromStdString("Tekst " + k);
    }
    // The table has two languages, so 7 is refused and that pass runs with 2 still selected.
    for (const int language : {1, 2, 7})
        for (const int source : {0, 1})
            for (int settings = 0; settings < 8; ++settings) {
                // The three lowest bits of the counter are the switches, which covers all eight
                // combinations: 5 turns on the symbol filter and the substring search but not case
                // sensitivity.
                kevra.SetLanguage(language);
                kevra.SetFilterSymbols(settings & 1);
                kevra.SetCaseSensitive(settings & 2);
                kevra.SetSearchSubStrings(settings & 4);
                QStringList translated = lines;
                kevra.TranslateTStrings(translated, source);
                // The sizes are compared first because the loop below indexes both lists by the
                // same number.
                ASSERT_EQ(translated.size(), lines.size());
                for (qsizetype i = 0; i < lines.size(); ++i)
                    ASSERT_EQ(translated[i], kevra.Translate(lines[i], source))
                        << lines[i].toStdString() << ", language " << language << ", source " << source << ", settings "
                        << settings;
            }
}

TEST_F(Kevra, TranslatesFromSeveralThreadsAtOnce)
{
    kevra::WordListContents list{{"GERMAN"}, {}};
    for (int k = 0; k < 2000; ++k)
        list.rows.push_back({"Text " + std::to_string(k), "W\xC3\xB6rter " + std::to_string(k)});
    kevra.SetSearchSubStrings(true);
    kevra.SetFilterSymbols(true);
    for (int round = 0; round < 5; ++round) {
        // Each round loads afresh, so the threads build the indexes together.
        ASSERT_TRUE(kevra.LoadLanguageList(write("many.lng", list)));
        kevra.SetLanguage(1);
        // The count must equal the number of threads started below. With a higher one they would
        // all wait forever; with a lower one some would start early and the first lookups would
        // not coincide.
        std::latch start(6);
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        // The thread number is captured by value because the loop changes it while the threads
        // run. The rest is captured by reference and stays alive until the joins below.
        for (int t = 0; t < 6; ++t)
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                // Six starts with a step of 3 make pairs of threads walk the same keys: threads 0
                // and 3 both look up 3, 6, 9 and so on, so lookups of one row overlap.
                for (int k = t; k < 2000; k += 3) {
                    const QString n = QString::number(k);
                    const QString expected = QString::fromUtf8("W\xC3\xB6rter ") + n;
                    // One lookup for each way through: a whole text found after filtering and
                    // folding, a part found inside brackets, and a text that finds nothing and
                    // comes back as given.
                    const QString got[3] = {kevra.Translate("&text " + n, 0), kevra.Translate("(Text " + n + ")", 0),
                                            kevra.Translate("none " + n, 0)};
                    // The atomic increment returns 0 to a single thread, so one mismatch per round
                    // is printed in full and the others are only counted.
                    if (got[0] != expected || got[1] != "(" + expected + ")" || got[2] != "none " + n)
                        if (wrong++ == 0)
                            ADD_FAILURE() << got[0].toStdString() << " | " << got[1].toStdString() << " | "
                                          << got[2].toStdString();
                }
            });
        // Joining comes before the check, because a failed assertion leaves the function and
        // destroying a thread that is still joinable would end the program.
        for (auto& thread : threads)
            thread.join();
        ASSERT_EQ(wrong, 0) << "round " << round;
    }
}

} // namespace
