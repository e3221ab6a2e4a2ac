/*
 * Tests VolumeMap, built from remembered volumes (a mount point with an identity) and the live
 * MountEntry list. It answers whether a folder lies on a remembered volume that is not mounted,
 * which live mounts are not yet remembered, which volumes moved to another mount point, and
 * whether any remembered volume is away. Root and Stick are the two remembered volumes most cases
 * start from. mount builds a live entry from just its mount point and identity.
 */
#include "library/volumemap.h"

#include <QtTest>

namespace {

MountEntry mount(const QByteArray &mountPoint, const QByteArray &identity)
{
    MountEntry entry;
    entry.mountPoint = mountPoint;
    entry.identity = identity;
    return entry;
}

const RememberedVolume Root{"/", "uuid:root"};
const RememberedVolume Stick{"/media/usb", "uuid:stick"};

} // namespace

// Registers the list types so they can serve as QTest data columns.
Q_DECLARE_METATYPE(QList<RememberedVolume>)
Q_DECLARE_METATYPE(QList<MountEntry>)

class tst_VolumeMap : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unmounted_data()
    {
        QTest::addColumn<QList<RememberedVolume>>("remembered");
        QTest::addColumn<QList<MountEntry>>("live");
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<bool>("unmounted");
        const QList<MountEntry> rootOnly{mount("/", "uuid:root")};
        const QList<MountEntry> stickIn{mount("/", "uuid:root"), mount("/media/usb", "uuid:stick")};
        QTest::newRow("stick in") << QList{Root, Stick} << stickIn << QByteArray("/media/usb/Rock") << false;
        QTest::newRow("stick out, empty mount point")
            << QList{Root, Stick} << rootOnly << QByteArray("/media/usb/Rock") << true;
        QTest::newRow("top of the stick") << QList{Root, Stick} << rootOnly << QByteArray("/media/usb") << true;
        // Matching goes by whole path components: /media/usbx is not inside /media/usb.
        QTest::newRow("a name that only starts alike")
            << QList{Root, Stick} << rootOnly << QByteArray("/media/usbx/Rock") << false;
        // A different identity at the remembered place counts as the stick being out.
        QTest::newRow("another stick at its place")
            << QList{Root, Stick} << QList{mount("/", "uuid:root"), mount("/media/usb", "uuid:other")}
            << QByteArray("/media/usb/Rock") << true;
        // With two identities remembered for the same place, the folder counts as unmounted even
        // while one of them is in.
        QTest::newRow("two sticks used the place") << QList{Root, Stick, RememberedVolume{"/media/usb", "uuid:other"}}
                                                   << stickIn << QByteArray("/media/usb/Rock") << true;
        // Nothing remembered, or a live mount deeper than any remembered one, leaves the folder
        // counted as mounted.
        QTest::newRow("nothing remembered: the live mount")
            << QList<RememberedVolume>{} << rootOnly << QByteArray("/media/usb/Rock") << false;
        QTest::newRow("a live mount deeper than the remembered ones")
            << QList{Root} << stickIn << QByteArray("/media/usb/Rock") << false;
        QTest::newRow("home folder on the root") << QList{Root, Stick} << rootOnly << QByteArray("/home/ana") << false;
    }

    void unmounted()
    {
        QFETCH(QList<RememberedVolume>, remembered);
        QFETCH(QList<MountEntry>, live);
        QFETCH(QByteArray, folder);
        QFETCH(bool, unmounted);
        const VolumeMap map(remembered, live);
        QByteArray place;
        // place receives the remembered mount point, always /media/usb here; it is checked only
        // when the answer is true.
        QCOMPARE(map.unmounted(folder, &place), unmounted);
        if (unmounted)
            QCOMPARE(place, QByteArray("/media/usb"));
    }

    void unrememberedMounts()
    {
        const QList<MountEntry> live{mount("/", "uuid:root"), mount("/media/usb", "uuid:stick")};
        // With nothing remembered both live mounts are new; with Root remembered only Stick is.
        QCOMPARE(VolumeMap({}, live).unrememberedMounts().size(), 2);
        QCOMPARE(VolumeMap({Root}, live).unrememberedMounts(), QList<RememberedVolume>{Stick});
        // Another stick at a remembered place is not learnt over it.
        QVERIFY(VolumeMap({Root, RememberedVolume{"/media/usb", "uuid:other"}}, live).unrememberedMounts().isEmpty());
    }

    void movesFollowTheIdentity()
    {
        const RememberedVolume other{"/media/usb1", "uuid:other"};
        // The stick came back as usb1, the other one took its place: they swap.
        const VolumeMap swapped(
            {Root, Stick, other},
            {mount("/", "uuid:root"), mount("/media/usb", "uuid:other"), mount("/media/usb1", "uuid:stick")});
        QList<QByteArray> seen;
        // The moves are sorted first, so the check does not depend on the order moves() returns
        // them in.
        for (const VolumeMap::Move &move : swapped.moves())
            seen << move.identity + ": " + move.from + " -> " + move.to;
        std::sort(seen.begin(), seen.end());
        QCOMPARE(seen,
                 (QList<QByteArray>{"uuid:other: /media/usb1 -> /media/usb", "uuid:stick: /media/usb -> /media/usb1"}));
        // Away, or mounted at two places: nothing to follow.
        QVERIFY(VolumeMap({Root, Stick}, {mount("/", "uuid:root")}).moves().isEmpty());
        // An identity mounted at two places has no single target, so it gives no move.
        QVERIFY(
            VolumeMap({Root, Stick}, {mount("/", "uuid:root"), mount("/a", "uuid:stick"), mount("/b", "uuid:stick")})
                .moves()
                .isEmpty());
    }

    void anyUnmounted()
    {
        QVERIFY(!VolumeMap({Root, Stick}, {mount("/", "uuid:root"), mount("/media/usb", "uuid:stick")}).anyUnmounted());
        // True once a remembered volume is missing from the live list; with nothing remembered it
        // is false.
        QVERIFY(VolumeMap({Root, Stick}, {mount("/", "uuid:root")}).anyUnmounted());
        QVERIFY(!VolumeMap({}, {mount("/", "uuid:root")}).anyUnmounted());
    }
};

QTEST_GUILESS_MAIN(tst_VolumeMap)
#include "tst_volumemap.moc"
