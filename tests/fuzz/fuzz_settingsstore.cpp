// The settings store file as the program reads it at start: whatever the
// file holds, reading gives values of the right kind or leaves the defaults.
#include "fuzzinput.h"

#include "core/appstate.h"
#include "core/settings.h"
#include "platform/settingsstore.h"

#include <QDir>
#include <QFileInfo>

// Runs once before the first input: the config home is pointed into the scratch folder first, and
// the store file's folder is made after, so each input only has to be written.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(ScratchPath(QStringLiteral("config"))));
    QDir().mkpath(QFileInfo(SettingsStoreFile()).absolutePath());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = SettingsStoreFile();
    WriteScratchFile(path, data, size);

    // Globals go back to their defaults for each input, so nothing read from an earlier input can
    // pass the checks. The key is rebuilt because the fresh Settings replaced it.
    appState() = AppState();
    settings() = Settings();
    settings().SettingsKey = BuildSettingsKey();
    // Taken before ReadSettings, so an input without the key must leave the defaults.
    const bool exists = KeyExists(HKEY_CURRENT_USER, settings().SettingsKey);
    ReadSettings();

    const Settings &read = settings();
    if (!exists) {
        FUZZ_CHECK(read.StoredVersion.isEmpty() && read.dataPath.isEmpty() && read.minWav == 0);
        FUZZ_CHECK(appState().BurnSpeed == AppState().BurnSpeed);
    }
    QString text;
    qint32 number = 0;
    qint16 small = 0;
    // Each name is read as text, as a 32-bit number and as a 16-bit number, so reads of the wrong
    // kind run too. Their results are not checked.
    for (const QString &name : {QStringLiteral("dataPath"), QStringLiteral("minWav"), QStringLiteral("chkdDrive")}) {
        ReadValue(HKEY_CURRENT_USER, read.SettingsKey, name, text);
        ReadValue(HKEY_CURRENT_USER, read.SettingsKey, name, number);
        ReadValue(HKEY_CURRENT_USER, read.SettingsKey, name, small);
    }
    return 0;
}
