#pragma once

#include <QString>
#include <QtGlobal>

// The persistent settings, held in memory for the whole run and mirrored in
// the per-user settings store under SettingsKey. BurnSpeed lives in AppState
// (the command line may set it) and is stored from there.
struct Settings {
    QString SettingsKey; // "Software\Velmont\Quillora"
    QString StoredVersion;
    QString dataPath;
    QString tempPath;
    qint16 BrennerIndex = 0;
    qint16 TreiberIndex = 0;
    bool PreConvertAll = false;
    bool StartWiz = false;
    bool UpdateWiz = false;
    qint32 minWav = 0;
    qint32 minMP3 = 0;
    qint16 chkdDrive = 0;
    bool RunSetupWizard = false;
    bool TitlesFromTags = false; // new files take their titles from their tags
    qint16 DiscMinutes = 74;     // the CDs compiled for: 74 or 80 minutes
    bool VerifyImage = true;     // the image recorder reads each track back
    bool VerifyDisc = false;     // a recorder reads the written CD back (takes minutes)
};

Settings &settings();

QString BuildSettingsKey(); // "Software\" + company + "\" + product

void ReadSettings();
void WriteSettings();
// The settings added to the original eleven values (tag titles, disc size,
// image verification),
// stored apart from them; a missing value reads as its default.
void WriteAddedSettings();
// The defaults, in memory and in the store (the key created first).
void WriteDefaultValues();
bool DeleteSettings();
