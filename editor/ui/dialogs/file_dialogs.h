#pragma once

// The file dialogs of a form: small named objects that keep their settings
// for the form's whole life. Their string properties are translated like any
// other component's; Qt's own file dialog is only made while one is run.

#include <QObject>
#include <QString>
#include <QStringList>

namespace brixo {

// What an open and a save dialog both keep.
class TFileDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Title MEMBER Title)
    Q_PROPERTY(QString Filter MEMBER Filter)
    Q_PROPERTY(QString DefaultExt MEMBER DefaultExt)
    Q_PROPERTY(QString FileName MEMBER FileName)
public:
    explicit TFileDialog(QObject* owner, const QString& name) : QObject(owner) { setObjectName(name); }

    QString Title;
    QString Filter;     // "Description|patterns|Description|patterns"
    QString DefaultExt; // without the dot
    QString FileName;   // proposed before a run, chosen after it
};

class TOpenDialog : public TFileDialog {
    Q_OBJECT
public:
    using TFileDialog::TFileDialog;

    QStringList Files; // every file chosen when several may be
    bool AllowMultiSelect = false;
};

class TSaveDialog : public TFileDialog {
    Q_OBJECT
public:
    using TFileDialog::TFileDialog;
};

// "Language files (*.lng)|*.lng|All files (*.*)|*.*" as Qt name filters:
// each description shown with its own patterns, which Qt matches; "*.*" means
// every file, and each pattern also matches its upper- and lower-case form.
QStringList qtNameFilters(const QString& filter);

} // namespace brixo
