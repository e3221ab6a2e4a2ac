#pragma once

// A small library for the CD image tests: a fresh MP3.mdb with a main window
// over it, and WAV files made in code.

#include "audio/wavwriter.h"
#include "cdimages/cdimagestate.h"
#include "cdimages/cdpanerefresh.h"
#include "cdimages/imagekeys.h"
#include "cdtestrows.h"
#include "core/texts.h"
#include "library/hitdatabase.h"
#include "library/librarydb.h"
#include "testenv.h"
#include "ui/cdimages/cdcombo.h"
#include "ui/core/itemkeys.h"
#include "ui/mainwindow/mainwindow.h"

#include <QComboBox>
#include <QDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>
#include <vector>

class CDTestLibrary : public CDTestRows {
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

    CDTrackListView *pane() const { return main->lstBrenner; }

    TestEnvironment env;
    std::unique_ptr<frmMain> main;
};
