/*
 * Drives the burning progress form with a fake engine. init installs the fake as the burner,
 * resets the shared burn job state and makes the form watch an unstarted BurnJob, so each signal
 * the fake emits reaches the form's handlers as a real burn's would. The slots then check the
 * shown texts, how out-of-range percents are refused, the weighted total bar, which events are
 * accepted or dropped, the finalizing timer, close and cancel behaviour, and the temporary file
 * list.
 */
#include "audio/mediaengines.h"
#include "burning/burnevents.h"
#include "burning/burnjob.h"
#include "burning/burnstate.h"
#include "core/appstate.h"
#include "core/settings.h"
#include "core/texts.h"
#include "fakeengine.h"
#include "testenv.h"
#include "ui/burning/burnprogresswindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class tst_frmBurning : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> m_env;
    // Signals emitted on this fake stand in for the recorder's events; its counters, aborts and
    // endJobs, tell what the form asked of it.
    FakeEngine m_engine;
    frmBurning *m_form = nullptr;
    std::unique_ptr<BurnJob> m_job; // not started: shows the engine's events

private Q_SLOTS:
    void init()
    {
        // Drops the old environment before the new one is built, so two never exist at once.
        m_env.reset();
        m_env.reset(new TestEnvironment);
        LoadEngines()->mcdBurner = &m_engine;
        burnJob() = BurnJobState();
        // Without this flag the handlers drop every event, as eventsAfterTheJobAreDropped shows.
        burnJob().acceptingEvents = true;
        m_form = BurningForm();
        m_job.reset(new BurnJob({}, QString(), nullptr, 0));
        m_form->watch(m_job.get());
        m_form->SetTrackPercent(0);
        m_form->SetTotalPercent(0);
    }

    void texts()
    {
        QCOMPARE(m_form->windowTitle(), LoadText(5315));
        QCOMPARE(m_form->labelTitleGeneral->text(), LoadText(5312));
        QCOMPARE(m_form->lblTotal->text(), LoadText(5314));
        QCOMPARE(m_form->CancelButton->text(), LoadText(5316));
        // The finishing animation ticks every 250 ms; finishingBars counts its ticks against this.
        QCOMPARE(burnEvents().FinalizeTimer->interval(), 250);
    }

    void percentRange_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("shown");
        QTest::newRow("45") << 45 << 45;
        QTest::newRow("100") << 100 << 100;
        QTest::newRow("101") << 101 << 7;
        QTest::newRow("-1") << -1 << 7;
    }

    void percentRange()
    {
        QFETCH(int, value);
        QFETCH(int, shown);
        // Both bars are set to 7 first, so a refused value shows up as the 7 left in place.
        m_form->SetTotalPercent(7);
        m_form->SetTrackPercent(7);
        m_form->SetTotalPercent(value);
        m_form->SetTrackPercent(value);
        QCOMPARE(m_form->prgTotal->value(), shown);
        QCOMPARE(m_form->lblTotalPc->text(), QString::number(shown) + " %");
        QCOMPARE(m_form->prgStatus->value(), shown);
        QCOMPARE(m_form->lblStatusPc->text(), QString::number(shown) + " %");
    }

    // One MP3 of 60 s to be normalized: weight 3, 67 % after preparing, 83 %
    // half way through writing it.
    void totalProgress()
    {
        settings().PreConvertAll = true;
        BurnJobState &job = burnJob();
        job.sizeTracks(1);
        job.TrackTitles[1] = "uno";
        job.TrackTimes[1] = 60000;
        job.BurnWorkTotal = 180000;
        job.BurnDoneWork = 120000;
        // Cast to 64 bits before multiplying by 100; 12000000 / 180000 is 66.67, which rounds to
        // 67.
        QCOMPARE(workPercent(qint64(job.BurnDoneWork) * 100, job.BurnWorkTotal), 67);
        Q_EMIT m_engine.ActTrack(1);
        QCOMPARE(job.CurrentTrackTime, 60000);
        // The status shows the track number over the track count, then the title.
        QCOMPARE(m_form->lblStatus->text(), LoadText(4007) + " [1/1]: uno");
        // Half of the 60000 ms track adds 30000: 150000 / 180000 is 83.3 %, shown as 83.
        Q_EMIT m_engine.Percent(50);
        QCOMPARE(m_form->prgTotal->value(), 83);
        QCOMPARE(job.LastBurnerMessage, LoadText(4012));
        job.BurnWorkTotal = 0; // nothing to weigh: the bar stays at 0
        Q_EMIT m_engine.Percent(60);
        QCOMPARE(m_form->prgTotal->value(), 0);
    }

    void actTrackOutsideTheJobIsIgnored()
    {
        burnJob().sizeTracks(2);
        Q_EMIT m_engine.ActTrack(3);
        Q_EMIT m_engine.ActTrack(0);
        // Track 3 of a two-track job and track 0 are both out of range, so ActTrack keeps its
        // reset value of 0.
        QCOMPARE(burnJob().ActTrack, qint16(0));
        Q_EMIT m_engine.ActTrack(2);
        QCOMPARE(burnJob().ActTrack, qint16(2));
    }

    void eventsAfterTheJobAreDropped()
    {
        burnJob().acceptingEvents = false;
        Q_EMIT m_engine.Failure(3, "late");
        Q_EMIT m_engine.BurningProcessComplete(true);
        QCOMPARE(burnJob().LastBurnerMessage, QString());
        QVERIFY(!burnJob().BurnComplete);
        // Completion while events are refused must not end the job on the engine either.
        QCOMPARE(m_engine.endJobs, 0);
    }

    void messagesAreRemembered()
    {
        // Each kind of engine message overwrites LastBurnerMessage, so it holds the latest one.
        Q_EMIT m_engine.Failure(3, "fail");
        QCOMPARE(burnJob().LastBurnerMessage, QString("fail"));
        Q_EMIT m_engine.InfoMessage(1, "info");
        QCOMPARE(burnJob().LastBurnerMessage, QString("info"));
        Q_EMIT m_engine.LunNotReady();
        QCOMPARE(burnJob().LastBurnerMessage, LoadText(4011));
        Q_EMIT m_engine.ScsiEvents(1, 2, 3, 4, "scsi");
        QCOMPARE(burnJob().LastBurnerMessage, QString("scsi"));
        Q_EMIT m_engine.WriteLeadIn(0);
        // Lead-in and lead-out change the status line rather than the remembered message.
        QCOMPARE(m_form->lblStatus->text(), LoadText(4013));
        Q_EMIT m_engine.WriteLeadOut(0);
        QCOMPARE(m_form->lblStatus->text(), LoadText(4014));
    }

    void finishingBars()
    {
        appState().BurnSpeed = 2;
        m_form->SetTotalPercent(40);
        // Fixating starts the finalize timer and restarts the total bar from 0, dropping the 40 %
        // set above.
        Q_EMIT m_engine.Fixating();
        QVERIFY(burnEvents().FinalizeTimer->isActive());
        QCOMPARE(m_form->lblStatus->text(), LoadText(4010));
        QCOMPARE(m_form->prgTotal->value(), 0);
        // Emits the timer's signal directly, 250 times, instead of waiting 250 ms for each tick.
        for (int tick = 0; tick < 250; ++tick)
            QMetaObject::invokeMethod(burnEvents().FinalizeTimer, "timeout");
        QCOMPARE(m_form->prgTotal->value(), 50);
        for (int tick = 0; tick < 2000; ++tick)
            QMetaObject::invokeMethod(burnEvents().FinalizeTimer, "timeout");
        // However many ticks follow, the counter stops at 1000 and the bar at 100 %.
        QCOMPARE(burnEvents().FinalizeCounter, 1000);
        QCOMPARE(m_form->prgTotal->value(), 100);
        // Stopped here so the timer cannot fire into the slots that follow.
        burnEvents().FinalizeTimer->stop();
    }

    void completionEndsTheWrite()
    {
        appState().CancelFlag = true; // no 1.5-second pause
        Q_EMIT m_engine.Fixating();
        Q_EMIT m_engine.BurningProcessComplete(true);
        QVERIFY(burnJob().BurnComplete);
        // Completion stops the finalize timer that Fixating started.
        QVERIFY(!burnEvents().FinalizeTimer->isActive());
    }

    void ignoresEscapeAndClose()
    {
        // Open(nullptr) shows the form with no owner window.
        m_form->Open(nullptr);
        QVERIFY(m_form->isVisible());
        QTest::keyClick(m_form, Qt::Key_Escape);
        QVERIFY(m_form->isVisible());
        // close() returns false because the close event is refused, and the form stays shown.
        QVERIFY(!m_form->close());
        QVERIFY(m_form->isVisible());
        m_form->hide();
    }

    void staysEnabledWhileOwnerIsDisabled()
    {
        QWidget owner;
        owner.show();
        m_form->Open(&owner);
        // Disabling the owner window must leave the form, and its Cancel button with it, enabled.
        owner.setEnabled(false);
        QVERIFY(m_form->isEnabled());
        m_form->hide();
    }

    void cancelAsksThenAborts()
    {
        // The answer No is queued for the confirmation box, and the box's text and title are
        // recorded in boxes.
        m_env->answers.enqueue(MsgAnswer::No);
        m_form->CancelButton_Click();
        // After No, the engine gets no abort and CancelFlag stays unset.
        QCOMPARE(m_engine.aborts, 0);
        QVERIFY(!appState().CancelFlag);
        QCOMPARE(m_env->boxes.last().text, LoadText(5310));
        QCOMPARE(m_env->boxes.last().title, LoadText(5311));
    }

    void deleteTempFiles()
    {
        const QString a = m_env->path("tmp/a.wav");
        const QString b = m_env->path("tmp/b.wav");
        for (const QString &path : {a, b}) {
            // Opening write-only creates an empty file, which is closed when the QFile goes out of
            // scope.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        addTempFile(a);
        addTempFile(b);
        addTempFile(a);
        // Adding a path a second time keeps one entry, so the list holds 2.
        QCOMPARE(burnJob().TempFiles.size(), 2);
        burnJob().BurnInProgress = true;
        DeleteTempFiles();
        // While a burn is in progress the files are kept.
        QVERIFY(QFile::exists(a));
        burnJob().BurnInProgress = false;
        DeleteTempFiles();
        QVERIFY(!QFile::exists(a) && !QFile::exists(b));
        // Once the burn is over, both files go and the list is emptied.
        QVERIFY(burnJob().TempFiles.isEmpty());
    }
};

// A full application, since the slots show, close and click widgets.
QTEST_MAIN(tst_frmBurning)
#include "tst_frmburning.moc"
