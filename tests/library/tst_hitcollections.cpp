/*
 * Checks the sound and link entries and their collections: the key format, the time and size
 * texts, text length limits, lookups by key and by 1-based index, removal, sorting and shared
 * ownership of entries. Selection tests tie entries to QTreeWidget rows through the keys stored
 * with SetItemKey, read back through ViewSelection. Play starts the player service's queue without
 * waiting for it, so the play test polls queueEnds after each call. The player state is reset
 * before every test so that Shuffle and Endless do not carry over.
 */
#include "audio/playerservice.h"
#include "audio/playerstate.h"
#include "library/hitcollection.h"

#include <QTreeWidget>
#include <QtTest>

#include "audio/mediahooks.h"
#include "ui/core/itemkeys.h"
#include "ui/core/viewselection.h"

class tst_HitCollections : public QObject {
    Q_OBJECT

    // Play returns at once; the player's queue plays the selection later.
    static bool queueEnds()
    {
        // Polls for up to 5000 ms, processing events, until the queue has stopped; it gives false
        // if the queue is still running then.
        return QTest::qWaitFor([] { return !playerService().queueRunning(); }, 5000);
    }

private Q_SLOTS:
    // The collections play through the media layer's player.
    void initTestCase() { InstallMediaHooks(); }
    // A default PlayerState before each test clears flags such as Shuffle and Endless that an
    // earlier test set.
    void init() { player() = PlayerState(); }

    // clang-format off
    void soundKeys_data()
    {
        QTest::addColumn<qint32>("position");
        QTest::addColumn<qint32>("id");
        QTest::addColumn<QString>("key");
        // A key is s, the position padded to two digits, then the id: 0 and 17 give s00 followed
        // by 17.
        QTest::newRow("library file") << 0 << 17 << "s0017";
        QTest::newRow("track 7") << 7 << 5 << "s075";
        // Padding never shortens a number, so position 123 stays three digits.
        QTest::newRow("track 123") << 123 << 4 << "s1234";
        // A negative position pads after its sign: -3 becomes -03, giving s-039.
        QTest::newRow("negative place") << -3 << 9 << "s-039";
        // The largest qint32 id is written out in full.
        QTest::newRow("largest number") << 99 << 2147483647 << "s992147483647";
    }
    // clang-format on

    void soundKeys()
    {
        QFETCH(qint32, position);
        QFETCH(qint32, id);
        QFETCH(QString, key);
        // The free function, a sound's own key and the composition from TwoDigits must all agree.
        QCOMPARE(SoundKey(position, id), key);
        HitSound sound;
        sound.setPosition(position);
        sound.setID(id);
        QCOMPARE(sound.GetKey(), key);
        QCOMPARE(SoundKey(position, id), "s" + TwoDigits(position) + QString::number(id));
    }

    void timeString_data()
    {
        QTest::addColumn<qint32>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("61 s") << 61000 << "01:01";
        QTest::newRow("60 s") << 60000 << "01:00";
        QTest::newRow("59.499 s") << 59499 << "00:59";
        QTest::newRow("zero") << 0 << "00:00";
        // Minutes are not capped at two digits: 6000000 ms is 100 minutes.
        QTest::newRow("100 min") << 6000000 << "100:00";
        // Whole seconds are rounded half to even: 2500 ms gives 2 s and 3500 ms gives 4 s, while
        // 59499 ms rounds down to 59.
        QTest::newRow("half to even down") << 2500 << "00:02";
        QTest::newRow("half to even up") << 3500 << "00:04";
    }

    void timeString()
    {
        QFETCH(qint32, ms);
        QFETCH(QString, text);
        HitSound sound;
        sound.setTime(ms);
        QCOMPARE(sound.GetTimeString(), text);
    }

    void sizeAndCategory()
    {
        HitSound sound;
        sound.setSize(1048576);
        // Sizes are given in units of 1048576 bytes with three decimals in the current locale's
        // format, so 1048576 bytes shows as one.
        QCOMPARE(sound.GetFileSizeString(), QLocale().toString(1.0, 'f', 3));
        // A new sound starts in category 1, and the last SetCategory call wins.
        QCOMPARE(sound.GetCategory(), 1);
        sound.SetCategory(7);
        sound.SetCategory(9);
        QCOMPARE(sound.GetCategory(), 9);
        HitLink link;
        QCOMPARE(link.GetCategory(), 1);
        // A new link's last access is today's date.
        QCOMPARE(link.LastAccess(), QDate::currentDate());
    }

