// Files of other tools taken as they are, and ours as they take them: Qt's
// lconvert, translate-toolkit's po2xliff and xliff2po, gettext's msgfmt.
// A test skips when its tool is missing; scripts/deps.sh installs them all.

#include "kevra/core/wordlist_file.h"
#include "support/run_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace {

using Contents = kevra::WordListContents;

const std::string kQtCatalog = "/usr/share/qt6/translations/qtbase_de.qm";

ToolResult run(const std::vector<std::string>& args, const TempDir& dir)
{
    return runTool(BRIXO_LNG_EXE, args, dir);
}

std::string program(const std::string& name)
{
    if (name == "lconvert" && std::filesystem::exists("/usr/lib/qt6/bin/lconvert"))
        return "/usr/lib/qt6/bin/lconvert";
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0 ? name : std::string();
}

#define REQUIRE_PROGRAM(var, name)                                                                  \
    const std::string var = program(name);                                                          \
    if (var.empty())                                                                                \
    GTEST_SKIP() << name << " is missing (scripts/deps.sh installs it)"

#define REQUIRE_QT_CATALOG()                                                                        \
    if (!std::filesystem::exists(kQtCatalog))                                                       \
    GTEST_SKIP() << kQtCatalog << " is missing (qt6-translations-l10n; scripts/deps.sh installs it)"

// Qt's German catalog as lconvert writes it (target-language="de-DE"; a PO
// file with X-Language: de_DE alone) goes into the list's GERMAN, beside
// another language, with no language added.
TEST(PeerTools, QtsCatalogFromLconvertGoesIntoTheListsGerman)
{
    REQUIRE_PROGRAM(lconvert, "lconvert");
    REQUIRE_QT_CATALOG();
    for (const std::string format : {"xlf", "po"}) {
        SCOPED_TRACE(format);
        TempDir dir;
        const auto in = dir.file("qtbase_de." + format);
        const auto converted = runTool(lconvert, {"-i", kQtCatalog, "-o", in}, dir);
        ASSERT_EQ(converted.code, 0) << converted.err;
        const auto list = dir.write("list.lng", kevra::serializeWordList({{"FRENCH", "GERMAN"}, {{"Cancel", "Annuler", ""}}}));
        const auto r = run({"import", list, in, "-o", list}, dir);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err.find("added language"), std::string::npos) << r.err;
        const Contents result = kevra::readWordListStrict(list);
        EXPECT_EQ(result.languages, (std::vector<std::string>{"FRENCH", "GERMAN"}));
        ASSERT_GT(result.rows.size(), 300u);
        EXPECT_EQ(result.rows[0], (std::vector<std::string>{"Cancel", "Annuler", "Abbrechen"}));
    }
}

