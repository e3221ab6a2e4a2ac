/*
 * Builds the scan windows' checkable places list and keeps the user's choice. Each line's text is
 * "folder\t[label]", and its root folder from DriveLineRoot sits in RootRole and in its tooltip;
 * lineOf finds lines by that root. The checked folders are stored as one newline-joined string
 * under "chkdFolders" in the settings key. LoadPlaceList reads that string back and passes the
 * folders to PlaceLines as extra folders, so chosen folders outside the system's places stay
 * listed, and then checks them.
 */
#include "ui/library/placelist.h"

#include "core/appstate.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "core/texts.h"
#include "library/addsoundfile.h"
#include "platform/drives.h"
#include "platform/places.h"
#include "platform/settingsstore.h"
#include "ui/core/modalwindow.h"
#include "ui/library/browsefolderdialog.h"

#include <QFileInfo>
#include <QListWidget>
#include <QSet>

namespace {

constexpr int RootRole = Qt::UserRole;
const QString ChoiceValue = QStringLiteral("chkdFolders");

// For example, "/data" with label "X" gives "/data\t[X]".
QString placeLine(const QString &folder, const QString &label)
{
    return folder + QStringLiteral("\t[") + label + QLatin1Char(']');
}

QStringList storedChoice()
{
    QString text;
    ReadValue(HKEY_CURRENT_USER, settings().SettingsKey, ChoiceValue, text);
    // SkipEmptyParts makes a missing or empty value an empty list, which LoadPlaceList treats as a
    // first start.
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QListWidgetItem *lineOf(QListWidget *list, const QString &folder)
{
    // A linear search by root folder that returns the first match or null.
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(RootRole).toString() == folder)
            return list->item(i);
    }
    return nullptr;
}

QListWidgetItem *addLine(QListWidget *list, const QString &line)
{
    auto *item = new QListWidgetItem(line, list);
    item->setData(RootRole, DriveLineRoot(line));
    item->setToolTip(DriveLineRoot(line));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

bool hasMusicFolder()
{
    // The music folder counts only when it differs from the home folder and is an existing
    // directory.
    return MusicFolder() != HomeFolder() && QFileInfo(MusicFolder()).isDir();
}

} // namespace

QStringList PlaceLines(const QStringList &volumeLines, const QStringList &extraFolders)
{
    QStringList lines{placeLine(HomeFolder(), LoadText(8024))};
    // The set removes duplicates by root folder: a volume line rooted at the home or music folder
    // is dropped, as is an extra folder already listed.
    QSet<QString> listed{HomeFolder()};
    // Desktops without user folders name a music folder that is not there.
    if (hasMusicFolder()) {
        lines.append(placeLine(MusicFolder(), LoadText(8025)));
        listed.insert(MusicFolder());
    }
    for (const QString &line : volumeLines) {
        if (!listed.contains(DriveLineRoot(line))) {
            listed.insert(DriveLineRoot(line));
            lines.append(line);
        }
    }
    for (const QString &folder : extraFolders) {
        if (!listed.contains(folder)) {
            listed.insert(folder);
            lines.append(placeLine(folder, LoadText(8027)));
        }
    }
    return lines;
}

void SetPlaceLines(QListWidget *list, const QStringList &lines)
{
    list->clear();
    for (const QString &line : lines)
        addLine(list, line);
}

void LoadPlaceList(QListWidget *list)
{
    const QStringList chosen = storedChoice();
    SetPlaceLines(list, PlaceLines(SystemDriveLines(), chosen));
    if (chosen.isEmpty()) {
        // Without a music folder a first start checks the home folder, never
        // a whole volume in the music folder's place.
        if (QListWidgetItem *item = list->item(hasMusicFolder() ? settings().chkdDrive : 0))
            item->setCheckState(Qt::Checked);
        return;
    }
    // Each stored folder was passed to PlaceLines as an extra folder, so it has a line to find.
    for (const QString &folder : chosen) {
        if (QListWidgetItem *item = lineOf(list, folder))
            item->setCheckState(Qt::Checked);
    }
}

void CheckPlace(QListWidget *list, const QString &folder, const QString &label)
{
    QListWidgetItem *item = lineOf(list, folder);
    if (!item)
        item = addLine(list, placeLine(folder, label));
    item->setCheckState(Qt::Checked);
    list->scrollToItem(item);
}

QStringList CheckedPlaces(const QListWidget *list)
{
    QStringList folders;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            folders.append(DriveLineRoot(list->item(i)->text()));
    }
    return folders;
}

void StorePlaceChoice(const QListWidget *list)
{
    const QStringList folders = CheckedPlaces(list);
    // An empty choice is not written, so the previous choice stays stored.
    if (!folders.isEmpty())
        WriteValue(HKEY_CURRENT_USER, settings().SettingsKey, ChoiceValue, folders.join(QLatin1Char('\n')));
}

void AddPlaceFromBrowser(QListWidget *list, QWidget *parent)
{
    // BrowsePath is shared with the dialog: it is set here as the start folder and read back
    // afterwards as the result.
    BrowsePath() = HomeFolder();
    frmDurchsuchen browser(parent);
    ShowModal(&browser);
    const QString folder = LibraryPath(BrowsePath());
    // A line break would split the stored choice.
    if (appState().CancelFlag || !folder.startsWith(QLatin1Char('/')) || folder.contains(QLatin1Char('\n')))
        return;
    // An already listed folder is only checked; otherwise a line with the added-folder label is
    // appended.
    CheckPlace(list, folder, LoadText(8027));
}
