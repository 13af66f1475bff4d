#pragma once

// What TKevra needs while AutoReload is on: a watch on its word list that
// survives every way of saving one, the timers that gather a burst of
// changes and that wait before a damaged file is reported, and the memory of
// what the walks translated. None of it exists while AutoReload is off.

#include "kevra/retranslation.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <memory>

namespace kevra {

// Which file stands under a name, and in what state: a save by rename gives
// another inode, one in place another size or change time.
struct FileStamp {
    unsigned long long device = 0, inode = 0;
    long long size = 0, modifiedNs = 0, changedNs = 0;

    bool operator==(const FileStamp&) const = default;
    static std::optional<FileStamp> of(const std::string& path);
};

class AutoReloadState {
public:
    // `changed(false)` runs once a burst of changes has settled (gatherMs),
    // `changed(true)` when a file found damaged is due to be looked at again
    // (damagedMs after the damage was first seen).
    explicit AutoReloadState(std::function<void(bool late)> changed);

    // Watches the file and its folder: a save by rename or a delete and
    // create is seen in the folder, a save in place on the file itself.
    void watch(const QString& absolutePath);
    // The file's name again on whatever file now stands under it.
    void rewatch();
    const QString& path() const { return path_; }

    // A load succeeded: the damaged spell, if any, ends.
    void loaded(std::optional<FileStamp> stamp);
    // A load failed: starts the spell's clock the first time. True when the
    // damage has lasted long enough to be told (`late`: the load after
    // damagedMs), once per spell.
    bool failedShouldReport(bool late);
    bool damaged() const { return damaged_; }
    const std::optional<FileStamp>& loadedStamp() const { return stamp_; }

    Retranslation memory;

    // The language the program chose, by name, while a reload lost it.
    QString lostLanguage;
    bool lostLanguageReported = false;
    bool lost = false;

    int retranslating = 0; // nested Retranslate() calls ask for another round
    bool again = false;

    static constexpr int gatherMs = 200;
    static constexpr int damagedMs = 2000;

private:
    QFileSystemWatcher watcher_;
    QTimer gather_, damage_;
    QString path_;
    std::optional<FileStamp> stamp_;
    bool damaged_ = false, reported_ = false;
};

} // namespace kevra
