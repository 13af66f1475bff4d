#include "kevra/auto_reload.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace kevra {

std::optional<FileStamp> FileStamp::of(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    FileStamp s;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.modifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.changedNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

AutoReloadState::AutoReloadState(std::function<void(bool late)> changed)
{
    gather_.setSingleShot(true);
    gather_.setInterval(gatherMs);
    damage_.setSingleShot(true);
    damage_.setInterval(damagedMs);
    // Each change starts the wait again, so a burst (a save writes, renames
    // and sets attributes) ends in one load.
    const auto restart = [this] { gather_.start(); };
    QObject::connect(&watcher_, &QFileSystemWatcher::fileChanged, &gather_, restart);
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, &gather_, restart);
    QObject::connect(&gather_, &QTimer::timeout, &gather_, [changed] { changed(false); });
    QObject::connect(&damage_, &QTimer::timeout, &damage_, [changed] { changed(true); });
}

void AutoReloadState::watch(const QString& absolutePath)
{
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    path_ = absolutePath;
    gather_.stop();
    loaded(std::nullopt);
    if (path_.isEmpty())
        return;
    // A link's target is saved in its own folder: both folders are watched.
    const QFileInfo file(path_);
    QStringList folders{file.absolutePath()};
    const QString target = file.canonicalFilePath();
    if (!target.isEmpty() && QFileInfo(target).absolutePath() != folders.front())
        folders << QFileInfo(target).absolutePath();
    watcher_.addPaths(folders);
    rewatch();
}

void AutoReloadState::rewatch()
{
    // A file replaced by a rename keeps the watch on the old inode (alive
    // while anything holds it open), and a deleted one loses it: the name is
    // watched afresh each time.
    if (path_.isEmpty())
        return;
    if (watcher_.files().contains(path_))
        watcher_.removePath(path_);
    if (QFileInfo::exists(path_))
        watcher_.addPath(path_);
}

void AutoReloadState::loaded(std::optional<FileStamp> stamp)
{
    stamp_ = stamp;
    damaged_ = reported_ = false;
    damage_.stop();
}

bool AutoReloadState::failedShouldReport(bool late)
{
    if (!damaged_) {
        damaged_ = true;
        reported_ = false;
        damage_.start();
        return false;
    }
    if (!late || reported_)
        return false;
    reported_ = true;
    return true;
}

} // namespace kevra
