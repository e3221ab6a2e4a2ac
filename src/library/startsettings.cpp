#include "library/startsettings.h"

#include "core/appstate.h"
#include "core/debuglog.h"
#include "core/settings.h"
#include "core/texts.h"
#include "library/libraryaside.h"
#include "platform/settingsstore.h"

namespace {

MessageBoxCall note(const QString &text, MsgIcon icon)
{
    return {text, MsgButtons::Ok, icon, LoadText(1001)};
}

// Logged with or without the debug switch: the user may need the line to
// find the old file.
MessageBoxCall replaceDamagedStore()
{
    const QString store = SettingsStoreFile();
    QString aside;
    const int error = MoveSettingsStoreAside(aside);
    if (error)
        WriteLogAlways(QStringLiteral("!!! MoveSettingsStoreAside(%1) failed - Err = %2").arg(store).arg(error));
    else
        WriteLogAlways(QStringLiteral("settings store could not be read, moved aside to ") + aside);
    // Complete at once, with the version: no setup follows, and a start
    // ended before its last step must not look like a version change.
    WriteDefaultValues();
    WriteValue(HKEY_CURRENT_USER, settings().SettingsKey, QStringLiteral("version"), settings().StoredVersion);
    return note(error ? LoadText(8003) + store : LoadText(8002) + aside, MsgIcon::Exclamation);
}

} // namespace

MessageBoxCall InitSettings()
{
    Settings &current = settings();
    current.SettingsKey = BuildSettingsKey();
    if (SettingsStoreState() == StoreState::Damaged)
        return replaceDamagedStore();
    if (KeyExists(HKEY_CURRENT_USER, current.SettingsKey)) {
        ReadSettings();
        if (current.StoredVersion == appState().CurrentVersion)
            return {};
        DeleteKey(HKEY_CURRENT_USER, current.SettingsKey);
    }
    const QString backup = WriteDefaultSettings();
    if (backup.isEmpty())
        return {};
    return note(LoadText(8001) + backup, MsgIcon::Information);
}
