#pragma once

// A small library for the CD image tests: a fresh MP3.mdb, a main window,
// files made in code and direct reads of the stored rows.

#include "audio/wavwriter.h"
#include "cdimages/cdcombo.h"
#include "cdimages/cdimagestate.h"
#include "cdimages/cdpanerefresh.h"
#include "core/pendingsteps.h"
#include "core/texts.h"
#include "library/itemkeys.h"
#include "library/librarydb.h"
#include "mainwindow/frmmain.h"
#include "testenv.h"

#include <QComboBox>
#include <QDir>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVariant>
#include <QtTest>

#include <memory>
#include <vector>

struct StoredTrack {
    qint32 fileNr = 0;
    qint32 pos = 0;
    bool normalize = false;
    bool operator==(const StoredTrack &o) const
    {
        return fileNr == o.fileNr && pos == o.pos && normalize == o.normalize;
    }
};

inline char *toString(const StoredTrack &t)
{
    return QTest::toString(QStringLiteral("(file %1, pos %2, norm %3)").arg(t.fileNr).arg(t.pos).arg(t.normalize));
}

class CDTestLibrary {
public:
    CDTestLibrary()
    {
        if (!OpenHitDatabase())
            qFatal("library could not be opened");
        main = std::make_unique<frmMain>();
        setMainWindow(main.get());
        cdImageState() = CDImageState();
        InitCDImages();
        LoadCDCombo();
    }
    ~CDTestLibrary()
    {
        setMainWindow(nullptr);
        main.reset();
        CloseHitDatabase();
    }

    // A 44.1 kHz (or other) 16-bit WAV of a tenth of a second.
    QString makeWav(const QString &name, int rate = 44100, int channels = 2)
    {
        const QString path = QDir(env.home()).filePath(name);
        WavWriter writer(path);
        std::vector<qint16> samples(size_t(rate / 10 * channels), 0);
        if (!writer.open(rate, channels) || !writer.write(samples.data(), samples.size()) || !writer.commit())
            qFatal("wav not written");
        return path;
    }

    qint32 addFile(const QString &title, qint32 timeMs, const QString &path = QString(), qint32 category = 1)
    {
        QSqlQuery query(HitDB());
        query.prepare("INSERT INTO Files (Title, Path, TypeMP3, Kategorie, Interpret, \"Size\", \"Time\", Info)"
                      " VALUES (?, ?, ?, ?, 'Artista', 1048576, ?, '')");
        query.addBindValue(title);
        query.addBindValue(path.isEmpty() ? QStringLiteral("/nowhere/") + title + ".wav" : path);
        query.addBindValue(path.endsWith(".mp3") ? -1 : 0);
        query.addBindValue(category);
        query.addBindValue(timeMs);
        if (!query.exec())
            qFatal("file row not added");
        return query.lastInsertId().toInt();
    }

    qint32 addImage(const QString &name)
    {
        QSqlQuery query(HitDB());
        query.prepare("INSERT INTO CDProf (Name, \"Time\", Burned, Info) VALUES (?, 0, 0, '')");
        query.addBindValue(name);
        if (!query.exec())
            qFatal("image row not added");
        return query.lastInsertId().toInt();
    }

    // Raw rows, as another tool might leave them; Time follows the sum.
    void addTrack(qint32 cdNr, qint32 fileNr, qint32 pos, bool normalize = false)
    {
        QSqlQuery query(HitDB());
        query.prepare("INSERT INTO CDFiles (CDNr, FileNr, Pos, Normalize) VALUES (?, ?, ?, ?)");
        query.addBindValue(cdNr);
        query.addBindValue(fileNr);
        query.addBindValue(pos);
        query.addBindValue(normalize ? StoredTrue : 0);
        if (!query.exec())
            qFatal("track row not added");
        exec(QStringLiteral("UPDATE CDProf SET \"Time\" = (SELECT coalesce(sum(f.\"Time\"), 0) FROM CDFiles c"
                            " JOIN Files f ON f.Nr = c.FileNr WHERE c.CDNr = CDProf.Nr)"));
    }

    static void exec(const QString &statement)
    {
        QSqlQuery query(HitDB());
        if (!query.exec(statement))
            qFatal("statement failed");
    }

    static QList<StoredTrack> tracks(qint32 cdNr)
    {
        QList<StoredTrack> rows;
        QSqlQuery query(HitDB());
        query.prepare("SELECT FileNr, Pos, Normalize FROM CDFiles WHERE CDNr=? ORDER BY Pos, rowid");
        query.addBindValue(cdNr);
        query.exec();
        while (query.next())
            rows.append({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt() != 0});
        return rows;
    }

    static qint32 scalar(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery query(HitDB());
        query.prepare(statement);
        for (const QVariant &v : values)
            query.addBindValue(v);
        if (!query.exec() || !query.next())
            return -1;
        return query.value(0).toInt();
    }

    static qint32 imageTime(qint32 cdNr)
    {
        return scalar(QStringLiteral("SELECT \"Time\" FROM CDProf WHERE Nr=?"), {cdNr});
    }

    static qint32 imageNr(const QString &name)
    {
        return scalar(QStringLiteral("SELECT Nr FROM CDProf WHERE Name=?"), {name});
    }

    static qint32 imageCount() { return scalar(QStringLiteral("SELECT count(*) FROM CDProf")); }

    // Selects an image in the CD combo and fills the pane.
    void showImage(qint32 cdNr)
    {
        const int index = main->cmbCDs->findData(CDComboKey(cdNr), ItemKeyRole);
        if (index < 0) {
            LoadCDCombo();
            main->cmbCDs->setCurrentIndex(main->cmbCDs->findData(CDComboKey(cdNr), ItemKeyRole));
        } else {
            main->cmbCDs->setCurrentIndex(index);
        }
        RefreshCDPane();
    }

    QTreeWidgetItem *paneItem(int index) const { return main->lstBrenner->topLevelItem(index); }

    TestEnvironment env;
    std::unique_ptr<frmMain> main;
};
