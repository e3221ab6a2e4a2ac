/*
 * Keeps one Settings object for the run and moves it to and from the per-user settings store under
 * its SettingsKey, logging the values after each read or write. ReadSettings fills the fields,
 * with fallbacks where a value may be missing. WriteSettings stores the original values, and
 * WriteAddedSettings stores the later four. WriteDefaultValues creates the key, sets defaults in
 * memory and stores the original values; it leaves the added values unstored, since their defaults
 * are exactly what ReadSettings falls back to. Every routine reads SettingsKey, which has to hold
 * the key before it runs.
 */
#include "core/settings.h"

#include "core/appstate.h"
#include "core/debuglog.h"
#include "core/texts.h"
#include "platform/appfolder.h"
#include "platform/settingsstore.h"

#include <QDir>

namespace {

// 53 dashes, the same width as the heading lines that ReadSettings and WriteSettings log.
const QString ClosingLine(53, QLatin1Char('-'));

QString flagText(bool flag)
{
    return flag ? QStringLiteral("True") : QStringLiteral("False");
}

void logDump()
{
    const Settings &s = settings();
    WriteLog("version       " + s.StoredVersion);
    WriteLog("dataPath      " + s.dataPath);
    WriteLog("tempPath      " + s.tempPath);
    WriteLog("BrennerIndex  " + QString::number(s.BrennerIndex));
    WriteLog("TreiberIndex  " + QString::number(s.TreiberIndex));
    WriteLog("BurnSpeed     " + QString::number(appState().BurnSpeed));
    WriteLog("PreConvertAll " + flagText(s.PreConvertAll));
    WriteLog("StartWiz      " + flagText(s.StartWiz));
    WriteLog("UpdateWiz     " + flagText(s.UpdateWiz));
    WriteLog("minWav        " + QString::number(s.minWav));
    WriteLog("minMP3        " + QString::number(s.minMP3));
    WriteLog("chkdDrive     " + QString::number(s.chkdDrive));
    WriteLog(ClosingLine);
}

// A missing flag reads as false: the number starts at 0 for each read.
bool readFlag(const QString &name)
{
    qint32 number = 0;
    ReadValue(HKEY_CURRENT_USER, settings().SettingsKey, name, number);
    return number != 0;
}

} // namespace

Settings &settings()
{
    // Built on the first call and kept until exit, so every caller shares the same values.
    static Settings current;
    return current;
}

QString BuildSettingsKey()
{
    // Backslashes separate the parts: company A and product B give Software\A\B.
    return QStringLiteral("Software\\") + CompanyName() + '\\' + ProductName();
}

void ReadSettings()
{
    Settings &s = settings();
    const QString &key = s.SettingsKey;
    WriteLog(QStringLiteral("------------------ ReadSettings ---------------------"));
    ReadValue(HKEY_CURRENT_USER, key, QStringLiteral("version"), s.StoredVersion);
    ReadValue(HKEY_CURRENT_USER, key, QStringLiteral("dataPath"), s.dataPath);
    ReadValue(HKEY_CURRENT_USER, key, QStringLiteral("tempPath"), s.tempPath);
    ReadValue(HKEY_CURRENT_USER, key, QStringLiteral("BrennerIndex"), s.BrennerIndex);
    ReadValue(HKEY_CURRENT_USER, key, QStringLiteral("TreiberIndex"), s.TreiberIndex);
    ReadValue(HKEY_CURRENT_USER, key, QStringLiteral("BurnSpeed"), appState().BurnSpeed);
    s.PreConvertAll = readFlag(QStringLiteral("PreConvertAll"));
    s.StartWiz = readFlag(QStringLiteral("StartWiz"));
    s.UpdateWiz = readFlag(QStringLiteral("UpdateWiz"));
    s.TitlesFromTags = readFlag(QStringLiteral("TitlesFromTags"));
    // 74 is the fallback, and any stored value other than 80 is turned into 74, so 90 and 0 both
    // give 74.
    s.DiscMinutes = 74;
    ReadValue(HKEY_CURRENT_USER, key, QStringLiteral("DiscMinutes"), s.DiscMinutes);
    if (s.DiscMinutes != 80)
        s.DiscMinutes = 74;
    // Starting at 1 makes a missing VerifyImage read as true, unlike the flags read through
    // readFlag.
    qint32 verify = 1;
    ReadValue(HKEY_CURRENT_USER, key, QStringLiteral("VerifyImage"), verify);
    s.VerifyImage = verify != 0;
    s.VerifyDisc = readFlag(QStringLiteral("VerifyDisc"));
    ReadValue(HKEY_CURRENT_USER, key, QStringLiteral("minWav"), s.minWav);
    ReadValue(HKEY_CURRENT_USER, key, QStringLiteral("minMP3"), s.minMP3);
    ReadValue(HKEY_CURRENT_USER, key, QStringLiteral("chkdDrive"), s.chkdDrive);
    // This is reset on every read; nothing in the store sets it.
    s.RunSetupWizard = false;
    logDump();
}

