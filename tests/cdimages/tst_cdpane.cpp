// The CD pane of the main window: normalize marks, moving tracks, the track
// clipboard, saving and renaming the image, test mode and the properties.
#include "cdtestlibrary.h"
#include "inputanswers.h"

#include "burning/burncd.h"
#include "burning/burnstate.h"
#include "cdimages/cdimageservice.h"
#include "cdimages/imagekeys.h"
#include "core/appstate.h"
#include "core/messagebox.h"
#include "listrows.h"
#include "ui/burning/burncommand.h"
#include "ui/cdimages/cdoptionschooser.h"
#include "ui/cdimages/cdpropertiesdialog.h"
#include "ui/cdimages/cdtracklistview.h"
#include "ui/core/inputdialog.h"
#include "ui/core/modalwindow.h"
#include "ui/library/categorytree.h"
#include "ui/library/filelistview.h"
#include "ui/mainwindow/cdpane.h"
#include "ui/mainwindow/testmode.h"
#include "ui/platform/screenshots.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>

class tst_CDPane : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CDTestLibrary> lib;
    qint32 image = 0;
    QList<qint32> files;

    // Maps each stored track of the image, in stored order, to the 1-based index of its file in
    // files, so after moving row 5 onto row 2 the result is {1, 5, 2, 3, 4}; a file not in files
    // gives 0, because indexOf returns -1.
    QList<qint32> positionsOfFiles(qint32 cdNr)
    {
        QList<qint32> order;
        for (const StoredTrack &track : CDTestLibrary::tracks(cdNr))
            order.append(qint32(files.indexOf(track.fileNr)) + 1);
        return order;
    }

    // LoadControls is called first so that an image added after init has a tree node, keyed
    // "CD:<nr>", to select; a missing node fails the test, but QVERIFY returns only from this
    // helper.
    void showImageInTree(qint32 cdNr)
    {
        lib->main->LoadControls();
        QTreeWidgetItem *node = FindNode(lib->main->treKategorie, QStringLiteral("CD:%1").arg(cdNr));
        QVERIFY(node);
        lib->main->treKategorie->setCurrentItem(node);
    }

