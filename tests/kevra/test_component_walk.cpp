/*
 * Checks which string properties of a QObject count as translatable, and how two walks over an
 * owner tree use them: one writes translations back, the other harvests the texts into a file. A
 * small QObject with counted setters stands in for a component where exact writes matter; real Qt
 * widgets cover the rest. The fixture loads a word list and selects its first language before a
 * translation, and reads harvested files back as raw bytes. Both walks descend through named
 * components, but they differ in what they do with an unnamed one and in how far a non-recursive
 * call reaches.
 */
#include "kevra/component_walk.h"
#include "kevra/core/wordlist_file.h"
#include "kevra/kevra.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A component with text properties of every kind the walks meet; it counts
// the writes that reach its setters.
class Thing : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString hint READ hint WRITE setHint)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(QString Cap READ cap WRITE setCap)
    Q_PROPERTY(QString Fixed READ fixed)
    Q_PROPERTY(int Number READ number WRITE setNumber)
    Q_PROPERTY(QString Name READ name WRITE setName)

public:
    explicit Thing(const QString& objectName = {}, QObject* owner = nullptr) : QObject(owner)
    {
        setObjectName(objectName);
    }
    QString hint() const { return hint_; }
    // The comma keeps the store and the count in one statement, so a write of an equal value is
    // counted too.
    void setHint(const QString& v) { hint_ = v, ++writes; }
    QString caption() const { return caption_; }
    void setCaption(const QString& v) { caption_ = v, ++writes; }
    QString cap() const { return cap_; }
    void setCap(const QString& v) { cap_ = v, ++writes; }
    QString fixed() const { return fixed_; }
    int number() const { return 7; }
    void setNumber(int) { ++writes; }
    QString name() const { return name_; }
    void setName(const QString& v) { name_ = v, ++writes; }

    // Public so that tests can set texts without going through a setter; `writes` then counts just
    // what the walks wrote.
    QString hint_, caption_, cap_, fixed_, name_;
    int writes = 0;
};

// A subclass that declares one of its base's properties again.
class LoudThing : public Thing {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ loudCaption WRITE setLoudCaption)

public:
    using Thing::Thing;
    // Upper-cases on reading, so a test can tell this getter from the base's: both share
    // `caption_`.
    QString loudCaption() const { return caption_.toUpper(); }
    void setLoudCaption(const QString& v) { caption_ = v, ++writes; }
};

// Keeps the order in which the properties are returned, so callers check sorting as well as
// membership.
QStringList namesOf(const QObject* o)
{
    QStringList names;
    for (const auto& p : kevra::translatableProperties(o))
        names << p.name();
    return names;
}

struct Walks : testing::Test {
    TempDir dir;
    TKevra kevra;