void WriteSettings()
{
    const Settings &s = settings();
    const QString &key = s.SettingsKey;
    WriteLog(QStringLiteral("------------------ WriteSettings --------------------"));
    WriteValue(HKEY_CURRENT_USER, key, QStringLiteral("dataPath"), s.dataPath);
    WriteValue(HKEY_CURRENT_USER, key, QStringLiteral("tempPath"), s.tempPath);
    WriteValue(HKEY_CURRENT_USER, key, QStringLiteral("BrennerIndex"), s.BrennerIndex);
    WriteValue(HKEY_CURRENT_USER, key, QStringLiteral("TreiberIndex"), s.TreiberIndex);
    WriteValue(HKEY_CURRENT_USER, key, QStringLiteral("BurnSpeed"), appState().BurnSpeed);
    // Flags are written as 1 or 0, the numbers readFlag reads back.
    WriteValue(HKEY_CURRENT_USER, key, QStringLiteral("PreConvertAll"), qint32(s.PreConvertAll ? 1 : 0));
    WriteValue(HKEY_CURRENT_USER, key, QStringLiteral("StartWiz"), qint32(s.StartWiz ? 1 : 0));
    WriteValue(HKEY_CURRENT_USER, key, QStringLiteral("UpdateWiz"), qint32(s.UpdateWiz ? 1 : 0));
    WriteValue(HKEY_CURRENT_USER, key, QStringLiteral("minWav"), s.minWav);
    WriteValue(HKEY_CURRENT_USER, key, QStringLiteral("minMP3"), s.minMP3);
    WriteValue(HKEY_CURRENT_USER, key, QStringLiteral("chkdDrive"), s.chkdDrive);
    logDump();
}

void WriteAddedSettings()
{
    const Settings &s = settings();
    WriteValue(HKEY_CURRENT_USER, s.SettingsKey, QStringLiteral("TitlesFromTags"), qint32(s.TitlesFromTags ? 1 : 0));
    WriteValue(HKEY_CURRENT_USER, s.SettingsKey, QStringLiteral("DiscMinutes"), s.DiscMinutes);
    WriteValue(HKEY_CURRENT_USER, s.SettingsKey, QStringLiteral("VerifyImage"), qint32(s.VerifyImage ? 1 : 0));
    WriteValue(HKEY_CURRENT_USER, s.SettingsKey, QStringLiteral("VerifyDisc"), qint32(s.VerifyDisc ? 1 : 0));
}

void WriteDefaultValues()
{
    Settings &s = settings();
    // The key is created before WriteSettings writes into it.
    CreateSettingsKey(HKEY_CURRENT_USER, s.SettingsKey, LoadText(5352));
    s.StoredVersion = appState().CurrentVersion;
    s.dataPath = ApplicationFolder();
    s.tempPath = QDir::tempPath();
    s.BrennerIndex = 0;
    s.TreiberIndex = 0;
    s.PreConvertAll = true;
    s.StartWiz = false;
    s.UpdateWiz = false;
    s.TitlesFromTags = false;
    s.DiscMinutes = 74;
    s.VerifyImage = true;
    s.VerifyDisc = false;
    s.chkdDrive = 1;
    s.minWav = 0;
    s.minMP3 = 0;
    WriteSettings();
}

bool DeleteSettings()
{
    // The store's result is returned unchanged.
    return DeleteKey(HKEY_CURRENT_USER, settings().SettingsKey);
}