    void textsKeepFirst255()
    {
        HitSound sound;
        // Title and performer are cut to their first 255 characters, while the link's URL keeps
        // all 400.
        sound.setTitle(QString(300, 'x'));
        sound.setInterpret(QString(256, 'y'));
        QCOMPARE(sound.Title().size(), 255);
        QCOMPARE(sound.Interpret().size(), 255);
        HitLink link;
        link.setURL(QString(400, 'u'));
        QCOMPARE(link.URL().size(), 400);
    }

    // An entry's texts come back as they were given, whatever their
    // characters, also when another one of them changes.
    void entryTexts_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("info");
        QTest::newRow("plain") << "Title 1"
                               << "/m/a.mp3"
                               << "";
        QTest::newRow("latin-1") << "Canción"
                                 << "/música/ñ.mp3"
                                 << "é";
        // The path holds a character outside the Basic Multilingual Plane, stored as a surrogate
        // pair in QString.
        QTest::newRow("beyond latin-1") << "Ωmega" << QString::fromUcs4(U"/x/\U0001F3B5.mp3") << "ok";
        QTest::newRow("null and empty") << QString() << "" << QString();
    }

    void entryTexts()
    {
        QFETCH(QString, title);
        QFETCH(QString, path);
        QFETCH(QString, info);
        HitSound sound;
        sound.setTexts(title, path, info);
        // Round 0 checks the given texts and then changes the path. Round 1 checks that the new
        // path is stored and that title and info were left as they were.
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(sound.Title(), title);
            QCOMPARE(sound.Title().isNull(), title.isNull());
            QCOMPARE(sound.path(), path);
            QCOMPARE(sound.path().isNull(), path.isNull());
            QCOMPARE(sound.Info(), info);
            QCOMPARE(sound.Info().isNull(), info.isNull());
            path = QStringLiteral("/другой.wav");
            sound.setPath(path);
        }
    }

    void keys()
    {
        HitSoundCollection sounds;
        // With an empty key the sound is a library file: position 0 and a key built from its id.
        const HitSoundPtr library = sounds.Add(17, "T", "/p.mp3", 3, "", true, "I", 1, 2, QString(), false);
        QCOMPARE(library->GetKey(), QString("s0017"));
        QCOMPARE(library->Position(), 0);
        // Given the key s075, the sound takes position 7 from it, and it comes back checked.
        const HitSoundPtr track = sounds.Add(5, "T", "/p.mp3", 3, "", true, "I", 1, 2, "s075", true);
        QCOMPARE(track->Position(), 7);
        QVERIFY(track->Checked());
        QCOMPARE(track->GetKey(), QString("s075"));
        QCOMPARE(track->GetPosString(), QString("07"));
        // Another library sound with id 17 would repeat key s0017, so Add returns null and the
        // count stays at two.
        QVERIFY(!sounds.Add(17, "dup", "/q.mp3", 1, "", true, "", 0, 0, QString(), false));
        QCOMPARE(sounds.Count(), 2);
        QCOMPARE(sounds.item("s075"), track);
        // item accepts a key or a 1-based index; 3 is past the two entries and gives null.
        QCOMPARE(sounds.item(1), library);
        QVERIFY(!sounds.item(3));
        HitLinkCollection links;
        // A link's key is lnk followed by its id.
        QCOMPARE(links.Add(4, "Name", "http://x", 1, "", QDate(2024, 1, 2), QString())->GetKey(), QString("lnk4"));
    }

    void mixedIndexAndRemove()
    {
        HitCollection hits;
        const HitSoundPtr a = hits.AddSound(1, "A", "/a.mp3", 1, "", true, "", 0, 0);
        hits.AddSound(2, "B", "/b.wav", 1, "", false, "", 0, 0);
        const HitLinkPtr first = hits.AddLink(10, "L1", "http://a", 1, "", QDate::currentDate());
        hits.AddLink(11, "L2", "http://b", 1, "", QDate::currentDate());
        // The combined index counts sounds first, then links, from 1: A, B, L1, L2, so 5 is past
        // the end.
        QCOMPARE(hits.Count(), 4);
        QCOMPARE(hits.item(3).link, first);
        QCOMPARE(hits.item(1).sound, a);
        QVERIFY(hits.item(5).isNull());
        QCOMPARE(hits.item("lnk10").link, first);
        QVERIFY(hits.item("x1").isNull());
        QCOMPARE(hits.Sound(2)->Title(), QString("B"));
        QCOMPARE(hits.Link(11)->Title(), QString("L2"));
        QVERIFY(!hits.Sound(99));
        // Remove given the number 1 leaves all four entries; removal by key then takes out A and
        // L2.
        hits.Remove(1);
        QCOMPARE(hits.Count(), 4);
        hits.Remove("s001");
        hits.Remove("lnk11");
        QCOMPARE(hits.CountSounds(), 1);
        QCOMPARE(hits.CountLinks(), 1);
    }

    // Lookups by key stay right however the entries move: through a new
    // order and a removal, in a list long enough to regrow its key index.
    void keysFollowTheirEntries()
    {
        HitSoundCollection sounds;
        const int count = 300;
        for (int id = 1; id <= count; ++id)
            QVERIFY(sounds.Add(id, QString::number(id), "/f.mp3", 1, "", true, "", 0, 0, QString(), false));
        const QList<HitSoundPtr> &entries = sounds.NewEnum();
        // The comparator receives positions in the list NewEnum returns and orders by id modulo 7.
        // The test expects the remainder-0 ids first in their old order, so positions 1 and 2 hold
        // 7 and 14.
        sounds.Sort([&](qsizetype a, qsizetype b) { return entries.at(a)->ID() % 7 < entries.at(b)->ID() % 7; });
        QCOMPARE(sounds.item(1)->ID(), 7);
        QCOMPARE(sounds.item(2)->ID(), 14);
        sounds.Remove(SoundKey(0, 14));
        QCOMPARE(sounds.Count(), count - 1);
        QVERIFY(!sounds.item(SoundKey(0, 14)));
        // Removing 14 moves 21 up into position 2.
        QCOMPARE(sounds.item(2)->ID(), 21);
        // Every other id must still be found under its own key after the sort and the removal.
        for (int id = 1; id <= count; ++id) {
            if (id != 14)
                QCOMPARE(sounds.item(SoundKey(0, id))->ID(), id);
        }
        // 21 is still present, so its key is refused; 14's key is free again once it has been
        // removed.
        QVERIFY(!sounds.Add(21, "again", "/g.mp3", 1, "", true, "", 0, 0, QString(), false));
        QVERIFY(sounds.Add(14, "back", "/g.mp3", 1, "", true, "", 0, 0, QString(), false));
        QCOMPARE(sounds.item(SoundKey(0, 14))->Title(), QString("back"));
    }

    // Long keys and keys beyond Latin-1 are found, removed and kept apart
    // like the short ones.
    void unusualKeys()
    {
        HitLinkCollection links;
        const QStringList keys{"lnk-a-rather-long-key-1", "lnkΩ", "lnk5", "lnk-a-rather-long-key-2"};
        // Each link is given its key explicitly, with i as its id.
        for (int i = 0; i < keys.size(); ++i)
            QVERIFY(links.Add(i, "L", "http://x", 1, "", QDate(2024, 1, 2), keys.at(i)));
        // A repeated key is refused even when the id differs.
        QVERIFY(!links.Add(9, "L", "http://x", 1, "", QDate(2024, 1, 2), "lnkΩ"));
        links.Remove(keys.at(0));
        QVERIFY(!links.item(keys.at(0)));
        for (int i = 1; i < keys.size(); ++i)
            QCOMPARE(links.item(keys.at(i))->ID(), i);
        // The re-added first key goes to the end, at index 4, and the other keys still find their
        // own entries.
        QVERIFY(links.Add(0, "L", "http://x", 1, "", QDate(2024, 1, 2), keys.at(0)));
        QCOMPARE(links.item(4)->ID(), 0);
        QCOMPARE(links.item(keys.at(3))->ID(), 3);
    }

    void sharedEntriesOutliveTheirCollection()
    {
        // Entries are shared pointers: kept, hits and other all hold the sound, and it lives on
        // after hits is cleared and both collections are destroyed.
        HitSoundPtr kept;
        {
            HitCollection hits;
            kept = hits.AddSound(3, "C", "/c.mp3", 1, "", true, "", 0, 0);
            HitSoundCollection other;
            other.AddSound(kept);
            QCOMPARE(other.item(1), kept);
            hits.Clear();
        }
        QCOMPARE(kept->Title(), QString("C"));
        // clone makes a distinct entry with the same key.
        const HitSoundPtr copy = kept->clone();
        QVERIFY(copy != kept);
        QCOMPARE(copy->GetKey(), kept->GetKey());
    }

    void selectionAndPlayOrder()
    {
        QTreeWidget list;
        auto hits = std::make_shared<HitCollection>();
        // Sounds 1 to 4 each get a tree row keyed s00 plus the id, and every row except that of
        // sound 2 is selected.
        for (int id = 1; id <= 4; ++id) {
            hits->AddSound(id, QString::number(id), QString("/gone/%1.mp3").arg(id), 1, "", true, "", 0, 0);
            auto *item = new QTreeWidgetItem(&list, QStringList{QString::number(id)});
            SetItemKey(item, QString("s00%1").arg(id));
            item->setSelected(id != 2);
        }
        hits->AddLink(9, "L", "http://l", 1, "", QDate::currentDate());
        auto *linkRow = new QTreeWidgetItem(&list, QStringList{"L"});
        SetItemKey(linkRow, "lnk9");
        linkRow->setSelected(true);

        // Both collections read the same view selection; the test expects the sound pass to mark
        // three sounds and the link pass to mark link 9.
        hits->Sounds.SynchronizeSelection(ViewSelection(&list));
        hits->Links.SynchronizeSelection(ViewSelection(&list));
        QCOMPARE(hits->Sounds.CountSelected(), 3);
        QVERIFY(hits->Link(9)->Selected());
        QStringList order;
        for (const HitSoundPtr &sound : hits->Sounds.GetPlayOrder())
            order << sound->Title();
        // The play order follows the list order of the selected sounds.
        QCOMPARE(order, (QStringList{"1", "3", "4"}));

        // With Shuffle on, only the set of titles is fixed, not their order.
        player().Shuffle = true;
        QSet<QString> shuffled;
        for (const HitSoundPtr &sound : hits->Sounds.GetPlayOrder())
            shuffled.insert(sound->Title());
        QCOMPARE(shuffled, (QSet<QString>{"1", "3", "4"}));
    }

    void unknownKeyEndsTheSelectionPass()
    {
        QTreeWidget list;
        HitSoundCollection sounds;
        sounds.Add(1, "1", "/1.mp3", 1, "", true, "", 0, 0, QString(), false);
        sounds.Add(2, "2", "/2.mp3", 1, "", true, "", 0, 0, QString(), false);
        // The middle key s0099 names no sound. The test expects the pass to stop there, so s002
        // stays unselected although its row is selected.
        for (const char *key : {"s001", "s0099", "s002"}) {
            auto *item = new QTreeWidgetItem(&list);
            SetItemKey(item, key);
            item->setSelected(true);
        }
        sounds.SynchronizeSelection(ViewSelection(&list));
        QVERIFY(sounds.item("s001")->Selected());
        QVERIFY(!sounds.item("s002")->Selected());
    }

    void playWithoutSynchronizationUsesSounds()
    {
        HitCollection hits;
        // The sound is selected directly, without SynchronizeSelection, and its path is empty.
        const HitSoundPtr sound = hits.AddSound(1, "A", "", 1, "", true, "", 0, 0);
        sound->setSelected(true);
        // An empty path cannot start: Play reports it and the loop ends.
        QVERIFY(!sound->Play());
        // Play on the collection returns true once the queue has started; the queue must then end
        // on its own.
        QVERIFY(hits.Play());
        QVERIFY(queueEnds());
        // Once the queue has ended, the selection no longer counts as playing.
        QVERIFY(!hits.Sounds.PlayingSelection());
        player().Endless = true; // nothing can start: the endless loop must still end
        QVERIFY(hits.Play());
        QVERIFY(queueEnds());
        // Stopping when nothing is playing still reports success.
        QVERIFY(hits.StopCurrent(true));
        QVERIFY(hits.StopPlaying(true));
    }
};

QTEST_MAIN(tst_HitCollections)
#include "tst_hitcollections.moc"
