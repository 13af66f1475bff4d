#pragma once

#include <QIcon>
#include <QObject>
#include <vector>

namespace brixo {

// The pictures the two lists show: 0 a globe (a language), 1 a lined note
// sheet (a native string).
class TImageList : public QObject {
    Q_OBJECT
public:
    TImageList(QObject* owner, const QString& name);
    QIcon icon(int index) const;
    int count() const { return static_cast<int>(icons_.size()); }

private:
    std::vector<QIcon> icons_;
};

// A glyph of ours by its file's base name, e.g. "globe".
QIcon glyph(const QString& name);

} // namespace brixo
