#pragma once

#include "kevra/core/codepage.h"

#include <QSet>
#include <QString>

#include <mutex>
#include <set>
#include <string>

namespace kevra {

// The texts that found no translation, each taken once; appended to a file
// in the harvest form (one line per text, CR LF) that "Import strings..."
// reads back as native strings.
class MissingTexts {
public:
    // Texts already in the file count as recorded.
    void setFile(const QString& path);
    const QString& file() const { return path_; }

    // True the first time a text comes; appends it to the file then. A text
    // that cannot be one line of that form (a CR or Ctrl+Z in it, a character
    // the encoding lacks) is taken but not written. Safe from several threads.
    bool take(const QString& text, TextEncoding encoding);

private:
    QString path_;
    QSet<QString> seen_;            // texts taken in this run
    std::set<std::string> inFile_; // lines of the file, as bytes
    std::mutex mutex_;             // translations may run on several threads
};

} // namespace kevra