// The catalog through both routes into a list with GERMAN, then out as our
// XLIFF: xliff2po and msgfmt count every translated cell as translated and
// none as fuzzy; lconvert makes every translated one finished.
TEST(PeerTools, OurXliffIsTranslatedForXliff2poMsgfmtAndLconvert)
{
    REQUIRE_PROGRAM(lconvert, "lconvert");
    REQUIRE_PROGRAM(xliff2po, "xliff2po");
    REQUIRE_QT_CATALOG();
    TempDir dir;
    ASSERT_EQ(runTool(lconvert, {"-i", kQtCatalog, "-o", dir.file("in.po")}, dir).code, 0);
    const auto list = dir.write("list.lng", kevra::serializeWordList({{"GERMAN"}, {}}));
    ASSERT_EQ(run({"import", list, dir.file("in.po"), "-o", list}, dir).code, 0);
    // Some cells empty, as a list in work has them.
    Contents contents = kevra::readWordListStrict(list);
    size_t translated = 0;
    for (size_t j = 0; j < contents.rows.size(); ++j) {
        if (j % 7 == 3)
            contents.rows[j][1].clear();
        translated += !contents.rows[j][1].empty();
    }
    const size_t untranslated = contents.rows.size() - translated;
    ASSERT_GT(translated, 300u);
    dir.write("list.lng", kevra::serializeWordList(contents));
    auto r = run({"export", list, "--format", "xliff", "-o", dir.file("out.xlf")}, dir);
    ASSERT_EQ(r.code, 0) << r.err;

    r = runTool(xliff2po, {"--progress=none", dir.file("out.xlf"), dir.file("out.po")}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    r = runTool("msgfmt", {"--statistics", "-o", "/dev/null", dir.file("out.po")}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, std::to_string(translated) + " translated messages, " + std::to_string(untranslated)
                         + " untranslated messages.\n");

    r = runTool(lconvert, {"-i", dir.file("out.xlf"), "-of", "ts", "-o", dir.file("out.ts")}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string ts = TempDir::read(dir.file("out.ts"));
    const auto count = [&ts](const std::regex& pattern) {
        return static_cast<size_t>(std::distance(std::sregex_iterator(ts.begin(), ts.end(), pattern), std::sregex_iterator()));
    };
    EXPECT_EQ(count(std::regex("<translation type=\"unfinished\">")), untranslated);
    EXPECT_EQ(count(std::regex("<translation>")), translated);
    EXPECT_NE(ts.find("<TS version=\"2.1\" language=\"de\">"), std::string::npos) << ts.substr(0, 300);
}

// Real catalogs of Debian's packages, each as msgunfmt gives it and through
// po2xliff: the same list by either route. (Catalogs without msgctxt:
// po2xliff drops it, which leaves its entries nothing to be told apart by;
// and without control characters, which XML cannot hold: po2xliff writes
// bash's BEL as the two characters "\a".)
TEST(PeerTools, RealCatalogsThroughPo2xliffGiveTheSameListAsTheirPo)
{
    REQUIRE_PROGRAM(po2xliff, "po2xliff");
    std::vector<std::string> catalogs;
    for (const char* name : {"gettext-tools", "git", "coreutils", "grep", "diffutils", "findutils", "apt", "sed", "tar", "wget"}) {
        const std::string mo = std::string("/usr/share/locale/de/LC_MESSAGES/") + name + ".mo";
        if (std::filesystem::exists(mo))
            catalogs.push_back(mo);
    }
    ASSERT_FALSE(catalogs.empty()) << "gettext's own catalog comes with gettext (scripts/deps.sh)";
    for (const auto& mo : catalogs) {
        SCOPED_TRACE(mo);
        TempDir dir;
        ASSERT_EQ(runTool("msgunfmt", {"-o", dir.file("de.po"), mo}, dir).code, 0);
        const auto converted = runTool(po2xliff, {"--progress=none", dir.file("de.po"), dir.file("de.xlf")}, dir);
        ASSERT_EQ(converted.code, 0) << converted.err;
        const auto list = dir.write("list.lng", kevra::serializeWordList({{"GERMAN"}, {}}));
        const auto po = run({"import", list, dir.file("de.po"), "-o", dir.file("po.lng")}, dir);
        const auto xlf = run({"import", list, dir.file("de.xlf"), "-o", dir.file("xlf.lng")}, dir);
        ASSERT_EQ(po.code, 0) << po.err;
        ASSERT_EQ(xlf.code, 0) << xlf.err;
        const Contents fromPo = kevra::readWordListStrict(dir.file("po.lng"));
        EXPECT_GT(fromPo.rows.size(), 50u);
        EXPECT_EQ(fromPo.languages, std::vector<std::string>{"GERMAN"});
        EXPECT_TRUE(TempDir::read(dir.file("po.lng")) == TempDir::read(dir.file("xlf.lng")))
            << "the routes differ:\n" << po.err << xlf.err;
        const auto summary = [](const std::string& err) { return err.substr(err.find(": imported ")); };
        EXPECT_EQ(summary(po.err), summary(xlf.err));
    }
}

} // namespace
