#pragma once

// Misspelt words of an edit box underlined with a red wave, as the grid's
// spelling marks judge them: placeholders, accelerators and words of the
// native string are left alone.

#include <QSet>
#include <QSyntaxHighlighter>

namespace brixo {

namespace spelling {
class Dictionary;
}

class SpellingHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    SpellingHighlighter(QTextDocument* document, spelling::Dictionary& dictionary, const QString& native);

    spelling::Dictionary& dictionary() const { return dictionary_; }
    const QSet<QString>& nativeWords() const { return nativeWords_; }

protected:
    void highlightBlock(const QString& text) override;

private:
    spelling::Dictionary& dictionary_;
    QSet<QString> nativeWords_;
};

} // namespace brixo
