#include "core/settings.h"
#include "core/texts.h"
#include "library/libraryaside.h"
#include "platform/places.h"
#include "platform/settingsstore.h"
#include "testenv.h"
#include "ui/library/placelist.h"

#include <QDir>
#include <QListWidget>
#include <QtTest>

#include <memory>

namespace {

const QString Key = QStringLiteral("Software\\Velmont\\Quillora");

QStringList checkedLines(const QListWidget &list)
{
    QStringList lines;
    for (int i = 0; i < list.count(); ++i) {
        if (list.item(i)->checkState() == Qt::Checked)
            lines << list.item(i)->text();
    }
    return lines;
}

} // namespace

class tst_PlaceList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        settings().SettingsKey = Key;
        QVERIFY(CreateSettingsKey(HKEY_CURRENT_USER, Key, QString()));
    }
    void cleanup() { m_env.reset(); }

    // The user's own folders come first, then the volumes, then the folders
    // the user added; a folder is listed once.
    void linesInOrder()
    {
        const QString home = m_env->path("userhome");
        QCOMPARE(HomeFolder(), home);
        QCOMPARE(MusicFolder(), home + "/Music");
        QCOMPARE(PlaceLines({"/\t[SYSTEM]", "/media/usb\t[STICK]", home + "\t[HOME]"},
                            {"/srv/audio", home + "/Music", "/media/usb"}),
                 (QStringList{home + "\t[" + LoadText(8024) + "]", home + "/Music\t[" + LoadText(8025) + "]",
                              "/\t[SYSTEM]", "/media/usb\t[STICK]", "/srv/audio\t[" + LoadText(8027) + "]"}));
    }

    // A first start (default settings, no folder chosen yet) checks the
    // music folder and nothing else; where the desktop has none, the home
    // folder, and the missing folder is not offered.
    void firstStartChecksTheMusicFolder_data()
    {
        QTest::addColumn<bool>("musicFolder");
        QTest::newRow("music folder") << true;
        QTest::newRow("none") << false;
    }
    void firstStartChecksTheMusicFolder()
    {
        QFETCH(bool, musicFolder);
        if (!musicFolder)
            QVERIFY(QDir(MusicFolder()).removeRecursively());
        WriteDefaultSettings();
        QListWidget list;
        LoadPlaceList(&list);
        const QString line =
            musicFolder ? MusicFolder() + "\t[" + LoadText(8025) + "]" : HomeFolder() + "\t[" + LoadText(8024) + "]";
        QCOMPARE(checkedLines(list), QStringList{line});
        QCOMPARE(CheckedPlaces(&list), QStringList{musicFolder ? MusicFolder() : HomeFolder()});
        QCOMPARE(list.findItems(MusicFolder() + "\t", Qt::MatchStartsWith).size(), musicFolder ? 1 : 0);
    }

    // What was checked comes back checked, an added folder with its line.
    void choiceIsStored()
    {
        const QString added = m_env->path("extra");
        {
            QListWidget list;
            LoadPlaceList(&list);
            list.item(0)->setCheckState(Qt::Checked);
            CheckPlace(&list, added, LoadText(8027));
            StorePlaceChoice(&list);
        }
        QListWidget again;
        LoadPlaceList(&again);
        QCOMPARE(CheckedPlaces(&again), (QStringList{HomeFolder(), added}));
        // Nothing checked stores nothing: the last choice stays.
        for (int i = 0; i < again.count(); ++i)
            again.item(i)->setCheckState(Qt::Unchecked);
        StorePlaceChoice(&again);
        QListWidget third;
        LoadPlaceList(&third);
        QCOMPARE(CheckedPlaces(&third), (QStringList{HomeFolder(), added}));
    }

private:
    std::unique_ptr<TestEnvironment> m_env;
};

QTEST_MAIN(tst_PlaceList)
#include "tst_placelist.moc"
