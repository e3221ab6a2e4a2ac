// A "text/uri-list" dropped from another program on the file list. The word
// SCRATCH in the input stands for a folder holding a few real files, so that
// seeds can name files that exist.
#include "fuzzinput.h"

#include "library/addsoundfile.h"
#include "ui/mainwindow/filelistpane.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const QDir folder(ScratchPath(QStringLiteral("drop")));
    folder.mkpath(QStringLiteral("folder.mp3"));
    for (const char *name : {"song.mp3", "Tune.WAV", "notes.txt", "two words.mp3", "%41.wav", "-x.wav"}) {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        file.open(QIODevice::WriteOnly);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QByteArray scratch = QFile::encodeName(ScratchPath(QStringLiteral("drop")));
    QByteArray list(reinterpret_cast<const char *>(data), qsizetype(size));
    list.replace("SCRATCH", scratch);
    QMimeData mime;
    mime.setData(QStringLiteral("text/uri-list"), list);

    const QStringList files = DroppedSoundFiles(&mime);
    FUZZ_CHECK(files.size() <= mime.urls().size());
    for (const QString &path : files) {
        const QFileInfo info(path);
        const QString suffix = info.suffix().toLower();
        FUZZ_CHECK(info.isAbsolute() && info.isFile());
        FUZZ_CHECK(suffix == QLatin1String("mp3") || suffix == QLatin1String("wav"));
    }
    FUZZ_CHECK(lstFiles_OLEDragOver(&mime, nullptr) == (files.isEmpty() ? Qt::IgnoreAction : Qt::CopyAction));
    return 0;
}
