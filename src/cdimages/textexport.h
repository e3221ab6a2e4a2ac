#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The text export of a CD image's track list, for a printed cover: to a
// text file or to the clipboard.

// A stored image date read day first ("dd/mm/yyyy", with or without the
// time); invalid when the text holds no date.
QDateTime ExportDateFromText(const QString &stored);

// The lines of the track list: title, total time, burn date, an empty line
// and one line per track. Empty when there is no such image.
QStringList CDTrackListLines(qint32 cdNr);

// The clipboard text: every line ended by CR LF.
QString ClipboardExportText(const QStringList &lines);
// The file's bytes: the clipboard text and three empty lines, UTF-8.
QByteArray FileExportBytes(const QStringList &lines);

// Writes the file whole or not at all: a failure leaves an existing file as
// it was.
bool WriteExportFile(const QString &path, const QByteArray &bytes);