private Q_SLOTS:
    // Each test gets a new library holding the image "Mix" with tracks t1 to t5 at positions 1 to
    // 5; file ti is 1000*i ms long, so the tracks add up to 15 s.
    void init()
    {
        lib = std::make_unique<CDTestLibrary>();
        files.clear();
        image = lib->addImage(QStringLiteral("Mix"));
        for (int i = 1; i <= 5; ++i) {
            files.append(
                lib->addFile(QStringLiteral("t%1").arg(i), 1000 * i, lib->makeWav(QStringLiteral("t%1.wav").arg(i))));
            lib->addTrack(image, files.last(), i);
        }
        lib->showImage(image);
        // The clipboard is emptied so that a copy left by an earlier test cannot feed a paste in
        // this one.
        QGuiApplication::clipboard()->clear();
    }

    void cleanup()
    {
        // Any responder a test installed is dropped before the library goes, since some responders
        // capture that test's locals by reference.
        setModalResponder({});
        lib.reset();
    }

    void reorder_data()
    {
        // from and to are 1-based rows of the pane; order gives the original track number at each
        // position after the drop.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<qint32>>("order"); // original track numbers by position
        QTest::newRow("5 onto 2") << 5 << 2 << QList<qint32>{1, 5, 2, 3, 4};
        QTest::newRow("2 onto 5") << 2 << 5 << QList<qint32>{1, 3, 4, 5, 2};
        QTest::newRow("1 onto last") << 1 << 5 << QList<qint32>{2, 3, 4, 5, 1};
        QTest::newRow("same row") << 3 << 3 << QList<qint32>{1, 2, 3, 4, 5};
    }

    // The source row is selected and made current, and the drop lands on the centre of the target
    // row; the mime text names the pane itself, which marks the drag as a move inside it.
    void reorder()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<qint32>, order);
        CDTrackListView *list = lib->pane();
        list->clearSelection();
        SetRowSelected(list, from - 1);
        // NoUpdate moves the current index without touching the selection that was just set.
        list->selectionModel()->setCurrentIndex(list->model()->index(from - 1, 0), QItemSelectionModel::NoUpdate);
        QMimeData data;
        data.setText(QStringLiteral("lstBrenner"));
        lstBrenner_OLEDragDrop(&data, list, RowRect(list, to - 1).center());
        QCOMPARE(positionsOfFiles(image), order);
        // Positions must come out renumbered 1 to 5 whatever moved, with no gaps or repeats.
        QList<qint32> positions;
        for (const StoredTrack &track : CDTestLibrary::tracks(image))
            positions.append(track.pos);
        QCOMPARE(positions, (QList<qint32>{1, 2, 3, 4, 5}));
        QCOMPARE(RowText(list, to - 1, 1), QStringLiteral("t%1").arg(order[to - 1]));
    }

    // The same file sits in rows 0 and 5, and clicking the box in row 5 changes only that row's
    // stored flag: the normalize mark belongs to the track row, not to the file.
    void checkBoxOnDuplicate()
    {
        lib->addTrack(image, files[0], 6); // the first file again, at the end
        lib->showImage(image);
        ClickRowCheckBox(lib->pane(), 5);
        const QList<StoredTrack> rows = CDTestLibrary::tracks(image);
        QVERIFY(!rows[0].normalize);
        QVERIFY(rows[5].normalize);
        // The image is shown again, so the boxes are read back from the stored flags and not from
        // the click.
        lib->showImage(image);
        QCOMPARE(RowData(lib->pane(), 5, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(RowData(lib->pane(), 0, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // The box toggles back, and the stored flag with it.
        ClickRowCheckBox(lib->pane(), 5);
        QVERIFY(!CDTestLibrary::tracks(image)[5].normalize);
    }

    void normalizeAll()
    {
        // Argument 0 sets the mark on every track and argument 1 clears it on every track, both in
        // storage and in the pane's boxes.
        mnuBrennNormal_Click(0);
        for (const StoredTrack &track : CDTestLibrary::tracks(image))
            QVERIFY(track.normalize);
        for (int row = 0; row < lib->pane()->rowCount(); ++row)
            QCOMPARE(RowData(lib->pane(), row, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        mnuBrennNormal_Click(1);
        for (const StoredTrack &track : CDTestLibrary::tracks(image))
            QVERIFY(!track.normalize);
    }

    void copyImageTracks()
    {
        const qint32 other = lib->addImage(QStringLiteral("Two"));
        const qint32 mp3 = lib->addFile(QStringLiteral("m"), 2000, QStringLiteral("/music/m.mp3"));
        lib->addTrack(other, mp3, 1);
        lib->addTrack(other, files[1], 2);
        showImageInTree(other);
        mnuCDCopy_Click();
        // The format is "CDFiles:" followed by extension and file number for each track in image
        // order, each token ending in a comma, including the last one.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("CDFiles:mp3%1,wav%2,").arg(mp3).arg(files[1]));
    }

    void paste_data()
    {
        // "%1" and "%2" are replaced in paste by the file numbers of t1 and t2; added lists the
        // indexes into files that are expected, in the order they are appended.
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QList<qint32>>("added"); // indexes into files
        QTest::newRow("CD tracks") << "CDFiles:wav%1,wav%2," << QList<qint32>{0, 1};
        // The "KatFiles:" prefix is accepted as well; the lnk token adds nothing.
        QTest::newRow("library files and a link") << "KatFiles:wav%2,lnk7,wav%1," << QList<qint32>{1, 0};
        // The empty token, the one with no number, the non-numeric one, the one with a space and
        // the number too large to fit are all skipped, while a last token with no trailing comma
        // is still taken.
        QTest::newRow("malformed tokens skipped")
            << "CDFiles:wav%1,,wav,wavx,mp3 4,wav99999999999,wav%2" << QList<qint32>{0, 1};
        QTest::newRow("missing file skipped") << "CDFiles:wav424242,wav%1," << QList<qint32>{0};
        QTest::newRow("foreign") << "KatFilesjunk" << QList<qint32>{};
        QTest::newRow("another program") << "KatFiles:junk" << QList<qint32>{};
        QTest::newRow("empty") << "" << QList<qint32>{};
    }

    void paste()
    {
        QFETCH(QString, clipboard);
        QFETCH(QList<qint32>, added);
        // The target image starts with t5 alone, so pasted tracks take positions from 2 upwards
        // and the time starts at 5000 ms.
        const qint32 other = lib->addImage(QStringLiteral("Target"));
        lib->addTrack(other, files[4], 1);
        showImageInTree(other);
        QString text = clipboard;
        text.replace(QLatin1String("%1"), QString::number(files[0]))
            .replace(QLatin1String("%2"), QString::number(files[1]));
        QGuiApplication::clipboard()->setText(text);
        mnuCDPaste_Click();
        const QList<StoredTrack> rows = CDTestLibrary::tracks(other);
        QCOMPARE(rows.size(), 1 + added.size());
        qint32 expectedTime = 5000;
        for (int i = 0; i < added.size(); ++i) {
            QCOMPARE(rows[i + 1].fileNr, files[added[i]]);
            QCOMPARE(rows[i + 1].pos, i + 2);
            QVERIFY(!rows[i + 1].normalize);
            // Each pasted file i adds 1000*(i+1) ms: for {0, 1} this gives 5000 + 1000 + 2000 =
            // 8000.
            expectedTime += 1000 * (added[i] + 1);
        }
        QCOMPARE(CDTestLibrary::imageTime(other), expectedTime);
        // The clipboard is emptied only when something was pasted; text that adds nothing stays,
        // and an empty clipboard stays empty.
        QCOMPARE(QGuiApplication::clipboard()->text().isEmpty(), !added.isEmpty() || text.isEmpty());
        QCOMPARE(lib->main->lstFiles->rowCount(), rows.size());
        // None of these cases, not even junk, shows a message box.
        QVERIFY(lib->env.boxes.isEmpty());
    }

    // A CD holds 99 tracks: pasting keeps to them and says so.
    void pasteBeyondNinetyNineTracks()
    {
        const qint32 full = lib->addImage(QStringLiteral("Casi lleno"));
        // 98 tracks plus two pasted files: only the first fits, as track 99, and one box reports
        // the limit.
        for (int i = 1; i <= 98; ++i)
            lib->addTrack(full, files[0], i);
        showImageInTree(full);
        QGuiApplication::clipboard()->setText(QStringLiteral("CDFiles:wav%1,wav%2,").arg(files[1]).arg(files[2]));
        mnuCDPaste_Click();
        const QList<StoredTrack> rows = CDTestLibrary::tracks(full);
        QCOMPARE(rows.size(), 99);
        QCOMPARE(rows.last(), (StoredTrack{files[1], 99, false}));
        QCOMPARE(lib->env.boxes.size(), 1);
        QCOMPARE(lib->env.boxes.first().text, LoadText(8040) + QLatin1Char('\n') + LoadText(8041));
    }

    // The CD pane follows a paste into the image it shows.
    void pasteIntoPaneImage()
    {
        // The image is both selected in the tree and shown in the pane, so the paste targets the
        // very image the pane displays.
        showImageInTree(image);
        lib->showImage(image);
        QCOMPARE(lib->pane()->rowCount(), 5);
        QGuiApplication::clipboard()->setText(QStringLiteral("CDFiles:wav%1,").arg(files[2]));
        mnuCDPaste_Click();
        QCOMPARE(lib->pane()->rowCount(), 6);
        // 15 s of tracks plus t3's 3 s gives 18 s, and five pauses of 2 s between six tracks bring
        // it to 28 s.
        QCOMPARE(lib->main->lblInfo[1]->text(), QStringLiteral("00:28")); // and five pauses of 2 s
    }

    void removeFromShownImage()
    {
        showImageInTree(image);
        FileListView *list = lib->main->lstFiles;
        QCOMPARE(list->rowCount(), 5);
        // Rows 1 and 3 hold t2 and t4; the queued Ok answers the confirmation, without which
        // nothing would be removed.
        SetRowSelected(list, 1);
        SetRowSelected(list, 3);
        lib->env.answers.enqueue(MsgAnswer::Ok);
        mnuCDFileDel_Click();
        QCOMPARE(positionsOfFiles(image), (QList<qint32>{1, 3, 5}));
        QCOMPARE(list->rowCount(), 3);
    }

    void deleteKeyInPane()
    {
        // Delete in the pane asks the same confirmation as the menu command, hence the queued Ok.
        SetRowSelected(lib->pane(), 0);
        lib->env.answers.enqueue(MsgAnswer::Ok);
        QTest::keyClick(lib->main->lstBrenner, Qt::Key_Delete);
        QCOMPARE(positionsOfFiles(image), (QList<qint32>{2, 3, 4, 5}));
        QCOMPARE(lib->pane()->rowCount(), 4);
    }

    void saveCancelledKeepsImage()
    {
        // A burned mark and a date are set beforehand, so a cancelled save is shown to leave them
        // untouched.
        CDTestLibrary::exec(QStringLiteral("UPDATE CDProf SET Burned=-1, \"Date\"='02/03/2020' WHERE Name='Mix'"));
        // The responder presses Cancel in the name dialog and returns the dialog's result, as a
        // real modal run would.
        setModalResponder([](QWidget *window) {
            auto *dialog = qobject_cast<frmInput *>(window);
            dialog->show();
            dialog->cmdCancel->click();
            return dialog->result();
        });
        // An empty name makes the save ask for one through the input dialog.
        CD_Speichern(QString());
        QCOMPARE(CDTestLibrary::scalar(QStringLiteral("SELECT Burned FROM CDProf WHERE Nr=?"), {image}), -1);
        // Two images means the current CD and "Mix": no copy was made.
        QCOMPARE(CDTestLibrary::imageCount(), 2);
        QSqlQuery query(HitDB());
        query.exec(QStringLiteral("SELECT \"Date\" FROM CDProf WHERE Name='Mix'"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("02/03/2020"));
    }

    void saveCurrentCDUnderName()
    {
        // Image 1 is shown as the current CD, and it is shown a second time after adding its track
        // so the pane holds that track before saving.
        lib->showImage(1);
        lib->addTrack(1, files[2], 1);
        lib->showImage(1);
        CD_Speichern(QStringLiteral("Saved"));
        const qint32 saved = CDTestLibrary::imageNr(QStringLiteral("Saved"));
        // The saved copy gets a new number above the current CD's 1, and the combo switches to it.
        QVERIFY(saved > 1);
        QCOMPARE(CDTestLibrary::tracks(saved).size(), 1);
        QCOMPARE(lib->main->cmbCDs->currentText(), QStringLiteral("Saved"));
    }

    // The name typed in the save dialog is stored trimmed; the pane then
    // shows that saved image, not the emptied current CD.
    void saveWithBlanksShowsSavedImage()
    {
        lib->addTrack(1, files[2], 1);
        lib->showImage(1);
        // The queued answer, blanks included, feeds the input dialog that the menu command opens.
        answerInputs({QStringLiteral("  Verano  ")});
        lib->main->Menus.mnuCDPspeich->trigger();
        const qint32 saved = CDTestLibrary::imageNr(QStringLiteral("Verano"));
        QVERIFY(saved > 1);
        // The combo is checked by item key rather than by text, which proves it selected the new
        // image's entry.
        QCOMPARE(lib->main->cmbCDs->currentData(ItemKeyRole).toString(), CDComboKey(saved));
        QCOMPARE(lib->pane()->rowCount(), 1);
        QCOMPARE(lib->main->lblInfo[0]->text(), QStringLiteral("Verano"));
    }

    // The current CD's own name is refused (5365): nothing is saved and the
    // caller hears that nothing was.
    void refusedSaveReportsNothingSaved()
    {
        lib->addTrack(1, files[2], 1);
        lib->showImage(1);
        // An empty return means nothing was saved; the current CD keeps its track and no image is
        // added.
        QCOMPARE(CD_Speichern(LoadText(2026)), QString());
        QCOMPARE(lib->env.boxes.size(), 1);
        QCOMPARE(lib->env.boxes.first().text, LoadText(5365));
        QCOMPARE(CDTestLibrary::tracks(1).size(), 1);
        QCOMPARE(CDTestLibrary::imageCount(), 2);
    }

    void nameBoxEscapeKeepsName()
    {
        lib->main->show();
        // The name box opens filled with the image's name; Escape hides it without renaming.
        CD_Rename();
        QLineEdit *box = lib->main->txtCDName;
        QVERIFY(box->isVisible());
        QCOMPARE(box->text(), QStringLiteral("Mix"));
        QTest::keyClicks(box, QStringLiteral("Other"));
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(!box->isVisible());
        QCOMPARE(CDTestLibrary::imageNr(QStringLiteral("Mix")), image);
    }

    void nameBoxEnterRenames()
    {
        lib->main->show();
        lib->main->activateWindow();
        CD_Rename();
        QLineEdit *box = lib->main->txtCDName;
        box->selectAll();
        // The box drops '#' and '?' as they are typed, so "New#Name?" arrives as "NewName".
        QTest::keyClicks(box, QStringLiteral("New#Name?"));
        QCOMPARE(box->text(), QStringLiteral("NewName"));
        // Losing focus commits the rename and hides the box.
        txtCDName_LostFocus();
        QCOMPARE(CDTestLibrary::imageNr(QStringLiteral("NewName")), image);
        QVERIFY(!box->isVisible());
    }

    // The pane's choosers store the CD's options at once, by key and through
    // the list that opens on a click; the figures follow, another CD shows
    // its own options.
    void chooseSoundOptions()
    {
        // The window must be exposed for the combo's popup list to open on a mouse click.
        frmMain &main = *lib->main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QComboBox *pause = main.cdOptions->cmbPause;
        QComboBox *level = main.cdOptions->cmbLevel;
        QVERIFY(pause->isVisible() && pause->isEnabled());
        QCOMPARE(pause->currentText(), LoadText(8151));
        QCOMPARE(level->currentText(), LoadText(8155));
        // Tracks of 1 to 5 seconds with four pauses of two.
        QCOMPARE(main.lblInfo[1]->text(), QStringLiteral("00:23"));

        pause->setFocus();
        // One step down switches the pause off: 00:15 used and 74:00 - 00:15 = 73:45 left.
        QTest::keyClick(pause, Qt::Key_Down);
        QVERIFY(!cdImageService().options(image).trackPause);
        QCOMPARE(main.lblInfo[1]->text(), QStringLiteral("00:15"));
        QCOMPARE(main.lblInfo[2]->text(), QStringLiteral("73:45"));

        QTest::mouseClick(level, Qt::LeftButton);
        QAbstractItemView *list = level->view();
        QVERIFY(list->isVisible());
        // Two steps down in the open list and Return pick the third entry, which stores
        // LevelMode::Album while the pause stays off.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(level->currentText(), LoadText(8157));
        QCOMPARE(cdImageService().options(image).level, LevelMode::Album);
        QVERIFY(!cdImageService().options(image).trackPause);

        // The current CD has its own, the defaults; back on the image, its own.
        lib->showImage(CurrentCDNr);
        QCOMPARE(pause->currentText(), LoadText(8151));
        QCOMPARE(level->currentText(), LoadText(8155));
        lib->showImage(image);
        QCOMPARE(pause->currentText(), LoadText(8152));
        QCOMPARE(level->currentText(), LoadText(8157));
        saveScreenshot(&main, "cdoptions");
    }

    void testModeToggles()
    {
        QVERIFY(!burnJob().BurnTestMode);
        // Each call flips both the burn job's test flag and the menu's check mark.
        mnuTestMode_Click();
        QVERIFY(burnJob().BurnTestMode);
        QVERIFY(lib->main->Menus.mnuTestMode->isChecked());
        mnuTestMode_Click();
        QVERIFY(!burnJob().BurnTestMode);
        QVERIFY(!lib->main->Menus.mnuTestMode->isChecked());
    }

    void propertiesByNumber()
    {
        // The twin shares the name "Mix" but has no tracks, so 0 tracks for it proves the dialog
        // looks the image up by number and not by name.
        const qint32 twin = lib->addImage(QStringLiteral("Mix")); // same name, no tracks
        showImageInTree(image);
        int tracks = -1;
        QString name;
        CDTestLibrary::exec(QStringLiteral("UPDATE CDProf SET \"Date\"='15/03/2024' WHERE Nr=%1").arg(image));
        QString date;
        // The responder records the dialog's content and returns 0 to close it; -1 and empty
        // strings mark a window that was not the properties dialog.
        setModalResponder([&](QWidget *window) {
            auto *dialog = qobject_cast<frmPropCD *>(window);
            tracks = dialog ? dialog->lstTracks->topLevelItemCount() : -1;
            name = dialog ? dialog->windowTitle() : QString();
            date = dialog ? dialog->lblDate->text() : QString();
            return 0;
        });
        mnuCDProp_Click();
        QCOMPARE(tracks, 5);
        QCOMPARE(name, LoadText(4096) + QStringLiteral("Mix"));
        // The stored date '15/03/2024' is shown as day, month abbreviation and year, followed by
        // the time.
        QCOMPARE(date, QStringLiteral("15.mar.2024 00:00")); // the month in Spanish
        showImageInTree(twin);
        mnuCDProp_Click();
        QCOMPARE(tracks, 0);
    }

    void categoryAddsToCurrentImage()
    {
        // A category "Pop" is created under parent 0 with one file in it, and its node is selected
        // as the source.
        CDTestLibrary::exec(QStringLiteral("INSERT INTO Kategories (Name, Parent, \"Size\", \"Date\", Info, Icon)"
                                           " VALUES ('Pop', 0, 0, '01/01/2024', '', '')"));
        const qint32 pop = CDTestLibrary::scalar(QStringLiteral("SELECT Nr FROM Kategories WHERE Name='Pop'"));
        const qint32 added =
            lib->addFile(QStringLiteral("pop song"), 1000, lib->makeWav(QStringLiteral("pop.wav")), pop);
        lib->main->LoadControls();
        lib->main->treKategorie->setCurrentItem(FindNode(lib->main->treKategorie, CategoryNodeKey(pop)));
        lib->showImage(image);
        QAction *command = lib->main->Menus.mnuKat2CD;
        // The action is enabled by hand, because QAction::trigger does nothing on a disabled
        // action.
        command->setEnabled(true);
        command->trigger();
        const QList<StoredTrack> rows = CDTestLibrary::tracks(image);
        // The category's one file is appended after the five tracks, and the pane follows.
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows.last().fileNr, added);
        QCOMPARE(lib->pane()->rowCount(), 6);
    }

    void dropsFromOutsideRefused()
    {
        QMimeData data;
        data.setText(QStringLiteral("lstFiles"));
        // Drops named "lstFiles" or "treKategorie" are refused, while "lstSearch" coming from the
        // file list is taken as a copy.
        QCOMPARE(lstBrenner_OLEDragOver(&data, nullptr), Qt::IgnoreAction);
        data.setText(QStringLiteral("treKategorie"));
        QCOMPARE(lstBrenner_OLEDragOver(&data, lib->main->treKategorie), Qt::IgnoreAction);
        data.setText(QStringLiteral("lstSearch"));
        QCOMPARE(lstBrenner_OLEDragOver(&data, lib->main->lstFiles), Qt::CopyAction);
    }
};

QTEST_MAIN(tst_CDPane)
#include "tst_cdpane.moc"
