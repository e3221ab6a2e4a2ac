/*
 * Shows the scan window's progress across a series of ScanJob runs, one drive at a time, and
 * reports the total at the end. begin() resets the running total and shows the labels. Each scan()
 * creates a job whose progress signals feed show(), which redraws at most once per ProgressEveryMs
 * unless forced. When a job finishes, its count is added to m_addedBefore, so the next drive's
 * numbers build on it. Calls go begin(), then scan() once per drive (each after the last one's
 * done), then finish().
 */
#include "ui/library/scanprogress.h"

#include "core/appstate.h"
#include "core/messagebox.h"
#include "core/texts.h"
#include "library/scanjob.h"
#include "ui/desktop/jobnotifier.h"

#include <QLabel>
#include <QLocale>

#include <utility>

namespace {

constexpr qint64 ProgressEveryMs = 200;

QString addedText(qint64 added)
{
    // The count is formatted with the user's locale grouping and follows text 8120 and a space.
    return LoadText(8120) + QLatin1Char(' ') + QLocale().toString(added);
}

} // namespace

ScanProgress::ScanProgress(QWidget *window)
    : QObject(window)
{
    lblFolder = new QLabel(window);
    lblFolder->setObjectName(QStringLiteral("lblFolder"));
    lblFolder->setTextFormat(Qt::PlainText);
    // Without this the label's minimum follows its text, so a long path could widen the window;
    // show() elides the text to the width the layout gives.
    lblFolder->setMinimumWidth(1);
    lblFolder->setVisible(false);
    lblAdded = new QLabel(window);
    lblAdded->setObjectName(QStringLiteral("lblAdded"));
    lblAdded->setVisible(false);
}

void ScanProgress::begin()
{
    m_addedBefore = 0;
    m_shown.invalidate();
    lblFolder->setVisible(true);
    lblAdded->setVisible(true);
    show(QString(), 0, true);
}

void ScanProgress::show(const QString &folder, qint64 added, bool now)
{
    // Kept even when the redraw is skipped, so the finished handler can show the last folder
    // reached.
    m_lastFolder = folder;
    // A progress signal 150 ms after the last redraw is dropped; one at 210 ms is drawn.
    if (!now && m_shown.isValid() && m_shown.elapsed() < ProgressEveryMs)
        return;
    m_shown.start();
    lblFolder->setText(lblFolder->fontMetrics().elidedText(folder, Qt::ElideMiddle, lblFolder->width()));
    lblFolder->setToolTip(folder);
    // The job reports only its own count. If earlier drives added 40 and this job reports 7, the
    // label shows 47.
    lblAdded->setText(addedText(m_addedBefore + added));
}

void ScanProgress::scan(const QString &root, std::function<void()> done)
{
    m_lastFolder.clear();
    m_job = new ScanJob(root, this);
    connect(m_job, &ScanJob::progress, this,
            [this](const QString &folder, qint64 added) { show(folder, added, false); });
    connect(m_job, &ScanJob::finished, this, [this, done = std::move(done)] {
        // m_job is cleared before done() runs, because done may start the next scan, which sets
        // m_job again.
        ScanJob *job = std::exchange(m_job, nullptr);
        job->deleteLater(); // it is still emitting
        m_addedBefore += job->added();
        // Forced, with 0 for added, since the job's count is now part of m_addedBefore.
        show(m_lastFolder, 0, true);
        done();
    });
    m_job->start();
}

void ScanProgress::finish()
{
    // The flag only picks the notifier's outcome; the message box below appears in both cases.
    if (appState().CancelFlag)
        NotifyJobEnded(JobNotifier::Outcome::Cancelled, LoadText(8163), addedText(m_addedBefore));
    else
        NotifyJobEnded(JobNotifier::Outcome::Done, LoadText(8062), addedText(m_addedBefore));
    MessageBox(LoadText(8062) + QLatin1Char(' ') + addedText(m_addedBefore), MsgButtons::Ok, MsgIcon::Information,
               LoadText(1001));
}
