/*
 * Helpers for choosing an output folder: turning typed text into a folder, offering to create a
 * missing one, testing that it can be written, and filling a box from the folder browser.
 */
#include "ui/dialogs/folderchoice.h"

#include "core/appstate.h"
#include "core/fileroutines.h"
#include "core/messagebox.h"
#include "core/texts.h"
#include "ui/core/modalwindow.h"
#include "ui/library/browsefolderdialog.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryFile>

QString TypedFolder(const QString &typed)
{
    const QString native = SlashToBackslash(typed);
    // Only a result starting with '/' is accepted and cleaned with QDir::cleanPath; anything else
    // gives an empty string.
    return native.startsWith(QLatin1Char('/')) ? QDir::cleanPath(native) : QString();
}

QString CreateFolderQuestion(const QString &folder)
{
    return folder + QStringLiteral(":\r\n") + LoadText(4002) + QLatin1Char(' ') + LoadText(4000).chopped(1)
        + LoadText(4001).mid(2);
}

bool ConfirmFolder(const QString &folder)
{
    if (FolderExists(folder))
        return true;
    if (MessageBox(CreateFolderQuestion(folder), MsgButtons::OkCancel, MsgIcon::None, LoadText(1001)) != MsgAnswer::Ok)
        return false;
    return MakePath(folder);
}

bool FolderWritable(const QString &folder)
{
    // Writability is tested by actually creating a temporary file in the folder; the file is
    // removed when probe goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("probe-XXXXXX")));
    return probe.open();
}

void BrowseIntoBox(QLineEdit *box, QWidget *parent)
{
    box->setText(SlashToBackslash(box->text()));
    // The browser starts at the box's folder when it exists, else at the home folder, and its
    // choice comes back through BrowsePath.
    BrowsePath() = FolderExists(box->text()) ? box->text() : QDir::homePath();
    frmDurchsuchen browser(parent);
    ShowModal(&browser);
    if (!appState().CancelFlag)
        box->setText(BrowsePath());
}
