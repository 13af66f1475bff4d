/*
 * A dialog that picks one language's spelling dictionary from a list. setDictionaries comes first
 * and fills and preselects the list, the buttons or a double-click close the dialog as accepted or
 * rejected, and chosen reads the selection. chosen does not look at how the dialog was closed, so
 * the caller has to check the result before using it.
 */
#include "editor/ui/dialogs/dictionary_form.h"

#include "editor/spelling/dictionary_choice.h"
#include "editor/ui/widgets/flat_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace brixo {

TDictionaryForm::TDictionaryForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DictionaryForm"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Spelling dictionary"));
    resize(260, 300);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Keeps a language name with markup characters in it from being read as rich text.
    Label1->setTextFormat(Qt::PlainText);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    SpeedButton1 = new FlatButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("OK"));
    SpeedButton2 = new FlatButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("Cancel"));
    SpeedButton1->setFixedSize(89, 25);
    SpeedButton2->setFixedSize(89, 25);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(Label1);
    layout->addWidget(ListBox1, 1);
    layout->addLayout(buttons);

    connect(SpeedButton1, &QToolButton::clicked, this, &TDictionaryForm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TDictionaryForm::SpeedButton2Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TDictionaryForm::SpeedButton1Click);
}

void TDictionaryForm::setDictionaries(const QString& language, const QStringList& installed, const QString& current,
                                      const QString& none)
{
    Label1->setText(language);
    // Lets the same dialog be filled again for another language without leftovers.
    ListBox1->clear();
    // the item's text is a caption, its value kept beside it
    auto* noneItem = new QListWidgetItem(none, ListBox1);
    noneItem->setData(Qt::UserRole, QLatin1String(spelling::kNoDictionary));
    // None is selected first and stays so when no installed name equals current, for example when
    // that dictionary is no longer installed; a match in the loop moves the selection.
    ListBox1->setCurrentItem(noneItem);
    for (const QString& name : installed) {
        auto* item = new QListWidgetItem(name, ListBox1);
        item->setData(Qt::UserRole, name);
        if (name == current)
            ListBox1->setCurrentItem(item);
    }
    ListBox1->setFocus();
}

QString TDictionaryForm::chosen() const
{
    const QListWidgetItem* item = ListBox1->currentItem();
    // Reads the stored value, since the caption of None depends on the interface language. Having
    // no current item, as before setDictionaries, counts as none too.
    return item ? item->data(Qt::UserRole).toString() : QLatin1String(spelling::kNoDictionary);
}

void TDictionaryForm::SpeedButton1Click()
{
    done(QDialog::Accepted);
}

void TDictionaryForm::SpeedButton2Click()
{
    done(QDialog::Rejected);
}

} // namespace brixo
