/*
 * Moves the settings between the store and a SettingsType, as text in both directions. Readers
 * pass each value through a check that turns anything unusable into an empty text or 0, so a
 * damaged store still gives complete settings. The caller owns the store and hands it to each
 * call; the outcome is taken from its status at the end.
 */
#include "editor/shell/settings_store.h"

#include <QSettings>

namespace brixo {

namespace {

const char* const kRecentGroup = "LastFiles";
const char* const kLanguageKey = "Language";
const char* const kHelpFolderKey = "HelpFolder";
const char* const kLfEndsLinesKey = "Options/LfEndsLines";

QString slotKey(size_t slot)
{
    return QStringLiteral("File") + QString::number(slot);
}

// Values are stored as text; anything else (a list, a number written by
// another tool) counts as absent rather than being guessed at.
QString textValue(const QSettings& store, const QString& key)
{
    const QVariant v = store.value(key);
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

// Only a plain decimal integer that fits in 32 bits; everything else is 0.
int decimalOrZero(const QString& text)
{
    bool ok = false;
    // "3000000000" does not fit and "12abc" is no number, so both clear `ok` and give 0.
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// QSettings keeps the first error it met, so a failure from an earlier use of the same store is
// reported here too.
SettingsResult resultOf(const QSettings& store)
{
    return {store.status() == QSettings::NoError, store.fileName()};
}

} // namespace

std::unique_ptr<QSettings> OpenSettingsStore()
{
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software\\Brixo Editor"),
                                       QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Brixo Editor"), QStringLiteral("Brixo Editor"));
#endif
}

SettingsType ReadSettings(QSettings& store, SettingsResult* result)
{
    SettingsType settings;
    store.beginGroup(kRecentGroup);
    for (size_t i = 0; i < settings.RecentFiles.size(); ++i)
        settings.RecentFiles[i] = textValue(store, slotKey(i)).toStdString();
    // The group must end here: inside it the next key would be looked up as LastFiles/Language.
    store.endGroup();
    settings.Language = decimalOrZero(textValue(store, kLanguageKey));
    settings.LfEndsLines = decimalOrZero(textValue(store, kLfEndsLinesKey)) != 0;
    if (result)
        *result = resultOf(store);
    return settings;
}

SettingsResult WriteSettings(QSettings& store, const SettingsType& settings)
{
    store.beginGroup(kRecentGroup);
    for (size_t i = 0; i < settings.RecentFiles.size(); ++i)
        store.setValue(slotKey(i), QString::fromStdString(settings.RecentFiles[i]));
    store.endGroup();
    // Stored as text because textValue accepts nothing else; a number kept in its native type
    // would read back as absent.
    store.setValue(kLanguageKey, QString::number(settings.Language));
    store.setValue(kLfEndsLinesKey, QString::number(settings.LfEndsLines ? 1 : 0));
    // setValue may only change memory; the status tells about the disk after sync has written.
    store.sync();
    return resultOf(store);
}

QString ReadHelpFolder(QSettings& store, const QString& fallback)
{
    const QString folder = textValue(store, kHelpFolderKey);
    return folder.isEmpty() ? fallback : folder;
}

} // namespace brixo
