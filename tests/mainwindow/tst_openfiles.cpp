// Files the desktop hands the program (opened with it in a file manager, or
// given on its command line): they join the first category and the first one
// plays; what cannot be read gets the usual message.
#include "audiofixtures.h"
#include "categoryfixture.h"
#include "mainwindowfixture.h"

#include "audio/mediaengines.h"
#include "audio/playback.h"
#include "audio/playerservice.h"
#include "core/texts.h"
#include "library/librarystate.h"
#include "ui/core/itemkeys.h"
#include "ui/library/filelistview.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/mainwindow/openfiles.h"

#include <QFile>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace Fixture;

class tst_OpenFiles : public QObject, public MainWindowFixture {
    Q_OBJECT

    qint32 rock = 0;

    QString makeWav(const QString &name)
    {
        const QString path = env->path(name);
        return audiofixtures::writeFile(path, audiofixtures::squareWav(2 * 44100, 8000)) ? path : QString();
    }
    static QStringList column(qint32 category)
    {
        QStringList paths;
        for (const QVariant &path : columnValues("SELECT Path FROM Files WHERE Kategorie=? ORDER BY Nr", {category}))
            paths << path.toString();
        return paths;
    }
    QStringList boxTexts() const
    {
        QStringList texts;
        for (const MessageBoxCall &box : env->boxes)
            texts << box.text + " | " + box.title;
        return texts;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(openFreshLibrary());
        LoadEngines();
        rock = addCategory("Rock", 1);
        showWindowAsStarted();
    }

    void cleanup()
    {
        sndStop(false);
        closeAll();
    }

    // New files join the first category in order, the first one plays, and
    // each file that cannot be read gets its message.
    void newFilesJoinAndTheFirstPlays()
    {
        const QString first = makeWav("Primera canción.wav");
        const QString second = makeWav("Segunda.wav");
        const QString missing = env->path("no está.mp3");
        const QString notSound = env->path("notas.txt");
        QFile text(notSound);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.close();
        library().currentCategory = rock;

        OpenFilesFromDesktop(*window, {missing, first, notSound, second});

        QCOMPARE(column(1), (QStringList{first, second}));
        QCOMPARE(boxTexts(),
                 (QStringList{LoadText(4077) + missing + LoadText(4078) + " | " + LoadText(1001),
                              LoadText(5340) + " | " + notSound}));
        QCOMPARE(ItemKey(window->treKategorie->currentItem()), CategoryNodeKey(1));
        QCOMPARE(window->lstFiles->rowCount(), 2);
        QTRY_COMPARE(playerService().currentPath(), first);
        QCOMPARE(window->lstFiles->chosenEntry().sound->path(), first);
    }

    // A file the library holds already stays where it is and plays from there.
    void aKnownFileStaysInItsCategory()
    {
        const QString known = makeWav("Conocida.wav");
        addFile("Conocida", known, rock, 2000);
        OpenFilesFromDesktop(*window, {known});
        QCOMPARE(column(rock), QStringList{known});
        QCOMPARE(column(1), QStringList());
        QCOMPARE(ItemKey(window->treKategorie->currentItem()), CategoryNodeKey(rock));
        QTRY_COMPARE(playerService().currentPath(), known);
        QVERIFY(env->boxes.isEmpty());
    }

    // Nothing readable: the messages, the first category shown, nothing plays.
    void nothingReadablePlaysNothing()
    {
        OpenFilesFromDesktop(*window, {env->path("falta.wav")});
        QCOMPARE(env->boxes.size(), 1);
        QCOMPARE(ItemKey(window->treKategorie->currentItem()), CategoryNodeKey(1));
        QCOMPARE(playerService().currentPath(), QString());
    }
};

QTEST_MAIN(tst_OpenFiles)
#include "tst_openfiles.moc"
