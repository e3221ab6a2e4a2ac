#include "core/pendingsteps.h"
#include "library/hitcollection.h"
#include "library/itemkeys.h"
#include "library/librarydb.h"
#include "library/librarystate.h"
#include "library/libraryviews.h"
#include "library/scanfolder.h"
#include "mainwindow/dragdrop.h"
#include "mainwindow/frmmain.h"
#include "scanfixtures.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>

#include <memory>

using namespace scanfixtures;

class tst_DragDrop : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void ownDragName_data();
    void ownDragName();
    void fileListCursor_data();
    void fileListCursor();
    void cursorPicturesDiffer();
    void fileListDrag_data();
    void fileListDrag();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<frmMain> m_main;
};

void tst_DragDrop::init()
{
    m_env = std::make_unique<TestEnvironment>();
    QVERIFY(OpenHitDatabase());
    const QString music = m_env->path("music");
    QVERIFY(QDir().mkpath(music));
    QVERIFY(makeWav(music + "/a.wav", 20000));
    QVERIFY(makeMp3(music + "/b.mp3", 20000));
    ScanFolder(music);
    m_main = std::make_unique<frmMain>();
    setMainWindow(m_main.get());
    InitHits();
    library().currentCategory = 1;
    LoadHitCollection();
    // A link entry beside the two tracks.
    const HitLinkPtr link = library().colHits->AddLink(7, "Radio", "http://radio.example", 1, QString(), QDate());
    auto *item = new QTreeWidgetItem(m_main->lstFiles, {"Radio"});
    SetItemKey(item, link->GetKey());
    QCOMPARE(m_main->lstFiles->topLevelItemCount(), 3);
}

void tst_DragDrop::cleanup()
{
    setMainWindow(nullptr);
    m_main.reset();
    CloseHitDatabase();
    m_env.reset();
}

void tst_DragDrop::ownDragName_data()
{
    QTest::addColumn<bool>("ours");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("our file list") << true << "lstFiles" << "lstFiles";
    QTest::newRow("our tree") << true << "treKategorie" << "treKategorie";
    QTest::newRow("ours, no text") << true << "" << "";
    QTest::newRow("file manager naming a pane") << false << "lstFiles" << "";
    QTest::newRow("file manager path") << false << "/home/u/a.mp3" << "";
}

void tst_DragDrop::ownDragName()
{
    QFETCH(bool, ours);
    QFETCH(QString, text);
    QFETCH(QString, name);
    QMimeData data;
    if (!text.isEmpty())
        data.setText(text);
    QCOMPARE(OwnDragName(&data, ours ? m_main->lstFiles : nullptr), name);
}

void tst_DragDrop::fileListCursor_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("noSounds");
    QTest::addColumn<QString>("cursor");
    QTest::newRow("category, tracks") << 1 << false << "Drag";
    QTest::newRow("category, links only") << 1 << true << "Drag";
    QTest::newRow("CD image, tracks") << 2 << false << "DragCopy";
    QTest::newRow("refused") << 3 << false << "NoDrag";
    QTest::newRow("CD pane or play list, tracks") << 0 << false << "DragCopy";
    QTest::newRow("CD pane or play list, links only") << 0 << true << "NoDrag";
}

void tst_DragDrop::fileListCursor()
{
    QFETCH(int, kind);
    QFETCH(bool, noSounds);
    QFETCH(QString, cursor);
    QCOMPARE(FileListDragCursor(qint16(kind), noSounds), cursor);
}

void tst_DragDrop::cursorPicturesDiffer()
{
    const QImage drag = DragCursorPicture("Drag").toImage();
    const QImage noDrag = DragCursorPicture("NoDrag").toImage();
    const QImage copy = DragCursorPicture("DragCopy").toImage();
    QVERIFY(!drag.isNull());
    QVERIFY(drag != noDrag);
    QVERIFY(drag != copy);
    QVERIFY(noDrag != copy);
}

void tst_DragDrop::fileListDrag_data()
{
    QTest::addColumn<QStringList>("selected"); // item texts
    QTest::addColumn<int>("tracks");
    QTest::addColumn<int>("links");
    QTest::addColumn<bool>("starts");
    QTest::newRow("tracks") << QStringList{"a", "b"} << 2 << 0 << true;
    QTest::newRow("tracks and a link") << QStringList{"a", "Radio"} << 1 << 1 << true;
    QTest::newRow("a link only") << QStringList{"Radio"} << 0 << 1 << true;
    QTest::newRow("nothing") << QStringList{} << 0 << 0 << false;
}

void tst_DragDrop::fileListDrag()
{
    QFETCH(QStringList, selected);
    QFETCH(int, tracks);
    QFETCH(int, links);
    QFETCH(bool, starts);
    for (int i = 0; i < m_main->lstFiles->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_main->lstFiles->topLevelItem(i);
        item->setSelected(selected.contains(item->text(0)));
    }
    const FileListDrag drag = BuildFileListDrag(*m_main);
    std::unique_ptr<QMimeData> owned(drag.data);
    QCOMPARE(drag.tracks, tracks);
    QCOMPARE(drag.links, links);
    QCOMPARE(m_main->DragHasNoSounds, tracks == 0);
    QCOMPARE(drag.actions, starts ? Qt::DropActions(Qt::CopyAction) : Qt::DropActions(Qt::IgnoreAction));
    QVERIFY(!(drag.actions & Qt::MoveAction));
    QCOMPARE(drag.data->text(), QString("lstFiles"));
    QCOMPARE(drag.data->hasUrls(), tracks > 0);
    for (const QUrl &url : drag.data->urls()) {
        QVERIFY(url.isLocalFile());
        QVERIFY(QFile::exists(url.toLocalFile()));
    }
}

QTEST_MAIN(tst_DragDrop)
#include "tst_dragdrop.moc"
