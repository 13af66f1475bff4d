#pragma once

// The suggestions under the translate dialog's text: rows whose native
// strings are like the one being translated, each with its similarity and
// its translations in the ticked languages. A click on one, or Alt+1..Alt+5
// in the dialog, hands its text over (chosen()).

#include <QStringList>
#include <QTreeWidget>
#include <vector>

namespace brixo {

struct SuggestionEntry {
    int percent = 0;
    QString native;
    QStringList translations; // one per language shown
    QString text;             // what choosing it hands over
};

class SuggestionList : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kMostShown = 5;

    explicit SuggestionList(QWidget* parent = nullptr);

    // Column captions: the native strings' and the languages'.
    void setEntries(const QString& nativeHeader, const QStringList& languages,
                    const std::vector<SuggestionEntry>& entries);
    int entryCount() const { return static_cast<int>(entries_.size()); }
    // Alt+1..Alt+5 typed into `field` choose too.
    void takeKeysFrom(QWidget* field);
    void choose(int i);

signals:
    void chosen(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int choiceOf(const QKeyEvent* event) const; // -1: not Alt+1..Alt+5

    std::vector<SuggestionEntry> entries_;
};

} // namespace brixo
