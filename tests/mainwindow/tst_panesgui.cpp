// The main window as a user sees it with a small library: file list, CD
// pane with a track held twice and a Normalize mark, the times, and the
// player buttons for one selected track. The picture goes to the folder in
// QUILLORA_SHOTS (or the test's own folder); run under xvfb-run to see it.
#include "audiofixtures.h"
#include "categoryfixture.h"
#include "testenv.h"

#include "audio/playerstate.h"
#include "cdimages/cdimagestate.h"
#include "cdimages/cdtrackitems.h"
#include "core/texts.h"
#include "library/librarystate.h"
#include "library/libraryviews.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/playercontrols.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

using namespace Fixture;

class tst_PanesGui : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowWithLibrary()
    {
        TestEnvironment env;
        QVERIFY(openLibrary());
        library().currentCategory = 1;
        library().colHits.reset();
        player() = PlayerState();
        QList<qint32> files;
        for (int i = 1; i <= 3; ++i) {
            QVector<qint16> samples(44100 * 2 * i, qint16(1000));
            const QString path = env.path(QStringLiteral("tone%1.wav").arg(i));
            QVERIFY(audiofixtures::writeFile(path, audiofixtures::pcm16Wav(samples, 2, 44100)));
            files.append(addFile(QStringLiteral("Tone %1").arg(i), path, 1, 1000 * i));
        }
        addLink(QStringLiteral("Radio"), QStringLiteral("http://radio.example.org"), 1);
        addTrack(1, files[1], 1);
        addTrack(1, files[2], 2);
        addTrack(1, files[1], 3);
        value(QStringLiteral("UPDATE CDFiles SET Normalize=-1 WHERE Pos=2"));
        value(QStringLiteral("UPDATE CDProf SET \"Time\"=7000 WHERE Nr=1"));

        frmMain window;
        setMainWindow(&window);
        window.MainTimer->stop();
        window.show();
        window.cmbCDs_Click();
        QCOMPARE(window.lstFiles->topLevelItemCount(), 4);
        for (int i = 0; i < window.lstFiles->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = window.lstFiles->topLevelItem(i);
            if (!item->text(PathColumn).isEmpty()) {
                item->setSelected(true);
                break;
            }
        }
        window.ActivePane = window.lstFiles;
        window.MainTimer_Timer();

        QCOMPARE(window.lstFiles->headerItem()->text(0), LoadText(4069));
        QCOMPARE(window.lstFiles->headerItem()->text(1), LoadText(4070));
        QCOMPARE(window.lstBrenner->topLevelItemCount(), 3);
        QCOMPARE(TrackRefOf(window.lstBrenner->topLevelItem(2)).position, 3);
        QCOMPARE(TrackRefOf(window.lstBrenner->topLevelItem(2)).fileNr, files[1]);
        QCOMPARE(window.lstBrenner->topLevelItem(1)->checkState(0), Qt::Checked);
        QCOMPARE(window.lblInfo[1]->text(), QStringLiteral("00:07"));
        QVERIFY(!window.lblInfo[2]->text().isEmpty());
        QVERIFY(window.Btn[12]->isEnabled());
        QVERIFY(window.Btn[21]->isEnabled());
        QVERIFY(!window.Btn[20]->isEnabled());
        QVERIFY(!window.Btn[15]->isEnabled());
        QVERIFY(!window.Btn[18]->isEnabled());

        const QString folder = qEnvironmentVariableIsSet("QUILLORA_SHOTS") ? qEnvironmentVariable("QUILLORA_SHOTS")
                                                                           : env.root();
        QDir().mkpath(folder);
        QVERIFY(window.grab().save(QDir(folder).filePath(QStringLiteral("panes.png"))));
        setMainWindow(nullptr);
        closeLibrary();
    }
};

QTEST_MAIN(tst_PanesGui)
#include "tst_panesgui.moc"
