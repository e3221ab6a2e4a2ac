/*
 * Menu handlers that export the selected CD image's track lines either to a file chosen in a save
 * dialog or to the clipboard. Both start from CDTrackListLines for SelectedCDNr and do nothing
 * when it yields no lines. The file path runs through chooseExportFile, an explicit overwrite
 * question and WriteExportFile, with a log entry and a message box when writing fails.
 */
#include "ui/cdimages/textexportmenu.h"

#include "cdimages/textexport.h"
#include "core/debuglog.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "core/texts.h"
#include "ui/cdimages/cdcombo.h"
#include "ui/core/modalwindow.h"
#include "ui/mainwindow/mainwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// The save dialog's filters, from the "name|pattern|" pairs of text 4065.
QStringList exportFilters()
{
    // Empty parts are dropped, then parts are taken in pairs and an odd last part is ignored:
    // "Text|*.txt|" becomes "Text (*.txt)", and a name already ending in "(*.txt)" is kept as it
    // is.
    const QStringList parts = LoadText(4065).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString pattern = QLatin1Char('(') + parts.at(i + 1) + QLatin1Char(')');
        filters << (parts.at(i).endsWith(pattern) ? parts.at(i) : parts.at(i) + QLatin1Char(' ') + pattern);
    }
    return filters;
}

// The chosen file, empty after Cancel.
QString chooseExportFile()
{
    QFileDialog dialog(MainWindow(), LoadText(5207), settings().dataPath);
    dialog.setObjectName(QStringLiteral("dlgTextExport"));
    // The dialog does not confirm overwriting because mnuText2Datei_Click asks on its own.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = exportFilters();
    dialog.setNameFilters(filters);
    // The second filter is preselected when there is one.
    if (filters.size() > 1)
        dialog.selectNameFilter(filters.at(1));
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.selectFile(QStringLiteral("Export"));
    if (ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

void mnuText2Datei_Click()
{
    const QStringList lines = CDTrackListLines(SelectedCDNr());
    if (lines.isEmpty())
        return;
    const QString path = chooseExportFile();
    if (path.isEmpty()) {
        WriteLog(QStringLiteral("Benutzer hat Schaltfläche \"Abbrechen\" gewählt"));
        return;
    }
    // For an existing file, any answer but Yes cancels the export.
    if (QFileInfo::exists(path)
        && MessageBox(LoadText(4066), MsgButtons::YesNo, MsgIcon::Question, LoadText(4067)) != MsgAnswer::Yes)
        return;
    if (!WriteExportFile(path, FileExportBytes(lines))) {
        WriteLog(QStringLiteral("Error in mnuText2Datei"));
        MessageBox(LoadText(6001) + QStringLiteral(": \"") + path + QLatin1Char('"'), MsgButtons::Ok,
                   MsgIcon::Exclamation, LoadText(1001));
    }
}

void mnuText2Clip_Click()
{
    const QStringList lines = CDTrackListLines(SelectedCDNr());
    if (!lines.isEmpty())
        QApplication::clipboard()->setText(ClipboardExportText(lines));
}
