#include "testenv.h"

#include "ui/core/splashwindow.h"

#include <QFrame>
#include <QLabel>
#include <QtTest>

// The splash window's two status lines share one place: the wait frame's
// line while the recorder is detected, the comparison line once the frame
// is hidden. Only one may ever be seen.
class tst_FrmSplash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oneStatusLineAtATime()
    {
        TestEnvironment env;
        frmSplash *splash = LoadSplash();
        QVERIFY(splash);
        splash->show();
        QVERIFY(splash->frmWait->isVisible());
        const QRect place = splash->frmWait->geometry();

        const QImage waiting = splash->grab(place).toImage();
        splash->Label1->hide();
        QCOMPARE(splash->grab(place).toImage(), waiting); // the comparison line does not show through
        splash->Label1->show();

        splash->frmWait->hide();
        const QImage comparing = splash->grab(place).toImage();
        QVERIFY(comparing != waiting);
        splash->Label1->hide();
        QVERIFY(splash->grab(place).toImage() != comparing); // now it is the comparison line that shows
        UnloadSplash();
    }
};

QTEST_MAIN(tst_FrmSplash)
#include "tst_frmsplash.moc"
