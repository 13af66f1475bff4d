// gettext's msgcat gives back the bytes of our PO exports unchanged: the
// wrapping, the escapes and the header are gettext's own. Checked on a
// real-shaped list in ten scripts with the texts that wrapping trips over,
// and on real catalogs that Debian ships (gettext's German messages, Qt's).

#include "kevra/core/wordlist_file.h"
#include "real_catalog.h"
#include "support/run_tool.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Texts where wrapping has choices to make, beside real_catalog's.
std::vector<std::string> awkwardTexts()
{
    const std::string words = "Word after word after word, long enough to need a second line, and a third one. ";
    return {
        words + words + words,
        "First line\nsecond line\n\nafter an empty line\n",
        "\n\nstarts with line breaks",
        "Tab\tseparated\tcolumns\tthat\tgo\ton\tand\ton\tbeyond\tthe\tpage\twidth\tof\tseventy-nine\tcolumns",
        "She said \"stop\" and \"go\" and \"stop\" again; C:\\Program Files\\Brixo\\bin\\ and C:\\Users\\everyone\\",
        "http://example.com/a/very/long/path/that/has/no/blanks/in/it/at/all/and/goes/on/and/on/index.html",
        std::string(120, 'W') + " tail",
        "Пользователь может изменить настройки в любое время через меню «Файл», пункт «Параметры».",
        "用户可以随时通过文件菜单中的选项更改设置，更改将在下次启动程序时生效，无需重新安装。" + std::string(20, 'x'),
        "Die Datei „Übersicht.lng“ wurde geändert – möchten Sie die Änderungen vor dem Schließen speichern?",
        "Ελληνικά: η λίστα λέξεων περιέχει μεταφράσεις που δεν έχουν ελεγχθεί ακόμη από κανέναν",
        "Controls\x01 and\x1B escapes \a\b\f\v\r in a line long enough to be wrapped by gettext's writer here",
        "Line\u2028separator and next\u0085line in a text long enough to wrap somewhere after the separators",
        "a-b-c-d-e-f-g-h-i-j-k-l-m-n-o-p-q-r-s-t-u-v-w-x-y-z-a-b-c-d-e-f-g-h-i-j-k-l-m-n-o-p-q",
    };
}

// Each language exported to PO and put through msgcat: no byte changes.
void expectMsgcatKeeps(const std::string& list, const std::vector<std::string>& languages, const TempDir& dir)
{
    for (const auto& language : languages) {
        const auto po = dir.file("out.po"), again = dir.file("again.po");
        const auto r = runTool(BRIXO_LNG_EXE, {"export", list, "--format", "po", "--language", language, "-o", po}, dir);
        ASSERT_EQ(r.code, 0) << r.err;
        const auto cat = runTool("msgcat", {"-o", again, po}, dir);
        ASSERT_EQ(cat.code, 0) << cat.err;
        const std::string ours = TempDir::read(po), theirs = TempDir::read(again);
        EXPECT_GT(ours.size(), 1000u) << language;
        if (ours == theirs)
            continue;
        size_t at = 0;
        while (ours[at] == theirs[at])
            ++at;
        const size_t line = ours.rfind('\n', at) == std::string::npos ? 0 : ours.rfind('\n', at) + 1;
        ADD_FAILURE() << language << ": msgcat changed the export from\n"
                      << ours.substr(line, 300) << "\nto\n" << theirs.substr(line, 300);
    }
}

TEST(PoExport, MsgcatKeepsTheBytesOfARealShapedList)
{
    TempDir dir;
    auto list = realcatalog::wordList(3000);
    const auto awkward = awkwardTexts();
    for (size_t k = 0; k < awkward.size(); ++k) {
        // Native and translation both awkward, in every language.
        std::vector<std::string> row{awkward[k]};
        for (size_t l = 0; l < list.languages.size(); ++l)
            row.push_back(awkward[(k + l + 1) % awkward.size()]);
        list.rows.push_back(std::move(row));
    }
    const auto file = dir.write("list.lng", kevra::serializeWordList(list));
    expectMsgcatKeeps(file, list.languages, dir);
}

// A real catalog as a translator has it: into a word list, and out again.
TEST(PoExport, MsgcatKeepsTheBytesOfRealCatalogs)
{
    const std::string lconvert = "/usr/lib/qt6/bin/lconvert";
    const struct {
        std::string source, toPo;
    } catalogs[] = {
        {"/usr/share/locale/de/LC_MESSAGES/gettext-tools.mo", "msgunfmt -o in.po "},
        {"/usr/share/qt6/translations/qtbase_de.qm", lconvert + " -of po -o in.po "},
    };
    for (const auto& catalog : catalogs) {
        SCOPED_TRACE(catalog.source);
        ASSERT_TRUE(std::filesystem::exists(catalog.source)) << "installed by scripts/deps.sh";
        TempDir dir;
        ASSERT_EQ(runTool("bash", {"-c", "cd " + shellQuote(dir.file("")) + " && " + catalog.toPo
                                             + shellQuote(catalog.source)},
                          dir)
                      .code,
                  0);
        const auto list = dir.write("list.lng", kevra::serializeWordList({{"GERMAN"}, {}}));
        // (Qt's catalog converted names its language in X-Language: alone.)
        const auto r = runTool(BRIXO_LNG_EXE, {"import", list, dir.file("in.po"), "--language", "GERMAN", "-o", list}, dir);
        ASSERT_EQ(r.code, 0) << r.err;
        ASSERT_GT(kevra::readWordListStrict(list).rows.size(), 300u);
        expectMsgcatKeeps(list, {"GERMAN"}, dir);
    }
}

} // namespace
