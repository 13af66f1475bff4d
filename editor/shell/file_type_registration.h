#pragma once

#include <QString>

namespace brixo {

// Makes the desktop open files with the extension `ext` in the program at
// `exePath`, once: an existing registration is never touched, so a user's or
// another program's choice stays. Failures end the registration silently.
// Returns true when this call wrote the registration.
//
// Linux: a shared-mime-info package (mime/packages/brixo-wordlist.xml) and a
// desktop entry (applications/brixo-editor.desktop) in the user's XDG data
// folder ($XDG_DATA_HOME, else ~/.local/share); the package is the mark that
// the type is known, there or in a system data folder ($XDG_DATA_DIRS) where
// the installed program's package put it. Windows: HKEY_CURRENT_USER\Software\Classes\.<ext>,
// <ext>_auto_file and its shell\open\command.
bool RegisterFileType(const QString& ext, const QString& exePath, const QString& description);

#ifndef Q_OS_WIN
// The Linux registration below an explicit data folder. `refreshCaches` runs
// update-mime-database and update-desktop-database when they are installed.
bool RegisterFileTypeIn(const QString& dataDir, const QString& ext, const QString& exePath,
                        const QString& description, bool refreshCaches);

// The Exec value of the desktop entry: the program path as one quoted
// argument, escaped for the Exec quoting rules and then for the file's string
// rules, followed by " %f". A path with "%" is started through
// `sh -c 'exec "$0" "$@"'`, as launchers look the program up by its raw text.
QString DesktopExecLine(const QString& exePath);
#endif

} // namespace brixo
