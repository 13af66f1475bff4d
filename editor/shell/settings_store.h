#pragma once

#include "editor/document/settings_type.h"

#include <QString>

#include <memory>

class QSettings;

namespace brixo {

// The editor's settings live in the current user's configuration:
//   Windows: the registry key HKEY_CURRENT_USER\Software\Brixo Editor
//   elsewhere: the INI file "Brixo Editor/Brixo Editor.ini" in the XDG config
//              folder ($XDG_CONFIG_HOME, usually ~/.config).
// Both hold the group "LastFiles" with the text values File0..File9 and the
// top-level text value "Language"; the group "Options" holds our own
// additions ("LfEndsLines": "1" or "0").
std::unique_ptr<QSettings> OpenSettingsStore();

// Whether reading or writing the settings worked, and where they live, so
// the window can name the place in its message.
struct SettingsResult {
    bool ok = true;
    QString location;
};

// Reads the recent files, the interface language and the options. A missing
// value reads as an empty path, language 0 or an option off; a "Language" or
// option text that is not a decimal integer reads as 0. A store that cannot be read gives what could be read (the
// defaults at worst) and says so in `result`.
SettingsType ReadSettings(QSettings& store, SettingsResult* result = nullptr);

// Writes all ten "File" values (free slots as empty texts), "Language" and
// the options as decimal text, and flushes them to disk so a failure shows
// here.
SettingsResult WriteSettings(QSettings& store, const SettingsType& settings);

// The folder that holds the help file: the value "HelpFolder" when set, else
// `fallback` (the program's own resources).
QString ReadHelpFolder(QSettings& store, const QString& fallback);

} // namespace brixo
