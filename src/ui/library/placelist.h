#pragma once

#include <QString>
#include <QStringList>

class QListWidget;
class QWidget;

// The places list of the scan windows (setup wizard, update window), the
// counterpart of a drive list: one checkable line "folder<TAB>[label]" for
// the home folder, the music folder, each mounted local disk or network
// share, then the folders the user added. An added folder stays listed while
// it is among the chosen ones.

// The lines: home, music, the volume lines given, then every extra folder
// not listed yet.
QStringList PlaceLines(const QStringList &volumeLines, const QStringList &extraFolders);

// Fills the list with the system's places and checks the stored choice: the
// folders chosen last time, or before any was stored the line at index
// chkdDrive (the music folder on a first start).
void LoadPlaceList(QListWidget *list);

// The list holds these lines, all unchecked.
void SetPlaceLines(QListWidget *list, const QStringList &lines);

// Checks the folder's line, adding it with the label when it is not listed.
void CheckPlace(QListWidget *list, const QString &folder, const QString &label);

// The folders of the checked lines, in list order.
QStringList CheckedPlaces(const QListWidget *list);

// Keeps the checked folders for the next time a scan window opens (nothing
// changes when none is checked, as with chkdDrive).
void StorePlaceChoice(const QListWidget *list);

// The folder browse dialog, starting at the home folder; the chosen folder
// is added to the list and checked.
void AddPlaceFromBrowser(QListWidget *list, QWidget *parent);
