#pragma once

#include <QLocale>
#include <QObject>
#include <QString>

#include <memory>

class QTranslator;

namespace brixo {

// The locale of a language named in its own tongue ("Deutsch", "français")
// or in English ("German"); the C locale when no language has that name.
QLocale LocaleForLanguageName(const QString& name);

// Qt's own texts (the buttons of message boxes, the file dialogs) in the
// interface language, where Qt ships a translation for it. The translation
// ends with this object, which a window may own.
class PlatformTranslation : public QObject {
    Q_OBJECT
public:
    explicit PlatformTranslation(QObject* owner = nullptr);
    ~PlatformTranslation() override;

    // Installs Qt's translation for the language of that name, replacing the
    // one before; an empty or unknown name goes back to Qt's English.
    // Returns whether a translation is installed now.
    bool select(const QString& languageName);

private:
    std::unique_ptr<QTranslator> translator_;
};

} // namespace brixo
