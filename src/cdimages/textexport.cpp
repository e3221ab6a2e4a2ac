#include "cdimages/textexport.h"

#include "cdimages/cdcombo.h"
#include "cdimages/cdimagesdb.h"
#include "core/debuglog.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/timeroutines.h"
#include "library/librarydates.h"
#include "mainwindow/frmmain.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

const QString LineEnd = QStringLiteral("\r\n");

// Tabs and line breaks would break the columns and lines of the list.
QString oneLine(QString text)
{
    static const QRegularExpression breaks(QStringLiteral("[\\t\\r\\n]"));
    return text.replace(breaks, QStringLiteral(" "));
}

QString trackLine(const CDTrackRow &track)
{
    QString line = QString::number(track.Position) + QLatin1Char('\t') + MsToTimeString(track.file.Time)
                   + QLatin1Char('\t');
    if (!track.file.Interpret.isEmpty())
        line += QLatin1Char('[') + oneLine(track.file.Interpret) + QStringLiteral("]: ");
    return line + QLatin1Char('"') + oneLine(track.file.Title) + QLatin1Char('"');
}

// The save dialog's filters, from the "name|pattern|" pairs of text 4065.
QStringList exportFilters()
{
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
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = exportFilters();
    dialog.setNameFilters(filters);
    if (filters.size() > 1)
        dialog.selectNameFilter(filters.at(1));
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.selectFile(QStringLiteral("Export"));
    if (ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

QDateTime ExportDateFromText(const QString &stored)
{
    const QString text = stored.trimmed();
    for (const char *format : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "d/M/yyyy h:mm:ss", "d/M/yyyy h:mm"}) {
        const QDateTime moment = QDateTime::fromString(text, QLatin1String(format));
        if (moment.isValid())
            return moment;
    }
    const QDate date = LibraryDateFromText(text);
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
}

QStringList CDTrackListLines(qint32 cdNr)
{
    if (cdNr <= 0)
        return {};
    const std::optional<CDProfRow> image = CDImagesDb::imageByNr(cdNr);
    if (!image)
        return {};
    const QDateTime burned = ExportDateFromText(CDImagesDb::imageDate(cdNr).value_or(QString()));
    QStringList lines{LoadText(4062) + oneLine(image->Name), LoadText(4063) + MsToTimeString(image->Time),
                      LoadText(4064) + (burned.isValid() ? burned.toString(QStringLiteral("dd.MM.yyyy hh:mm"))
                                                          : QString()),
                      QString()};
    CDImagesDb::visitTracks(cdNr, [&lines](const CDTrackRow &track) { lines << trackLine(track); });
    return lines;
}

QString ClipboardExportText(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + LineEnd;
    return text;
}

QByteArray FileExportBytes(const QStringList &lines)
{
    return (ClipboardExportText(lines) + LineEnd + LineEnd + LineEnd).toUtf8();
}

bool WriteExportFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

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