    Walks()
    {
        // Any message the component reports fails the running test, so tests that expect silence
        // need no check of their own.
        kevra.setMessageHandler([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        // With the filter on, "&Open" is looked up and harvested as "Open".
        kevra.SetFilterSymbols(true);
    }

    void load(const kevra::WordListContents& contents)
    {
        kevra::writeWordList(dir.file("t.lng"), contents);
        ASSERT_TRUE(kevra.LoadLanguageList(QString::fromStdString(dir.file("t.lng"))));
        // Language 0 is the program's own text, the first column of a row; 1 is the first language
        // named in the list.
        kevra.SetLanguage(1);
    }

    // The same file is used each time, so a second call in one test sees just its own harvest.
    std::string harvest(QObject* component, bool recursive)
    {
        const QString file = QString::fromStdString(dir.file("harvest.txt"));
        kevra.WriteStringsToFile(file, component, recursive);
        return TempDir::read(dir.file("harvest.txt"));
    }
};

TEST_F(Walks, PropertiesAreReadWriteStringsSortedWithoutCase)
{
    Thing thing;
    // Fixed has no writer, Number is no string, and Name and objectName are left out although they
    // are writable strings.
    EXPECT_EQ(namesOf(&thing), QStringList({"Cap", "Caption", "hint"}));
    LoudThing loud;
    EXPECT_EQ(namesOf(&loud), QStringList({"Cap", "Caption", "hint"}));
    loud.caption_ = "quiet";
    // Caption is declared in both classes but listed once, and reading index 1 goes through the
    // subclass's getter.
    EXPECT_EQ(kevra::translatableProperties(&loud)[1].read(&loud).toString(), "QUIET");
}

TEST_F(Walks, CodeAndPathPropertiesAreLeftOut)
{
    QLineEdit edit;
    const QStringList names = namesOf(&edit);
    EXPECT_TRUE(names.contains("text"));
    EXPECT_TRUE(names.contains("placeholderText"));
    EXPECT_TRUE(names.contains("toolTip"));
    EXPECT_TRUE(names.contains("windowTitle"));
    // displayText has no writer; the other four are writable strings that hold names, code,
    // patterns or paths rather than text for the user.
    for (const char* code : {"objectName", "styleSheet", "inputMask", "windowFilePath", "displayText"})
        EXPECT_FALSE(names.contains(code)) << code;
}

// The worked example: a named form with a caption, a named button and an
// unnamed action created at run time.
struct ExampleForm {
    // Must stay declared before the two pointers: their initializers pass it as parent, and it
    // deletes both children when it is destroyed.
    QWidget form;
    QPushButton* button = new QPushButton("&Open", &form);
    QAction* extra = new QAction("Extra", &form);

    ExampleForm()
    {
        form.setObjectName("MainForm");
        form.setWindowTitle("Demo");
        button->setObjectName("Button1");
        button->setToolTip("Open a file");
    }
};

TEST_F(Walks, HarvestOfTheExampleLeavesOutTheUnnamedAction)
{
    ExampleForm f;
    // Within the button, text sorts before toolTip, which gives the order of the last two lines.
    EXPECT_EQ(harvest(&f.form, true), "Demo\r\nOpen\r\nOpen a file\r\n");
}

TEST_F(Walks, TranslateComponentOfTheExampleReachesEveryOwnedComponent)
{
    load({{"ES"}, {{"Demo", "Demostraci\xC3\xB3n"}, {"Open", "Abrir"}, {"Open a file", "Abrir un archivo"}, {"Extra", "M\xC3\xA1s"}}});
    ExampleForm f;
    // Not recursive, yet the button and the unnamed action change too: directly owned components
    // are always included for a named form.
    kevra.TranslateComponent(&f.form, false, 0);
    EXPECT_EQ(f.form.windowTitle(), QString::fromUtf8("Demostraci\xC3\xB3n"));
    EXPECT_EQ(f.button->text(), "Abrir");
    EXPECT_EQ(f.button->toolTip(), "Abrir un archivo");
    EXPECT_EQ(f.extra->text(), QString::fromUtf8("M\xC3\xA1s"));
    EXPECT_EQ(f.button->objectName(), "Button1");
}

TEST_F(Walks, UnnamedComponentHasOnlyItsOwnPropertiesTranslated)
{
    load({{"ES"}, {{"Demo", "Demostraci\xC3\xB3n"}, {"Open", "Abrir"}}});
    ExampleForm f;
    // Without a name the form's children are not visited even though the walk is recursive, so
    // "&Open" stays although the list has "Open".
    f.form.setObjectName("");
    kevra.TranslateComponent(&f.form, true, 0);
    EXPECT_EQ(f.form.windowTitle(), QString::fromUtf8("Demostraci\xC3\xB3n"));
    EXPECT_EQ(f.button->text(), "&Open");
}

// form (named) -> panel (named) -> inner (named); form -> loose (unnamed) -> deep (named)
struct Tree {
    Thing form{"Form"};
    Thing* panel = new Thing("Panel", &form);
    Thing* inner = new Thing("Inner", panel);
    Thing* loose = new Thing("", &form);
    Thing* deep = new Thing("Deep", loose);

    Tree()
    {
        for (Thing* t : {&form, panel, inner, loose, deep})
            t->caption_ = "A";
    }
    QStringList captions() const
    {
        QStringList c;
        // A braced list needs one element type; in this const method `&form` is a `const Thing*`
        // while the members point to non-const, hence the casts.
        for (const Thing* t : {&form, static_cast<const Thing*>(panel), static_cast<const Thing*>(inner),
                               static_cast<const Thing*>(loose), static_cast<const Thing*>(deep)})
            c << t->caption_;
        return c;
    }
};

TEST_F(Walks, RecursiveTranslationReachesEachComponentOnce)
{
    // A -> B -> C: a component translated twice would end as C
    load({{"X"}, {{"A", "B"}, {"B", "C"}}});
    Tree t;
    kevra.TranslateComponent(&t.form, true, 0);
    // the unnamed component is translated, what it owns is not
    EXPECT_EQ(t.captions(), QStringList({"B", "B", "B", "B", "A"}));
}

TEST_F(Walks, NonRecursiveTranslationStopsAtTheDirectlyOwned)
{
    load({{"X"}, {{"A", "B"}}});
    Tree t;
    kevra.TranslateComponent(&t.form, false, 0);
    // Form, panel and loose change; inner and deep are one level further down and keep "A".
    EXPECT_EQ(t.captions(), QStringList({"B", "B", "A", "B", "A"}));
}

TEST_F(Walks, HarvestFollowsOnlyNamedComponents)
{
    Tree t;
    t.form.caption_ = "form";
    t.panel->caption_ = "panel";
    t.inner->caption_ = "inner";
    t.loose->caption_ = "loose";
    t.deep->caption_ = "deep";
    // Unlike translation, the harvest skips the unnamed component itself, so "loose" is missing as
    // well as "deep".
    EXPECT_EQ(harvest(&t.form, true), "form\r\npanel\r\ninner\r\n");
    // Not recursive here means the component alone, without the directly owned ones that
    // translation would reach.
    EXPECT_EQ(harvest(&t.form, false), "form\r\n");
}

TEST_F(Walks, OnlyChangedValuesAreWrittenAndNamesNeverChange)
{
    // "Button1" and "Frozen" are in the list on purpose: those values stay because of their
    // properties, not for want of a translation.
    load({{"X"}, {{"Button1", "Knopf"}, {"Hello", "Hallo"}, {"Frozen", "Warm"}}});
    Thing thing("Button1");
    thing.caption_ = "Hello";
    thing.cap_ = "Unknown";
    thing.fixed_ = "Frozen";
    thing.name_ = "Button1";
    kevra.TranslateStrs(&thing, 0);
    EXPECT_EQ(thing.caption_, "Hallo");
    EXPECT_EQ(thing.cap_, "Unknown");
    EXPECT_EQ(thing.fixed_, "Frozen");      // no writer
    EXPECT_EQ(thing.name_, "Button1");      // "Name" is never translated
    EXPECT_EQ(thing.objectName(), "Button1");
    // The one write is Caption; "Unknown" has no translation, so its setter is not called.
    EXPECT_EQ(thing.writes, 1);
}

TEST_F(Walks, ComponentWithoutTextsIsLeftAloneAndWritesNoLine)
{
    // Rows for "" and "7" would show up as writes if empty texts or the int property were looked
    // up.
    load({{"X"}, {{"", "filled"}, {"7", "8"}}});
    Thing thing("T");
    kevra.TranslateStrs(&thing, 0);
    EXPECT_EQ(thing.writes, 0);
    EXPECT_EQ(harvest(&thing, true), "");
}

TEST_F(Walks, HarvestWritesValuesAsTheyAreExceptForAmpersands)
{
    Thing form("Form");
    form.caption_ = "Two\nlines";
    form.cap_ = "&&&";
    form.hint_ = "A && B";
    Thing* twin = new Thing("Twin", &form);
    twin->caption_ = "Two\nlines";
    // "&&&" is filtered down to nothing but still gives an empty line, while the twin's properties
    // that were empty from the start give none. Line breaks inside a value stay a bare \n, and the
    // repeated text is written again.
    EXPECT_EQ(harvest(&form, true), "\r\nTwo\nlines\r\nA  B\r\nTwo\nlines\r\n");
    kevra.SetFilterSymbols(false);
    EXPECT_EQ(harvest(&form, false), "&&&\r\nTwo\nlines\r\nA && B\r\n");
}

TEST_F(Walks, HarvestWithoutComponentLeavesTheFileAlone)
{
    const auto path = dir.write("harvest.txt", "old");
    kevra.WriteStringsToFile(QString::fromStdString(path), nullptr, true);
    EXPECT_EQ(TempDir::read(path), "old");
    Thing thing("T");
    thing.caption_ = "new";
    kevra.WriteStringsToFile(QString::fromStdString(path), &thing, true);
    // A harvest replaces the old content rather than adding to it.
    EXPECT_EQ(TempDir::read(path), "new\r\n");
}

TEST_F(Walks, HarvestIsInTheTablesEncoding)
{
    Thing thing("T");
    thing.caption_ = QString::fromUtf8("Caf\xC3\xA9");
    EXPECT_EQ(harvest(&thing, false), "Caf\xC3\xA9\r\n"); // nothing loaded: UTF-8
    // The lone byte C7 is not valid UTF-8, so this list is taken as Windows-1252 and the é after
    // it is harvested as the single byte E9. The literal is split because "A" would otherwise be
    // read as part of the hex escape.
    load({{"FRAN\xC7" "AIS"}, {{"x", "y"}}});
    EXPECT_EQ(harvest(&thing, false), "Caf\xE9\r\n");
}

TEST_F(Walks, HarvestIntoAFolderThatIsMissingReportsNothing)
{
    Thing thing("T");
    thing.caption_ = "x";
    kevra.WriteStringsToFile(QString::fromStdString(dir.file("no/such/folder/h.txt")), &thing, true);
    // The missing folders are not created either; the fixture's handler catches any message.
    EXPECT_FALSE(std::filesystem::exists(dir.file("no")));
}

TEST_F(Walks, TranslatesRealWidgetsBackAndForth)
{
    load({{"DE"}, {{"Open", "\xC3\x96" "ffnen"}, {"Name:", "Name:"}}});
    kevra.SetSearchSubStrings(true);
    QWidget form;
    form.setObjectName("Form");
    auto* label = new QLabel("Name:", &form);
    label->setObjectName("Label1");
    auto* edit = new QLineEdit("Open", &form);
    edit->setObjectName("Edit1");
    auto* same = new QLineEdit("Name:", &form);
    same->setObjectName("Edit2");
    // Position 2 lies inside the five characters of "Name:"; setText would move the cursor to the
    // end, which reveals a needless write.
    same->setCursorPosition(2);
    kevra.TranslateComponent(&form, true, 0);
    EXPECT_EQ(edit->text(), QString::fromUtf8("\xC3\x96" "ffnen"));
    EXPECT_EQ(label->text(), "Name:");
    // an unchanged text is not written again, so the edit keeps its cursor
    EXPECT_EQ(same->cursorPosition(), 2);
    kevra.SetLanguage(0);
    // The last argument is the language the texts are in now: 1 finds the German text in its own
    // column and leads back to "Open".
    kevra.TranslateComponent(&form, true, 1);
    EXPECT_EQ(edit->text(), "Open");
}

} // namespace

#include "test_component_walk.moc"
